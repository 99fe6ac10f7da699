"""A ceiling light fitting 1.3 x 0.4 m: a steel housing around a glowing
diffuser, hanging below its origin (the ceiling)."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    housing = rk.textured("HousingSteel", "#c8ccd0", roughness=0.4, metallic=0.5)
    glow = rk.glowing("Diffuser", "#fff6dc")
    root = kit.empty("CeilingLight")
    kit.box("Housing", (1.3, 0.4, 0.06), (0, 0, -0.03), housing, root, bevel=0.006)
    kit.box("Diffuser", (1.2, 0.3, 0.01), (0, 0, -0.063), glow, root, bevel=0)
    rk.export(kit.output_path())


build()
