"""A coffee mug 0.1 m high with a handle and coffee in it, in white: scenes
tint it."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    glaze = rk.flat("Glaze", "#ffffff", roughness=0.25)
    coffee = rk.flat("Coffee", "#3a2418", roughness=0.1)
    root = kit.empty("Mug")
    rk.merge("Body", [
        kit.cylinder("Cup", 0.04, 0.1, (0, 0, 0.05), glaze, vertices=20, bevel=0.004),
        kit.box("Handle", (0.012, 0.03, 0.06), (0.05, 0, 0.055), glaze, bevel=0.005),
    ], root)
    kit.cylinder("Coffee", 0.035, 0.002, (0, 0, 0.1), coffee, root, vertices=16, bevel=0)
    rk.export(kit.output_path())


build()
