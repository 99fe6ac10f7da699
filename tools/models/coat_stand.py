"""A wooden coat stand 1.8 m high on three feet, with hooks and a coat and a
scarf hanging from them, one draw."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

WOOD, COAT, SCARF = "#6e4a2c", "#4a5a6a", "#c0483a"


def build():
    kit.reset()
    colors = rk.Palette("CoatStand", [WOOD, COAT, SCARF], roughness=0.7)
    root = kit.empty("CoatStand")
    parts = [colors.paint(kit.cylinder("Pole", 0.02, 1.78, (0, 0, 0.9), None, vertices=10, bevel=0.004), WOOD),
             colors.paint(rk.sphere("Knob", 0.035, (0, 0, 1.8), None, subdivisions=1), WOOD)]
    for k in range(3):
        a = k * 2 * math.pi / 3
        foot = kit.box("Foot", (0.3, 0.03, 0.03), (math.cos(a) * 0.15, math.sin(a) * 0.15, 0.02), None, bevel=0.008)
        parts.append(colors.paint(rk.turned(foot, z=math.degrees(a)), WOOD))
        hook = kit.box("Hook", (0.14, 0.02, 0.02), (math.cos(a) * 0.07, math.sin(a) * 0.07, 1.68), None, bevel=0.006)
        parts.append(colors.paint(rk.turned(hook, y=-25, z=math.degrees(a)), WOOD))
    parts.append(colors.paint(kit.box("Coat", (0.34, 0.16, 0.8), (0.1, 0, 1.2), None, bevel=0.05), COAT))
    parts.append(colors.paint(kit.box("Scarf", (0.08, 0.05, 0.6), (-0.08, -0.1, 1.33), None, bevel=0.02), SCARF))
    rk.merge("Body", parts, root)
    rk.export(kit.output_path())


build()
