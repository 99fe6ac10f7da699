"""The PC workshop's pegboard 2.3 x 0.9 m with its tools: four screwdrivers,
a spanner, pliers, a hammer and a tape measure, all one draw. Its back is on
the wall at its origin's Y, the floor at its origin."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

HANDLES = ["#d24b3a", "#e8b23a", "#3f7fc0", "#4d9a5a"]
STEEL, DARK, OAK, RED, YELLOW = "#8e969e", "#5b626b", "#b07a45", "#c0392b", "#e8b23a"


def holes(hex_color):
    base = rk.srgb(hex_color)
    grain = kit.grain(base, 0.03)
    return lambda u, v: tuple(c * 0.35 for c in base) if (int(u * 64) % 16 in (7, 8) and int(v * 64) % 16 in (7, 8)) \
        else grain(u, v)


def build():
    kit.reset()
    board = rk.textured("Pegboard", "#c6a878", holes, roughness=0.8)
    palette = rk.Palette("Tools", [*HANDLES, STEEL, DARK, OAK, RED], roughness=0.45)
    root = kit.empty("Pegboard")
    kit.box("Board", (2.3, 0.02, 0.9), (0, -0.015, 1.55), board, root, bevel=0.004)
    y = -0.05
    tools = []
    for i, color in enumerate(HANDLES):
        x = -0.9 + 0.15 * i
        tools += [palette.paint(kit.cylinder("Handle", 0.018, 0.12, (x, y, 1.6), None, vertices=8, bevel=0.005), color),
                  palette.paint(kit.cylinder("Shaft", 0.004, 0.16, (x, y, 1.46), None, vertices=6, bevel=0), STEEL)]
    tools += [
        palette.paint(kit.box("Spanner", (0.03, 0.012, 0.3), (0.1, y, 1.5), None, bevel=0.004), STEEL),
        palette.paint(kit.box("SpannerJaw", (0.07, 0.012, 0.05), (0.1, y, 1.66), None, bevel=0.006), STEEL),
        palette.paint(rk.turned(kit.box("Grip", (0.022, 0.016, 0.15), (0.33, y, 1.45), None, bevel=0.006), y=8), RED),
        palette.paint(rk.turned(kit.box("Grip", (0.022, 0.016, 0.15), (0.37, y, 1.45), None, bevel=0.006), y=-8), RED),
        palette.paint(kit.box("Jaws", (0.04, 0.014, 0.09), (0.35, y, 1.57), None, bevel=0.006), DARK),
        palette.paint(kit.box("HammerHead", (0.2, 0.04, 0.045), (0.7, y - 0.01, 1.66), None, bevel=0.008), DARK),
        palette.paint(kit.cylinder("HammerHandle", 0.016, 0.3, (0.7, y - 0.01, 1.5), None, vertices=8, bevel=0.004), OAK),
        palette.paint(kit.cylinder("Tape", 0.05, 0.04, (0.95, y, 1.52), None, axis="Y", vertices=16, bevel=0.008), YELLOW),
    ]
    tools += [palette.paint(kit.cylinder("Hook", 0.003, 0.04, (x, -0.035, 1.7), None, axis="Y", vertices=6, bevel=0), STEEL)
              for x in (-0.9, -0.75, -0.6, -0.45, 0.1, 0.35, 0.7, 0.95)]
    rk.merge("Tools", tools, root)
    rk.export(kit.output_path())


build()
