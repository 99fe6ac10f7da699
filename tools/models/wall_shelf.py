"""The phone shop's wall shelves: three white boards 1.5 m long on steel
brackets, with rows of boxed phones and accessories, one draw for the stock."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

ROWS = ["#f4f1ea", "#2d3340", "#e07a3a"]  # the boxes of each board, bottom up
HEIGHTS = [1.3, 1.6, 1.9]


def build():
    kit.reset()
    white = rk.textured("ShelfWhite", "#f4f1ea", roughness=0.4)
    palette = rk.Palette("Boxes", [*ROWS, "#3f7fc0", "#8e969e"], roughness=0.5)
    root = kit.empty("WallShelf")
    rk.merge("Boards", [kit.box("Board", (1.5, 0.22, 0.03), (-0.1, 0, z), white, bevel=0.004) for z in HEIGHTS], root)
    stock = []
    for z, color in zip(HEIGHTS, ROWS):
        for k in range(4):
            x = -0.6 + 0.32 * k
            stock.append(palette.paint(kit.box("Box", (0.16, 0.08, 0.22), (x, 0, z + 0.125), None, bevel=0.004), color))
            stock.append(palette.paint(kit.box("Picture", (0.1, 0.002, 0.12), (x, -0.041, z + 0.14), None, bevel=0),
                                       "#3f7fc0"))
        for x in (-0.75, 0.55):
            stock.append(palette.paint(kit.box("Bracket", (0.02, 0.2, 0.05), (x, 0.005, z - 0.04), None, bevel=0.003),
                                       "#8e969e"))
    rk.merge("Stock", stock, root)
    rk.export(kit.output_path())


build()
