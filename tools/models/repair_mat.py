"""The phone counter's repair mat 0.6 x 0.4 m and 1 cm thick: green rubber
with a pale centimetre grid and a bolder line every 5 cm. Its surface is 1 cm
above its origin, flat everywhere: the phone levels lay their parts on it."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def grid(hex_color):
    """kit's coordinates repeat every 10 cm: a line every 6.4 pixels is a centimetre."""
    base = rk.srgb(hex_color)
    grain = kit.grain(base, 0.015)

    def pixel(u, v):
        x, y = int(u * 64), int(v * 64)
        if x % 32 == 0 or y % 32 == 0:
            return tuple(c + 0.3 for c in base)
        if int(u * 10 * 64) % 64 < 5 or int(v * 10 * 64) % 64 < 5:
            return tuple(c + 0.12 for c in base)
        return grain(u, v)
    return pixel


def build():
    kit.reset()
    rubber = rk.textured("MatRubber", "#3f7f5a", grid, roughness=0.85)
    root = kit.empty("RepairMat")
    kit.box("Mat", (0.6, 0.4, 0.01), (0, 0, 0.005), rubber, root, bevel=0.002)
    rk.export(kit.output_path())


build()
