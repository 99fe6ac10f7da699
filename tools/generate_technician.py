#!/usr/bin/env python3
"""Writes the technician: the player character template, its animation
controller and its ground finder; and the customer, a second character on the
same skeleton and clips with another build and clothes.

    content/templates/Technician.json           the character (bones and a skinned body)
    content/templates/Customer.json             the customer the technician talks to
    content/animations/Technician.controller.json
    content/settings/TechnicianGrounder.json
    content/materials/Visitor.json, content/textures/visitor_palette.png   the walking visitor's colours

The body is laid out as the engine's primitive shapes hung on bone objects
named as the humanoid look-up expects; tools/models/person.py turns that
layout into one skinned mesh (content/models/technician.glb, customer.glb),
and the templates keep the bones and draw that mesh over them. The clips
(idle, walk, run, turns, jump, fall, landings, actions) are authored here as
functions of the cycle phase; tools/models/technician.py keys them into the
technician's .glb, where the controller finds them (`models/technician.glb#Walk`).
Run it from the repository root after changing it, and
`tools/build-models technician customer` after changing the body or a clip:
    python3 tools/generate_technician.py
"""
import math

from generate_textures import write_png
from scene_kit import ACCENT, ROOT, write

BOX, SPHERE, CYLINDER, CAPSULE = 0, 1, 2, 3
PLAYER_LAYER = 8

# A character's clothes and build: colours, and `girth` widening the body's meshes.
TECHNICIAN_LOOK = {
    "skin": "#e0b48f", "shirt": "#3b6fb6", "trousers": "#2f4a78", "vest": "#f08a24", "stripe": "#e8eef2",
    "boots": "#2a2a2e", "belt": "#6b4a2b", "hair": "#4a3526", "gloves": "#e2c23a", "cap": ACCENT,
    "girth": 1.0, "long_hair": False,
}
# The walking customers (tools/generate_customer_walk.py): the technician's build in other colours.
VISITOR_LOOK = {**TECHNICIAN_LOOK, "vest": "#2e8b57", "cap": "#8e44ad"}
CUSTOMER_LOOK = {
    "skin": "#a8714f", "shirt": "#8e3b5e", "trousers": "#3d3f46", "vest": None, "stripe": None,
    "boots": "#5a3b2a", "belt": "#2c2c30", "hair": "#1f1712", "gloves": None, "cap": None,
    "girth": 1.18, "long_hair": True,
}

# Bone layout: lengths in metres; the soles are at the root's height when the legs are straight.
THIGH, SHIN, ANKLE = 0.42, 0.42, 0.07
HIP_WIDTH = 0.1
HIPS_Y = THIGH + SHIN + ANKLE + 0.05  # upper legs hang 0.05 under the hips bone
SEAT_DROP = -THIGH  # seated, thighs level and shins upright: the hips come down a thigh's length
UPPER_ARM, FOREARM = 0.28, 0.25
SHOULDER = (0.21, 0.2)  # across and above the chest bone


def mesh_part(name, shape, color, position, scale, rotation=None):
    part = {"name": name, "transform": {"position": list(position), "scale": list(scale)},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "color": color}}]}
    if rotation:
        part["transform"]["rotation"] = list(rotation)
    return part


def bone(name, position, parts=(), children=()):
    return {"name": name, "transform": {"position": list(position)}, "children": [*parts, *children]}


def limb(length, width, color):
    """A capsule hanging down from a joint over `length`."""
    return mesh_part("Mesh", CAPSULE, color, (0, -length / 2, 0), (width, length / 2, width))


def wide(look, size):
    """A body mesh's size widened by the look's girth (across and deep, not tall)."""
    g = look["girth"]
    return (size[0] * g, size[1], size[2] * g)


def leg(side, look):
    x = -HIP_WIDTH if side == "Left" else HIP_WIDTH
    boot = mesh_part("Boot", BOX, look["boots"], (0, -ANKLE + 0.045, 0.05), (0.12, 0.09, 0.27))
    sole = mesh_part("Sole", BOX, "#151517", (0, -ANKLE + 0.006, 0.05), (0.125, 0.012, 0.275))
    foot = bone(side + "Foot", (0, -SHIN, 0), [boot, sole])
    shin_parts = [limb(SHIN, 0.13, look["trousers"]),
                  mesh_part("Cuff", CYLINDER, look["trousers"], (0, -SHIN + 0.1, 0), (0.15, 0.05, 0.15))]
    if look["stripe"]:
        shin_parts.append(mesh_part("Stripe", CYLINDER, look["stripe"], (0, -SHIN * 0.45, 0), (0.142, 0.02, 0.142)))
    knee = bone(side + "LowerLeg", (0, -THIGH, 0), shin_parts, [foot])
    return bone(side + "UpperLeg", (x, -0.05, 0), [limb(THIGH, 0.16 * look["girth"], look["trousers"])], [knee])


def fingers(look):
    """Finger and thumb bones, so hand posers have something to curl."""
    tip = bone("FingerTips", (0, -0.05, 0), [mesh_part("Mesh", BOX, look["skin"], (0, -0.02, 0), (0.085, 0.045, 0.05))])
    finger = bone("Fingers", (0, -0.09, 0), [mesh_part("Mesh", BOX, look["skin"], (0, -0.025, 0), (0.09, 0.055, 0.055))],
                  [tip])
    thumb = bone("Thumb", (0.0, -0.04, 0.035), [mesh_part("Mesh", CAPSULE, look["skin"], (0, -0.03, 0), (0.03, 0.035, 0.03))])
    return [finger, thumb]


def arm(side, look):
    sign = -1 if side == "Left" else 1
    palm = [mesh_part("Mesh", SPHERE, look["skin"], (0, -0.045, 0), (0.09, 0.1, 0.07))]
    if look["gloves"]:
        palm.append(mesh_part("Glove", BOX, look["gloves"], (0, -0.02, 0), (0.095, 0.05, 0.075)))
    hand = bone(side + "Hand", (0, -FOREARM, 0), palm, fingers(look))
    # Curls the fingers to a grip pose while an action's hand set-up holds something.
    hand.update({"id": side.lower() + "Hand", "components": [{"type": "HandPoser"}]})
    forearm = bone(side + "LowerArm", (0, -UPPER_ARM, 0),
                   [limb(FOREARM, 0.085, look["skin"]),
                    mesh_part("Sleeve", CYLINDER, look["shirt"], (0, -0.05, 0), (0.1, 0.05, 0.1))], [hand])
    return bone(side + "UpperArm", (sign * SHOULDER[0] * look["girth"], SHOULDER[1], 0),
                [limb(UPPER_ARM, 0.11 * look["girth"], look["shirt"]),
                 mesh_part("Shoulder", SPHERE, look["shirt"], (0, -0.01, 0), (0.13, 0.13, 0.13))], [forearm])


def head(look):
    parts = [
        mesh_part("Skull", SPHERE, look["skin"], (0, 0.1, 0), (0.2, 0.24, 0.22)),
        mesh_part("EyeL", SPHERE, "#1d2430", (-0.045, 0.11, 0.1), (0.028, 0.032, 0.02)),
        mesh_part("EyeR", SPHERE, "#1d2430", (0.045, 0.11, 0.1), (0.028, 0.032, 0.02)),
        mesh_part("Nose", SPHERE, look["skin"], (0, 0.075, 0.11), (0.035, 0.045, 0.04)),
    ]
    if look["long_hair"]:
        parts += [mesh_part("Hair", SPHERE, look["hair"], (0, 0.14, -0.02), (0.225, 0.22, 0.23)),
                  mesh_part("HairBack", CAPSULE, look["hair"], (0, 0.02, -0.07), (0.21, 0.14, 0.12)),
                  mesh_part("Bun", SPHERE, look["hair"], (0, 0.22, -0.09), (0.1, 0.1, 0.1))]
    else:
        parts.append(mesh_part("Hair", SPHERE, look["hair"], (0, 0.13, -0.015), (0.205, 0.2, 0.21)))
    if look["cap"]:
        parts += [mesh_part("Cap", CYLINDER, look["cap"], (0, 0.2, 0), (0.215, 0.04, 0.225)),
                  mesh_part("Peak", BOX, look["cap"], (0, 0.175, 0.12), (0.17, 0.015, 0.1))]
    return bone("Head", (0, 0.09, 0), parts)


def torso(look):
    chest_parts = [mesh_part("Shirt", CAPSULE, look["shirt"], (0, 0.1, 0), wide(look, (0.36, 0.19, 0.22))),
                   mesh_part("Collar", CYLINDER, look["shirt"], (0, 0.24, 0), (0.16, 0.025, 0.14))]
    if look["vest"]:
        chest_parts += [
            mesh_part("Vest", BOX, look["vest"], (0, 0.09, 0), wide(look, (0.37, 0.3, 0.23))),
            mesh_part("StripeFront", BOX, look["stripe"], (0, 0.04, 0.006), wide(look, (0.375, 0.03, 0.232))),
            mesh_part("Pocket", BOX, "#c86c16", (0.08, 0.14, 0.118), (0.08, 0.07, 0.01))]
    else:
        chest_parts.append(mesh_part("Scarf", CYLINDER, "#d9b44a", (0, 0.23, 0.01), (0.19, 0.04, 0.17)))
    neck = bone("Neck", (0, 0.25, 0), [mesh_part("Mesh", CYLINDER, look["skin"], (0, 0.04, 0), (0.09, 0.05, 0.09))],
                [head(look)])
    chest = bone("Chest", (0, 0.13, 0), chest_parts, [neck, arm("Left", look), arm("Right", look)])
    spine = bone("Spine", (0, 0.08, 0),
                 [mesh_part("Belly", CAPSULE, look["trousers"] if look["vest"] else look["shirt"], (0, 0.04, 0),
                            wide(look, (0.32, 0.1, 0.2)))], [chest])
    pelvis = [mesh_part("Pelvis", CAPSULE, look["trousers"], (0, -0.01, 0), wide(look, (0.33, 0.1, 0.2))),
              mesh_part("Belt", CYLINDER, look["belt"], (0, 0.05, 0), wide(look, (0.34, 0.03, 0.22)))]
    if look["vest"]:
        pelvis += [mesh_part("Pouch", BOX, look["belt"], (0.15, -0.01, 0.06), (0.07, 0.1, 0.08)),
                   mesh_part("Wrench", BOX, "#9aa3ad", (0.15, 0.05, 0.06), (0.02, 0.12, 0.02))]
    return bone("Hips", (0, HIPS_Y, 0), pelvis, [spine, leg("Left", look), leg("Right", look)])


# ---- palette ----
# A person's colours sit in one picture, a square of SWATCH-pixel swatches in the order the body first uses
# them; the mesh's texture coordinates point at swatch centres. Looks of one build (the technician and the
# walking visitor) use their colours in the same order, so one mesh draws both, each with its own picture.
SWATCH = 8


def part_colors(look):
    """The colour of every shape of the body, in the order of the tree."""
    found = []

    def visit(node):
        found.extend(c["fields"]["color"] for c in node.get("components", []) if c["type"] == "MeshRenderer")
        for child in node.get("children", []):
            visit(child)
    visit(torso(look))
    return found


def palette_colors(look):
    return list(dict.fromkeys(part_colors(look)))


def palette_layout(count):
    """Swatches a row (a power of two, so the picture is too) for `count` colours."""
    per_row = 1
    while per_row * per_row < count:
        per_row *= 2
    return per_row


def palette_pixels(colors):
    """The picture as (side, pixel rows top to bottom of (r, g, b, a) bytes): colour i at swatch column
    i % per_row of swatch row i // per_row, counted from the bottom as texture coordinates count."""
    per_row = palette_layout(len(colors))
    side = per_row * SWATCH
    pixels = [(0, 0, 0, 255)] * (side * side)
    for i, color in enumerate(colors):
        rgb = tuple(int(color.lstrip("#")[k:k + 2], 16) for k in (0, 2, 4))
        x0, y0 = (i % per_row) * SWATCH, side - (i // per_row + 1) * SWATCH
        for y in range(y0, y0 + SWATCH):
            for x in range(x0, x0 + SWATCH):
                pixels[y * side + x] = (*rgb, 255)
    return side, pixels


def visitor_material():
    """The visitor: the technician's mesh with the visitor's palette."""
    def swatches(look):
        order = palette_colors(look)
        return [order.index(c) for c in part_colors(look)]
    assert swatches(VISITOR_LOOK) == swatches(TECHNICIAN_LOOK), "every shape must take the same swatch"
    return {"colors": {"_Color": "#ffffff"}, "floats": {"_Metallic": 0.0, "_Roughness": 0.75},
            "textures": {"_MainTex": VISITOR_PALETTE}}


VISITOR_PALETTE = "textures/visitor_palette.png"


def skeleton(tree):
    """The bones of a body tree without the shapes hung on them: the skinned body (tools/models/person.py,
    built from the same tree) is drawn over them."""
    bone_node = {k: v for k, v in tree.items() if k != "children"}
    kept = [skeleton(c) for c in tree.get("children", [])
            if not any(comp["type"] == "MeshRenderer" for comp in c.get("components", []))]
    if kept:
        bone_node["children"] = kept
    return bone_node


def body(model_file, material=None):
    """The skinned body: one mesh following the bones beside it by name (with the model's material, or
    another drawing it in other colours)."""
    return {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
        "meshFile": {"asset": model_file + "#mesh0.0"}, "material": {"asset": material or model_file + "#material0"}}}]}


def hand_ik():
    """The hand solvers under the model: arm IK for both hands and finger posers."""
    return {"name": "HandIK", "id": "handIK", "components": [{"type": "BipedIK"}]}


def template():
    # The model: the lean pivot, the cameras' target, drawn ahead of the body by its motion since the last step.
    model = {"name": "Model", "id": "model", "components": [{"type": "Animator"}, {"type": "MotionSmoothing"}],
             "children": [skeleton(torso(TECHNICIAN_LOOK)), body("models/technician.glb"), hand_ik(),
                          {"name": "GroundContact", "components": [
                 {"type": "GroundContactSolver", "fields": {"layers": ["Default"], "maxStep": 0.35}}]}]}
    root = {
        "name": "Technician", "id": "technician", "tag": "Player", "layer": PLAYER_LAYER,
        "components": [
            {"type": "Rigidbody", "fields": {"constraints": 112}},
            # Floats above the ankles: the Grounder holds the feet on steps the capsule rides over.
            {"type": "CapsuleCollider", "fields": {"radius": 0.28, "height": 1.5, "center": [0, 1.05, 0]}},
            {"type": "Animator", "fields": {
                "runtimeAnimatorController": {"asset": "animations/Technician.controller.json"},
                "rootBone": "Hips"}},
            {"type": "Orv::CharacterController", "fields": {
                "m_Character": {"ref": "model", "component": "Animator"},
                "UseRootMotion": True,
                "m_JumpPower": 5.5,
                "m_AirMovementSpeed": 3,
                "m_LeanAngle": 8,
                "m_RunDampThreshold": 0.3,
                "ForwardMask": ["Default"],
                "ForwarCastHeight": 0.9,
                "ForwarCastDistance": 0.45,
                "m_Grounder": {"asset": "settings/TechnicianGrounder.json"},
                "m_GroundCheckDistance": 0.25,
                "m_GroundCheckDistanceOffset": 0.25,
                "GroundMask": ["Default"]}},
            {"type": "Orv::ControllerInputManager"},
            {"type": "Orv::HumanoidBehavior", "fields": {"CharacterName": "Technician"}},
        ],
        "children": [model],
    }
    return {"objects": [root]}


def customer():
    """A customer who stands and talks: the same skeleton, clips and controller, no movement of its own."""
    model = {"name": "Model", "id": "model",
             "children": [skeleton(torso(CUSTOMER_LOOK)), body("models/customer.glb"), hand_ik()]}
    root = {
        "name": "Customer", "id": "customer",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]}},
            {"type": "Animator", "fields": {
                "runtimeAnimatorController": {"asset": "animations/Technician.controller.json"},
                "rootBone": "Hips"}},
            {"type": "Orv::HumanoidBehavior", "fields": {"CharacterName": "Customer"}},
        ],
        "children": [model],
    }
    return {"objects": [root]}


# ---- clips ----
# Poses as functions of time: {bone: {"position": (x, y, z)?, "rotation": Euler degrees?}}. The technician's
# model script keys them into Blender actions (tools/models/person.py), exported into its .glb.

def rot(x=0.0, y=0.0, z=0.0):
    return {"rotation": (x, y, z)}


def hips(y=0.0, z=0.0, x=0.0, pitch=0.0, yaw=0.0, roll=0.0):
    return {"position": (x, HIPS_Y + y, z), "rotation": (pitch, yaw, roll)}


def arms_hanging(swing_left=0.0, swing_right=0.0, elbow=-10.0, spread=6.0):
    return {"LeftUpperArm": rot(swing_left, 0, -spread), "RightUpperArm": rot(swing_right, 0, spread),
            "LeftLowerArm": rot(elbow), "RightLowerArm": rot(elbow),
            "LeftHand": rot(), "RightHand": rot()}


def legs(thigh_l, knee_l, thigh_r, knee_r, foot_follow=0.85, roll_l=0.0, roll_r=0.0):
    # Thighs forward are negative about X, knees bend backwards (positive); the feet stay near level,
    # turned by their roll (toes down positive).
    return {"LeftUpperLeg": rot(thigh_l), "LeftLowerLeg": rot(knee_l),
            "LeftFoot": rot(-(thigh_l + knee_l) * foot_follow + roll_l),
            "RightUpperLeg": rot(thigh_r), "RightLowerLeg": rot(knee_r),
            "RightFoot": rot(-(thigh_r + knee_r) * foot_follow + roll_r)}


def idle(t):
    phase = 2 * math.pi * t / 2.4
    breathe = math.sin(phase)
    pose = {"Hips": hips(y=-0.01 + 0.004 * breathe, x=0.008 * math.sin(phase / 2)),
            "Spine": rot(1 + 0.6 * breathe), "Chest": rot(1.5 * breathe), "Neck": rot(-1),
            "Head": rot(-1.5 * breathe, 4 * math.sin(phase / 2))}
    pose.update(arms_hanging(2 * breathe, 2 * breathe, -12 - 2 * breathe))
    pose.update(legs(-4, 8, -4, 8))
    return pose


def gait(t, length, stride, thigh, knee, arm, elbow, lean, bob, roll, vaults):
    """A stride cycle: the left leg swings through at t = 0 and strikes the ground at a quarter, the right
    half a cycle later. A walk vaults over the straight stance leg (the hips highest above it, lowest as
    the legs spread); a run sinks into it and rises in the flight between. Each foot rolls from heel
    (toes up as it strikes) to toes (pushing off behind)."""
    phase = 2 * math.pi * t / length
    s, c = math.sin(phase), math.cos(phase)
    rise = math.cos(2 * phase) * (1 if vaults else -1)
    pose = {"Hips": hips(y=-0.02 + bob * rise, z=stride * t / length, yaw=5 * s, roll=2 * c),
            "Spine": rot(lean * 0.5, -4 * s), "Chest": rot(lean * 0.5, -5 * s), "Neck": rot(-lean * 0.4),
            "Head": rot(-lean * 0.3, 3 * s)}
    pose.update(arms_hanging(arm * s, -arm * s, elbow - 8 * abs(s)))

    def foot_roll(forward):  # forward: 1 as the leg reaches out ahead, -1 trailing behind
        return roll * (max(0.0, -forward) - 0.5 * max(0.0, forward))
    # Each knee bends while its leg swings forward (thigh angle falling).
    pose.update(legs(-thigh * s, 6 + knee * max(0.0, c), thigh * s, 6 + knee * max(0.0, -c),
                     roll_l=foot_roll(s), roll_r=foot_roll(-s)))
    return pose


def walk(t):
    return gait(t, 1.0, 1.35, thigh=24, knee=38, arm=18, elbow=-14, lean=5, bob=0.018, roll=16, vaults=True)


def run(t):
    return gait(t, 0.68, 2.5, thigh=40, knee=75, arm=38, elbow=-75, lean=13, bob=0.04, roll=20, vaults=False)


def turn(direction):
    def pose_at(t):
        phase = 2 * math.pi * t / 0.8
        lift_l, lift_r = max(0.0, math.sin(phase)), max(0.0, -math.sin(phase))
        pose = {"Hips": hips(y=-0.02 - 0.01 * (lift_l + lift_r), yaw=direction * 6 * math.sin(phase)),
                "Spine": rot(2, direction * 4), "Chest": rot(1, direction * 5), "Neck": rot(),
                "Head": rot(0, direction * 12)}
        pose.update(arms_hanging(6 * math.sin(phase), -6 * math.sin(phase), -14))
        pose.update(legs(-4 - 14 * lift_l, 8 + 30 * lift_l, -4 - 14 * lift_r, 8 + 30 * lift_r))
        return pose
    return pose_at


def blend_poses(a, b, w):
    """Per channel: a towards b by w (Euler angles are small here, so they blend linearly)."""
    out = {}
    for name in a:
        out[name] = {ch: tuple(va + (vb - va) * w for va, vb in zip(a[name][ch], b[name][ch])) for ch in a[name]}
    return out


def ease(u):
    u = min(1.0, max(0.0, u))
    return u * u * (3 - 2 * u)


def crouch(depth):
    pose = {"Hips": hips(y=-0.16 * depth, pitch=6 * depth), "Spine": rot(10 * depth), "Chest": rot(8 * depth),
            "Neck": rot(-8 * depth), "Head": rot(-6 * depth)}
    pose.update(arms_hanging(-20 * depth, -20 * depth, -30 * depth - 10, 10))
    pose.update(legs(-38 * depth - 4, 70 * depth + 8, -38 * depth - 4, 70 * depth + 8, foot_follow=0.9))
    return pose


def airborne(t, arms_up):
    wave = math.sin(2 * math.pi * t / 0.8)
    pose = {"Hips": hips(y=0.0), "Spine": rot(-2), "Chest": rot(-3 + wave), "Neck": rot(4), "Head": rot(4)}
    pose.update({"LeftUpperArm": rot(-arms_up, 0, -35 - 6 * wave), "RightUpperArm": rot(-arms_up, 0, 35 + 6 * wave),
                 "LeftLowerArm": rot(-25), "RightLowerArm": rot(-25), "LeftHand": rot(), "RightHand": rot()})
    pose.update(legs(-28 - 4 * wave, 45, -8 + 4 * wave, 25, foot_follow=0.5))
    return pose


def jump(t):
    # Push off from a crouch into the tucked pose of the rise.
    u = ease(t / 0.3)
    return blend_poses(crouch(0.5), airborne(0, 60), u)


def fall(t):
    return airborne(t, 40)


def land(length, depth):
    def pose_at(t):
        u = t / length
        dip = math.sin(math.pi * min(1.0, u * 1.6)) if u < 0.625 else 0.0
        settle = ease((u - 0.3) / 0.7)
        return blend_poses(blend_poses(airborne(0, 40), crouch(depth), ease(u / 0.25)), idle(0), settle * (1 - dip * 0.3))
    return pose_at


def run_land(t):
    u = t / 0.3
    return blend_poses(crouch(0.35 * math.sin(math.pi * u)), run(0.17), ease(u))


def talk(t):
    """Standing and explaining: the right hand rises and turns out, the head nods."""
    phase = 2 * math.pi * t / 2.0
    pose = idle(t)
    lift = 0.5 + 0.5 * math.sin(phase)
    pose.update({"RightUpperArm": rot(-25 - 20 * lift, 0, 18), "RightLowerArm": rot(-55 - 15 * lift),
                 "RightHand": rot(0, 0, -20 * lift), "LeftUpperArm": rot(-8, 0, -10), "LeftLowerArm": rot(-30),
                 "Head": rot(3 * math.sin(2 * phase), 6 * math.sin(phase / 2)), "Chest": rot(1.5, 4 * lift)})
    return pose


def reach(t):
    """Leaning over a bench: the body bends forward and the right arm comes up (the hand IK places it)."""
    u = ease(t / 0.6)
    pose = idle(0)
    pose.update({"Hips": hips(y=-0.04 * u, pitch=8 * u), "Spine": rot(16 * u), "Chest": rot(14 * u),
                 "Neck": rot(6 * u), "Head": rot(10 * u),
                 "RightUpperArm": rot(-50 * u, 0, 8), "RightLowerArm": rot(-30 * u)})
    return pose


def hold(t):
    """Carrying a part in front of the chest in the right hand."""
    pose = idle(t)
    pose.update({"RightUpperArm": rot(-35, 0, 10), "RightLowerArm": rot(-75), "RightHand": rot(0, 0, 10)})
    return pose


def pick_up(t):
    """Bending down at the knees and back for something low, the right hand reaching for it, then rising into
    the hold pose with it."""
    down, up = ease(t / 0.5), ease((t - 0.75) / 0.55)
    low = crouch(0.9)
    low.update({"Spine": rot(24), "Chest": rot(18), "Neck": rot(-4), "Head": rot(6),
                "RightUpperArm": rot(-38, 0, 6), "RightLowerArm": rot(-12), "RightHand": rot(10),
                "LeftUpperArm": rot(-10, 0, -14), "LeftLowerArm": rot(-35)})
    return blend_poses(blend_poses(idle(0), low, down), hold(0), up)


def sit(t):
    """Sitting on a chair at a desk: thighs level, shins down, leaning in, hands forward on the desk."""
    phase = 2 * math.pi * t / 2.4
    breathe = math.sin(phase)
    pose = {"Hips": hips(y=SEAT_DROP, z=-0.05), "Spine": rot(4 + 0.6 * breathe), "Chest": rot(3 + 1.2 * breathe),
            "Neck": rot(-2), "Head": rot(2 - 1.5 * breathe, 3 * math.sin(phase / 2))}
    pose.update(arms_hanging(-38, -38, -55, spread=10))
    pose.update(legs(-88, 86, -88, 86, foot_follow=1.0))
    return pose


STEPS_WALK = ((0.0, "FootStep"), (0.5, "FootStep"))
STEPS_RUN = ((0.0, "FootStep"), (0.34, "FootStep"))

# name: (seconds, keys a second, pose at a time, loops, events (time, operation)). tools/models/technician.py
# keys them as Blender actions, carried in content/models/technician.glb as the animations of these names.
CLIPS = {
    "Idle": (2.4, 12, idle, True, ()),
    "Hold": (2.4, 12, hold, True, ()),
    "Talk": (2.0, 20, talk, True, ()),
    "Reach": (0.6, 20, reach, False, ()),
    "Walk": (1.0, 30, walk, True, STEPS_WALK),
    "Run": (0.68, 40, run, True, STEPS_RUN),
    "TurnLeft": (0.8, 24, turn(-1), True, ()),
    "TurnRight": (0.8, 24, turn(1), True, ()),
    "Jump": (0.35, 30, jump, False, ()),
    "Fall": (0.8, 20, fall, True, ()),
    "Land": (0.45, 30, land(0.45, 0.8), False, ()),
    "RunLand": (0.3, 30, run_land, False, ()),
    "PickUp": (1.3, 20, pick_up, False, ()),
    "Sit": (2.4, 12, sit, True, ()),
}
CLIP_MODEL = "models/technician.glb"


def clip_file(name):
    return CLIP_MODEL + "#" + name


def when(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def controller():
    parameters = {name: {"type": "float"} for name in
                  ("Walk", "Turn", "Run", "JumpHeight", "JumpForward", "AngleDeltaRad")}
    parameters.update({"OnGround": {"type": "bool", "default": True}, "CanMove": {"type": "bool", "default": True},
                       "Jumping": {"type": "bool"}, "Interacting": {"type": "bool"}, "Action": {"type": "bool"}})
    # "None" is where a stopped action goes; it hands back to the locomotion states.
    states = [{"name": name, "clip": clip_file(name)} for name in CLIPS] + [{"name": "None", "clip": clip_file("Idle")}]
    for s in states:
        if s["name"] == "Jump":
            s["enter"] = {"Jumping": True}
        if s["name"] in ("Land", "RunLand"):
            s["enter"] = {"Jumping": False}
    walking, stopped = when("Walk", "Greater", 0.5), when("Walk", "Less", 0.5)
    running, not_running = when("Run", "Greater", 50), when("Run", "Less", 50)
    transitions = [
        {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [walking]},
        {"from": "Idle", "to": "TurnRight", "duration": 0.2, "conditions": [when("Turn", "Greater", 0.6)]},
        {"from": "Idle", "to": "TurnLeft", "duration": 0.2, "conditions": [when("Turn", "Less", -0.6)]},
        {"from": "TurnRight", "to": "Walk", "duration": 0.2, "conditions": [walking]},
        {"from": "TurnLeft", "to": "Walk", "duration": 0.2, "conditions": [walking]},
        {"from": "TurnRight", "to": "Idle", "duration": 0.25, "conditions": [when("Turn", "Less", 0.3)]},
        {"from": "TurnLeft", "to": "Idle", "duration": 0.25, "conditions": [when("Turn", "Greater", -0.3)]},
        {"from": "Walk", "to": "Run", "duration": 0.25, "conditions": [running]},
        {"from": "Walk", "to": "Idle", "duration": 0.25, "conditions": [stopped]},
        {"from": "Run", "to": "Walk", "duration": 0.3, "conditions": [not_running, walking]},
        {"from": "Run", "to": "Idle", "duration": 0.3, "conditions": [stopped]},
        {"from": "Jump", "to": "Fall", "duration": 0.25, "exitTime": 0.95},
        # Off a ledge: falling without a jump, and back on the ground.
        {"from": "Any", "to": "Fall", "duration": 0.2,
         "conditions": [when("OnGround", "IfNot"), when("Jumping", "IfNot"), when("JumpHeight", "Less", -1.5)]},
        {"from": "Fall", "to": "Idle", "duration": 0.15,
         "conditions": [when("OnGround", "If"), when("Jumping", "IfNot")]},
        {"from": "Land", "to": "Walk", "duration": 0.2, "exitTime": 0.5, "conditions": [walking]},
        {"from": "Land", "to": "Idle", "duration": 0.2, "exitTime": 0.9},
        {"from": "RunLand", "to": "Run", "duration": 0.15, "exitTime": 0.8, "conditions": [running]},
        {"from": "RunLand", "to": "Walk", "duration": 0.2, "exitTime": 0.8},
        {"from": "None", "to": "Idle", "duration": 0.2, "conditions": [when("Action", "IfNot")]},
    ]
    return {"parameters": parameters, "defaultState": "Idle", "states": states, "transitions": transitions}


def grounder():
    return {"HandleRotation": False, "PositionSpeed": 14, "RotationSpeed": 3,
            "GroundCheckOffset": [[0.12, 0, 0.14], [-0.12, 0, 0.14], [0.12, 0, -0.1], [-0.12, 0, -0.1]]}


def main():
    write(ROOT / "templates" / "Technician.json", template())
    write(ROOT / "templates" / "Customer.json", customer())
    write(ROOT / "animations" / "Technician.controller.json", controller())
    write(ROOT / "settings" / "TechnicianGrounder.json", grounder())
    write(ROOT / "materials" / "Visitor.json", visitor_material())
    write_png(ROOT / VISITOR_PALETTE, *palette_pixels(palette_colors(VISITOR_LOOK)))


if __name__ == "__main__":
    main()
