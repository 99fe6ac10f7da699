"""The phone shop's floor: 12 x 10 tiles of 0.7 m (0.67 m with their grout
gap) in a cream and grey checker, laid on the room's floor centred on the
origin. The two colours are two draws, not 120."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

TILE, ACROSS, DEEP = 0.7, 12, 10


def build():
    kit.reset()
    cream = rk.textured("TileCream", "#dcd6c8", lambda c: rk.painted(c, 0.02), roughness=0.25)
    grey = rk.textured("TileGrey", "#a9b4b8", lambda c: rk.painted(c, 0.02), roughness=0.25)
    root = kit.empty("TileFloor")
    tiles = []
    for i in range(ACROSS):
        for j in range(DEEP):
            x = -ACROSS * TILE / 2 + (i + 0.5) * TILE
            y = -DEEP * TILE / 2 + (j + 0.5) * TILE
            tiles.append(kit.box("Tile", (TILE - 0.03, TILE - 0.03, 0.01), (x, y, 0.005),
                                 cream if (i + j) % 2 == 0 else grey, bevel=0))
    rk.merge("Tiles", tiles, root)
    rk.export(kit.output_path())


build()
