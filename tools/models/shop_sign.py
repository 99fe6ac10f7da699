"""The phone shop's sign 0.9 x 0.42 m for the brand stripe, its face towards
-Y: a white board with a phone and a spanner laid across it."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

DARK, SCREEN, STEEL = "#2d3340", "#3f7fc0", "#8e969e"


def build():
    kit.reset()
    white = rk.textured("SignWhite", "#f4f1ea", roughness=0.4)
    art = rk.Palette("SignArt", [DARK, SCREEN, STEEL], roughness=0.35)
    root = kit.empty("ShopSign")
    kit.box("Board", (0.9, 0.02, 0.42), (0, 0, 0), white, root, bevel=0.006)
    rk.merge("Art", [
        art.paint(kit.box("Phone", (0.16, 0.012, 0.3), (-0.12, -0.016, 0), None, bevel=0.01), DARK),
        art.paint(kit.box("Screen", (0.12, 0.004, 0.22), (-0.12, -0.023, 0.01), None, bevel=0), SCREEN),
        art.paint(rk.turned(kit.box("Spanner", (0.05, 0.012, 0.3), (0.12, -0.016, 0), None, bevel=0.008), y=35), STEEL),
        art.paint(rk.turned(kit.box("Jaw", (0.11, 0.012, 0.07), (0.2, -0.016, 0.12), None, bevel=0.01), y=35), STEEL),
    ], root)
    rk.export(kit.output_path())


build()
