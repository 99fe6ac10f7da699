"""The office bookshelf, 1.6 m wide and 1.9 m high in light oak: rows of books,
storage boxes and a small potted plant on top."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

SPINES = [(0.05, 0.28, "#8e3b46"), (0.04, 0.25, "#2f5d8a"), (0.06, 0.3, "#3f7f5a"),
          (0.05, 0.27, "#c9a03a"), (0.04, 0.24, "#5b4a7a"), (0.07, 0.31, "#b0483a")]


def build():
    kit.reset()
    oak = rk.textured("BookshelfOak", "#c9a06f", rk.wood, roughness=0.5)
    colors = sorted({c for *_, c in SPINES} | {"#d8d2c6", "#9aa3ab", "#4d8a3f", "#c0623a", "#f4f1ea"})
    palette = rk.Palette("Books", colors, roughness=0.7)
    root = kit.empty("Bookshelf")
    tops = rk.shelf_frame(root, 1.6, oak, oak)
    things = [(0, -0.4, (0.4, 0.3, 0.3), "#d8d2c6"), (0, 0.3, (0.35, 0.3, 0.3), "#9aa3ab"),
              (3, 0.0, (0.2, 0.2, 0.18), "#c0623a")]
    for board, start in ((1, -0.7), (2, 0.05)):
        x = start
        for width, height, color in SPINES * 2:
            things.append((board, x + width / 2, (width, 0.22, height), color))
            x += width + 0.008
    things.append((2, -0.5, (0.3, 0.22, 0.04), "#f4f1ea"))  # a lying stack of paper
    leaves = [palette.paint(rk.sphere("Leaves", 0.13, (0, 0, tops[3] + 0.3), None, subdivisions=1), "#4d8a3f")]
    rk.merge("Books", rk.items(palette, tops, things) + leaves, root)
    rk.export(kit.output_path())


build()
