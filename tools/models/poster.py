"""The phone shop's poster 0.65 x 0.9 m, flat on a wall with its face towards
-Y: a phone on a blue ground, a headline and lines of small print."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

BLUE, WHITE, ORANGE, DARK = rk.srgb("#3f7fc0"), rk.srgb("#f4f1ea"), rk.srgb("#e07a3a"), rk.srgb("#2d3340")


def art(u, v):
    if 0.3 < u < 0.7 and 0.3 < v < 0.8:  # the phone: a dark body round a pale screen
        return WHITE if 0.34 < u < 0.66 and 0.35 < v < 0.74 else DARK
    if 0.15 < u < 0.85 and 0.84 < v < 0.93:
        return ORANGE
    if 0.15 < u < 0.85 and v < 0.22 and int(v * 64) % 4 == 0:
        return WHITE
    return BLUE


def build():
    kit.reset()
    paper = kit.material("Poster", (1, 1, 1), roughness=0.7, texture=art)
    root = kit.empty("Poster")
    rk.fit_uv(kit.box("Paper", (0.65, 0.006, 0.9), (0, -0.003, 0), paper, root, bevel=0))
    rk.export(kit.output_path())


build()
