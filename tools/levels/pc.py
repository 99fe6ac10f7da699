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
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from scene_kit import (ACCENT, DARK, DEVICE_ON_BENCH, ENVIRONMENTS, GOOD, LIGHT, MUTED, PANEL, REFERENCE,  # noqa: E402
                       ROOT, bench_walk, call, click_sound, full_screen, image, rect, ref, show, text, widget, write)

BOX, SPHERE, CYLINDER, QUAD = 0, 1, 2, 5
BENCH_TOP = 0.92
DEVICE = [DEVICE_ON_BENCH[0], BENCH_TOP + 0.012, DEVICE_ON_BENCH[2]]  # the case's feet stand on the bench
DUST = "#8a7d68"
OUTLINE = [0.35, 0.9, 0.45, 0.35]  # where a part goes: a see-through green block


# ---- small builders -------------------------------------------------------------------------

def obj(name, obj_id=None, pos=None, rot=None, scale=None, components=(), children=(), active=True, tag=None):
    o = {"name": name}
    if obj_id:
        o["id"] = obj_id
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    transform = {k: list(v) for k, v in (("position", pos), ("rotation", rot), ("scale", scale)) if v is not None}
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(shape, color, lit=True):
    fields = {"mesh": shape, "color": color}
    if not lit:
        fields["lit"] = False
    return {"type": "MeshRenderer", "fields": fields}


def prim(name, shape, pos, scale, color, obj_id=None, rot=None, lit=True, active=True, components=()):
    return obj(name, obj_id, pos, rot, scale, [mesh(shape, color, lit), *components], active=active)


def model(path, name, obj_id, pos, rot=None, overrides=(), children=(), active=True):
    o = {"model": f"models/{path}.glb", "name": name, "id": obj_id, "transform": {"position": list(pos)}}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if overrides:
        o["overrides"] = list(overrides)
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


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
    return widget("Steps", rect((0, 1), (16, -130), (300, height), pivot=(0, 1)), image(PANEL, False),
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
    return widget(name, rect((0.5, 0), pos, (520, 30)), image("#3a4558"),
                  {"type": "Slider", "fields": {"fillRect": ref(f"{obj_id}Fill", "RectTransform"),
                                                "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
                  driver, obj_id=obj_id, active=False, children=[
                      widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), image(ACCENT, False), obj_id=f"{obj_id}Fill"),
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
    return model("pc", "PC", "pc", DEVICE, PC_TURN, overrides, children)


def screws(path, ids, on_tap_extra):
    """Overrides making four screws of the model tappable one after another (only the next
    screw takes a tap); `on_tap_extra(k)` are the events of screw k's tap besides hiding it."""
    out = []
    for k, screw_id in enumerate(ids):
        nxt = ids[k + 1] if k + 1 < len(ids) else None
        tap = [show(screw_id, False), play("ratchet"),
               call(screw_id, "ClickStatus", False, "MouseEvents_"),
               *([call(nxt, "ClickStatus", True, "MouseEvents_"), *point(nxt)] if nxt else []),
               *on_tap_extra(k)]
        # Three times the size and bright steel, so a finger finds them on the dark panel.
        out.append({"path": f"{path}/Screw{k + 1}", "id": screw_id, "transform": {"scale": [3, 3, 3]},
                    "component": "MeshRenderer", "fields": {"color": "#e8e8ec"},
                    "components": tappable(0.008, tap, can_click=k == 0)})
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
    screwdriver = model("screwdriver", "Screwdriver", "screwdriver", [DEVICE[0] + 0.3, DEVICE[1] + 0.3, DEVICE[2] - 0.3],
                        [-70, 0, 20], active=False)
    screwdriver["components"] = [{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(s) for s in screw_ids], "canMove": True, "speed": 6,
        "taskCompletedEvent": [*step_done(2, "side panel unscrewed"), show("screwdriver", False), fire("panelStep")]}}]
    blower = model("air_blower", "Air Blower", "blower", [DEVICE[0] - 0.3, BENCH_TOP, DEVICE[2] - 0.3], [0, 40, 0],
                   active=False)
    blower["components"] = [
        {"type": "TweenAnimation", "fields": {"id": "puff", "kind": 2, "from": [0, 40, 0], "to": [-14, 40, 0],
                                              "duration": 0.12, "ease": 5, "autoPlay": False}}]
    air = obj("Air", "air", [DEVICE[0] + 0.05, DEVICE[1] + 0.25, DEVICE[2] - 0.15], components=[
        {"type": "ParticleSystem", "fields": {"looping": False, "playOnAwake": False, "startLifetime": 0.8,
                                              "startSpeed": 0.35, "startSize": 0.03, "startColor": "#b8ab94",
                                              "rateOverTime": 0, "spreadAngle": 50, "maxParticles": 120}}])
    puff = [play("puff"), call("blower", "Restart", component="TweenAnimation"), call("air", "Emit", 24, "ParticleSystem"),
            call("dustBar", "_Slider", component="Slider_")]
    blow_input = obj("Blow Input", "blowInput", components=[{"type": "Swip", "fields": {
        "Up_Swipe": True, "Down_Swipe": True, "Swipe_Left": True, "Swipe_Right": True,
        "UpSwipe_Event": puff, "Down_Swipe_Event": puff, "left_Swipe_Event": puff, "Right_Swipe_Event": puff}}],
        active=False)
    swipe_a = obj("Swipe From", "swipeFrom", [DEVICE[0] - 0.15, DEVICE[1] + 0.2, DEVICE[2] - 0.12])
    swipe_b = obj("Swipe To", "swipeTo", [DEVICE[0] + 0.15, DEVICE[1] + 0.2, DEVICE[2] - 0.12])
    dust_slider = {"type": "Slider_", "fields": {
        "useSlider": True, "increaseInValue": 0.2, "slider": ref("dustBar", "Slider"),
        "specificTask": True, "specificTasks": [
            {"eachTaskStatus": True, "specificValue": 0.4, "specificEvent": [show("dustA", False)]},
            {"eachTaskStatus": True, "specificValue": 0.6, "specificEvent": [show("dustB", False)]}],
        "sliderEndEvent": [show("dustC", False), show("blowInput", False), show("dustBar", False),
                           call("air", "Emit", 40, "ParticleSystem"), fire("dustOut")]}}

    steps = [
        relay("Begin Repair", "begin", [
            *step_done(1, "walked to the workbench"), show("repairCamera"), show("screwdriver"),
            *step_begins(2), *say("hintScrews"), *point("screw1")]),
        relay("Panel Step", "panelStep", [
            *step_begins(3), call("sidePanel", "CanDrag", True, "Drag_3d_Objects"), show("panelSpot"),
            *say("hintPanel"), *point("sidePanel", "panelRest")]),
        relay("Panel Off", "panelOff", [
            *step_done(3, "side panel off"), *step_begins(4), show("blower"), show("blowInput"), show("dustBar"),
            *say("hintBlow"), *point("swipeFrom", "swipeTo")]),
        relay("Dust Out", "dustOut", [
            *step_done(4, "dust blown out"), show("blower", False), *step_begins(5),
            call("sidePanel", "CanDrag", True, "Drag_3d_Objects"), show("panelHomeZone"),
            *say("hintRefit"), *point("sidePanel", "panelHome")]),
        relay("Refitted", "refitted", finish(5, "side panel refitted")),
    ]
    return level_root("Clean the dusty PC", rows, [*say("hintWalk")],
                      [pc_model, panel_rest, spot, screwdriver, blower, air, blow_input, swipe_a, swipe_b,
                       *level_camera(), *steps, *hints],
                      [bar("Dust Bar", "dustBar", "Dust blown out", dust_slider)])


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


def level2():
    rows = ["Unplug the power cable", "Undo the supply's screws", "Bin the burnt supply",
            "Fit the new supply", "Plug the cable back in", "Switch on and test"]
    HINTS.clear()
    hints = [
        help_line("hintUnplug", "Smoke! Drag the red plug off the power supply onto the hook"),
        help_line("hintWrongPlug", "The plug goes on the green hook (or into its socket when the new supply is in)"),
        help_line("hintScrews", "Tap each bright screw to undo it"),
        help_line("hintBin", "Drag the burnt power supply into the recycling box"),
        help_line("hintWrongPsu", "Not there: burnt parts go into the green recycling box"),
        help_line("hintFit", "Drag the new power supply into the bay at the bottom of the case"),
        help_line("hintWrongNew", "The new supply goes into the green bay inside the case"),
        help_line("hintReplug", "Drag the plug back into the new power supply"),
        help_line("hintPower", "Tap the power button on the front and watch the voltages"),
    ]
    psu = world(PSU_CENTRE)
    socket = [psu[0] + 0.02, psu[1] + 0.06, psu[2] - 0.09]
    hook = [DEVICE[0] + 0.4, DEVICE[1] + 0.38, DEVICE[2] - 0.09]
    bin_at = [DEVICE[0] + 0.6, BENCH_TOP + 0.07, DEVICE[2] + 0.1]
    new_at = [DEVICE[0] + 0.37, BENCH_TOP + 0.045, DEVICE[2] - 0.05]
    overrides = [
        open_case(),
        {"path": "PowerSupply", "id": "oldPsu", "tag": "OldPsu",
         "component": "MeshRenderer", "fields": {"color": "#4a2c1c"},
         "components": [collider_box(PSU_SIZE), kinematic(), draggable("oldPsu", "hintWrongPsu"),
                        {"type": "ParticleSystem", "fields": {
                            "looping": True, "playOnAwake": True, "startLifetime": 1.6, "startSpeed": 0.12,
                            "startSize": 0.035, "startColor": [0.35, 0.33, 0.32, 0.7], "rateOverTime": 10,
                            "spreadAngle": 25, "maxParticles": 40}}]},
        {"path": "Case/Front/PowerButton", "id": "powerButton",
         "components": tappable(0.025, [call("powerButton", "ClickStatus", False, "MouseEvents_"),
                                        show("pointer", False), show("testBar"), show("powerLight"),
                                        call("testBar", "StartSlider", component="Slider_")])},
    ]
    # The power supply's two screws face the room (the case's open side).
    screw_ids = ["psuScrew1", "psuScrew2"]
    psu_screws = []
    for k, (dz, sid) in enumerate(zip((-0.06, 0.06), screw_ids)):
        nxt = screw_ids[k + 1] if k + 1 < len(screw_ids) else None
        tap = [show(sid, False), play("ratchet"), call(sid, "ClickStatus", False, "MouseEvents_"),
               *([call(nxt, "ClickStatus", True, "MouseEvents_"), *point(nxt)] if nxt else [fire("screwsOut")])]
        psu_screws.append(prim(f"Screw{k + 1}", CYLINDER, [psu[0] + dz, psu[1] + 0.02, psu[2] - 0.085], [0.016, 0.004, 0.016],
                               "#e8e8ec", sid, rot=[90, 0, 0], components=tappable(0.6, tap)))
    plug = prim("Plug", BOX, socket, [0.03, 0.02, 0.03], "#d8322a", "plug", components=[
        collider_box([1.6, 1.6, 1.6]), kinematic(), draggable("plug", "hintWrongPlug", can_drag=True)])
    plug["tag"] = "Plug"
    cable = prim("Cable", BOX, [psu[0] + 0.1, psu[1] + 0.12, psu[2] - 0.09], [0.012, 0.14, 0.012], "#202020", "cable",
                 rot=[0, 0, -40])
    hook_rest = obj("Hook", "hook", hook, children=[prim("Peg", CYLINDER, [0, 0.03, 0.03], [0.012, 0.05, 0.012], "#9aa3ad",
                                                        rot=[90, 0, 0])])
    hook_zone = drop_zone("Hook Zone", "hookZone", hook, [0.12, 0.12, 0.2], "Plug", "plug", "hook", [fire("unplugged")])
    socket_rest = obj("Socket", "socket", socket)
    socket_zone = drop_zone("Socket Zone", "socketZone", socket, [0.08, 0.08, 0.2], "Plug", "plug", "socket",
                            [fire("replugged")])
    bin_box = prim("Recycling Box", BOX, bin_at, [0.26, 0.14, 0.22], "#3f8f5a", "recycling")
    bin_rest = obj("In The Box", "binRest", [bin_at[0], bin_at[1] + 0.09, bin_at[2]])
    bin_zone = drop_zone("Box Zone", "binZone", [bin_at[0], bin_at[1] + 0.13, bin_at[2] - 0.05], [0.28, 0.16, 0.5],
                         "OldPsu", "oldPsu", "binRest", [fire("binned")])
    new_psu = prim("New Power Supply", BOX, new_at, [0.16, 0.086, 0.15], "#26282c", "newPsu", components=[
        collider_box([1, 1, 1]), kinematic(), draggable("newPsu", "hintWrongNew")])
    new_psu["tag"] = "NewPsu"
    new_psu["children"] = [prim("Label", BOX, [0, 0.51, 0], [0.55, 0.02, 0.6], "#c9ccd1")]
    bay_rest = obj("Bay", "bay", psu)
    bay_zone = drop_zone("Bay Zone", "bayZone", psu, [0.18, 0.16, 0.4], "NewPsu", "newPsu", "bay", [fire("fitted")])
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
    steps = [
        relay("Unplugged", "unplugged", [
            *step_done(1, "power cable unplugged"), *step_begins(2), *say("hintScrews"),
            call("psuScrew1", "ClickStatus", True, "MouseEvents_"), *point("psuScrew1")]),
        relay("Screws Out", "screwsOut", [
            *step_done(2, "power supply screws undone"), *step_begins(3), *say("hintBin"), show("binZone"),
            call("oldPsu", "CanDrag", True, "Drag_3d_Objects"), *point("oldPsu", "binRest")]),
        relay("Binned", "binned", [
            *step_done(3, "burnt power supply binned"), call("oldPsu", "Stop", component="ParticleSystem"),
            *step_begins(4), *say("hintFit"), show("bayZone"),
            call("newPsu", "CanDrag", True, "Drag_3d_Objects"), *point("newPsu", "bay")]),
        relay("Fitted", "fitted", [
            *step_done(4, "new power supply fitted"), *step_begins(5), *say("hintReplug"), show("socketZone"),
            call("plug", "CanDrag", True, "Drag_3d_Objects"), *point("plug", "socket")]),
        relay("Replugged", "replugged", [
            *step_done(5, "power cable plugged in"), *step_begins(6), *say("hintPower"),
            call("powerButton", "ClickStatus", True, "MouseEvents_"), *point("powerButton")]),
        relay("Tested", "tested", finish(6, "power supply tested")),
    ]
    return level_root("New power supply", rows,
                      start_repair(1, "hintUnplug", show("hookZone"), *point("plug", "hook")),
                      [pc(overrides), *psu_screws, plug, cable, hook_rest, hook_zone, socket_rest, socket_zone,
                       bin_box, bin_rest, bin_zone, new_psu, bay_rest, bay_zone, light, *level_camera(), *steps, *hints],
                      [bar("Test Bar", "testBar", "Testing the power supply", test_slider), *reading_lines])


def gameplay_components(n):
    """Levels that start at the bench take the HUD's focus as they begin: no stick, no look drag,
    the fingers work on the device. (Level 1's cut-away takes it after the walk.)"""
    if n == 1:
        return []
    return [{"type": "EventTriggersDelay", "fields": {
        "EnableDelay": 0.2, "OnEnableEvent": [call("managers", "Focus", True, "Orv::UIManager")]}}]


def gameplay_children(n):
    """Level 1 is walked: the technician crosses the workshop; the cut-away to the bench starts the repair.
    The cut-away keeps the controls away afterwards: from then on the fingers work on the device."""
    if n != 1:
        return []
    walk = bench_walk("pc", "PC", [fire("pc1/begin")])
    walk = copy.deepcopy(walk)
    for o in walk:
        for c in o.get("components", []):
            if c["type"] == "Orv::CameraFocus":
                c["fields"]["OnControls"] = False
    return walk


LEVELS = {1: level1, 2: level2}


def main():
    for n, build in LEVELS.items():
        write(ROOT / "templates" / f"LevelPC{n}.json", build())
        print(f"wrote templates/LevelPC{n}.json")


if __name__ == "__main__":
    main()
