"""The phone shop's counter: a pale stone top 2.8 x 0.8 m with its surface at
0.99 m over a panelled front, end panels, a kick board and an orange trim."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

L, D, H = 2.8, 0.8, 0.99


def slats(hex_color):
    """Upright boards: a darker line every quarter of the picture."""
    base = rk.srgb(hex_color)
    grain = kit.grain(base, 0.015)
    return lambda u, v: tuple(c * 0.72 for c in base) if int(u * 64) % 16 == 0 else grain(u, v)


def build():
    kit.reset()
    stone = rk.textured("CounterStone", "#d8d2c6", lambda c: rk.painted(c, 0.025), roughness=0.3)
    blue = rk.textured("CounterPaint", "#3e5a7a", slats, roughness=0.5)
    dark = rk.flat("KickBoard", "#2b3f56", roughness=0.7)
    orange = rk.flat("Trim", "#e07a3a", roughness=0.4)
    root = kit.empty("ShopCounter")
    kit.box("Top", (L, D, 0.06), (0, 0, H - 0.03), stone, root, bevel=0.01)
    rk.merge("Body", [
        kit.box("Front", (L, 0.04, 0.85), (0, -0.37, 0.525), blue, bevel=0.006),
        kit.box("EndLeft", (0.04, D - 0.08, 0.85), (-L / 2 + 0.02, 0.0, 0.525), blue, bevel=0.006),
        kit.box("EndRight", (0.04, D - 0.08, 0.85), (L / 2 - 0.02, 0.0, 0.525), blue, bevel=0.006),
    ], root)
    kit.box("Kick", (L - 0.02, 0.03, 0.1), (0, -0.375, 0.05), dark, root, bevel=0.004)
    kit.box("Trim", (L, 0.012, 0.04), (0, -0.396, H - 0.08), orange, root, bevel=0.003)
    rk.export(kit.output_path())


build()
