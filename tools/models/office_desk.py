"""The office desk: a light oak top 2.4 x 0.8 m with its surface at 0.80 m, a
side panel on the left, a modesty panel and a pedestal of three drawers on the
right."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

L, D, H = 2.4, 0.8, 0.80


def build():
    kit.reset()
    oak = rk.textured("LightOak", "#c9a06f", rk.wood, roughness=0.5)
    paint = rk.textured("PedestalPaint", "#d8d2c6", roughness=0.55)
    root = kit.empty("OfficeDesk")
    rk.merge("Top", [
        rk.stretch(kit.box("Board", (L, D, 0.05), (0, 0, H - 0.025), oak, bevel=0.01), 0.5),
        rk.stretch(kit.box("Side", (0.05, D - 0.02, H - 0.05), (-L / 2 + 0.03, 0, (H - 0.05) / 2), oak, bevel=0.006), 0.5),
        rk.stretch(kit.box("Modesty", (1.7, 0.03, 0.4), (-0.3, D / 2 - 0.06, H - 0.25), oak, bevel=0.005), 0.5),
    ], root)
    drawers = [kit.box("Body", (0.6, 0.74, 0.74), (0.85, 0, 0.37), paint, bevel=0.008)]
    handles = []
    for i in range(3):
        z = 0.14 + 0.24 * i
        drawers.append(kit.box("Drawer", (0.55, 0.02, 0.21), (0.85, -0.375, z), paint, bevel=0.006))
        handles.append(kit.box("Handle", (0.18, 0.02, 0.018), (0.85, -0.395, z + 0.06), None, bevel=0.006))
    rk.merge("Pedestal", drawers, root)
    rk.merge("Handles", handles, root).data.materials.append(rk.steel())
    rk.export(kit.output_path())


build()
