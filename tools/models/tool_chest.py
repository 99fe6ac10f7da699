"""A red roller tool chest 0.6 x 0.6 x 0.9 m: four drawers with steel pulls,
a rubber top mat and casters."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    red = rk.textured("ChestRed", "#c0392b", roughness=0.35, metallic=0.3)
    dark = rk.flat("ChestRubber", "#25282d", roughness=0.9)
    root = kit.empty("ToolChest")
    body = [kit.box("Carcass", (0.6, 0.6, 0.84), (0, 0, 0.47), red, bevel=0.01)]
    pulls = [kit.box("Mat", (0.58, 0.58, 0.015), (0, 0, 0.895), dark, bevel=0.004)]
    for i in range(4):
        z = 0.18 + 0.2 * i
        body.append(kit.box("Drawer", (0.54, 0.02, 0.17), (0, -0.305, z), red, bevel=0.005))
        pulls.append(kit.box("Pull", (0.3, 0.02, 0.02), (0, -0.322, z + 0.05), dark, bevel=0.006))
    for x in (-0.24, 0.24):
        for y in (-0.24, 0.24):
            pulls.append(kit.cylinder("Caster", 0.025, 0.025, (x, y, 0.025), dark, axis="X", vertices=12, bevel=0.004))
    rk.merge("Body", body, root)
    rk.merge("Trim", pulls, root)
    rk.export(kit.output_path())


build()
