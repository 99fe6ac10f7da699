"""A multimeter: body in a yellow holster, display, dial with its knob, two
sockets and two probes on leads. Face towards -Y in Blender (the game's +Z)."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402


def build():
    kit.reset()
    holster = kit.material("Holster", (0.95, 0.75, 0.1), roughness=0.7, texture=kit.grain((0.95, 0.75, 0.1), 0.03))
    body = kit.material("BodyPlastic", (0.15, 0.15, 0.16), roughness=0.5)
    lcd = kit.material("Display", (0.55, 0.62, 0.5), roughness=0.2, emission=(0.1, 0.12, 0.08))
    knob = kit.material("Knob", (0.05, 0.05, 0.05), roughness=0.4)
    red = kit.material("ProbeRed", (0.8, 0.1, 0.1), roughness=0.4)
    black = kit.material("ProbeBlack", (0.05, 0.05, 0.05), roughness=0.4)
    steel = kit.material("ProbeTip", (0.8, 0.8, 0.82), metallic=1.0, roughness=0.25)
    root = kit.empty("Multimeter")
    kit.box("Holster", (0.09, 0.045, 0.18), (0, 0, 0.09), holster, root, bevel=0.008)
    face = kit.box("Face", (0.075, 0.004, 0.16), (0, -0.022, 0.09), body, root, bevel=0.003)
    kit.box("Display", (0.06, 0.002, 0.035), (0, -0.002, 0.05), lcd, face, bevel=0.001)
    dial = kit.cylinder("Dial", 0.024, 0.004, (0, -0.003, -0.005), knob, face, axis="Y", vertices=32, bevel=0.001)
    kit.box("Pointer", (0.004, 0.003, 0.02), (0, -0.003, 0.01), steel, dial, bevel=0.0005)
    for i, (x, mat) in enumerate(((-0.02, black), (0.02, red))):
        kit.cylinder("Socket%d" % (i + 1), 0.005, 0.003, (x, -0.003, -0.06), mat, face, axis="Y", vertices=16, bevel=0.0005)
        probe = kit.cylinder("Probe%d" % (i + 1), 0.005, 0.11, (0.07 + i * 0.02, -0.02, 0.06), mat, root,
                             vertices=16, bevel=0.001)
        kit.cylinder("Tip", 0.0012, 0.025, (0, 0, -0.065), steel, probe, vertices=8, bevel=0)
    kit.export(kit.output_path())


build()
