"""A can of compressed air with its straw: can, cap with trigger, nozzle and
red straw. Upright along +Z in Blender; origin at the can's base."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402


def build():
    kit.reset()
    can_mat = kit.material("CanPaint", (0.15, 0.35, 0.75), metallic=0.6, roughness=0.35, texture=kit.brushed((0.16, 0.36, 0.76)))
    cap_mat = kit.material("CapPlastic", (0.9, 0.9, 0.92), roughness=0.5)
    straw_mat = kit.material("Straw", (0.85, 0.1, 0.1), roughness=0.4)
    root = kit.empty("AirBlower")
    kit.cylinder("Can", 0.033, 0.16, (0, 0, 0.08), can_mat, root, vertices=32, bevel=0.004)
    cap = kit.cylinder("Cap", 0.024, 0.03, (0, 0, 0.175), cap_mat, root, vertices=24, bevel=0.004)
    kit.box("Trigger", (0.02, 0.012, 0.012), (0, -0.02, 0.006), cap_mat, cap, bevel=0.003)
    kit.cylinder("Nozzle", 0.004, 0.02, (0, -0.032, 0.008), cap_mat, cap, axis="Y", vertices=12)
    kit.cylinder("Straw", 0.0015, 0.1, (0, -0.09, 0.008), straw_mat, cap, axis="Y", vertices=8, bevel=0)
    kit.export(kit.output_path())


build()
