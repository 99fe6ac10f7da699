"""The phone shop's display case 1.6 x 0.7 m: a blue plinth 0.9 m high, a
glass box (white: scenes make it see-through) under a steel lid with corner
posts, and four phones on stands inside, facing -Y."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

W, D = 1.6, 0.7
PHONES = ["#1c1e22", "#d8dde3", "#c9a03a", "#3f7fc0"]


def build():
    kit.reset()
    plinth = rk.textured("PlinthPaint", "#3e5a7a", roughness=0.5)
    glass = rk.flat("Glass", "#ffffff", roughness=0.05)
    steel = rk.steel("CaseSteel")
    things = rk.Palette("Phones", [*PHONES, "#24466a", "#f4f1ea"])
    root = kit.empty("DisplayCase")
    rk.merge("Plinth", [
        kit.box("Body", (W, D, 0.86), (0, 0, 0.45), plinth, bevel=0.01),
        kit.box("Deck", (W - 0.04, D - 0.04, 0.04), (0, 0, 0.9), plinth, bevel=0.005),
    ], root)
    kit.box("Glass", (W - 0.04, D - 0.04, 0.39), (0, 0, 1.1), glass, root, bevel=0)
    lid = [kit.box("Lid", (W, D, 0.02), (0, 0, 1.31), steel, bevel=0.004)]
    for x in (-W / 2 + 0.015, W / 2 - 0.015):
        for y in (-D / 2 + 0.015, D / 2 - 0.015):
            lid.append(kit.box("Post", (0.03, 0.03, 0.4), (x, y, 1.1), steel, bevel=0.004))
    rk.merge("Lid", lid, root)
    phones = []
    for i, color in enumerate(PHONES):
        x = 0.6 - 0.4 * i
        phones.append(things.paint(kit.box("Stand", (0.06, 0.05, 0.012), (x, 0.02, 0.926), None, bevel=0.002), "#f4f1ea"))
        body = things.paint(kit.box("Phone", (0.08, 0.012, 0.16), (x, 0, 1.0), None, bevel=0.004), color)
        screen = things.paint(kit.box("Screen", (0.07, 0.002, 0.14), (x, -0.007, 1.0), None, bevel=0), "#24466a")
        phones += [rk.turned(body, x=-10), rk.turned(screen, x=-10)]
    rk.merge("Phones", phones, root)
    rk.export(kit.output_path())


build()
