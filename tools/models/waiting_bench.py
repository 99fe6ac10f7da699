"""A waiting bench 1.6 m long: an orange slatted seat 0.45 m up, a backrest
and two steel frames, facing -Y."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

L = 1.6


def build():
    kit.reset()
    orange = rk.textured("BenchOrange", "#e07a3a", roughness=0.45)
    steel = rk.textured("BenchSteel", "#5b626b", rk.brushed, roughness=0.4, metallic=0.8)
    root = kit.empty("WaitingBench")
    slats = [kit.box("Slat", (L, 0.1, 0.04), (0, -0.16 + 0.11 * k, 0.46), orange, bevel=0.008) for k in range(4)]
    slats += [rk.turned(kit.box("Back", (L, 0.03, 0.1), (0, 0.21, 0.62 + 0.12 * k), orange, bevel=0.008), x=-8)
              for k in range(2)]
    rk.merge("Seat", slats, root)
    frame = []
    for x in (-L / 2 + 0.1, L / 2 - 0.1):
        frame += [kit.box("Leg", (0.05, 0.4, 0.42), (x, 0, 0.21), steel, bevel=0.008),
                  kit.box("Upright", (0.04, 0.03, 0.42), (x, 0.2, 0.63), steel, bevel=0.006)]
    frame.append(kit.box("Rail", (L - 0.2, 0.04, 0.03), (0, 0, 0.42), steel, bevel=0.005))
    rk.merge("Frame", frame, root)
    rk.export(kit.output_path())


build()
