"""The PC workshop's parts shelves, 1.6 m wide and 1.9 m high: oak boards on
steel posts, holding cardboard boxes, two PC cases, parts bins and a spare
power supply."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

CARDBOARD, DARK_CARD = "#b08d5a", "#a67f4e"
THINGS = [  # board, x, (width, depth, height), colour
    (0, -0.45, (0.5, 0.35, 0.4), CARDBOARD), (0, 0.2, (0.6, 0.38, 0.35), DARK_CARD),
    (1, -0.5, (0.22, 0.42, 0.44), "#2f3338"), (1, -0.2, (0.22, 0.42, 0.44), "#d0d4da"),
    (1, 0.4, (0.45, 0.35, 0.25), CARDBOARD),
    (2, -0.5, (0.3, 0.25, 0.12), "#3f7fc0"), (2, -0.1, (0.3, 0.25, 0.12), "#3f7fc0"),
    (2, 0.35, (0.4, 0.3, 0.3), CARDBOARD),
    (3, -0.4, (0.5, 0.3, 0.2), "#7d8791"), (3, 0.3, (0.35, 0.3, 0.25), CARDBOARD),
]


def build():
    kit.reset()
    oak = rk.textured("ShelfOak", "#b07a45", rk.wood, roughness=0.55)
    steel = rk.textured("ShelfSteel", "#5b626b", rk.brushed, roughness=0.4, metallic=0.7)
    palette = rk.Palette("Stock", sorted({c for *_, c in THINGS} | {"#e8b23a", "#4d9a5a"}), roughness=0.7)
    root = kit.empty("PartsShelf")
    tops = rk.shelf_frame(root, 1.6, oak, steel)
    labels = [palette.paint(kit.box("Label", (0.12, 0.004, 0.05), (x, -0.127, tops[2] + 0.06), None, bevel=0), c)
              for x, c in ((-0.5, "#e8b23a"), (-0.1, "#4d9a5a"))]
    rk.merge("Stock", rk.items(palette, tops, THINGS) + labels, root)
    rk.export(kit.output_path())


build()
