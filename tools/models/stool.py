"""A workshop stool: a round padded seat 0.62 m up on a steel post, a foot
ring and a weighted foot. The seat's material is white: scenes tint it."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    seat = rk.textured("SeatVinyl", "#e8e8e8", lambda c: rk.painted(c, 0.03), roughness=0.45)
    steel = rk.textured("StoolSteel", "#5b626b", rk.brushed, roughness=0.4, metallic=0.8)
    root = kit.empty("Stool")
    kit.cylinder("Seat", 0.19, 0.07, (0, 0, 0.625), seat, root, vertices=24, bevel=0.025)
    base = [kit.cylinder("Post", 0.028, 0.56, (0, 0, 0.32), steel, vertices=12, bevel=0.003),
            kit.cylinder("Foot", 0.21, 0.035, (0, 0, 0.0175), steel, vertices=24, bevel=0.01),
            kit.cylinder("Collar", 0.05, 0.04, (0, 0, 0.57), steel, vertices=16, bevel=0.005)]
    for k in range(4):
        a = k * math.pi / 2
        bar = kit.box("Rest", (0.3, 0.02, 0.02), (math.cos(a) * 0.08, math.sin(a) * 0.08, 0.3), steel, bevel=0.004)
        base.append(rk.turned(bar, z=math.degrees(a)))
    rk.merge("Base", base, root)
    rk.export(kit.output_path())


build()
