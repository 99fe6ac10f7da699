"""The phone, face up: an open frame (a rim round a thin middle plate) with the
screen and its protector set into the rim's front, the back cover into its back,
and between them the battery, board and camera module behind the plate and two
ribbon cables in front of it, under the screen. Screen faces +Z in Blender (up
in the game); the origin is the middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import bpy  # noqa: E402
import kit  # noqa: E402

W, L, T = 0.072, 0.15, 0.008
RIM = 0.002      # the frame's side walls
PLATE = 0.0008   # the middle plate the parts sit on, either side
INNER = (W - 2 * RIM, L - 2 * RIM)


def open_frame(mat, parent):
    """The rim and its middle plate, one mesh: a box with its inside cut out through both faces."""
    frame = kit.box("Frame", (W, L, T), (0, 0, 0), mat, parent, bevel=0.0012)
    # The cutter carries the frame's material so the cut faces never take an empty slot.
    cutter = kit.box("FrameCutter", (*INNER, T * 2), (0, 0, 0), mat, None, bevel=0)
    cut = frame.modifiers.new("Open", "BOOLEAN")
    cut.operation, cut.object = "DIFFERENCE", cutter
    with bpy.context.temp_override(object=frame, active_object=frame):
        bpy.ops.object.modifier_move_to_index(modifier="Open", index=0)  # cut before the bevel rounds it
        bpy.ops.object.modifier_apply(modifier="Open")
    bpy.data.objects.remove(cutter, do_unlink=True)
    kit.box("Plate", (INNER[0] + 0.0004, INNER[1] + 0.0004, PLATE), (0, 0, -0.0005), mat, frame, bevel=0)
    return frame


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
    open_frame(m["frame"], root)
    # Set into the rim: the screen's glass flush with its front, the cover with its back.
    screen = kit.box("Screen", (*INNER, 0.001), (0, 0, T / 2 - 0.0005), m["glass"], root, bevel=0.0005)
    kit.box("Protector", (INNER[0] - 0.002, INNER[1] - 0.004, 0.0004), (0, 0, 0.0007), m["protector"], screen, bevel=0)
    kit.box("BackCover", (*INNER, 0.001), (0, 0, -T / 2 + 0.0005), m["back"], root, bevel=0.0005)
    # Behind the plate, on the cover's side.
    kit.box("Battery", (0.06, 0.09, 0.002), (0, -0.01, -0.00195), m["battery"], root, bevel=0.0006)
    kit.box("Board", (0.06, 0.035, 0.001), (0, 0.05, -0.0014), m["board"], root, bevel=0)
    camera = kit.empty("CameraModule", (-0.02, 0.058, -T / 2), root)
    kit.box("Housing", (0.022, 0.022, 0.002), (0, 0, -0.0005), m["frame"], camera, bevel=0.002)
    kit.cylinder("Lens", 0.0055, 0.0025, (0, 0, -0.001), m["lens"], camera, axis="Z", bevel=0.0005)
    kit.box("ChargingPort", (0.009, 0.006, 0.0032), (0, -L / 2 + 0.002, 0), m["port"], root, bevel=0.001)
    # In front of the plate, under the screen.
    kit.box("Ribbon1", (0.01, 0.03, 0.0003), (0.022, 0.03, 0.0012), m["ribbon"], root, bevel=0)
    kit.box("Ribbon2", (0.008, 0.05, 0.0003), (-0.022, -0.04, 0.0012), m["ribbon"], root, bevel=0)
    kit.export(kit.output_path())


build()
