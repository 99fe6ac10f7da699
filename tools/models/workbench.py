"""The PC workshop's bench: an oak top 2.6 x 0.85 m with its surface at 0.92 m,
a steel frame of four legs, rails and feet, and a lower shelf."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

L, D, H = 2.6, 0.85, 0.92


def build():
    kit.reset()
    oak = rk.textured("Oak", "#b07a45", rk.wood, roughness=0.55)
    steel = rk.textured("FrameSteel", "#5b626b", rk.painted, roughness=0.45, metallic=0.6)
    root = kit.empty("Workbench")
    top = [rk.stretch(kit.box("Board", (L, D, 0.06), (0, 0, H - 0.03), oak, bevel=0.008), 0.5),
           rk.stretch(kit.box("Apron", (L - 0.04, 0.03, 0.08), (0, -D / 2 + 0.035, H - 0.1), oak, bevel=0.004), 0.5)]
    rk.merge("Top", top, root)
    frame = []
    for i, (sx, sy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        x, y = sx * (L / 2 - 0.06), sy * (D / 2 - 0.06)
        frame.append(kit.box("Leg", (0.06, 0.06, H - 0.08), (x, y, (H - 0.08) / 2 + 0.02), steel, bevel=0.006))
        frame.append(kit.box("Foot", (0.08, 0.08, 0.02), (x, y, 0.01), steel, bevel=0.004))
    for sx in (-1, 1):
        x = sx * (L / 2 - 0.06)
        frame.append(kit.box("SideRail", (0.04, D - 0.12, 0.04), (x, 0, 0.14), steel, bevel=0.004))
        frame.append(kit.box("UpperRail", (0.04, D - 0.12, 0.04), (x, 0, H - 0.12), steel, bevel=0.004))
    frame.append(kit.box("BackRail", (L - 0.12, 0.04, 0.04), (0, D / 2 - 0.06, H - 0.12), steel, bevel=0.004))
    rk.merge("Frame", frame, root)
    rk.stretch(kit.box("Shelf", (L - 0.1, D - 0.1, 0.03), (0, 0, 0.175), oak, root, bevel=0.005), 0.5)
    rk.export(kit.output_path())


build()
