"""A Phillips screwdriver, 0.2 m long, along +Z in Blender (up the game's Y
from the tip): handle with grip ribs, steel shaft and tip."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402


def build():
    kit.reset()
    handle_mat = kit.material("HandlePlastic", (0.85, 0.2, 0.1), roughness=0.45, texture=kit.grain((0.86, 0.2, 0.1), 0.03))
    grip_mat = kit.material("GripRubber", (0.08, 0.08, 0.08), roughness=0.9)
    steel = kit.material("ToolSteel", (0.75, 0.76, 0.78), metallic=1.0, roughness=0.25, texture=kit.brushed((0.75, 0.76, 0.78)))
    root = kit.empty("Screwdriver")
    handle = kit.cylinder("Handle", 0.014, 0.1, (0, 0, 0.15), handle_mat, root, vertices=24, bevel=0.004)
    for k in range(6):
        a = k * math.pi / 3
        kit.box("Grip%d" % (k + 1), (0.004, 0.004, 0.07), (math.cos(a) * 0.0135, math.sin(a) * 0.0135, 0), grip_mat,
                handle, bevel=0.0015)
    kit.cylinder("Shaft", 0.003, 0.1, (0, 0, 0.05), steel, root, vertices=12)
    kit.cylinder("Tip", 0.0018, 0.008, (0, 0, -0.002), steel, root, vertices=4, bevel=0.0004)
    kit.export(kit.output_path())


build()
