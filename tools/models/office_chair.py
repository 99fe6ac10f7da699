"""A swivel office chair: a five-spoke base on casters, a gas post, a padded
seat 0.48 m up and a backrest. It faces -Y (the sitter's front)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    fabric = rk.textured("ChairFabric", "#2d3340", lambda c: rk.painted(c, 0.05), roughness=0.9)
    plastic = rk.flat("ChairPlastic", "#25282d", roughness=0.5)
    root = kit.empty("OfficeChair")
    base = []
    for k in range(5):
        a = math.pi / 2 + k * 2 * math.pi / 5
        spoke = kit.box("Spoke", (0.3, 0.05, 0.035), (math.cos(a) * 0.15, math.sin(a) * 0.15, 0.075), plastic, bevel=0.01)
        base.append(rk.turned(spoke, z=math.degrees(a)))
        base.append(kit.cylinder("Caster", 0.03, 0.03, (math.cos(a) * 0.28, math.sin(a) * 0.28, 0.03), plastic,
                                 axis="X", vertices=12, bevel=0.005))
    base.append(kit.cylinder("Hub", 0.05, 0.06, (0, 0, 0.08), plastic, vertices=16, bevel=0.01))
    base.append(kit.cylinder("Post", 0.025, 0.36, (0, 0, 0.26), None, vertices=12, bevel=0.002))
    base.append(kit.box("Spine", (0.06, 0.03, 0.45), (0, 0.24, 0.62), plastic, bevel=0.008))
    rk.merge("Base", base, root)
    rk.merge("Cushions", [
        kit.box("Seat", (0.5, 0.5, 0.08), (0, 0, 0.48), fabric, bevel=0.03),
        rk.turned(kit.box("Back", (0.46, 0.06, 0.5), (0, 0.26, 0.86), fabric, bevel=0.025), x=8),
    ], root)
    rk.export(kit.output_path())


build()
