"""A blue parts tray 0.3 x 0.2 m with six compartments holding screws and a
fuse, one draw."""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

BLUE, STEEL, BRASS = "#3f7fc0", "#c8ccd2", "#c9a03a"


def build():
    kit.reset()
    colors = rk.Palette("Tray", [BLUE, STEEL, BRASS], roughness=0.4)
    root = kit.empty("PartsTray")
    parts = [colors.paint(kit.box("Floor", (0.3, 0.2, 0.008), (0, 0, 0.004), None, bevel=0.002), BLUE)]
    for x in (-0.15, -0.05, 0.05, 0.15):
        parts.append(colors.paint(kit.box("Wall", (0.006, 0.2, 0.04), (x, 0, 0.02), None, bevel=0.002), BLUE))
    for y in (-0.1, 0.0, 0.1):
        parts.append(colors.paint(kit.box("Wall", (0.3, 0.006, 0.04), (0, y, 0.02), None, bevel=0.002), BLUE))
    for cx in (-0.1, 0.0, 0.1):
        for cy in (-0.05, 0.05):
            color = BRASS if cx > 0.05 and cy > 0 else STEEL
            for _ in range(4):
                x, y = cx + random.uniform(-0.03, 0.03), cy + random.uniform(-0.03, 0.03)
                screw = kit.cylinder("Screw", 0.004, 0.012, (x, y, 0.012), None, axis="X", vertices=6, bevel=0)
                parts.append(colors.paint(rk.turned(screw, z=random.uniform(0, 180)), color))
    rk.merge("Body", parts, root)
    rk.export(kit.output_path())


build()
