"""The desktop PC: case with a removable side panel held by four screws, two
case fans, power supply, motherboard with processor cooler, four memory slots
with two sticks, and a drive cage with two drives. Front faces -Y in Blender
(+Z in glTF); the origin is the middle of the case's floor."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

W, D, H = 0.20, 0.45, 0.42  # width (x), depth (y), height (z)
T = 0.004  # sheet thickness


def materials():
    return {
        # Painted steel: mid grey and mostly diffuse, so the room's light shows its shape (bare
        # metal with nothing to reflect reads black; the pictures' values are sRGB). A faint
        # grain rather than brushed rows, whose fine stripes shimmer on the big faces.
        "steel": kit.material("CaseSteel", (0.3, 0.31, 0.34), metallic=0.15, roughness=0.55,
                              texture=kit.grain((0.52, 0.54, 0.57), 0.012)),
        "panel": kit.material("SidePanelSteel", (0.36, 0.37, 0.41), metallic=0.15, roughness=0.5,
                              texture=kit.grain((0.6, 0.62, 0.66), 0.012)),
        "screw": kit.material("ScrewSteel", (0.7, 0.7, 0.72), metallic=1.0, roughness=0.3),
        "plastic": kit.material("BlackPlastic", (0.05, 0.05, 0.06), roughness=0.7,
                                texture=kit.grain((0.06, 0.06, 0.07))),
        "board": kit.material("CircuitBoard", (0.05, 0.28, 0.12), roughness=0.55,
                              texture=kit.board((0.05, 0.3, 0.13), (0.75, 0.62, 0.25))),
        "ram": kit.material("MemoryBoard", (0.08, 0.1, 0.35), roughness=0.5,
                            texture=kit.board((0.08, 0.1, 0.38), (0.8, 0.7, 0.3))),
        "chip": kit.material("Chip", (0.03, 0.03, 0.03), roughness=0.35),
        "aluminium": kit.material("Aluminium", (0.78, 0.79, 0.8), metallic=1.0, roughness=0.35,
                                  texture=kit.brushed((0.78, 0.79, 0.81))),
        "copper": kit.material("Copper", (0.85, 0.5, 0.3), metallic=1.0, roughness=0.3),
        "psu": kit.material("PowerSupplyPaint", (0.1, 0.1, 0.11), metallic=0.5, roughness=0.5,
                            texture=kit.grain((0.11, 0.11, 0.12), 0.03)),
        "drive": kit.material("DriveCasing", (0.55, 0.56, 0.58), metallic=0.8, roughness=0.4,
                              texture=kit.brushed((0.55, 0.56, 0.58))),
        "led": kit.material("PowerLed", (0.2, 0.6, 1.0), emission=(0.2, 0.6, 1.0)),
    }


def case(root, m):
    c = kit.empty("Case", parent=root)
    kit.box("Floor", (W, D, T), (0, 0, T / 2), m["steel"], c)
    kit.box("Roof", (W, D, T), (0, 0, H - T / 2), m["steel"], c)
    kit.box("RightWall", (T, D, H), (W / 2 - T / 2, 0, H / 2), m["steel"], c)
    kit.box("BackWall", (W, T, H), (0, D / 2 - T / 2, H / 2), m["steel"], c)
    front = kit.box("Front", (W + 0.006, 0.012, H + 0.006), (0, -D / 2 - 0.004, H / 2), m["plastic"], c, bevel=0.004)
    kit.cylinder("PowerButton", 0.008, 0.004, (0, -0.012, H * 0.4), m["chip"], front, axis="Y")
    kit.box("PowerLight", (0.01, 0.002, 0.003), (0, -0.008, H * 0.34), m["led"], front, bevel=0)
    for i, x in enumerate((-0.06, 0.06)):
        kit.box("Foot%d" % (i + 1), (0.03, D * 0.8, 0.012), (x, 0, -0.006), m["plastic"], c, bevel=0.003)


def side_panel(root, m):
    p = kit.box("SidePanel", (T, D - 0.004, H - 0.004), (-W / 2 + T / 2, 0, H / 2), m["panel"], root, bevel=0.0015)
    for i, (y, z) in enumerate([(D / 2 - 0.012, H - 0.02), (D / 2 - 0.012, H * 0.66),
                                (D / 2 - 0.012, H * 0.33), (D / 2 - 0.012, 0.02)]):
        kit.screw("Screw%d" % (i + 1), (-0.003, y, z - H / 2), p, m["screw"], axis="X")
    return p


def fan(name, location, parent, m, axis_y=True, size=0.12):
    f = kit.empty(name, location, parent)
    depth = 0.025
    frame_size = (size, depth, size) if axis_y else (depth, size, size)
    kit.box("Frame", frame_size, (0, 0, 0), m["plastic"], f, bevel=0.003)
    axis = "Y" if axis_y else "X"
    rotor = kit.empty("Rotor", (0, 0, 0), f)  # the hub and blades turn about the fan's axis on their own
    kit.cylinder("Hub", size * 0.16, depth * 1.05, (0, 0, 0), m["chip"], rotor, axis=axis, bevel=0.002)
    for k in range(7):
        a = k * 2 * math.pi / 7
        r = size * 0.3
        offset = (math.cos(a) * r, 0, math.sin(a) * r) if axis_y else (0, math.cos(a) * r, math.sin(a) * r)
        blade = kit.box("Blade%d" % (k + 1), (size * 0.22, 0.002, size * 0.09) if axis_y else (0.002, size * 0.22, size * 0.09),
                        offset, m["plastic"], rotor, bevel=0.0008)
        blade.rotation_euler = (0, -a, 0.35) if axis_y else (a, 0, 0.35)
    return f


def power_supply(root, m):
    psu = kit.box("PowerSupply", (0.15, 0.16, 0.086), (0, D / 2 - 0.085, 0.05), m["psu"], root, bevel=0.003)
    kit.box("Label", (0.08, 0.05, 0.001), (0, 0, 0.0435), m["aluminium"], psu, bevel=0)
    kit.box("Socket", (0.03, 0.004, 0.02), (0.035, 0.08, 0.0), m["chip"], psu, bevel=0.001)
    return psu


def motherboard(root, m):
    mb = kit.box("Motherboard", (0.002, 0.3, 0.28), (W / 2 - T - 0.008, 0.03, H - 0.17), m["board"], root, bevel=0)
    slots = kit.empty("MemorySlots", (-0.006, -0.09, 0.02), mb)
    for i in range(4):
        y = -0.015 + i * 0.01
        kit.box("MemorySlot%d" % (i + 1), (0.008, 0.006, 0.135), (0, y, 0), m["plastic"], slots, bevel=0.0008)
    for i in (0, 2):
        y = -0.015 + i * 0.01
        stick = kit.box("MemoryStick%d" % (i // 2 + 1), (0.032, 0.0015, 0.13), (-0.018, y, 0), m["ram"], slots, bevel=0)
        for c in range(4):
            kit.box("Chip%d" % (c + 1), (0.01, 0.001, 0.011), (0.002, -0.0012, -0.045 + c * 0.03), m["chip"], stick, bevel=0)
    cooler = kit.empty("ProcessorCooler", (-0.004, 0.03, 0.02), mb)
    kit.box("Processor", (0.003, 0.04, 0.04), (-0.0015, 0, 0), m["aluminium"], cooler, bevel=0.0008)
    kit.box("CoolerBase", (0.01, 0.05, 0.05), (-0.008, 0, 0), m["copper"], cooler, bevel=0.001)
    for k in range(12):
        kit.box("Fin%d" % (k + 1), (0.06, 0.09, 0.0012), (-0.043, 0, -0.04 + k * 0.0073), m["aluminium"], cooler, bevel=0)
    fan("CoolerFan", (-0.043, -0.058, 0), cooler, m, size=0.09)
    kit.box("ExpansionCard", (0.09, 0.2, 0.002), (-0.048, 0.02, -0.09), m["board"], mb, bevel=0)
    return mb


def drives(root, m):
    cage = kit.empty("DriveCage", (0, -D / 2 + 0.09, 0.05), root)
    kit.box("CageLeft", (0.003, 0.14, 0.09), (-0.055, 0, 0.045), m["steel"], cage, bevel=0.001)
    kit.box("CageRight", (0.003, 0.14, 0.09), (0.055, 0, 0.045), m["steel"], cage, bevel=0.001)
    for i in range(2):
        d = kit.box("Drive%d" % (i + 1), (0.102, 0.147, 0.026), (0, 0, 0.02 + i * 0.04), m["drive"], cage, bevel=0.002)
        kit.box("Connector", (0.04, 0.004, 0.01), (0.02, 0.075, 0), m["chip"], d, bevel=0)
    return cage


def build():
    kit.reset()
    m = materials()
    root = kit.empty("PC")
    case(root, m)
    side_panel(root, m)
    fan("CaseFan1", (0.01, D / 2 - 0.02, H - 0.1), root, m)
    fan("CaseFan2", (0.0, -D / 2 + 0.025, H - 0.13), root, m)
    power_supply(root, m)
    motherboard(root, m)
    drives(root, m)
    kit.export(kit.output_path())


build()
