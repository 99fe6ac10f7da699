"""A bench magnifier: a black weighted base, a steel arm leaning towards -Y and
a white ring round a lens (white: scenes make it see-through)."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    parts = rk.Palette("Magnifier", ["#25282d", "#8e969e", "#f4f1ea"], roughness=0.4)
    lens = rk.flat("Lens", "#ffffff", roughness=0.05)
    root = kit.empty("Magnifier")
    rk.merge("Body", [
        parts.paint(kit.cylinder("Base", 0.09, 0.03, (0, 0, 0.015), None, vertices=20, bevel=0.008), "#25282d"),
        parts.paint(rk.turned(kit.cylinder("Arm", 0.01, 0.38, (0, -0.05, 0.2), None, vertices=8), x=18), "#8e969e"),
        parts.paint(rk.turned(kit.cylinder("Ring", 0.1, 0.03, (0, -0.15, 0.36), None, vertices=24, bevel=0.006), x=30),
                    "#f4f1ea"),
    ], root)
    rk.turned(kit.cylinder("Lens", 0.085, 0.02, (0, -0.15, 0.362), lens, root, vertices=24, bevel=0.004), x=30)
    rk.export(kit.output_path())


build()
