"""A round wall clock 0.36 m across, its face towards -Y: a dark rim, a white
dial with hour marks, and two hands at ten past ten."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

R = 0.18


def dial(u, v):
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    if r > 0.44:
        return (0.15, 0.16, 0.18)
    step = (math.degrees(math.atan2(y, x)) + 360) % 30
    if r > 0.36 and (step < 3 or step > 27):
        return (0.15, 0.16, 0.18)
    return (0.96, 0.95, 0.92)


def build():
    kit.reset()
    face = kit.material("Dial", (1, 1, 1), roughness=0.4, texture=dial)
    root = kit.empty("WallClock")
    rk.fit_uv(kit.cylinder("Face", R, 0.03, (0, -0.015, 0), face, root, axis="Y", vertices=32, bevel=0.006))
    hands = [rk.turned(kit.box("Hour", (0.012, 0.004, 0.08), (0, -0.034, 0), None, bevel=0), y=60),
             rk.turned(kit.box("Minute", (0.008, 0.004, 0.12), (0, -0.036, 0), None, bevel=0), y=-60)]
    for h in hands:  # turn about the centre, not the hand's middle
        h.location = (math.sin(h.rotation_euler.y) * h.dimensions.z / 2, h.location.y, math.cos(h.rotation_euler.y) * h.dimensions.z / 2)
    rk.merge("Hands", hands, root).data.materials.append(rk.flat("Hands", "#25282d"))
    rk.export(kit.output_path())


build()
