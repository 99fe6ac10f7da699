"""A plastic opening pick (guitar-pick shape) with a steel spudger blade.
Flat in the Blender XY plane."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402


def build():
    kit.reset()
    blue = kit.material("PickPlastic", (0.1, 0.5, 0.85), roughness=0.35, texture=kit.grain((0.1, 0.5, 0.85), 0.02))
    steel = kit.material("ToolSteel", (0.75, 0.76, 0.78), metallic=1.0, roughness=0.25)
    root = kit.empty("Pick")
    body = kit.cylinder("Body", 0.015, 0.0008, (0, 0, 0), blue, root, vertices=3, bevel=0.0003)
    body.scale = (1.0, 1.25, 1.0)
    kit.box("Blade", (0.006, 0.03, 0.0006), (0, 0.03, 0), steel, root, bevel=0.0002)
    kit.export(kit.output_path())


build()
