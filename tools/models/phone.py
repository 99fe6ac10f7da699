"""The phone, face up: frame, screen with a protector, and behind them the
battery, charging port, camera module and two ribbon cables under a back
cover. Screen faces +Z in Blender (up in the game); the origin is the middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

W, L, T = 0.072, 0.15, 0.008


def build():
    kit.reset()
    m = {
        "frame": kit.material("Frame", (0.6, 0.62, 0.66), metallic=1.0, roughness=0.3,
                              texture=kit.brushed((0.6, 0.62, 0.66))),
        "glass": kit.material("ScreenGlass", (0.03, 0.04, 0.06), roughness=0.05, emission=(0.05, 0.1, 0.2)),
        "protector": kit.material("Protector", (0.8, 0.85, 0.9), roughness=0.1),
        "back": kit.material("BackCover", (0.15, 0.2, 0.35), metallic=0.2, roughness=0.3,
                             texture=kit.grain((0.16, 0.21, 0.36), 0.015)),
        "battery": kit.material("BatteryWrap", (0.1, 0.1, 0.1), roughness=0.5, texture=kit.grain((0.12, 0.12, 0.12))),
        "board": kit.material("CircuitBoard", (0.05, 0.28, 0.12), roughness=0.55,
                              texture=kit.board((0.05, 0.3, 0.13), (0.75, 0.62, 0.25))),
        "ribbon": kit.material("Ribbon", (0.85, 0.55, 0.15), roughness=0.5),
        "lens": kit.material("Lens", (0.02, 0.02, 0.03), metallic=0.5, roughness=0.05),
        "port": kit.material("Port", (0.4, 0.4, 0.42), metallic=1.0, roughness=0.35),
    }
    root = kit.empty("Phone")
    kit.box("Frame", (W, L, T), (0, 0, 0), m["frame"], root, bevel=0.004)
    screen = kit.box("Screen", (W - 0.004, L - 0.004, 0.001), (0, 0, T / 2 + 0.0002), m["glass"], root, bevel=0.0008)
    kit.box("Protector", (W - 0.006, L - 0.008, 0.0004), (0, 0, 0.0008), m["protector"], screen, bevel=0)
    kit.box("BackCover", (W - 0.002, L - 0.002, 0.001), (0, 0, -T / 2 - 0.0003), m["back"], root, bevel=0.003)
    kit.box("Battery", (0.06, 0.09, 0.004), (0, -0.01, -0.001), m["battery"], root, bevel=0.001)
    kit.box("Board", (0.06, 0.035, 0.001), (0, 0.05, -0.001), m["board"], root, bevel=0)
    camera = kit.empty("CameraModule", (-0.02, 0.058, -T / 2), root)
    kit.box("Housing", (0.022, 0.022, 0.002), (0, 0, -0.0005), m["frame"], camera, bevel=0.002)
    kit.cylinder("Lens", 0.0055, 0.0025, (0, 0, -0.001), m["lens"], camera, axis="Z", bevel=0.0005)
    kit.box("ChargingPort", (0.009, 0.006, 0.0032), (0, -L / 2 + 0.002, 0), m["port"], root, bevel=0.001)
    kit.box("Ribbon1", (0.01, 0.03, 0.0003), (0.022, 0.03, 0.0012), m["ribbon"], root, bevel=0)
    kit.box("Ribbon2", (0.008, 0.05, 0.0003), (-0.022, -0.04, 0.0012), m["ribbon"], root, bevel=0)
    kit.export(kit.output_path())


build()
