"""A desktop keyboard 0.46 x 0.15 m: a dark case with rows of grey keys and a
space bar, one draw."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    colors = rk.Palette("Keyboard", ["#25282d", "#4a4f58"], roughness=0.5)
    root = kit.empty("Keyboard")
    parts = [colors.paint(kit.box("Case", (0.46, 0.15, 0.02), (0, 0, 0.01), None, bevel=0.005), "#25282d")]
    for row in range(4):
        for col in range(14):
            x = -0.2 + col * 0.0305
            parts.append(colors.paint(kit.box("Key", (0.026, 0.026, 0.01), (x, 0.05 - row * 0.03, 0.022), None, bevel=0),
                              "#4a4f58"))
    parts.append(colors.paint(kit.box("Space", (0.16, 0.026, 0.01), (-0.01, -0.07, 0.022), None, bevel=0), "#4a4f58"))
    rk.merge("Body", parts, root)
    rk.export(kit.output_path())


build()
