"""A panelled door 0.92 x 2.04 m in a frame 1.06 x 2.14 m, to stand against
a wall with its face towards -Y; the origin is the middle of the threshold."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    frame = rk.textured("DoorFrame", "#6e4a2c", rk.wood, roughness=0.55)
    leaf = rk.textured("DoorLeaf", "#c9a06f", rk.wood, roughness=0.5)
    root = kit.empty("Door")
    rk.merge("Frame", [
        kit.box("JambLeft", (0.07, 0.05, 2.14), (-0.495, 0, 1.07), frame, bevel=0.008),
        kit.box("JambRight", (0.07, 0.05, 2.14), (0.495, 0, 1.07), frame, bevel=0.008),
        kit.box("Head", (1.06, 0.05, 0.08), (0, 0, 2.1), frame, bevel=0.008),
    ], root)
    panels = [rk.stretch(kit.box("Slab", (0.92, 0.04, 2.04), (0, -0.005, 1.02), leaf, bevel=0.006), 0.4)]
    for z, h in ((0.55, 0.8), (1.5, 0.8)):
        panels.append(rk.stretch(kit.box("Panel", (0.66, 0.012, h), (0, -0.028, z), leaf, bevel=0.012), 0.4))
    rk.merge("Leaf", panels, root)
    rk.merge("Handle", [
        kit.cylinder("Rose", 0.03, 0.012, (0.36, -0.03, 1.0), None, axis="Y", vertices=16, bevel=0.003),
        kit.box("Lever", (0.13, 0.02, 0.02), (0.31, -0.05, 1.0), None, bevel=0.007),
    ], root).data.materials.append(rk.steel())
    rk.export(kit.output_path())


build()
