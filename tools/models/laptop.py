"""The laptop, open: base with a keyboard of keycaps and a touchpad, bottom
cover held by six screws, battery, drive, two hinges, and the lid with its
display and bezel. Front faces -Y in Blender; the origin is under the middle
of the base."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

W, D, H = 0.34, 0.235, 0.018  # base width, depth, height


def materials():
    return {
        "shell": kit.material("LaptopShell", (0.55, 0.56, 0.6), metallic=0.8, roughness=0.35,
                              texture=kit.brushed((0.56, 0.57, 0.61))),
        "bottom": kit.material("BottomCover", (0.12, 0.12, 0.13), roughness=0.7, texture=kit.grain((0.13, 0.13, 0.14))),
        "key": kit.material("Keycap", (0.08, 0.08, 0.09), roughness=0.6, texture=kit.grain((0.09, 0.09, 0.1), 0.02)),
        "pad": kit.material("Touchpad", (0.45, 0.46, 0.5), metallic=0.3, roughness=0.25),
        "screw": kit.material("ScrewSteel", (0.7, 0.7, 0.72), metallic=1.0, roughness=0.3),
        "battery": kit.material("BatteryWrap", (0.1, 0.1, 0.1), roughness=0.5, texture=kit.grain((0.12, 0.12, 0.12))),
        "board": kit.material("CircuitBoard", (0.05, 0.28, 0.12), roughness=0.55,
                              texture=kit.board((0.05, 0.3, 0.13), (0.75, 0.62, 0.25))),
        "drive": kit.material("DriveCasing", (0.55, 0.56, 0.58), metallic=0.8, roughness=0.4),
        "bezel": kit.material("Bezel", (0.04, 0.04, 0.045), roughness=0.5),
        "screen": kit.material("Screen", (0.05, 0.08, 0.12), roughness=0.1, emission=(0.1, 0.2, 0.35)),
        "hinge": kit.material("Hinge", (0.3, 0.3, 0.32), metallic=1.0, roughness=0.4),
    }


def base(root, m):
    b = kit.empty("Base", parent=root)
    kit.box("TopCase", (W, D, 0.004), (0, 0, H - 0.002), m["shell"], b, bevel=0.003)
    cover = kit.box("BottomCover", (W, D, 0.003), (0, 0, 0.0015), m["bottom"], b, bevel=0.003)
    for i, (x, y) in enumerate([(-0.15, -0.1), (0, -0.1), (0.15, -0.1), (-0.15, 0.1), (0, 0.1), (0.15, 0.1)]):
        kit.screw("Screw%d" % (i + 1), (x, y, -0.0018), cover, m["screw"], axis="Z", radius=0.002)
    keyboard = kit.empty("Keyboard", (0, 0.025, H), b)
    rows, cols, pitch = 5, 14, 0.019
    for r in range(rows):
        for c in range(cols):
            x = (c - (cols - 1) / 2) * pitch
            y = (r - (rows - 1) / 2) * pitch
            kit.box("Key%d_%d" % (r + 1, c + 1), (0.016, 0.016, 0.003), (x, -y, 0.0005), m["key"], keyboard,
                    bevel=0.0012)
    kit.box("Touchpad", (0.11, 0.065, 0.001), (0, -0.075, H + 0.0002), m["pad"], b, bevel=0.001)
    kit.box("Battery", (0.26, 0.07, 0.008), (0, 0.065, 0.0075), m["battery"], b, bevel=0.002)
    kit.box("Mainboard", (0.24, 0.09, 0.0015), (0, -0.035, 0.005), m["board"], b, bevel=0)
    kit.box("Drive", (0.07, 0.1, 0.007), (-0.125, -0.05, 0.008), m["drive"], b, bevel=0.001)
    return b


def lid(root, m):
    # Opened to 105 degrees about the hinge line at the back edge.
    pivot = kit.empty("Lid", (0, D / 2 - 0.005, H), root)
    pivot.rotation_euler = (math.radians(-15), 0, 0)
    LD, LH = 0.006, 0.22
    kit.box("Back", (W, LD, LH), (0, 0.003, LH / 2), m["shell"], pivot, bevel=0.003)
    kit.box("Bezel", (W - 0.002, 0.002, LH - 0.002), (0, -0.001, LH / 2), m["bezel"], pivot, bevel=0.001)
    kit.box("Display", (W - 0.02, 0.001, LH - 0.03), (0, -0.0025, LH / 2 + 0.004), m["screen"], pivot, bevel=0)
    for i, x in enumerate((-0.12, 0.12)):
        kit.cylinder("Hinge%d" % (i + 1), 0.005, 0.04, (x, D / 2 - 0.005, H), m["hinge"], root, axis="X", bevel=0.001)
    return pivot


def build():
    kit.reset()
    m = materials()
    root = kit.empty("Laptop")
    base(root, m)
    lid(root, m)
    kit.export(kit.output_path())


build()
