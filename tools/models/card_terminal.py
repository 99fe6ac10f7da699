"""A card payment terminal on the counter: a dark body tilted towards -Y, a
glowing screen and a keypad, one draw and the screen."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

DARK, KEY = "#25282d", "#8e969e"


def build():
    kit.reset()
    colors = rk.Palette("Terminal", [DARK, KEY], roughness=0.4)
    screen = rk.glowing("TerminalScreen", "#7ec8e8")
    root = kit.empty("CardTerminal")
    parts = [colors.paint(kit.box("Base", (0.1, 0.14, 0.02), (0, 0, 0.01), None, bevel=0.006), DARK),
             colors.paint(rk.turned(kit.box("Body", (0.08, 0.17, 0.03), (0, 0, 0.04), None, bevel=0.01), x=-20), DARK)]
    for row in range(4):
        for col in range(3):
            key = kit.box("Key", (0.016, 0.012, 0.006), (-0.022 + 0.022 * col, -0.055 + 0.018 * row, 0.03 + 0.0066 * row),
                          None, bevel=0)
            parts.append(colors.paint(rk.turned(key, x=-20), KEY))
    rk.merge("Body", parts, root)
    rk.turned(kit.box("Screen", (0.06, 0.05, 0.004), (0, 0.04, 0.074), screen, root, bevel=0), x=-20)
    rk.export(kit.output_path())


build()
