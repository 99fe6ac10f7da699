"""A potted plant about 1 m high: a tapered terracotta pot with a rim, soil,
and a bush of leafy clumps."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    clay = rk.textured("Terracotta", "#c0623a", roughness=0.8)
    soil = rk.textured("Soil", "#4a3526", lambda c: rk.painted(c, 0.08), roughness=1.0)
    leaves = rk.textured("Leaves", "#4d8a3f", lambda c: rk.painted(c, 0.1), roughness=0.7)
    root = kit.empty("Plant")
    rk.merge("Pot", [
        rk.cone("Body", 0.13, 0.16, 0.32, (0, 0, 0.16), clay, vertices=24, bevel=0.006),
        kit.cylinder("Rim", 0.175, 0.05, (0, 0, 0.335), clay, vertices=24, bevel=0.01),
    ], root)
    kit.cylinder("Soil", 0.155, 0.01, (0, 0, 0.356), soil, root, vertices=16, bevel=0)
    clumps = [rk.sphere("Clump", 0.24, (0, 0, 0.6), leaves, squash=1.1)]
    for k in range(6):
        a = k * math.pi / 3 + random.uniform(-0.3, 0.3)
        r = random.uniform(0.12, 0.17)
        clumps.append(rk.sphere("Clump", random.uniform(0.12, 0.16),
                                (math.cos(a) * r, math.sin(a) * r, random.uniform(0.55, 0.85)), leaves))
    clumps.append(rk.sphere("Clump", 0.15, (0.05, 0.03, 0.92), leaves))
    rk.merge("Leaves", clumps, root)
    rk.export(kit.output_path())


build()
