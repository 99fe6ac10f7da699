"""A closed PC tower for the shelves and the floor (not the one repaired):
a dark steel case 0.2 x 0.42 x 0.44 m, a front with a vented panel and a green
power light."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def vents(hex_color):
    base = rk.srgb(hex_color)
    return lambda u, v: tuple(c * 0.45 for c in base) if int(v * 64) % 8 < 2 else base


def build():
    kit.reset()
    case = rk.textured("TowerSteel", "#2f3338", rk.brushed, roughness=0.45, metallic=0.6)
    front = rk.textured("TowerFront", "#1c1e22", vents, roughness=0.6)
    light = rk.glowing("TowerLight", "#59d66a")
    root = kit.empty("Tower")
    rk.merge("Case", [
        kit.box("Shell", (0.2, 0.42, 0.43), (0, 0, 0.225), case, bevel=0.004),
        kit.box("FootFront", (0.18, 0.03, 0.012), (0, -0.17, 0.006), None, bevel=0.003),
        kit.box("FootBack", (0.18, 0.03, 0.012), (0, 0.17, 0.006), None, bevel=0.003),
    ], root)
    kit.box("Front", (0.2, 0.014, 0.43), (0, -0.214, 0.225), front, root, bevel=0.006)
    kit.cylinder("PowerLight", 0.008, 0.004, (0.05, -0.222, 0.38), light, root, axis="Y", vertices=12, bevel=0)
    rk.export(kit.output_path())


build()
