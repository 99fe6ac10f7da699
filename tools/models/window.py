"""A window 2.0 x 1.3 m with a mullion, a transom and a deep sill, white
painted, over a glowing sky picture; its face is towards -Y, its origin at the
wall face, the floor below its middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

W, H, MID = 2.0, 1.3, 1.6


def sky(u, v):
    """Blue going pale at the horizon, two soft clouds, a strip of trees at the bottom."""
    if v < 0.12 + 0.03 * ((u * 13) % 1):
        return (0.3, 0.48, 0.3)
    c = [0.55 + 0.3 * (1 - v), 0.75 + 0.15 * (1 - v), 0.95]
    for cx, cy, rx, ry in ((0.3, 0.7, 0.16, 0.05), (0.72, 0.55, 0.12, 0.04)):
        d = ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2
        if d < 1:
            c = [x + (1 - x) * (1 - d) * 0.9 for x in c]
    return tuple(c)


def build():
    kit.reset()
    paint = rk.textured("WindowPaint", "#f4f1ea", roughness=0.4)
    root = kit.empty("Window")
    rk.merge("Frame", [
        kit.box("Top", (W, 0.05, 0.07), (0, -0.02, MID + H / 2 - 0.035), paint, bevel=0.006),
        kit.box("Bottom", (W, 0.05, 0.07), (0, -0.02, MID - H / 2 + 0.035), paint, bevel=0.006),
        kit.box("Left", (0.07, 0.05, H), (-W / 2 + 0.035, -0.02, MID), paint, bevel=0.006),
        kit.box("Right", (0.07, 0.05, H), (W / 2 - 0.035, -0.02, MID), paint, bevel=0.006),
        kit.box("Mullion", (0.045, 0.04, H - 0.1), (0, -0.025, MID), paint, bevel=0.005),
        kit.box("Transom", (W - 0.1, 0.04, 0.045), (0, -0.025, MID), paint, bevel=0.005),
        kit.box("Sill", (W + 0.1, 0.2, 0.04), (0, -0.1, MID - H / 2 - 0.01), paint, bevel=0.008),
    ], root)
    rk.fit_uv(kit.box("Sky", (W - 0.1, 0.01, H - 0.1), (0, -0.005, MID), rk.glowing("Sky", "#ffffff", sky), root,
                      bevel=0))
    rk.export(kit.output_path())


build()
