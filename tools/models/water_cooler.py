"""An office water cooler: a white stand 0.34 m square and 1 m high with a
drip tray and two taps, and a bottle on top (white: scenes make it see-through
blue)."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    white = rk.textured("CoolerWhite", "#f4f1ea", roughness=0.4)
    bottle = rk.flat("Bottle", "#ffffff", roughness=0.1)
    taps = rk.Palette("Taps", ["#3f7fc0", "#d24b3a", "#5b626b"])
    root = kit.empty("WaterCooler")
    kit.box("Stand", (0.34, 0.34, 1.0), (0, 0, 0.5), white, root, bevel=0.02)
    rk.merge("Taps", [
        taps.paint(kit.box("Cold", (0.04, 0.04, 0.05), (-0.07, -0.18, 0.82), None, bevel=0.01), "#3f7fc0"),
        taps.paint(kit.box("Hot", (0.04, 0.04, 0.05), (0.07, -0.18, 0.82), None, bevel=0.01), "#d24b3a"),
        taps.paint(kit.box("Tray", (0.24, 0.08, 0.02), (0, -0.2, 0.6), None, bevel=0.006), "#5b626b"),
    ], root)
    rk.merge("Bottle", [
        kit.cylinder("Body", 0.14, 0.36, (0, 0, 1.2), bottle, vertices=24, bevel=0.03),
        kit.cylinder("Neck", 0.05, 0.06, (0, 0, 1.01), bottle, vertices=16, bevel=0.005),
    ], root)
    rk.export(kit.output_path())


build()
