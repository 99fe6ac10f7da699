#!/usr/bin/env python3
"""Writes the five PC repair levels: content/templates/LevelPC1.json .. LevelPC5.json.

Each level stands the PC (content/models/pc.glb) on the workshop bench and chains its repair
steps through event lists of the game's own task components. A level's root carries its
`Orv::Activity`; its canvas holds the level's own widgets (the step list, the tutorial pointer,
bars); a repair camera frames the device while the player works. Every finished step logs
`step: ...`, ticks its row in the step list and plays a chime.

Run from the repository root, then regenerate the gameplay scene:
    python3 tools/levels/pc.py && python3 tools/generate_level_scenes.py
"""
import copy
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from scene_kit import (ACCENT, DARK, DEVICE_ON_BENCH, ENVIRONMENTS, GOOD, LIGHT, MUTED, PANEL, REFERENCE, WARN,  # noqa: E402
                       ROOT, bar_image, bench_walk, button_image, call, click_sound, full_screen, image, model, panel_image, rect,
                       obj, ref, show, text, widget, write)

BOX, SPHERE, CYLINDER, QUAD = 0, 1, 2, 5
BENCH_TOP = 0.92
DEVICE = [DEVICE_ON_BENCH[0], BENCH_TOP + 0.012, DEVICE_ON_BENCH[2]]  # the case's feet stand on the bench
DUST = "#8a7d68"
OUTLINE = [0.35, 0.9, 0.45, 0.35]  # where a part goes: a see-through green block


# ---- small builders -------------------------------------------------------------------------

def mesh(shape, color, lit=True):
    fields = {"mesh": shape, "color": color}
    if not lit:
        fields["lit"] = False
    return {"type": "MeshRenderer", "fields": fields}


def prim(name, shape, pos, scale, color, obj_id=None, rot=None, lit=True, active=True, components=()):
    return obj(name, obj_id, pos, rot, scale, [mesh(shape, color, lit), *components], active=active)


def sound_source(obj_id, clip, volume=0.8):
    return obj(obj_id.capitalize(), obj_id, components=[
        {"type": "AudioSource", "fields": {"clip": {"asset": f"sounds/{clip}.wav"}, "volume": volume}}])


def play(obj_id):
    return call(obj_id, "Play", component="AudioSource")


HINTS = []  # the help lines of the level being built


def help_line(obj_id, sentence):
    HINTS.append(obj_id)
    return obj("Hint", obj_id, components=[{"type": "HelpText_", "fields": {"sentences": sentence}}])


def say(obj_id):
    """Shows a help line for its five seconds. The other lines' objects go off first: a line
    still waiting would otherwise send the panel away early (its wait ends with its object)."""
    return [*[show(h, False) for h in HINTS if h != obj_id], show(obj_id),
            call(obj_id, "HelpText", component="HelpText_")]


def point(first, second=None):
    """The tutorial pointer on `first`, or gliding from `first` to `second` (the way to drag)."""
    return [show("pointer"),
            call("pointer", "Target1", ref(first, "Transform"), "Tutorial_"),
            call("pointer", "Target2", ref(second or first, "Transform"), "Tutorial_")]


def fire(obj_id):
    return call(obj_id, "OnEvent", component="ConditionalTriggerEvents")


def relay(name, obj_id, events):
    """A named list of events other lists start with fire(obj_id): one step's beginning."""
    return obj(name, obj_id, components=[{"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": events}}])


def log_step(what):
    return call("level", "Log", f"step: {what}", "DebugLog")


def step_done(row, what):
    """What every finished step does: the log line, the tick in the step list and the chime."""
    return [log_step(what), show(f"row{row}Now", False), show(f"row{row}Tick"), play("chime")]


def step_begins(row):
    return [show(f"row{row}Now")]


def collider_box(size, trigger=False):
    fields = {"size": list(size)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def kinematic():
    return {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}


def draggable(obj_id, wrong_hint, can_drag=False):
    """A part that follows the finger and glides home when let go anywhere but its target;
    a drop that misses says why (its hint)."""
    return {"type": "Drag_3d_Objects", "fields": {
        "canDrag": can_drag, "speed": 5,
        "mouseDownEvent": [call(obj_id, "CanReturn", False, "Drag_3d_Objects")],
        "mouseUpEvent": [call(obj_id, "CanReturn", True, "Drag_3d_Objects"), *say(wrong_hint)]}}


def drop_zone(name, obj_id, pos, size, tag, part, rest, on_fit, rot=None, visible=True):
    """A target volume for `part` (tagged `tag`): entering it sends the part to `rest` for good."""
    comps = [collider_box([1, 1, 1], trigger=True),
             {"type": "TriggerZone", "fields": {"tag": tag, "onEnter": [
                 call(part, "ChangeTarget", ref(rest, "Transform"), "Drag_3d_Objects"),
                 call(part, "CanReturn", True, "Drag_3d_Objects"),
                 show(obj_id, False), play("snap"), *on_fit]}}]
    # The volume is deep, so a drag at a slightly different depth still lands; the green block
    # the player sees is a thin slice of it.
    outline = [obj("Outline", scale=[1, 1, min(1.0, 0.08 / size[2])], components=[mesh(BOX, OUTLINE, lit=False)])]
    return obj(name, obj_id, pos, rot, size, comps, outline if visible else (), active=False)


def tappable(radius, on_tap, can_click=False):
    return [{"type": "SphereCollider", "fields": {"radius": radius}},
            {"type": "MouseEvents_", "fields": {"canClick": can_click, "mouseDownEvents": on_tap}}]


# ---- the level's widgets ----------------------------------------------------------------------

def step_list(title, rows):
    """The list of the level's steps at the left: a marker on the current one, a tick on each done."""
    height = 52 + 36 * len(rows)
    children = [widget("Title", rect((0, 1), (12, -8), (280, 34), pivot=(0, 1)), text(title, 22, ACCENT, alignment=3))]
    for i, row in enumerate(rows, start=1):
        y = -46 - 36 * (i - 1)
        children.append(widget(f"Row{i}", rect((0, 1), (0, y), (300, 34), pivot=(0, 1)), children=[
            widget("Text", rect((0, 0.5), (34, 0), (266, 34), pivot=(0, 0.5)), text(row, 20, LIGHT, alignment=3)),
            widget("Now", rect((0, 0.5), (12, 0), (14, 14), pivot=(0, 0.5)), image(ACCENT, False),
                   obj_id=f"row{i}Now", active=False),
            widget("Tick", rect((0, 0.5), (10, 0), (18, 18), pivot=(0, 0.5)), image(GOOD, False),
                   obj_id=f"row{i}Tick", active=False),
        ]))
    return widget("Steps", rect((0, 1), (16, -130), (300, height), pivot=(0, 1)), panel_image(PANEL, False),
                  children=children)


def pointer():
    """The tutorial pointer: a ring over the part to touch, gliding the way a drag goes."""
    return widget("Pointer", rect((0, 0), (0, 0), (84, 84)),
                  {"type": "Image", "fields": {"sprite": {"asset": "sprites/touch_ring.png"}, "color": "#ffd24a",
                                               "raycastTarget": False}},
                  {"type": "Tutorial_", "fields": {"multipleTarget": True, "Lerp_Speed": 0.6}},
                  obj_id="pointer", active=False)


def bar(name, obj_id, caption, driver, pos=(0, 70)):
    """A bar at the bottom of the screen, filled by its `driver` (a Slider_ on the bar itself)."""
    return widget(name, rect((0.5, 0), pos, (520, 30)), bar_image("#3a4558"),
                  {"type": "Slider", "fields": {"fillRect": ref(f"{obj_id}Fill", "RectTransform"),
                                                "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
                  driver, obj_id=obj_id, active=False, children=[
                      widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), bar_image(ACCENT, False),
                             obj_id=f"{obj_id}Fill"),
                      widget("Caption", rect((0.5, 1), (0, 22), (520, 30)), text(caption, 22, LIGHT)),
                  ])


def repair_camera(pos, look_at, fov=40):
    """Frames the device while the player works; switched on when the repair begins."""
    return obj("Repair Camera", "repairCamera", pos, components=[{"type": "VirtualCamera", "fields": {
        "priority": 30, "fieldOfView": fov, "lookAt": ref(look_at, "Transform")}}], active=False)


def level_root(title, rows, on_init, children, widgets, delay=0.5):
    sounds = [sound_source("chime", "step_done"), sound_source("snap", "snap"), sound_source("ratchet", "ratchet"),
              sound_source("puff", "puff")]
    return {"objects": [obj("Level", "level", components=[
        {"type": "Orv::Activity", "fields": {"Cash": 100, "OnInitDelayTimer": delay, "OnInit": on_init}},
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": REFERENCE}},
        *click_sound(),
        {"type": "DebugLog"},
    ], children=[
        step_list(title, rows), *widgets, pointer(),
        *sounds, *children,
        obj("Environment", "environment", components=[{"type": "Orv::EnvironmentSceneLoadManager", "fields": {
            "InitFromGameManager": False, "sceneName": ENVIRONMENTS}}]),
    ])]}


def next_drag(row, done, hint, zone, part, target, *extra):
    """Step `row` is done and the next one is a drag: its help line, its target, the part set free
    to drag and the pointer showing the way."""
    return [*step_done(row, done), *extra, *step_begins(row + 1), *say(hint), show(zone),
            call(part, "CanDrag", True, "Drag_3d_Objects"), *point(part, target)]


def finish(row, what):
    """The last step: its tick, then the mission-complete panel a moment later."""
    return [*step_done(row, what), show("pointer", False),
            call("level", "ActivityComplete", 1.2, "Orv::Activity")]


# ---- the PC on the bench ----------------------------------------------------------------------

# The case turned a quarter so its side panel faces the room (the model's +X turns to -Z).
PC_TURN = [0, 90, 0]
# Model-space points of pc.py's parts (the game's axes: x mirrored from Blender, y up, z front).
PANEL_CENTRE = [0.098, 0.21, 0.0]
BOARD_FACE_X = -0.08


def pc(overrides=(), children=()):
    return model("models/pc.glb", "PC", "pc", DEVICE, PC_TURN, overrides=overrides, children=children)


def screw_tap(ids, k, *extra):
    """Screw k of a row undone by a tap: it goes, the ratchet sounds, and the next screw takes
    the taps and the pointer (only one screw at a time does)."""
    nxt = ids[k + 1] if k + 1 < len(ids) else None
    return [show(ids[k], False), play("ratchet"), call(ids[k], "ClickStatus", False, "MouseEvents_"),
            *([call(nxt, "ClickStatus", True, "MouseEvents_"), *point(nxt)] if nxt else []), *extra]


def screws(path, ids, on_tap_extra, first_ready=True):
    """Overrides making four screws of the model tappable one after another; `on_tap_extra(k)`
    are the events of screw k's tap besides undoing it. Without `first_ready` the first screw
    waits for its step to switch it on."""
    out = []
    for k, screw_id in enumerate(ids):
        tap = screw_tap(ids, k, *on_tap_extra(k))
        # Three times the size and bright steel, so a finger finds them on the dark panel.
        out.append({"path": f"{path}/Screw{k + 1}", "id": screw_id, "transform": {"scale": [3, 3, 3]},
                    "component": "MeshRenderer", "fields": {"color": "#e8e8ec"},
                    "components": tappable(0.008, tap, can_click=first_ready and k == 0)})
    return out


def dust(name, obj_id, points):
    return obj(name, obj_id, children=[
        prim(f"Clump{i + 1}", SPHERE, p, s, DUST) for i, (p, s) in enumerate(points)])


# ---- level 1: blow the dust out of the case ---------------------------------------------------

def level1():
    rows = ["Walk to the workbench", "Unscrew the side panel", "Take the side panel off",
            "Blow the dust out", "Put the side panel back"]
    HINTS.clear()
    hints = [
        help_line("hintWalk", "Walk to the workbench: push the stick at the bottom left (or W A S D)"),
        help_line("hintScrews", "Tap the screw under the ring: the screwdriver undoes it"),
        help_line("hintPanel", "Drag the side panel off onto the green block beside the case"),
        help_line("hintWrongPanel", "Not there: the panel goes on the green block, drag it all the way"),
        help_line("hintBlow", "Swipe across the screen: each swipe is a puff of air"),
        help_line("hintRefit", "Drag the side panel back onto the case"),
    ]
    screw_ids = [f"screw{k}" for k in range(1, 5)]
    overrides = [
        *screws("SidePanel", screw_ids, lambda k: [call("screwdriver", "TargetCounter", component="FollowTargets")]),
        {"path": "SidePanel", "id": "sidePanel", "tag": "PCPanel",
         "components": [collider_box([0.02, 0.416, 0.446]), kinematic(), draggable("sidePanel", "hintWrongPanel")]},
        {"path": "Motherboard", "id": "board", "component": "MeshRenderer", "fields": {"color": "#6f6a55"}},
    ]
    # Dust on the board, the cooler and the fans, in model space; three clouds go one by one.
    dust_a = dust("Dust Board", "dustA", [([BOARD_FACE_X, 0.3, z], [0.05, 0.05, 0.05]) for z in (-0.1, 0.0, 0.1)] +
                  [([BOARD_FACE_X, 0.16, z], [0.04, 0.04, 0.04]) for z in (-0.08, 0.06)])
    dust_b = dust("Dust Cooler", "dustB", [([-0.03, 0.28, z], [0.045, 0.035, 0.045]) for z in (-0.03, 0.03)] +
                  [([-0.02, 0.34, 0.0], [0.05, 0.03, 0.05])])
    dust_c = dust("Dust Fans", "dustC", [([0.0, 0.32, -0.2], [0.06, 0.04, 0.03]), ([0.0, 0.29, 0.2], [0.06, 0.04, 0.03]),
                                         ([0.02, 0.1, 0.05], [0.05, 0.03, 0.05])])
    panel_home = obj("Panel Home", "panelHome", PANEL_CENTRE)
    home_zone = drop_zone("Panel Home Zone", "panelHomeZone", PANEL_CENTRE, [0.06, 0.38, 0.4], "PCPanel",
                          "sidePanel", "panelHome", [fire("refitted")], visible=True)
    pc_model = pc(overrides, [dust_a, dust_b, dust_c, panel_home, home_zone])
    rest = [DEVICE[0] + 0.5, DEVICE[1] + 0.21, DEVICE[2] - 0.1]
    panel_rest = obj("Panel Rest", "panelRest", rest)
    spot = drop_zone("Panel Spot", "panelSpot", rest, [0.3, 0.4, 0.12], "PCPanel", "sidePanel", "panelRest",
                     [fire("panelOff")])
    screwdriver = model("models/screwdriver.glb", "Screwdriver", "screwdriver", [DEVICE[0] + 0.3, DEVICE[1] + 0.3, DEVICE[2] - 0.3],
                        [-70, 0, 20], active=False)
    screwdriver["components"] = [{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(s) for s in screw_ids], "canMove": True, "speed": 6,
        "taskCompletedEvent": [*step_done(2, "side panel unscrewed"), show("screwdriver", False), fire("panelStep")]}}]
    blower = model("models/air_blower.glb", "Air Blower", "blower", [DEVICE[0] - 0.3, BENCH_TOP, DEVICE[2] - 0.3], [0, 40, 0],
                   active=False)
    blower["components"] = [
        {"type": "TweenAnimation", "fields": {"id": "puff", "kind": 2, "from": [0, 40, 0], "to": [-14, 40, 0],
                                              "duration": 0.12, "ease": 5, "autoPlay": False}}]
    air = obj("Air", "air", [DEVICE[0] + 0.05, DEVICE[1] + 0.25, DEVICE[2] - 0.15], components=[
        {"type": "ParticleSystem", "fields": {"looping": False, "playOnAwake": False, "startLifetime": 0.8,
                                              "startSpeed": 0.35, "startSize": 0.03, "startColor": "#b8ab94",
                                              "rateOverTime": 0, "spreadAngle": 50, "maxParticles": 120}}])
    # Each puff fills the task manager's dust bar a tenth; a hidden counter thins the dust out as it goes.
    puff = [play("puff"), call("blower", "Restart", component="TweenAnimation"), call("air", "Emit", 24, "ParticleSystem"),
            call("tasks", "RemoveDustLoadingbar", component="CustomTaskManager"),
            call("dustCount", "_Slider", component="Slider_")]
    blow_input = obj("Blow Input", "blowInput", components=[{"type": "Swip", "fields": {
        "Up_Swipe": True, "Down_Swipe": True, "Swipe_Left": True, "Swipe_Right": True,
        "UpSwipe_Event": puff, "Down_Swipe_Event": puff, "left_Swipe_Event": puff, "Right_Swipe_Event": puff}}],
        active=False)
    swipe_a = obj("Swipe From", "swipeFrom", [DEVICE[0] - 0.15, DEVICE[1] + 0.2, DEVICE[2] - 0.12])
    swipe_b = obj("Swipe To", "swipeTo", [DEVICE[0] + 0.15, DEVICE[1] + 0.2, DEVICE[2] - 0.12])
    dust_count = widget("Dust Count", rect((0, 0), (0, 0), (0, 0)),
                        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
                        {"type": "Slider_", "fields": {
                            "useSlider": True, "increaseInValue": 0.1, "slider": ref("dustCount", "Slider"),
                            "specificTask": True, "specificTasks": [
                                {"eachTaskStatus": True, "specificValue": 0.3, "specificEvent": [show("dustA", False)]},
                                {"eachTaskStatus": True, "specificValue": 0.6, "specificEvent": [show("dustB", False)]}],
                            "sliderEndEvent": [show("dustC", False)]}},
                        obj_id="dustCount")
    dust_panel = widget("Dust Bar", rect((0.5, 0), (0, 70), (520, 30)), bar_image("#3a4558"), obj_id="dustPanel",
                        active=False, children=[
                            widget("Fill", full_screen(), {"type": "Image", "fields": {
                                "sprite": {"asset": "sprites/sandbox_bar.png"}, "color": ACCENT, "type": 3,
                                "fillMethod": 0, "fillAmount": 0, "raycastTarget": False}}, obj_id="dustFill"),
                            widget("Caption", rect((0.5, 1), (0, 22), (520, 30)), text("Dust blown out", 22, LIGHT))])
    # The task manager's dust bar: ten puffs clean the board (its material turns clean) and put the
    # blower away; a second later the step is done.
    tasks = obj("Tasks", "tasks", components=[
        {"type": "AudioSource", "fields": {"volume": 0.8}},
        {"type": "CustomTaskManager", "fields": {
            "audioSource": ref("tasks", "AudioSource"), "airBlower": ref("blower"), "particles": ref("air"),
            "dusFillImage": ref("dustFill", "Image"), "dustLoadingPanel": ref("dustPanel"),
            "delayAfterRemovedDust": ref("afterDust"), "showDialogue": ref("noDialogue"),
            "motherboardRenderer": ref("board", "MeshRenderer"), "mat": {"asset": "materials/CircuitBoard.json"}}}])
    after_dust = obj("After Dust", "afterDust", components=[{"type": "DelayTriggerEvent", "fields": {
        "Events": [show("blowInput", False), fire("dustOut")]}}])
    no_dialogue = obj("No Dialogue", "noDialogue", components=[{"type": "DelayTriggerEvent"}])

    steps = [
        relay("Begin Repair", "begin", [
            *step_done(1, "walked to the workbench"), show("repairCamera"), show("screwdriver"),
            *step_begins(2), *say("hintScrews"), *point("screw1")]),
        relay("Panel Step", "panelStep", [
            *step_begins(3), call("sidePanel", "CanDrag", True, "Drag_3d_Objects"), show("panelSpot"),
            *say("hintPanel"), *point("sidePanel", "panelRest")]),
        relay("Panel Off", "panelOff", [
            *step_done(3, "side panel off"), *step_begins(4), show("blower"), show("air"), show("blowInput"),
            show("dustPanel"),
            *say("hintBlow"), *point("swipeFrom", "swipeTo")]),
        relay("Dust Out", "dustOut", [
            *step_done(4, "dust blown out"), *step_begins(5),
            call("sidePanel", "CanDrag", True, "Drag_3d_Objects"), show("panelHomeZone"),
            *say("hintRefit"), *point("sidePanel", "panelHome")]),
        relay("Refitted", "refitted", finish(5, "side panel refitted")),
    ]
    # No ring during the walk: the bench behind the technician is no part to touch, the stick is.
    return level_root("Clean the dusty PC", rows, [*step_begins(1), *say("hintWalk")],
                      [pc_model, panel_rest, spot, screwdriver, blower, air, blow_input, swipe_a, swipe_b, tasks,
                       after_dust, no_dialogue, *level_camera(), *steps, *hints],
                      [dust_panel, dust_count])


# ---- level 2: replace the burnt-out power supply ---------------------------------------------

# Where pc.py puts the power supply and the power button, in model space.
PSU_CENTRE = [0.0, 0.05, -0.14]
PSU_SIZE = [0.15, 0.086, 0.16]


def world(model_point):
    """A model-space point of the turned case in the world (the case turns a quarter about y)."""
    x, y, z = model_point
    return [DEVICE[0] + z, DEVICE[1] + y, DEVICE[2] - x]


def open_case():
    """The side panel is off already: it leans against the bench's back, out of the way."""
    return {"path": "SidePanel", "active": False}


def level_camera():
    camera = repair_camera([DEVICE[0] + 0.08, DEVICE[1] + 0.45, DEVICE[2] - 1.0], "cameraTarget", 46)
    target = obj("Camera Target", "cameraTarget", [DEVICE[0] + 0.1, DEVICE[1] + 0.2, DEVICE[2]])
    return [camera, target]


def start_repair(row, hint, *events):
    """What a level that starts at the bench does first: the repair camera and the first step."""
    return [show("repairCamera"), *step_begins(row), *say(hint), *events]


def parts_box(name, obj_id, at, colour, tag, part, on_fit):
    """A box on the bench an old part is dropped into: the box, where the part comes to rest in
    it and the volume above it that takes the part (tagged `tag`)."""
    box = prim(name, BOX, at, [0.26, 0.14, 0.22], colour, obj_id)
    rest = obj("In The Box", f"{obj_id}Rest", [at[0], at[1] + 0.08, at[2]])
    zone = drop_zone("Box Zone", f"{obj_id}Zone", [at[0], at[1] + 0.13, at[2] - 0.05], [0.28, 0.16, 0.5], tag, part,
                     f"{obj_id}Rest", on_fit)
    return [box, rest, zone]


# The story of level 2: the customer is at the bench when the level starts; a short cut-scene
# sweeps from the room to the smoking PC, the customer explains, and the technician, standing at
# the bench's right end (out of the repair camera's frame), later reaches the new supply in by hand.
ARRIVAL = "timelines/PCCustomerArrives.timeline.json"
ARRIVAL_SECONDS = 6
CUSTOMER_AT = [-0.95, 0, 1.75]
TECH_SIDE = [0.62, 0, 2.22]    # beside the case, clear of the repair camera
TECH_FRONT = [0.3, 0, 2.25]    # at the case's right, to reach into the supply's bay
RIGHT_HAND = 10                # the humanoid bone the held part follows
EASE_IN_OUT = 1


def arrival_timeline():
    """Wide on the room with the customer by the bench, then the camera sweeps in to the PC."""
    # In a curve that keeps clear of the customer's head, past her shoulder to the case.
    sweep = [[0, -2.6, 1.9, -0.2], [1.5, -0.45, 1.75, 0.55], [3.2, DEVICE[0] - 0.15, DEVICE[1] + 0.5, DEVICE[2] - 1.15]]
    return {"duration": ARRIVAL_SECONDS, "outputs": ["Camera", "Scene", "Sweep", "Banner", "Customer"], "tracks": [
        {"type": "Camera", "output": "Camera", "name": "Shots",
         "clips": [{"start": 0, "duration": 2.4, "camera": "Shots/Wide"},
                   {"start": 2.4, "duration": ARRIVAL_SECONDS - 2.4, "camera": "Shots/Sweep", "blendIn": 0.6}]},
        {"type": "Transform", "output": "Sweep", "name": "Sweep",
         "clips": [{"start": 2.4, "duration": 3.4, "position": sweep}]},
        {"type": "Activation", "output": "Scene", "name": "Cut-scene",
         "clips": [{"start": 0, "duration": ARRIVAL_SECONDS}], "postPlayback": "Inactive"},
        {"type": "Activation", "output": "Banner", "name": "Banner",
         "clips": [{"start": 0.3, "duration": ARRIVAL_SECONDS - 0.6}], "postPlayback": "Inactive"},
        {"type": "Signal", "output": "Customer", "name": "Wave",
         "markers": [{"time": 0.8, "component": "Orv::ActionTrigger", "operation": "SetAction"}]},
    ]}


def cutscene_camera(name, pos, look_id, look_at, fov):
    return [obj(f"{name} Look", look_id, look_at),
            obj(name, None, pos, components=[{"type": "VirtualCamera", "fields": {
                "priority": 0, "fieldOfView": fov, "lookAt": ref(look_id, "Transform")}}])]


def arrival():
    """The cut-scene's director (played when the level starts) and its two shots. Its end, or the
    skip, brings in the conversation."""
    wide = cutscene_camera("Wide", [3.0, 2.1, -2.6], "wideLook", [-0.5, 1.0, 2.0], 50)
    sweep = cutscene_camera("Sweep", [-2.6, 1.9, -0.2], "sweepLook", [DEVICE[0], DEVICE[1] + 0.25, DEVICE[2]], 42)
    sweep[1]["id"] = "sweepCamera"
    director = obj("Cut-scene", "cutscene", active=False, components=[
        {"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": ARRIVAL}, "playOnAwake": False,
            "bindings": [{"streamName": s, "object": ref(o)} for s, o in (
                ("Scene", "cutscene"), ("Sweep", "sweepCamera"), ("Banner", "banner"), ("Customer", "customerWave"))]}},
        {"type": "Orv::TimelineEvents", "fields": {
            "SkipAble": True, "Cameras": ref("shots"),
            "OnTimelineEnd": [call("talk", "TriggerDialogue", component="Orv::DialogueTrigger")]}}],
        children=[obj("Shots", "shots", children=[wide[1], sweep[1]]), wide[0], sweep[0]])
    starter = obj("Cut-scene Starter", "cutsceneStarter", components=[
        {"type": "Orv::TimelineController", "fields": {"playableDirector": ref("cutscene", "PlayableDirector")}}])
    return [director, starter]


def customer():
    """Mrs Brandt, who brought the PC in; she waves in the cut-scene and explains in the dialogue."""
    who = ref("customer", "Orv::HumanoidBehavior")
    body = {"template": "Customer", "id": "customer", "transform": {"position": CUSTOMER_AT, "rotation": [0, 75, 0]},
            "overrides": [{"path": "", "component": "Orv::HumanoidBehavior", "fields": {
                "CharacterName": "Mrs Brandt", "DefaultAction": ref("customerIdle", "Orv::ActionTrigger")}}]}
    actions = [obj("Customer Idle", "customerIdle", components=[action("Idle", Behavior=who)]),
               obj("Customer Wave", "customerWave", components=[action("Talk", Behavior=who)])]
    # Her head in the upper half of the picture, over the dialogue box.
    look = obj("Talk Look", "talkLook", [CUSTOMER_AT[0], 1.22, CUSTOMER_AT[2]])
    camera = obj("Talk Camera", "talkCamera", [0.8, 1.65, 0.85], components=[{"type": "VirtualCamera", "fields": {
        "priority": 0, "fieldOfView": 40, "lookAt": ref("talkLook", "Transform")}}])
    lines = ["Morning! I switched my PC on and there was a smell of burning.",
             "A puff of smoke came out of the back, and now it won't start at all.",
             "I've bought a new power supply. It's on your bench, next to the case."]
    talk = obj("Conversation", "talk", components=[{"type": "Orv::DialogueTrigger", "fields": {"dialogues": {
        "Human": who, "dialogue": [{"sentences": lines[0], "Actions": ref("customerWave", "Orv::ActionTrigger")},
                                   *[{"sentences": t} for t in lines[1:]]],
        "Focus": ref("talkCamera", "VirtualCamera"), "FiledOfview": 40,
        "BlendModeStart": {"style": EASE_IN_OUT, "time": 1.0}, "BlendModeEnd": {"style": EASE_IN_OUT, "time": 0.8},
        "DialogueEndEvent": [log_step("the customer explained the burning smell"), fire("focusHud"),
                             fire("begin")]}}}])
    return [body, *actions, look, camera, talk]


def action(state, **fields):
    return {"type": "Orv::ActionTrigger", "fields": {"ActionToPerform": state, **fields}}


def hand_delivery(psu_at, bay):
    """Tapping the new supply: the technician reaches it (hand IK on its grip), lifts it (it follows
    the right hand), steps in front of the case, reaches into the bay and lets go; the supply
    slides home and the technician steps back aside."""
    grip = [psu_at[0] - 0.02, psu_at[1] + 0.05, psu_at[2] - 0.04]
    mouth = [bay[0] + 0.02, bay[1] + 0.03, bay[2] - 0.2]

    def timer(obj_id, seconds, on_done):
        return obj(obj_id.capitalize(), obj_id, components=[{"type": "TweenAnimation", "fields": {
            "id": obj_id, "kind": 3, "from": [1, 1, 1], "to": [1, 1, 1], "duration": seconds, "autoPlay": False,
            "onComplete": on_done}}])

    def hand_target(name, obj_id, target):
        return obj(name, obj_id, components=[{"type": "Orv::StateIK", "fields": {
            "IsPlayer": True, "RightHand": ref(target, "Transform")}}])

    steps = [
        obj("Side Spot", "sideSpot", TECH_SIDE, [0, -25, 0]),
        obj("Front Spot", "frontSpot", TECH_FRONT, [0, -35, 0]),
        obj("Grip", "psuGrip", grip),
        obj("Bay Mouth", "bayMouth", mouth),
        hand_target("Reach Set-up", "reachSetUp", "psuGrip"),
        hand_target("Carry Set-up", "carrySetUp", "bayMouth"),
        obj("Reach", "reach", components=[action(
            "Reach", IsPlayer=True, TeleportPosition=ref("sideSpot", "Transform"), Lerp=True, LerpSpeed=3,
            Ik=ref("reachSetUp", "Orv::StateIK"),
            OnActionStart=[show("handCamera"), call("liftTimer", "Restart", component="TweenAnimation")])]),
        timer("liftTimer", 1.4, [call("lift", "SetAction", component="Orv::ActionTrigger")]),
        obj("Lift", "lift", components=[action(
            "Hold", IsPlayer=True, TeleportPosition=ref("frontSpot", "Transform"), Lerp=True, LerpSpeed=2.5,
            Ik=ref("newPsu", "Orv::StateIK"),
            OnActionStart=[call("reachSetUp", "SetIk", False, "Orv::StateIK"), play("snap"),
                           call("carryTimer", "Restart", component="TweenAnimation")])]),
        timer("carryTimer", 1.8, [call("carry", "SetAction", component="Orv::ActionTrigger")]),
        obj("Carry", "carry", components=[action(
            "Reach", IsPlayer=True, Ik=ref("carrySetUp", "Orv::StateIK"),
            OnActionStart=[call("releaseTimer", "Restart", component="TweenAnimation")])]),
        timer("releaseTimer", 1.2, [
            call("newPsu", "SetIk", False, "Orv::StateIK"), call("carrySetUp", "SetIk", False, "Orv::StateIK"),
            call("newPsu", "Restart", component="TweenAnimation"),
            call("stepBack", "SetAction", component="Orv::ActionTrigger")]),
        obj("Step Back", "stepBack", components=[action(
            "Idle", IsPlayer=True, TeleportPosition=ref("sideSpot", "Transform"), Lerp=True, LerpSpeed=2.5)]),
        # From high at the technician's left, past his shoulder onto the hand and the part.
        obj("Hand Look", "handLook", [0.25, 1.0, 2.65]),
        obj("Hand Camera", "handCamera", [-0.5, 2.1, 1.5], active=False, components=[
            {"type": "VirtualCamera", "fields": {"priority": 35, "fieldOfView": 44,
                                                 "lookAt": ref("handLook", "Transform")}}]),
    ]
    part = prim("New Power Supply", BOX, psu_at, [0.16, 0.086, 0.15], "#26282c", "newPsu", components=[
        collider_box([1, 1, 1]),
        {"type": "MouseEvents_", "fields": {"canClick": False, "mouseDownEvents": [
            call("newPsu", "ClickStatus", False, "MouseEvents_"), show("pointer", False),
            call("reach", "SetAction", component="Orv::ActionTrigger")]}},
        {"type": "Orv::StateIK", "fields": {"IsPlayer": True}},
        {"type": "Orv::TransformPositionLerp", "fields": {
            "IsPlayer": True, "BoneToFollow": RIGHT_HAND, "PositionOffset": [0, -0.06, 0.04]}},
        # Let go at the bay's mouth, it slides in; then the step is done.
        {"type": "TweenAnimation", "fields": {"id": "slideIn", "kind": 0, "from": mouth, "to": bay, "duration": 0.5,
                                              "ease": 5, "autoPlay": False,
                                              "onComplete": [show("handCamera", False), fire("fitted")]}}])
    part["children"] = [prim("Label", BOX, [0, 0.51, 0], [0.55, 0.02, 0.6], "#c9ccd1"),
                        prim("Fan Grille", CYLINDER, [0, 0.51, 0.1], [0.5, 0.01, 0.5], "#55595f")]
    return [part, *steps]


def level2():
    rows = ["Unscrew the side panel", "Unplug the power cable", "Bin the burnt supply",
            "Hand in the new supply", "Plug the cable back in", "Switch on and test"]
    HINTS.clear()
    hints = [
        help_line("hintScrews", "Tap the screw under the ring: the screwdriver undoes it. Four free the panel"),
        help_line("hintUnplug", "Smoke! Drag the red plug off the power supply onto the hook"),
        help_line("hintWrongPlug", "The plug goes on the green hook (or into its socket when the new supply is in)"),
        help_line("hintBin", "Drag the burnt power supply into the recycling box"),
        help_line("hintWrongPsu", "Not there: burnt parts go into the green recycling box"),
        help_line("hintFetch", "Tap the new power supply on the bench: the technician puts it in"),
        help_line("hintReplug", "Drag the plug back into the new power supply"),
        help_line("hintPower", "Tap the power button on the front and watch the voltages"),
    ]
    psu = world(PSU_CENTRE)
    socket = [psu[0] + 0.02, psu[1] + 0.06, psu[2] - 0.09]
    hook = [DEVICE[0] + 0.4, DEVICE[1] + 0.38, DEVICE[2] - 0.09]
    bin_at = [DEVICE[0] + 0.6, BENCH_TOP + 0.07, DEVICE[2] + 0.1]
    new_at = [DEVICE[0] + 0.4, BENCH_TOP + 0.045, DEVICE[2] - 0.12]
    screw_ids = [f"screw{k}" for k in range(1, 5)]
    count = [call("screwdriver", "TargetCounter", component="FollowTargets"),
             call("tasks", "ScrewCounter", component="CustomTaskManager")]
    panel_out = [PANEL_CENTRE[0] + 0.3, PANEL_CENTRE[1] - 0.05, PANEL_CENTRE[2] + 0.35]
    overrides = [
        *screws("SidePanel", screw_ids, lambda k: count, first_ready=False),
        # The fourth screw frees the panel: the task manager's "damage fan" tween takes it off.
        {"path": "SidePanel", "id": "sidePanel", "components": [{"type": "TweenAnimation", "fields": {
            "id": "damage fan", "kind": 1, "from": PANEL_CENTRE, "to": panel_out, "duration": 0.7, "ease": 5,
            "autoPlay": False, "onComplete": [show("sidePanel", False)]}}]},
        {"path": "PowerSupply", "id": "oldPsu", "tag": "OldPsu",
         "component": "MeshRenderer", "fields": {"color": "#4a2c1c"},
         "components": [collider_box(PSU_SIZE), kinematic(), draggable("oldPsu", "hintWrongPsu")]},
        {"path": "Case/Front/PowerButton", "id": "powerButton",
         "components": tappable(0.025, [call("powerButton", "ClickStatus", False, "MouseEvents_"),
                                        show("pointer", False), show("testBar"), show("powerLight"),
                                        call("testBar", "StartSlider", component="Slider_")])},
    ]
    smoke_fields = {"looping": True, "playOnAwake": True, "startLifetime": 1.6, "startSpeed": 0.12,
                    "startSize": 0.035, "startColor": [0.35, 0.33, 0.32, 0.7], "rateOverTime": 10,
                    "spreadAngle": 25, "maxParticles": 40}
    # Wisps from the closed case's top; once the panel is off, from the burnt supply itself.
    vent_smoke = obj("Vent Smoke", "ventSmoke", [DEVICE[0] - 0.05, DEVICE[1] + 0.44, DEVICE[2] + 0.05],
                     components=[{"type": "ParticleSystem", "fields": {**smoke_fields, "rateOverTime": 6}}])
    inner_smoke = obj("Inner Smoke", "innerSmoke", [psu[0], psu[1] + 0.03, psu[2] - 0.06], active=False,
                      components=[{"type": "ParticleSystem", "fields": smoke_fields}])
    case_open = obj("Case Open", "caseOpen", active=False, components=[{"type": "EventTriggersDelay", "fields": {
        "EnableDelay": 0.7, "OnEnableEvent": [fire("caseOpened")]}}])
    tasks = obj("Tasks", "tasks", components=[
        {"type": "AudioSource", "fields": {"volume": 0.8}},
        {"type": "CustomTaskManager", "fields": {
            "audioSource": ref("tasks", "AudioSource"), "damageFan": ref("sidePanel"),
            "replacedFan": ref("innerSmoke"), "fanTrigger": ref("caseOpen")}}])
    screwdriver = model("models/screwdriver.glb", "Screwdriver", "screwdriver",
                        [DEVICE[0] + 0.3, DEVICE[1] + 0.3, DEVICE[2] - 0.3], [-70, 0, 20], active=False)
    screwdriver["components"] = [{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(s) for s in screw_ids], "canMove": True, "speed": 6,
        "taskCompletedEvent": [*step_done(1, "side panel unscrewed"), show("screwdriver", False)]}}]
    plug = prim("Plug", BOX, socket, [0.03, 0.02, 0.03], "#d8322a", "plug", components=[
        collider_box([1.6, 1.6, 1.6]), kinematic(), draggable("plug", "hintWrongPlug")])
    plug["tag"] = "Plug"
    plug["active"] = False  # inside the closed case until the panel comes off
    cable = prim("Cable", BOX, [psu[0] + 0.1, psu[1] + 0.12, psu[2] - 0.09], [0.012, 0.14, 0.012], "#202020", "cable",
                 rot=[0, 0, -40], active=False)
    hook_rest = obj("Hook", "hook", hook, children=[prim("Peg", CYLINDER, [0, 0.03, 0.03], [0.012, 0.05, 0.012], "#9aa3ad",
                                                        rot=[90, 0, 0])])
    hook_zone = drop_zone("Hook Zone", "hookZone", hook, [0.12, 0.12, 0.2], "Plug", "plug", "hook", [fire("unplugged")])
    socket_rest = obj("Socket", "socket", socket)
    socket_zone = drop_zone("Socket Zone", "socketZone", socket, [0.08, 0.08, 0.2], "Plug", "plug", "socket",
                            [fire("replugged")])
    recycling = parts_box("Recycling Box", "recycling", bin_at, "#3f8f5a", "OldPsu", "oldPsu", [fire("binned")])
    bay_rest = obj("Bay", "bay", psu)
    light = prim("Power Light", SPHERE, world([0.0, 0.42 * 0.34, 0.232]), [0.014, 0.014, 0.014], "#5dff7a", "powerLight",
                 lit=False, active=False)
    reading_lines = [widget(name, rect((0.5, 0), (x, 165), (170, 34)), text(label, 24, GOOD), obj_id=rid, active=False)
                     for name, x, label, rid in (("3V", -175, "3.3 V  ok", "volt3"), ("5V", 0, "5 V  ok", "volt5"),
                                                 ("12V", 175, "12 V  ok", "volt12"))]
    test_slider = {"type": "Slider_", "fields": {
        "useSlider": True, "autoProressStatus": True, "sliderWait": 0.1, "increaseInValue": 0.05,
        "slider": ref("testBar", "Slider"), "specificTask": True, "specificTasks": [
            {"eachTaskStatus": True, "specificValue": 0.3, "specificEvent": [show("volt3"), play("snap")]},
            {"eachTaskStatus": True, "specificValue": 0.6, "specificEvent": [show("volt5"), play("snap")]}],
        "sliderEndEvent": [show("volt12"), fire("tested")]}}
    # A caption in the lower third, clear of the step list at the top left and the skip at the bottom right.
    banner = widget("Banner", rect((0.5, 0), (0, 170), (760, 64)), panel_image(), obj_id="banner", active=False,
                    children=[widget("Label", full_screen(), text("A customer has brought in a PC that smells of burning",
                                                                  26, LIGHT))])
    steps = [
        relay("Begin", "begin", [show("repairCamera"), show("screwdriver"), *step_begins(1), *say("hintScrews"),
                                 call("screw1", "ClickStatus", True, "MouseEvents_"), *point("screw1")]),
        # Scene side: takes the HUD's focus again once the conversation has given it back.
        relay("Focus HUD", "focusHud", []),
        relay("Case Opened", "caseOpened", [
            show("plug"), show("cable"), *step_begins(2), *say("hintUnplug"), show("hookZone"), call("plug", "CanDrag", True, "Drag_3d_Objects"),
            *point("plug", "hook")]),
        relay("Unplugged", "unplugged", [
            *next_drag(2, "power cable unplugged", "hintBin", "recyclingZone", "oldPsu", "recyclingRest")]),
        relay("Binned", "binned", [
            *step_done(3, "burnt power supply binned"), call("innerSmoke", "Stop", component="ParticleSystem"),
            call("ventSmoke", "Stop", component="ParticleSystem"), *step_begins(4), *say("hintFetch"),
            call("newPsu", "ClickStatus", True, "MouseEvents_"), *point("newPsu")]),
        relay("Fitted", "fitted", [
            *next_drag(4, "new power supply handed in", "hintReplug", "socketZone", "plug", "socket")]),
        relay("Replugged", "replugged", [
            *step_done(5, "power cable plugged in"), *step_begins(6), *say("hintPower"),
            call("powerButton", "ClickStatus", True, "MouseEvents_"), *point("powerButton")]),
        relay("Tested", "tested", finish(6, "power supply tested")),
    ]
    on_init = [call("tasks", "PlayerPositionAndRotation", ref("sideSpot", "Transform"), "CustomTaskManager"),
               call("cutsceneStarter", "Play", component="Orv::TimelineController")]
    return level_root("New power supply", rows, on_init,
                      [pc(overrides), screwdriver, tasks, case_open, vent_smoke, inner_smoke, plug, cable,
                       hook_rest, hook_zone, socket_rest, socket_zone, *recycling, bay_rest, light,
                       *hand_delivery(new_at, psu), *arrival(), *customer(), *level_camera(), *steps, *hints],
                      [bar("Test Bar", "testBar", "Testing the power supply", test_slider), *reading_lines, banner, skip_button()])


# ---- level 3: seat a new stick of memory -----------------------------------------------------

# The free memory slot (MemorySlot2) of pc.py in model space, and a stick standing in it.
SLOT2 = [-0.082, 0.27, 0.065]
STICK2 = [-0.064, 0.27, 0.065]


def terminal(obj_id, title, lines, on_tap, caption, end_events, bootable=False):
    """A console window at the right of the screen: each tap on it shows its next line; a tap
    after the last fires `end_events` (the game's TaskManager_ line reveal)."""
    field, end_field = ("bootableText", "bootableTextEndevent") if bootable else ("terminalText", "terminalTextEndEvent")
    rows = [widget(f"Line{i + 1}", rect((0, 1), (16, -56 - 30 * i), (330, 28), pivot=(0, 1)),
                   text(line, 20, "#7dff9a", alignment=3), obj_id=f"{obj_id}Line{i + 1}", active=False)
            for i, line in enumerate(lines)]
    # Room under the last line for the caption.
    return widget("Terminal", rect((1, 0.5), (-200, -20), (372, 100 + 30 * len(lines))), panel_image("#0d1117f0"),
                  {"type": "Button", "fields": {"onClick": on_tap}},
                  {"type": "TaskManager_", "fields": {field: [ref(f"{obj_id}Line{i + 1}") for i in range(len(lines))],
                                                      end_field: end_events}},
                  obj_id=obj_id, active=False, children=[
                      widget("Title", rect((0, 1), (16, -10), (330, 34), pivot=(0, 1)), text(title, 22, ACCENT, alignment=3)),
                      *rows,
                      widget("Caption", rect((0.5, 0), (0, 20), (340, 26)), text(caption, 20, MUTED))])


def level3():
    rows = ["Open the slot clips", "Slot in the new memory", "Press it home", "Run the memory test"]
    HINTS.clear()
    hints = [
        help_line("hintClips", "Tap both white clips at the ends of the empty slot to open them"),
        help_line("hintStick", "Drag the new memory stick into the open slot"),
        help_line("hintWrongStick", "Not there: the stick goes into the empty slot with the open clips"),
        help_line("hintPress", "Tap the stick firmly, again and again, until it clicks home"),
        help_line("hintTest", "Switched on: tap the console to run each memory test"),
    ]
    slot = world(SLOT2)
    seated = world(STICK2)
    clips = []
    for k, dy in enumerate((0.076, -0.076)):
        cid = f"clip{k + 1}"
        tilt = 35 if dy > 0 else -35
        clips.append(prim(f"Clip{k + 1}", BOX, [slot[0], slot[1] + dy, slot[2]], [0.014, 0.014, 0.02], "#f2f2f2", cid,
                          components=[
                              {"type": "SphereCollider", "fields": {"radius": 1.3}},
                              {"type": "MouseEvents_", "fields": {"canClick": True, "mouseDownEvents": [
                                  call(cid, "ClickStatus", False, "MouseEvents_"), play("snap"),
                                  call(cid, "Restart", component="TweenAnimation"),
                                  call("clips", "LockCounter", component="TaskManager_"),
                                  *([*point("clip2")] if k == 0 else [])]}},
                              {"type": "TweenAnimation", "fields": {"id": "open", "kind": 2, "from": [0, 0, 0],
                                                                    "to": [tilt, 0, 0], "duration": 0.2,
                                                                    "autoPlay": False}}]))
    clip_counter = obj("Clips", "clips", components=[{"type": "TaskManager_", "fields": {
        "lockCounterEvents": [fire("clipsOpen")]}}])
    loose_at = [DEVICE[0] + 0.45, BENCH_TOP + 0.058, DEVICE[2] - 0.08]  # on the parts tray
    loose = prim("New Memory", BOX, loose_at, [0.13, 0.032, 0.004], "#2c3fb0", "looseStick", components=[
        collider_box([1, 1, 3]), kinematic(), draggable("looseStick", "hintWrongStick")])
    loose["tag"] = "Memory"
    loose["children"] = [prim(f"Chip{c + 1}", BOX, [-0.33 + 0.22 * c, 0.1, -0.8], [0.14, 0.45, 0.5], "#111111")
                         for c in range(4)] + [prim("Contacts", BOX, [0, -0.45, -0.6], [0.9, 0.12, 0.4], "#d4a93c")]
    slot_rest = obj("Slot", "slotRest", [seated[0], seated[1] + 0.012, seated[2]])
    slot_zone = drop_zone("Slot Zone", "slotZone", slot, [0.08, 0.2, 0.5], "Memory", "looseStick", "slotRest",
                          [show("looseStick", False), show("seatedStick"), fire("stickIn")])
    stick = prim("Seated Memory", BOX, [seated[0], seated[1] + 0.012, seated[2]], [0.006, 0.13, 0.032], "#2c3fb0",
                 "seatedStick", active=False, components=[
                     collider_box([6, 1, 1.4]),
                     {"type": "MouseEvents_", "fields": {"canClick": False, "mouseDownEvents": [
                         play("snap"), call("pressBar", "_Slider", component="Slider_")]}},
                     {"type": "TweenAnimation", "fields": {"id": "home", "kind": 0,
                                                           "from": [seated[0], seated[1] + 0.012, seated[2]],
                                                           "to": seated, "duration": 0.25, "autoPlay": False}}])
    press_slider = {"type": "Slider_", "fields": {
        "useSlider": True, "increaseInValue": 0.25, "slider": ref("pressBar", "Slider"),
        "sliderEndEvent": [call("seatedStick", "ClickStatus", False, "MouseEvents_"),
                           call("seatedStick", "Restart", component="TweenAnimation"),
                           call("clip1", "PlayBackwards", component="TweenAnimation"),
                           call("clip2", "PlayBackwards", component="TweenAnimation"), fire("pressed")]}}
    lines = ["16 GB of memory found", "Pattern 0x55 ..... pass", "Pattern 0xAA ..... pass", "Random fill ...... pass",
             "All memory tests passed"]
    console = terminal("console", "Memory test", lines, [call("console", "TerminalTextProcessing",
                                                               component="TaskManager_")],
                       "Tap for the next test", [show("console", False), fire("tested")])
    steps = [
        relay("Clips Open", "clipsOpen", [
            *next_drag(1, "slot clips opened", "hintStick", "slotZone", "looseStick", "slotRest")]),
        relay("Stick In", "stickIn", [
            *step_done(2, "memory stick slotted in"), *step_begins(3), *say("hintPress"), show("pressBar"),
            call("seatedStick", "ClickStatus", True, "MouseEvents_"), *point("seatedStick")]),
        relay("Pressed", "pressed", [
            *step_done(3, "memory stick pressed home"), show("pressBar", False), *step_begins(4), *say("hintTest"),
            show("console"), show("pointer", False)]),
        relay("Tested", "tested", finish(4, "memory test passed")),
    ]
    return level_root("More memory", rows, start_repair(1, "hintClips", *point("clip1")),
                      [pc([open_case()]), *clips, clip_counter, loose, slot_rest, slot_zone, stick,
                       *level_camera(), *steps, *hints],
                      [bar("Press Bar", "pressBar", "Pressed home", press_slider), console])


# ---- level 4: swap the failing hard drive ----------------------------------------------------

DRIVE1 = [0.0, 0.07, 0.135]  # pc.py's upper drive in the cage, model space
DRIVE_SIZE = [0.102, 0.026, 0.147]


def scan_panel():
    """The virus scanner's window: a Scan button, the bar it runs and the count of infected files."""
    scan = {"type": "Slider_", "fields": {
        "useSlider": True, "autoProressStatus": True, "sliderWait": 0.1, "increaseInValue": 0.05,
        "slider": ref("scanBar", "Slider"),
        "sliderEndEvent": [call("scanner", "InfectFiles", ref("infected", "Text"), "TaskManager_"), show("scanResult"),
                           fire("scanned")]}}
    return widget("Scanner", rect((1, 0.5), (-200, -20), (372, 300)), panel_image("#0d1117f0"),
                  {"type": "TaskManager_"}, obj_id="scanner", active=False, children=[
                      widget("Title", rect((0, 1), (16, -10), (330, 34), pivot=(0, 1)),
                             text("Virus scan", 22, ACCENT, alignment=3)),
                      widget("Scan", rect((0.5, 1), (0, -92), (220, 96)), button_image(ACCENT),
                             {"type": "Button", "fields": {"onClick": [
                                 show("scanButton", False), show("pointer", False),
                                 call("scanBar", "StartSlider", component="Slider_")]}},
                             obj_id="scanButton", children=[
                                 widget("Label", full_screen(), text("Scan", 26, DARK)),
                                 # The tutorial ring points at parts in the room; on a button it sits here.
                                 widget("Ring", rect((0.5, 0.5), (0, 0), (96, 96)), {"type": "Image", "fields": {
                                     "sprite": {"asset": "sprites/touch_ring.png"}, "color": "#ffd24a",
                                     "raycastTarget": False}})]),
                      widget("Bar", rect((0.5, 1), (0, -164), (320, 24)), bar_image("#3a4558"),
                             {"type": "Slider", "fields": {"fillRect": ref("scanFill", "RectTransform"), "minValue": 0,
                                                           "maxValue": 1, "value": 0, "interactable": False}},
                             scan, obj_id="scanBar",
                             children=[widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), bar_image(GOOD, False),
                                              obj_id="scanFill")]),
                      widget("Result", rect((0.5, 0), (0, 30), (340, 70)), obj_id="scanResult", active=False, children=[
                          widget("Label", rect((0, 1), (0, 0), (230, 30), pivot=(0, 1)),
                                 text("Infected files removed:", 20, LIGHT, alignment=3)),
                          widget("Count", rect((0, 1), (240, 0), (80, 30), pivot=(0, 1)), text("0", 20, WARN, alignment=3),
                                 obj_id="infected"),
                          widget("Verdict", rect((0, 0), (0, 0), (340, 30), pivot=(0, 0)),
                                 text("The disk still clicks...", 20, MUTED, alignment=3))])])


def level4():
    rows = ["Scan for viruses", "Read the disk report", "Fetch the new drive", "Take the old drive out",
            "Fit the new drive", "Install the system"]
    HINTS.clear()
    hints = [
        help_line("hintScan", "The PC is slow and clicks. Tap Scan to rule out viruses first"),
        help_line("hintReport", "Viruses removed, still clicking: swipe up to scroll the disk report"),
        help_line("hintShelf", "The disk is failing: walk to the parts shelf for a new one (follow the path)"),
        help_line("hintBack", "Got it: walk back to the workbench"),
        help_line("hintOut", "Drag the old drive out into the grey box"),
        help_line("hintWrongOld", "Not there: the old drive goes into the grey box on the right"),
        help_line("hintIn", "Drag the new drive into the empty bay of the drive cage"),
        help_line("hintWrongNew", "The new drive slides into the green bay in the drive cage"),
        help_line("hintUsb", "Drag the installer stick into the USB port on the front of the case"),
        help_line("hintWrongUsb", "The stick goes into the green USB port on the front"),
    ]
    drive = world(DRIVE1)
    box_at = [DEVICE[0] + 0.6, BENCH_TOP + 0.07, DEVICE[2] + 0.1]
    new_at = [DEVICE[0] + 0.4, BENCH_TOP + 0.053, DEVICE[2] - 0.1]
    usb_at = [DEVICE[0] + 0.3, BENCH_TOP + 0.012, DEVICE[2] - 0.2]
    port = [DEVICE[0] + 0.235, DEVICE[1] + 0.36, DEVICE[2] - 0.03]
    overrides = [open_case(), {"path": "DriveCage/Drive1", "id": "oldDrive", "tag": "OldDrive",
                               "components": [collider_box(DRIVE_SIZE), kinematic(), draggable("oldDrive", "hintWrongOld")]}]
    old_box = parts_box("Old Parts Box", "oldBox", box_at, "#7d848c", "OldDrive", "oldDrive", [fire("driveOut")])
    new_drive = prim("New Drive", BOX, new_at, [0.147, 0.026, 0.102], "#b9c2cc", "newDrive", components=[
        collider_box([1, 1.6, 1]), kinematic(), draggable("newDrive", "hintWrongNew")])
    new_drive["tag"] = "NewDrive"
    new_drive["children"] = [prim("Label", BOX, [0.1, 0.51, 0], [0.5, 0.05, 0.7], "#3f7fc0")]
    new_drive["active"] = False  # on the shelf until it is fetched
    bay = obj("Drive Bay", "bay", drive)
    bay_zone = drop_zone("Bay Zone", "bayZone", drive, [0.16, 0.06, 0.45], "NewDrive", "newDrive", "bay",
                         [fire("driveIn")])
    usb = prim("Installer Stick", BOX, usb_at, [0.05, 0.016, 0.02], "#e0a23a", "usb", components=[
        collider_box([1.6, 2.4, 2.4]), kinematic(), draggable("usb", "hintWrongUsb")])
    usb["tag"] = "Usb"
    port_rest = obj("USB Port", "port", port)
    port_zone = drop_zone("Port Zone", "portZone", port, [0.08, 0.06, 0.4], "Usb", "usb", "port", [fire("usbIn")])
    swipe_from = obj("Swipe From", "swipeFrom", [DEVICE[0] + 0.1, DEVICE[1] + 0.05, DEVICE[2]])
    swipe_to = obj("Swipe To", "swipeTo", [DEVICE[0] + 0.1, DEVICE[1] + 0.4, DEVICE[2]])
    report_lines = ["Drive health: FAILING", "Reallocated sectors: 1214", "Read errors: 87", "Verdict: replace the drive"]
    report = terminal("report", "Disk report", report_lines, [], "Swipe up to scroll",
                      [show("report", False), show("scrollInput", False), fire("reportRead")])
    scroll = obj("Scroll Input", "scrollInput", active=False, components=[{"type": "Swip", "fields": {
        "Up_Swipe": True, "UpSwipe_Event": [play("snap"), call("report", "TerminalTextProcessing",
                                                                component="TaskManager_")]}}])
    install_lines = ["Copying the system ....", "Setting up the drive ..", "Installing drivers ...",
                     "Ready: first start in 3 s"]
    installer = terminal("installer", "Installing", install_lines, [], "Sit back: it installs itself",
                         [fire("installed")], bootable=True)
    reveal = call("installer", "MakeUSBBootable", component="TaskManager_")
    install = {"type": "Slider_", "fields": {
        "useSlider": True, "autoProressStatus": True, "sliderWait": 0.1, "increaseInValue": 0.04,
        "slider": ref("installBar", "Slider"), "specificTask": True, "specificTasks": [
            {"eachTaskStatus": True, "specificValue": v, "specificEvent": [reveal]} for v in (0.2, 0.4, 0.6, 0.8)],
        "sliderEndEvent": [reveal]}}
    steps = [
        relay("Scanned", "scanned", [
            *step_done(1, "virus scan run"), *step_begins(2), *say("hintReport"), show("scanner", False),
            show("report"), show("scrollInput"), *point("swipeFrom", "swipeTo")]),
        relay("Report Read", "reportRead", [
            *step_done(2, "disk report read"), *step_begins(3), *say("hintShelf"), show("pointer", False),
            show("repairCamera", False), fire("freeHud"), show("shelfTarget"), show("shelfZone"),
            call("toShelf", "FindPath", component="PathManager")]),
        relay("Back At Bench", "backAtBench", [
            *next_drag(3, "new drive fetched from the shelf", "hintOut", "oldBoxZone", "oldDrive", "oldBoxRest",
                       fire("focusHud"), show("repairCamera"), show("newDrive"))]),
        relay("Drive Out", "driveOut", [
            *next_drag(4, "old drive out", "hintIn", "bayZone", "newDrive", "bay")]),
        relay("Drive In", "driveIn", [
            *next_drag(5, "new drive fitted", "hintUsb", "portZone", "usb", "port")]),
        relay("USB In", "usbIn", [show("pointer", False), show("installer"), show("installBar"),
                                  call("installBar", "StartSlider", component="Slider_")]),
        relay("Installed", "installed", finish(6, "system installed on the new drive")),
    ]
    return level_root("New hard drive", rows, start_repair(1, "hintScan", show("scanner")),
                      [pc(overrides), *old_box, new_drive, bay, bay_zone, usb, port_rest, port_zone, *shelf_fetch(),
                       swipe_from, swipe_to, scroll, *level_camera(), *steps, *hints],
                      [scan_panel(), report, installer, bar("Install Bar", "installBar", "Installing the system", install)])


# The workshop's parts shelf stands against the left wall; level 4 fetches its new drive from it.
SHELF_FRONT = [-3.25, 0, 0.85]           # where the technician stands to take it
SHELF_DRIVE = [-3.9, 0.65, 0.81]         # the boxed drive on the shelf's second board


def path_guide(obj_id, guide_id):
    """Shows the way on the floor from the technician to the active PathTarget, a glowing guide
    running ahead. One per walk: a manager draws again only once its last ribbon has faded."""
    guide = obj("Guide", guide_id, scale=[0.25, 0.25, 0.25], active=False, components=[mesh(SPHERE, "#ffe070", lit=False)],
                children=[obj("Trail", components=[{"type": "ParticleSystem", "fields": {
                    "playOnAwake": False, "startLifetime": 0.6, "startSpeed": 0.5, "startSize": 0.15,
                    "startColor": "#ffe070", "rateOverTime": 40, "spreadAngle": 60,
                    "colorOverLifetime": {"colorKeys": [{"color": "#ffffffff", "time": 0},
                                                        {"color": "#ffffff00", "time": 1}]}}}])])
    manager = obj("Path", obj_id, components=[{"type": "PathManager", "fields": {
        "pathOffset": 0.05, "pathWidth": 0.35, "pathTime": 4, "pathAlpha": 0.7, "followSpeed": 3,
        "GradientColor": {"colorKeys": [{"color": "#40b0ff", "time": 0}, {"color": "#40ff90", "time": 1}]},
        "pathMaterial": {"asset": "materials/PathRibbon.json"}, "textreMode": 1, "hasFollowTrail": True,
        "followObject": ref(guide_id)}}])
    return [manager, guide]


def walk_zone(name, obj_id, at, size, on_enter):
    return obj(name, obj_id, [at[0], 1.0, at[2]], active=False, components=[
        collider_box(size, trigger=True), {"type": "TriggerZone", "fields": {"tag": "Player", "onEnter": on_enter}}])


def shelf_fetch():
    """The walk to the shelf and back: a path to each end, the boxed drive taken at the shelf and
    the repair again once the technician is back at the bench."""
    boxed = prim("Boxed Drive", BOX, SHELF_DRIVE, [0.2, 0.05, 0.16], "#3f7fc0", "shelfDrive", components=[
        {"type": "TweenAnimation", "fields": {"id": "take", "kind": 3, "from": [0.2, 0.05, 0.16], "to": [0, 0, 0],
                                              "duration": 0.3, "autoPlay": False,
                                              "onComplete": [show("shelfDrive", False)]}}])
    taken = [show("shelfZone", False), call("shelfDrive", "Restart", component="TweenAnimation"), play("snap"),
             show("shelfTarget", False), show("benchTarget"), show("benchZone"), *say("hintBack"),
             call("toBench", "FindPath", component="PathManager")]
    return [boxed,
            obj("Shelf Target", "shelfTarget", SHELF_FRONT, active=False, components=[{"type": "PathTarget"}]),
            obj("Bench Target", "benchTarget", [0, 0, 1.7], active=False, components=[{"type": "PathTarget"}]),
            walk_zone("Shelf Zone", "shelfZone", SHELF_FRONT, [1.2, 2, 1.4], taken),
            walk_zone("Bench Zone", "benchZone", [0, 0, 1.6], [2.6, 2, 1.0],
                      [show("benchZone", False), show("benchTarget", False), fire("backAtBench")]),
            *path_guide("toShelf", "shelfGuide"), *path_guide("toBench", "benchGuide"),
            relay("Free HUD", "freeHud", []), relay("Focus HUD", "focusHud", [])]


# ---- level 5: re-paste and refit the processor cooler ----------------------------------------

COOLER = [-0.084, 0.27, -0.06]  # pc.py's processor cooler, model space


def syringe(pos, tip_events):
    """A paste syringe pointing down at `pos`: press the plunger and drag down to push paste out;
    the plunger reaching the tip fires `tip_events`. Built at ten times size and scaled down."""
    return obj("Syringe", "syringe", pos, [0, 0, 180], [0.05, 0.05, 0.05], active=False, children=[
        prim("Barrel", CYLINDER, [0, 1.6, 0], [0.8, 1.4, 0.8], [0.85, 0.92, 1.0, 0.45]),
        prim("Paste", CYLINDER, [0, 2.3, 0], [0.6, 0.5, 0.6], "#c9ccd1"),
        obj("Start", "plungerStart"),
        obj("End", "plungerEnd", [0, 1.5, 0]),
        prim("Plunger", BOX, [0, 0, 0], [0.6, 1, 0.6], "#e8614d", "plunger", components=[
            collider_box([2.2, 1.4, 2.2]), kinematic(),
            {"type": "InjectionDrag", "fields": {"dragSpeed": 2, "Speed": 3,
                                                 "start_pos": ref("plungerStart", "Transform"),
                                                 "end_pos": ref("plungerEnd", "Transform")}}]) | {"tag": "Plunger"},
        obj("Tip", "tip", [0, 2.05, 0], components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.1}},
            {"type": "TriggerZone", "fields": {"tag": "Plunger", "onEnter": tip_events}}]),
    ])


def level5():
    rows = ["Unscrew the cooler", "Lift the cooler off", "Wipe off the old paste", "Apply new paste",
            "Refit the cooler"]
    HINTS.clear()
    hints = [
        help_line("hintScrews", "The processor runs hot. Tap the screws in a cross, as the ring shows"),
        help_line("hintLift", "Drag the cooler off the processor onto the green spot"),
        help_line("hintWrongCooler", "Not there: the cooler goes on the green spot"),
        help_line("hintWipe", "Rub the cloth across the processor, back and forth, until it shines"),
        help_line("hintPaste", "Press the red plunger and drag it down to push out the new paste"),
        help_line("hintRefit", "Drag the cooler back onto the processor"),
    ]
    cooler = world(COOLER)
    proc = [cooler[0], cooler[1], cooler[2] + 0.0015]
    front = cooler[2] - 0.075
    corners = [(-0.035, 0.038), (0.035, -0.038), (0.035, 0.038), (-0.035, -0.038)]  # a cross: opposite corners in turn
    screw_ids = [f"coolerScrew{k}" for k in range(1, 5)]
    screws_ = []
    for k, ((dx, dy), sid) in enumerate(zip(corners, screw_ids)):
        tap = screw_tap(screw_ids, k, call("screwdriver", "TargetCounter", component="FollowTargets"))
        screws_.append(prim(f"Screw{k + 1}", CYLINDER, [cooler[0] + dx, cooler[1] + dy, front], [0.014, 0.005, 0.014],
                            "#e8e8ec", sid, rot=[90, 0, 0], components=tappable(0.8, tap, can_click=k == 0)))
    screwdriver = model("models/screwdriver.glb", "Screwdriver", "screwdriver", [DEVICE[0] + 0.3, DEVICE[1] + 0.3, DEVICE[2] - 0.3],
                        [-70, 0, 20])
    screwdriver["components"] = [{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(s) for s in screw_ids], "canMove": True, "speed": 6,
        "taskCompletedEvent": [show("screwdriver", False), fire("unscrewed")]}}]
    overrides = [open_case(),
                 {"path": "Motherboard/ProcessorCooler", "id": "cooler", "tag": "Cooler",
                  "components": [{"type": "BoxCollider", "fields": {"center": [0.043, 0, 0], "size": [0.08, 0.1, 0.1]}},
                                 kinematic(), draggable("cooler", "hintWrongCooler")]},
                 {"path": "Motherboard/ProcessorCooler/Processor", "active": False}]
    home = obj("Cooler Home", "coolerHome", COOLER)
    home_zone = drop_zone("Cooler Home Zone", "coolerHomeZone", [COOLER[0] + 0.04, COOLER[1], COOLER[2]],
                          [0.1, 0.12, 0.12], "Cooler", "cooler", "coolerHome", [fire("refitted")])
    spot_at = [DEVICE[0] + 0.42, BENCH_TOP + 0.05, cooler[2]]
    spot_rest = obj("Cooler Spot", "coolerSpot", spot_at)
    spot = drop_zone("Cooler Spot Zone", "coolerSpotZone", [spot_at[0] - 0.04, spot_at[1], spot_at[2]],
                     [0.14, 0.12, 0.4], "Cooler", "cooler", "coolerSpot", [fire("lifted")])
    processor = prim("Processor", BOX, proc, [0.04, 0.04, 0.003], "#c7c9cc", "processor")
    old_paste = prim("Old Paste", CYLINDER, [proc[0], proc[1], proc[2] - 0.003], [0.03, 0.003, 0.03], "#8c7f66",
                     "oldPaste", rot=[90, 0, 0])
    new_paste = prim("New Paste", SPHERE, [proc[0], proc[1], proc[2] - 0.004], [0.018, 0.018, 0.006], "#d9dce0",
                     "newPaste", active=False)
    cloth_at = [DEVICE[0] + 0.3, DEVICE[1] + 0.24, proc[2]]
    cloth = prim("Cloth", BOX, cloth_at, [0.06, 0.05, 0.01], "#4fb0d8", "cloth", components=[
        collider_box([1, 1, 4]), kinematic(),
        {"type": "Drag_3d_Objects", "fields": {"canDrag": False, "speed": 5,
                                               "mouseDownEvent": [call("cloth", "CanReturn", False, "Drag_3d_Objects")],
                                               "mouseUpEvent": [call("cloth", "CanReturn", True, "Drag_3d_Objects")]}}])
    cloth["tag"] = "Cloth"
    rub = obj("Rub Zone", "rubZone", proc, scale=[0.05, 0.05, 0.3], active=False, components=[
        collider_box([1, 1, 1], trigger=True),
        {"type": "TriggerZone", "fields": {"tag": "Cloth", "onEnter": [play("puff"),
                                                                        call("wipeBar", "_Slider", component="Slider_")]}}])
    wipe = {"type": "Slider_", "fields": {
        "useSlider": True, "increaseInValue": 0.25, "slider": ref("wipeBar", "Slider"),
        "specificTask": True, "specificTasks": [
            {"eachTaskStatus": True, "specificValue": 0.5, "specificEvent": [
                call("oldPaste", "Restart", component="TweenAnimation")]}],
        "sliderEndEvent": [show("oldPaste", False), show("rubZone", False), show("wipeBar", False), fire("wiped")]}}
    old_paste["components"].append({"type": "TweenAnimation", "fields": {
        "id": "thin", "kind": 3, "from": [0.03, 0.003, 0.03], "to": [0.018, 0.002, 0.018], "duration": 0.3,
        "autoPlay": False}})
    syringe_obj = syringe([proc[0], proc[1] + 0.1, proc[2] - 0.012],
                          [show("newPaste"), play("snap"), fire("pasted")])
    swipe_from = obj("Push From", "pushFrom", [proc[0], proc[1] + 0.1, proc[2] - 0.012])
    swipe_to = obj("Push To", "pushTo", [proc[0], proc[1] + 0.02, proc[2] - 0.012])
    temperature = widget("Temperature", rect((0.5, 0), (0, 90), (600, 44)), text("Processor: 38 °C, cool and quiet", 30, GOOD),
                         obj_id="temperature", active=False)
    steps = [
        relay("Unscrewed", "unscrewed", [
            *next_drag(1, "cooler unscrewed", "hintLift", "coolerSpotZone", "cooler", "coolerSpot")]),
        relay("Lifted", "lifted", [
            *step_done(2, "cooler lifted off"), *step_begins(3), *say("hintWipe"), show("rubZone"), show("wipeBar"),
            call("cloth", "CanDrag", True, "Drag_3d_Objects"), *point("cloth", "processor")]),
        relay("Wiped", "wiped", [
            *step_done(3, "old paste wiped off"), call("cloth", "CanDrag", False, "Drag_3d_Objects"),
            *step_begins(4), *say("hintPaste"), show("syringe"), *point("pushFrom", "pushTo")]),
        relay("Pasted", "pasted", [
            *step_done(4, "new paste applied"), show("syringe", False), *step_begins(5), *say("hintRefit"),
            show("coolerHomeZone"), call("cooler", "CanDrag", True, "Drag_3d_Objects"), *point("cooler", "coolerHome")]),
        relay("Refitted", "refitted", [*step_done(5, "cooler refitted"), show("pointer", False),
                                       call("bootStarter", "Play", component="Orv::TimelineController")]),
    ]
    return level_root("Cool the processor", rows, start_repair(1, "hintScrews", *point("coolerScrew1")),
                      [pc([*overrides, *rotor_ids()], [home, home_zone]), *screws_, screwdriver, spot_rest, spot,
                       processor, old_paste, new_paste, cloth, rub, syringe_obj, swipe_from, swipe_to, *first_boot(),
                       *level_camera(), *steps, *hints],
                      [bar("Wipe Bar", "wipeBar", "Old paste wiped off", wipe), temperature, skip_button()])


# The first boot after the repair, a cut-scene: the fans spin up and the monitor lights.
FIRST_BOOT = "timelines/PCFirstBoot.timeline.json"
BOOT_SECONDS = 4.5
ROTORS = {"Fan1": "CaseFan1/Rotor", "Fan2": "CaseFan2/Rotor", "CoolerFan": "Motherboard/ProcessorCooler/CoolerFan/Rotor"}
MONITOR_SCREEN = [-0.855, 1.285, 3.024]  # the workshop monitor's screen, just in front of its glass
MONITOR_TURN = [0, 12, 0]


def spin_keys(start, seconds, top_speed, ramp=1.0, step=0.05):
    """Rotation keys turning about z, speeding up to `top_speed` degrees a second over `ramp`
    seconds; keys close enough that each interpolates less than half a turn."""
    keys, angle, t = [], 0.0, 0.0
    while t <= seconds + 1e-6:
        keys.append([round(t, 3), 0, 0, round(angle, 2)])
        speed = top_speed * min(1.0, (t + step / 2) / ramp)
        angle -= speed * step
        t += step
    return [{"start": start, "duration": seconds, "rotation": keys}]


def first_boot_timeline():
    spin = BOOT_SECONDS - 0.4
    return {"duration": BOOT_SECONDS, "outputs": ["Camera", "Scene", "Screen", "Logo", *ROTORS], "tracks": [
        {"type": "Camera", "output": "Camera", "name": "Shot",
         "clips": [{"start": 0, "duration": BOOT_SECONDS, "camera": "Shots/Boot"}]},
        {"type": "Activation", "output": "Scene", "name": "Cut-scene",
         "clips": [{"start": 0, "duration": BOOT_SECONDS}], "postPlayback": "Inactive"},
        {"type": "Activation", "output": "Screen", "name": "Screen", "postPlayback": "Active",
         "clips": [{"start": 1.2, "duration": BOOT_SECONDS - 1.2}]},
        {"type": "Activation", "output": "Logo", "name": "Logo", "postPlayback": "Active",
         "clips": [{"start": 2.2, "duration": BOOT_SECONDS - 2.2}]},
        *[{"type": "Transform", "output": name, "name": name, "clips": spin_keys(0.4, spin, 1080)} for name in ROTORS],
    ]}


def rotor_ids():
    return [{"path": path, "id": name[0].lower() + name[1:] + "Rotor"} for name, path in ROTORS.items()]


def skip_button():
    """The cut-scene's skip, shown by the timeline manager while a skippable one plays."""
    return widget("Skip", rect((1, 0), (-130, 80), (200, 96)), button_image(ACCENT), {"type": "Button"},
                  obj_id="cutSkip", active=False, children=[widget("Label", full_screen(), text("Skip scene", 28, DARK))])


def first_boot():
    normal = [-0.003 * math.sin(math.radians(MONITOR_TURN[1])), 0, -0.003 * math.cos(math.radians(MONITOR_TURN[1]))]
    logo_at = [MONITOR_SCREEN[i] + normal[i] for i in range(3)]
    screen = prim("Monitor Glow", BOX, MONITOR_SCREEN, [0.56, 0.32, 0.004], "#2f7fd8", "screenGlow", rot=MONITOR_TURN,
                  lit=False, active=False)
    logo = prim("Boot Logo", BOX, logo_at, [0.16, 0.05, 0.002], "#e8f1ff", "bootLogo", rot=MONITOR_TURN, lit=False,
                active=False)
    look = obj("Boot Look", "bootLook", [-0.42, 1.15, 2.85])
    camera = obj("Boot", None, [-0.2, 1.42, 1.5], components=[{"type": "VirtualCamera", "fields": {
        "priority": 0, "fieldOfView": 50, "lookAt": ref("bootLook", "Transform")}}])
    bindings = [("Scene", "boot"), ("Screen", "screenGlow"), ("Logo", "bootLogo"),
                *[(name, name[0].lower() + name[1:] + "Rotor") for name in ROTORS]]
    director = obj("First Boot", "boot", active=False, components=[
        {"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": FIRST_BOOT}, "playOnAwake": False,
            "bindings": [{"streamName": s, "object": ref(o)} for s, o in bindings]}},
        {"type": "Orv::TimelineEvents", "fields": {
            "SkipAble": True, "Cameras": ref("bootShots"),
            "OnTimelineEnd": [show("temperature"), log_step("first boot: fans spinning, screen on"),
                              call("level", "ActivityComplete", 1.2, "Orv::Activity")]}}],
        children=[obj("Shots", "bootShots", children=[camera]), look])
    starter = obj("Boot Starter", "bootStarter", components=[
        {"type": "Orv::TimelineController", "fields": {"playableDirector": ref("boot", "PlayableDirector")}}])
    return [screen, logo, director, starter]


def gameplay_components(n):
    """Levels that start at the bench take the HUD's focus as they begin: no stick, no look drag,
    the fingers work on the device. (Level 1's cut-away takes it after the walk.)"""
    if n == 1:
        return []
    return [{"type": "EventTriggersDelay", "fields": {
        "EnableDelay": 0.2, "OnEnableEvent": [call("managers", "Focus", True, "Orv::UIManager")]}}]


def gameplay_overrides(n):
    """Level 2's conversation gives the HUD's focus back when it ends: the repair takes it again.
    The hand set-ups close the technician's fingers on what they hold."""
    focus = lambda on: call("managers", "Focus", on, "Orv::UIManager")
    if n == 4:  # the walk to the shelf gives the stick back; the bench takes it again
        return [{"path": path, "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [focus(on)]}}
                for path, on in (("Free HUD", False), ("Focus HUD", True))]
    if n != 2:
        return []
    poser = {"RightHandPoser": ref("player/rightHand", "HandPoser")}
    return [{"path": "Focus HUD", "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
                call("managers", "Focus", True, "Orv::UIManager")]}},
            *[{"path": path, "component": "Orv::StateIK", "fields": poser}
              for path in ("Reach Set-up", "Carry Set-up", "New Power Supply")]]


def gameplay_children(n):
    """Level 1 is walked: the technician crosses the workshop; the cut-away to the bench starts the repair.
    The cut-away keeps the controls away afterwards: from then on the fingers work on the device."""
    if n in (2, 5):  # the cut-scenes' manager (its skip button is the level's); level 2's dialogue box
        timelines = obj("Timelines", f"pc{n}Timelines", components=[{"type": "Orv::TimelineManager", "fields": {
            "SkipButton": ref(f"pc{n}/cutSkip", "Button")}}])
        return [{"template": "DialogueBox", "id": "pc2Dialogue"}, timelines] if n == 2 else [timelines]
    if n != 1:
        return []
    walk = bench_walk("pc", "PC", [fire("pc1/begin")])
    walk = copy.deepcopy(walk)
    for o in walk:
        for c in o.get("components", []):
            if c["type"] == "Orv::CameraFocus":
                c["fields"]["OnControls"] = False
    return walk


LEVELS = {1: level1, 2: level2, 3: level3, 4: level4, 5: level5}


def main():
    for n, build in LEVELS.items():
        write(ROOT / "templates" / f"LevelPC{n}.json", build())
        print(f"wrote templates/LevelPC{n}.json")
    write(ROOT / ARRIVAL, arrival_timeline())
    write(ROOT / FIRST_BOOT, first_boot_timeline())


if __name__ == "__main__":
    main()
