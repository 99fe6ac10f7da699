"""A grey steel filing cabinet 0.6 wide, 0.5 deep and 1.32 m high with four
drawers, each with a handle and a label slot."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402
import room_kit as rk  # noqa: E402


def build():
    kit.reset()
    grey = rk.textured("CabinetGrey", "#9aa3ab", roughness=0.4, metallic=0.5)
    root = kit.empty("FilingCabinet")
    body = [kit.box("Carcass", (0.6, 0.5, 1.32), (0, 0, 0.66), grey, bevel=0.008)]
    handles = []
    for i in range(4):
        z = 0.2 + 0.32 * i
        body.append(kit.box("Drawer", (0.54, 0.015, 0.28), (0, -0.255, z), grey, bevel=0.006))
        handles.append(kit.box("Handle", (0.16, 0.02, 0.02), (0, -0.27, z + 0.06), None, bevel=0.006))
        handles.append(kit.box("Label", (0.09, 0.006, 0.04), (0, -0.264, z + 0.1), None, bevel=0.002))
    rk.merge("Body", body, root)
    rk.merge("Handles", handles, root).data.materials.append(rk.steel())
    rk.export(kit.output_path())


build()
