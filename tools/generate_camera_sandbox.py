#!/usr/bin/env python3
"""Writes the camera sandbox: a test bench for the camera rig and the level's
cut-aways (content/scenes/CameraSandbox.json).

The technician on a workshop floor, the player's orbit camera around it
(turned by the "Mouse X" / "Mouse Y" look axes: a drag on the touch-controls
rig), and a laptop on a bench that a CameraFocus cut-away frames with a
visible blend in and a custom-curve blend out. The "Cut-scene" button plays a
short skippable cut-scene on a timeline (tools/generate_cutscenes.py writes
it). Run it from the repository root after changing it:
    python3 tools/generate_camera_sandbox.py
"""
from scene_kit import ACCENT, DARK, LIGHT, REFERENCE, ROOT, button, button_image, call, full_screen, image, \
    panel_image, rect, ref, show, text, widget, write

EASE_IN_OUT = 1
CUSTOM = 7


def mesh(shape, color, lit=True):
    return {"type": "MeshRenderer", "fields": {"mesh": shape, "color": color, "lit": lit}}


BOX, PLANE = 0, 4  # MeshRenderer.mesh


def solid(name, position, scale, color, **kw):
    # A unit box collider scales with the object, so the technician stands on and walks against it.
    return thing(name, position, scale, mesh(BOX, color), {"type": "BoxCollider"}, **kw)


def thing(name, position, scale, *components, obj_id=None, rotation=None, children=None):
    o = {"name": name, "transform": {"position": list(position), "scale": list(scale)},
         "components": list(components)}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if obj_id:
        o["id"] = obj_id
    if children:
        o["children"] = children
    return o


def blend(style, seconds, curve=None):
    b = {"style": style, "time": seconds}
    if curve:
        b["customCurve"] = {"keys": curve}
    return b


def focus(operation):
    return call("cutAway", operation, component="Orv::CameraFocus")


def room():
    return {"name": "Workshop", "children": [
        thing("Floor", (0, 0, 0), (1.6, 1, 1.6), mesh(PLANE, "#8a9099")),
        thing("FloorSlab", (0, -0.5, 0), (16, 1, 16), {"type": "BoxCollider"}),
        solid("BackWall", (0, 2, 8), (16, 4, 0.2), "#c9c2b4"),
        solid("SideWall", (8, 2, 0), (0.2, 4, 16), "#b7b0a2"),
        solid("Bench", (3, 0.45, 3), (2.6, 0.9, 1.1), "#7a5a3c"),
        solid("Shelf", (-4, 1, 6.5), (3, 2, 0.8), "#5d6b7a"),
        solid("Crate", (-3, 0.35, 2), (0.7, 0.7, 0.7), "#a07840", rotation=(0, 25, 0)),
    ]}


def laptop():
    # The press on its collider starts the cut-away, as a trigger by the bench would.
    return thing("Laptop", (3, 0.93, 3), (1, 1, 1),
                 {"type": "BoxCollider", "fields": {"size": [0.8, 0.4, 0.6]}},
                 {"type": "MouseEvents_", "fields": {"mouseDownEvents": [focus("Focus")]}},
                 obj_id="laptop", children=[
                     thing("Base", (0, 0.02, 0), (0.7, 0.04, 0.5), mesh(BOX, "#2e3440")),
                     thing("Screen", (0, 0.26, 0.24), (0.7, 0.46, 0.03), mesh(BOX, "#2e3440"), rotation=(-15, 0, 0),
                           obj_id="laptopScreen", children=[thing("Display", (0, 0, -0.6), (0.9, 0.85, 0.2),
                                           mesh(BOX, "#4fb3e8", lit=False))]),
                 ])


def technician():
    # The player character; the orbit camera follows its model.
    return {"template": "Technician", "id": "player", "components": [{"type": "Orv::Props"}]}


def cameras():
    main = {"name": "Main Camera", "id": "brain", "tag": "MainCamera",
            "transform": {"position": [0, 2.5, -5]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#27313f"}},
                           {"type": "CameraBrain", "fields": {"defaultBlend": blend(EASE_IN_OUT, 1.5)}}]}
    orbit = {"name": "PlayerCamera", "id": "orbit",
             "components": [{"type": "OrbitCamera", "fields": {
                 "priority": 10, "fieldOfView": 55, "follow": ref("player/model", "Transform"),
                 "xAxis": {"value": 20, "speed": 240}, "yAxis": {"value": 0.45, "speed": 1.5},
                 "lookAtOffset": [0, 1.3, 0]}}]}
    close_up = {"name": "FocusCamera", "id": "focusCamera",
                "transform": {"position": [2.1, 1.75, 1.9]},
                "components": [{"type": "VirtualCamera", "fields": {
                    "priority": 0, "fieldOfView": 40, "lookAt": ref("laptop", "Transform"),
                    "lookAtOffset": [0, 0.2, 0]}}]}
    return [main, orbit, close_up]


def managers():
    return {"name": "Managers", "id": "managers", "components": [
        {"type": "Orv::GameManager", "fields": {"Player": ref("player", "Animator"), "players": [ref("player")]}},
        {"type": "Orv::UIManager", "fields": {"ControlsGroup": ref("controls", "CanvasGroup"),
                                              "ActionButton": ref("actionButton", "Button")}},
        {"type": "Orv::CameraManager", "fields": {"CameraBrain": ref("brain", "CameraBrain"),
                                                  "MainCamera": ref("orbit", "OrbitCamera"),
                                                  "DefaultCameraShaker": ref("managers", "ImpulseSource")}},
        {"type": "ImpulseSource", "fields": {"amplitude": 0.12, "duration": 0.5}},
        {"type": "Orv::TimelineManager", "fields": {"SkipButton": ref("skipButton", "Button")}},
    ]}


def shot(name, position, look_at):
    # Priority 0: only the timeline's camera track shows it.
    return thing(name, position, (1, 1, 1), {"type": "VirtualCamera", "fields": {
        "priority": 0, "fieldOfView": 50, "lookAt": ref(look_at, "Transform"), "lookAtOffset": [0, 0.3, 0]}})


def sandbox_buttons(visible):
    return [show(b, visible) for b in ("focusButton", "shakeButton", "cutsceneButton")]


def cutscene():
    binding = lambda stream, target: {"streamName": stream, "object": ref(target)}
    return {"name": "Cutscene", "id": "cutscene", "active": False, "components": [
        {"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": "timelines/WorkshopIntro.timeline.json"}, "playOnAwake": False,
            "bindings": [binding("Scene", "cutscene"), binding("Laptop", "laptopScreen"),
                         binding("Banner", "cutsceneBanner"), binding("Managers", "managers")]}},
        {"type": "Orv::TimelineEvents", "fields": {
            "SkipAble": True, "Cameras": ref("shots"),
            # The sandbox's own buttons make way for the skip button while it plays.
            "OnTimelineStart": [call("managers", "GoogleAnalytic", "Cut-scene start", "Orv::GameManager"),
                                *sandbox_buttons(False)],
            "OnTimelineEnd": [call("managers", "GoogleAnalytic", "Cut-scene end", "Orv::GameManager"),
                              *sandbox_buttons(True)]}},
    ], "children": [
        {"name": "Shots", "id": "shots", "active": False, "children": [
            shot("Wide", (6.5, 2.8, -3), "laptop"),
            shot("Bench", (1.6, 1.6, 1.4), "laptop"),
        ]},
    ]}


def cutscene_starter():
    return {"name": "CutsceneStarter", "id": "cutsceneStarter", "components": [
        {"type": "Orv::TimelineController", "fields": {"playableDirector": ref("cutscene", "PlayableDirector")}}]}


def play_cutscene():
    return call("cutsceneStarter", "Play", component="Orv::TimelineController")


def cut_away():
    log = lambda line: call("managers", "GoogleAnalytic", line, "Orv::GameManager")
    return {"name": "CutAway", "id": "cutAway", "components": [{"type": "Orv::CameraFocus", "fields": {
        "FocusTimer": 2.5,
        "VirtualCameraFocus": ref("focusCamera", "VirtualCamera"),
        "BlendModeStart": blend(EASE_IN_OUT, 1.5),
        # Out with a small overshoot past the player camera, then settling.
        "BlendModeEnd": blend(CUSTOM, 1.5, [[0, 0], [0.7, 1.06], [1, 1]]),
        "On_VirtualCameraFocus_Start": [log("Focus start"), call("focusLabel", "SetActive", True),
                                        call("managers", "Shake", component="Orv::CameraManager")],
        "On_VirtualCameraFocus_End": [log("Focus end"), call("focusLabel", "SetActive", False)],
    }}]}


def hud():
    controls = widget("Controls", full_screen(), {"type": "CanvasGroup", "fields": {"alpha": 0}}, obj_id="controls",
                      children=[{"template": "TouchControls", "id": "rig"}])
    return {"name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10,
                                                                       "referenceResolution": REFERENCE}}],
            "children": [
                widget("Title", rect((0, 1), (250, -40), (460, 50)), panel_image(),
                       children=[widget("Label", full_screen(), text("Camera sandbox", 28, LIGHT))]),
                controls,
                button("Focus", "Look at the laptop", [focus("Focus")], (-170, -70), (300, 96), anchor=(1, 1),
                       obj_id="focusButton"),
                button("Shake", "Shake", [call("managers", "Shake", component="Orv::CameraManager")],
                       (-170, -182), (300, 96), anchor=(1, 1), obj_id="shakeButton"),
                button("Action", "Use", [], (-140, 340), (160, 160), anchor=(1, 0), obj_id="actionButton"),
                button("Cutscene", "Cut-scene", [play_cutscene()], (-170, -294), (300, 96), anchor=(1, 1),
                       obj_id="cutsceneButton"),
                widget("Focused", rect((0.5, 1), (0, -110), (380, 56)), button_image(ACCENT),
                       obj_id="focusLabel", active=False,
                       children=[widget("Label", full_screen(), text("Cut-away", 28, DARK))]),
                widget("CutsceneBanner", rect((0.5, 1), (0, -110), (380, 56)), panel_image(),
                       obj_id="cutsceneBanner", active=False,
                       children=[widget("Label", full_screen(), text("Cut-scene", 28, LIGHT))]),
                # In the place of the sandbox's buttons, which the cut-scene hides.
                button("Skip", "Skip", [], (-170, -70), (300, 96), anchor=(1, 1), obj_id="skipButton", active=False),
            ]}


def main():
    scene = {"objects": [
        *cameras(),
        {"name": "Light", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
        room(), laptop(), technician(), managers(), cut_away(), cutscene(), cutscene_starter(), hud(),
    ]}
    write(ROOT / "scenes" / "CameraSandbox.json", scene)


if __name__ == "__main__":
    main()
