"""An angled desk lamp: a round weighted base, two steel arms with a hinge,
and a cone shade over a glowing bulb, leaning towards -Y (where it shines).
The base and shade are white: scenes tint them."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    paint = rk.textured("LampPaint", "#ececec", roughness=0.35)
    steel = rk.steel("LampSteel")
    bulb = rk.glowing("Bulb", "#fff6dc")
    root = kit.empty("DeskLamp")
    rk.merge("Body", [
        kit.cylinder("Base", 0.08, 0.03, (0, 0, 0.015), paint, vertices=24, bevel=0.008),
        rk.turned(rk.cone("Shade", 0.075, 0.03, 0.12, (0, -0.15, 0.42), paint, vertices=20, bevel=0.004), x=-50),
    ], root)
    rk.merge("Arm", [
        rk.turned(kit.cylinder("Lower", 0.01, 0.26, (0, 0.03, 0.15), steel, vertices=8), x=-18),
        rk.turned(kit.cylinder("Upper", 0.009, 0.22, (0, -0.03, 0.33), steel, vertices=8), x=62),
        kit.cylinder("Hinge", 0.018, 0.03, (0, 0.07, 0.27), steel, axis="X", vertices=12),
    ], root)
    rk.sphere("Bulb", 0.03, (0, -0.165, 0.39), bulb, root, subdivisions=1)
    rk.export(kit.output_path())


build()
