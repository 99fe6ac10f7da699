#!/usr/bin/env python3
"""Writes the walking sandbox (content/scenes/WalkSandbox.json): the
technician on a workshop floor with stairs, a ramp and a landing, walls and
furniture, under the player's orbit camera and the touch-controls rig. A test
bench for the player's movement, not in the menus. Run it from the
repository root after changing it:
    python3 tools/generate_walk_sandbox.py
"""
import math

from scene_kit import REFERENCE, LIGHT, ROOT, button, full_screen, image, panel_image, rect, ref, text, widget, write

BOX, SPHERE, CYLINDER, CAPSULE, PLANE = 0, 1, 2, 3, 4
EASE_IN_OUT = 1

STEP_RISE, STEP_DEPTH, STEPS = 0.15, 0.35, 6
LANDING_HEIGHT = STEP_RISE * STEPS  # 0.9
STAIRS_START_Z = 2.0
LANDING_Z = STAIRS_START_Z + STEP_DEPTH * STEPS  # where the stairs meet the landing
RAMP_LENGTH = 3.6


def solid(name, center, size, color, rotation=None, collide=True):
    o = {"name": name, "transform": {"position": [round(v, 4) for v in center], "scale": list(size)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": BOX, "color": color}}]}
    if collide:
        o["components"].append({"type": "BoxCollider"})  # a unit box, scaled with the object
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    return o


def stairs():
    steps = []
    for i in range(STEPS):
        height = STEP_RISE * (i + 1)
        steps.append(solid(f"Step{i + 1}", (-3, height / 2, STAIRS_START_Z + STEP_DEPTH * (i + 0.5)),
                           (2, height, STEP_DEPTH), "#9aa0a8" if i % 2 else "#a9afb7"))
    return {"name": "Stairs", "children": steps}


def ramp():
    # A slab whose top runs from the floor up to the landing.
    angle = math.asin(LANDING_HEIGHT / RAMP_LENGTH)
    run = RAMP_LENGTH * math.cos(angle)
    thickness = 0.2
    mid = (3, LANDING_HEIGHT / 2, LANDING_Z - run / 2)
    normal = (0, math.cos(angle), -math.sin(angle))
    center = tuple(m - n * thickness / 2 for m, n in zip(mid, normal))
    return solid("Ramp", center, (2, thickness, RAMP_LENGTH), "#8d7a62", rotation=(-math.degrees(angle), 0, 0))


def room():
    wall = "#c9c2b4"
    return {"name": "Workshop", "children": [
        {"name": "Floor", "transform": {"position": [0, 0, 0], "scale": [1.8, 1, 1.8]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": PLANE, "color": "#7f868f"}}]},
        solid("FloorSlab", (0, -0.5, 0), (18, 1, 18), "#7f868f"),
        solid("BackWall", (0, 1.5, 9), (18, 3, 0.3), wall),
        solid("FrontWall", (0, 1.5, -9), (18, 3, 0.3), wall),
        solid("LeftWall", (-9, 1.5, 0), (0.3, 3, 18), "#b7b0a2"),
        solid("RightWall", (9, 1.5, 0), (0.3, 3, 18), "#b7b0a2"),
        stairs(),
        ramp(),
        solid("Landing", (0, LANDING_HEIGHT / 2, LANDING_Z + 1), (8, LANDING_HEIGHT, 2), "#a9afb7"),
        solid("Workbench", (5.5, 0.45, -3), (2.6, 0.9, 1.1), "#7a5a3c"),
        solid("Vice", (5.0, 0.98, -3.2), (0.3, 0.16, 0.2), "#4b5563"),
        solid("Toolbox", (6.1, 1.02, -2.9), (0.6, 0.24, 0.3), "#c0392b"),
        solid("Cabinet", (-6.5, 1, -5), (1.4, 2, 0.7), "#5d6b7a"),
        solid("Crate", (-5, 0.35, -1.5), (0.7, 0.7, 0.7), "#a07840", rotation=(0, 25, 0)),
        solid("Crate2", (-5.6, 0.3, -0.6), (0.6, 0.6, 0.6), "#8f6a38", rotation=(0, -10, 0)),
        solid("Pillar", (0, 1.5, 1), (0.5, 3, 0.5), "#9b9588"),
    ]}


def technician():
    return {"template": "Technician", "id": "tech", "transform": {"position": [0, 0, -3]},
            "components": [{"type": "Orv::Props"}]}


def cameras():
    main = {"name": "Main Camera", "id": "brain", "tag": "MainCamera",
            "transform": {"position": [0, 2.5, -7]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#27313f"}},
                           {"type": "CameraBrain", "fields": {"defaultBlend": {"style": EASE_IN_OUT, "time": 1}}}]}
    orbit = {"name": "PlayerCamera", "id": "orbit",
             "components": [{"type": "OrbitCamera", "fields": {
                 "priority": 10, "fieldOfView": 55, "follow": ref("tech/model", "Transform"),
                 "xAxis": {"value": 0, "speed": 240}, "yAxis": {"value": 0.5, "speed": 1.5},
                 "topRig": {"height": 3.6, "radius": 2.2}, "middleRig": {"height": 1.8, "radius": 4.2},
                 "bottomRig": {"height": 0.5, "radius": 3.2},
                 "lookAtOffset": [0, 1.2, 0]}}]}
    return [main, orbit]


def managers():
    return {"name": "Managers", "id": "managers", "components": [
        {"type": "Orv::GameManager", "fields": {"Player": ref("tech", "Animator"), "players": [ref("tech")]}},
        {"type": "Orv::UIManager", "fields": {"ControlsGroup": ref("controls", "CanvasGroup"),
                                              "ActionButton": ref("actionButton", "Button")}},
        {"type": "Orv::CameraManager", "fields": {"CameraBrain": ref("brain", "CameraBrain"),
                                                  "MainCamera": ref("orbit", "OrbitCamera"),
                                                  "DefaultCameraShaker": ref("managers", "ImpulseSource")}},
        {"type": "ImpulseSource", "fields": {"amplitude": 0.1, "duration": 0.4}},
    ]}


def hud(title="Walking sandbox", extra=()):
    """The sandbox's title, the touch controls and the action button, then `extra` widgets."""
    controls = widget("Controls", full_screen(), {"type": "CanvasGroup", "fields": {"alpha": 0}}, obj_id="controls",
                      children=[{"template": "TouchControls", "id": "rig"}])
    return {"name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10,
                                                                       "referenceResolution": REFERENCE}}],
            "children": [
                widget("Title", rect((0, 1), (230, -40), (420, 50)), panel_image(),
                       children=[widget("Label", full_screen(), text(title, 28, LIGHT))]),
                controls,
                button("Action", "Use", [], (-140, 330), (140, 140), anchor=(1, 0), obj_id="actionButton"),
                *extra,
            ]}


def main():
    scene = {"objects": [
        *cameras(),
        {"name": "Light", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
        room(), technician(), managers(), hud(),
    ]}
    write(ROOT / "scenes" / "WalkSandbox.json", scene)


if __name__ == "__main__":
    main()
