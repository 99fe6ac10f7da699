"""A syringe of thermal paste: clear barrel with grey paste, plunger with its
thumb pad, and a nozzle. Along +Z in Blender, nozzle down."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402


def build():
    kit.reset()
    clear = kit.material("ClearPlastic", (0.85, 0.9, 0.95), roughness=0.1)
    paste = kit.material("ThermalPaste", (0.6, 0.62, 0.65), metallic=0.4, roughness=0.6, texture=kit.grain((0.6, 0.62, 0.65), 0.05))
    white = kit.material("PlungerPlastic", (0.95, 0.95, 0.95), roughness=0.5)
    root = kit.empty("Syringe")
    barrel = kit.cylinder("Barrel", 0.007, 0.08, (0, 0, 0.05), clear, root, vertices=24, bevel=0.001)
    kit.box("Flange", (0.03, 0.008, 0.002), (0, 0, 0.04), clear, barrel, bevel=0.001)
    kit.cylinder("Paste", 0.006, 0.05, (0, 0, -0.012), paste, barrel, vertices=16, bevel=0)
    plunger = kit.cylinder("Plunger", 0.0055, 0.08, (0, 0, 0.105), white, root, vertices=16, bevel=0)
    kit.cylinder("ThumbPad", 0.01, 0.002, (0, 0, 0.04), white, plunger, vertices=24, bevel=0.0008)
    kit.cylinder("Nozzle", 0.002, 0.012, (0, 0, 0.004), clear, root, vertices=12, bevel=0)
    kit.export(kit.output_path())


build()
