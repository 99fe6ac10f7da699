"""A red steel toolbox 0.5 x 0.22 x 0.22 m with a lid, a carrying handle and
two catches, one draw."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

RED, DARK, STEEL = "#c0392b", "#8e2b20", "#8e969e"


def build():
    kit.reset()
    colors = rk.Palette("Toolbox", [RED, DARK, STEEL], roughness=0.35)
    root = kit.empty("Toolbox")
    rk.merge("Body", [
        colors.paint(kit.box("Box", (0.5, 0.22, 0.16), (0, 0, 0.08), None, bevel=0.008), RED),
        colors.paint(kit.box("Lid", (0.51, 0.23, 0.06), (0, 0, 0.19), None, bevel=0.01), DARK),
        colors.paint(kit.box("Grip", (0.2, 0.025, 0.025), (0, 0, 0.265), None, bevel=0.008), STEEL),
        colors.paint(kit.box("PostLeft", (0.02, 0.02, 0.05), (-0.09, 0, 0.235), None, bevel=0.004), STEEL),
        colors.paint(kit.box("PostRight", (0.02, 0.02, 0.05), (0.09, 0, 0.235), None, bevel=0.004), STEEL),
        colors.paint(kit.box("CatchLeft", (0.04, 0.012, 0.05), (-0.17, -0.116, 0.16), None, bevel=0.003), STEEL),
        colors.paint(kit.box("CatchRight", (0.04, 0.012, 0.05), (0.17, -0.116, 0.16), None, bevel=0.003), STEEL),
    ], root)
    rk.export(kit.output_path())


build()
