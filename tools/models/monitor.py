"""A flat monitor on a foot: black plastic body 0.62 x 0.38 m and a glowing
screen with a desktop on it, facing -Y."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def desktop(u, v):
    """A blue desktop with two windows and a task bar."""
    if v < 0.08:
        return (0.12, 0.14, 0.18)
    if 0.12 < u < 0.55 and 0.35 < v < 0.85:
        return (0.85, 0.87, 0.9) if v < 0.78 else (0.3, 0.5, 0.8)
    if 0.5 < u < 0.9 and 0.18 < v < 0.6:
        return (0.92, 0.93, 0.95) if v < 0.53 else (0.85, 0.45, 0.25)
    return (0.12 + 0.1 * v, 0.25 + 0.12 * v, 0.42 + 0.15 * v)


def build():
    kit.reset()
    plastic = rk.textured("MonitorPlastic", "#25282d", roughness=0.45)
    screen = rk.glowing("MonitorScreen", "#ffffff", desktop)
    root = kit.empty("Monitor")
    rk.merge("Body", [
        kit.box("Foot", (0.24, 0.18, 0.02), (0, 0, 0.01), plastic, bevel=0.006),
        kit.box("Neck", (0.05, 0.03, 0.26), (0, 0.035, 0.14), plastic, bevel=0.006),
        kit.box("Frame", (0.62, 0.04, 0.38), (0, 0, 0.36), plastic, bevel=0.008),
    ], root)
    rk.fit_uv(kit.box("Screen", (0.58, 0.004, 0.34), (0, -0.021, 0.365), screen, root, bevel=0))
    rk.export(kit.output_path())


build()
