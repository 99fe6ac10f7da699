"""A framed picture 0.8 x 0.6 m for an office wall, its face towards -Y: a
dark wooden frame round a print of hills under a sky."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def hills(u, v):
    if v < 0.35 + 0.1 * (1 - abs(u - 0.35) * 3) and v < 0.45:
        return (0.36, 0.55, 0.3)
    if v < 0.5 + 0.08 * (1 - abs(u - 0.75) * 4) and v < 0.55:
        return (0.45, 0.62, 0.38)
    if (u - 0.2) ** 2 + (v - 0.78) ** 2 < 0.004:
        return (0.98, 0.86, 0.5)
    return (0.62 + 0.2 * v, 0.76 + 0.1 * v, 0.9)


def build():
    kit.reset()
    wood = rk.textured("FrameWood", "#3e2a1c", rk.wood, roughness=0.5)
    print_ = kit.material("Print", (1, 1, 1), roughness=0.6, texture=hills)
    root = kit.empty("PictureFrame")
    rk.merge("Frame", [
        kit.box("Top", (0.8, 0.03, 0.05), (0, -0.015, 0.275), wood, bevel=0.006),
        kit.box("Bottom", (0.8, 0.03, 0.05), (0, -0.015, -0.275), wood, bevel=0.006),
        kit.box("Left", (0.05, 0.03, 0.5), (-0.375, -0.015, 0), wood, bevel=0.006),
        kit.box("Right", (0.05, 0.03, 0.5), (0.375, -0.015, 0), wood, bevel=0.006),
    ], root)
    rk.fit_uv(kit.box("Print", (0.7, 0.004, 0.5), (0, -0.01, 0), print_, root, bevel=0))
    rk.export(kit.output_path())


build()
