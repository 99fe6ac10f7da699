"""Two cardboard boxes, the smaller one stacked and turned on the larger, each
taped along its top."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    card = rk.textured("Cardboard", "#b08d5a", lambda c: rk.painted(c, 0.05), roughness=0.9)
    tape = rk.flat("Tape", "#d9c9a0", roughness=0.3)
    root = kit.empty("CardboardBoxes")
    upper = [kit.box("Upper", (0.5, 0.5, 0.4), (0.05, -0.02, 0.7), card, bevel=0.006),
             kit.box("UpperTape", (0.06, 0.504, 0.404), (0.05, -0.02, 0.7), tape, bevel=0)]
    for part in upper:
        rk.turned(part, z=-12)
    rk.merge("Cartons", [
        kit.box("Lower", (0.6, 0.6, 0.5), (0, 0, 0.25), card, bevel=0.006),
        kit.box("LowerTape", (0.07, 0.604, 0.504), (0, 0, 0.25), tape, bevel=0),
        *upper,
    ], root)
    rk.export(kit.output_path())


build()
