"""A red fire extinguisher 0.6 m high on its floor stand: cylinder, shoulder,
black valve, handle and hose, one draw."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402

RED, BLACK, STEEL, LABEL = "#c0392b", "#25282d", "#8e969e", "#f4f1ea"


def build():
    kit.reset()
    colors = rk.Palette("Extinguisher", [RED, BLACK, STEEL, LABEL], roughness=0.35)
    root = kit.empty("FireExtinguisher")
    rk.merge("Body", [
        colors.paint(kit.cylinder("Stand", 0.11, 0.03, (0, 0, 0.015), None, vertices=16, bevel=0.006), BLACK),
        colors.paint(kit.cylinder("Cylinder", 0.075, 0.46, (0, 0, 0.26), None, vertices=20, bevel=0.03), RED),
        colors.paint(kit.cylinder("Label", 0.0765, 0.14, (0, 0, 0.28), None, vertices=20, bevel=0), LABEL),
        colors.paint(kit.cylinder("Valve", 0.025, 0.06, (0, 0, 0.52), None, vertices=12, bevel=0.005), BLACK),
        colors.paint(kit.box("Handle", (0.12, 0.025, 0.012), (0.03, 0, 0.56), None, bevel=0.004), STEEL),
        colors.paint(rk.turned(kit.cylinder("Hose", 0.009, 0.3, (-0.08, 0, 0.4), None, vertices=8, bevel=0), y=-12),
                     BLACK),
    ], root)
    rk.export(kit.output_path())


build()
