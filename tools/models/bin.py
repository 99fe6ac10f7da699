"""A round waste bin 0.4 m high with a rolled rim, in white: scenes tint it."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    plastic = rk.textured("BinPlastic", "#e8e8e8", roughness=0.45)
    root = kit.empty("Bin")
    rk.merge("Body", [
        rk.cone("Shell", 0.13, 0.15, 0.38, (0, 0, 0.19), plastic, vertices=24, bevel=0.006),
        kit.cylinder("Rim", 0.155, 0.025, (0, 0, 0.39), plastic, vertices=24, bevel=0.01),
    ], root)
    rk.export(kit.output_path())


build()
