#!/usr/bin/env python3
"""Writes the five laptop levels, content/templates/LevelLaptop1..5.json.

Each level is a repair at the office desk: the laptop (the parts of
content/models/laptop.glb, rebuilt here as objects of the template so event
lists can name them), a close camera on it, and its steps chained through
event lists. Run from the repository root, then regenerate the gameplay scene:
    python3 tools/levels/laptop.py && python3 tools/generate_level_scenes.py
"""
import json
import math
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from scene_kit import (ACCENT, DARK, ENVIRONMENTS, GOOD, LIGHT, PANEL, REFERENCE, ROOT, WARN, call,  # noqa: E402
                       bench_walk, button, click_sound, full_screen, image, rect, ref, show, text, widget, write)

MODEL = "models/laptop.glb"
SHORT = 5122  # glTF component type
DESK_TOP = 0.80                # the office desk's top (tools/generate_environment_scenes.py)
LAPTOP_AT = [0, DESK_TOP, 2.85]
FACING_US = [0, 180, 0]        # the model's front looks along +Z; the technician sits at -Z
BOX, SPHERE, CYLINDER = 0, 1, 2
IGNORE_PRESSES = 2             # the layer presses never hit: drop zones must not shield the parts in them
STEP_SOUNDS = ["sounds/step1.wav", "sounds/step2.wav", "sounds/step3.wav"]


# ---- the model's parts as template objects ----

def _read_model():
    data = (ROOT / MODEL).read_bytes()
    length = struct.unpack("<I", data[12:16])[0]
    return json.loads(data[20:20 + length])


GLTF = _read_model()


def _mirror(v):
    """glTF is right-handed, the game left-handed: X is mirrored (content-format.md)."""
    return [-v[0], v[1], v[2]]


def _mirror_rotation(q):
    return [q[0], -q[1], -q[2], q[3]]


def part_size(name):
    """The part's mesh extent in its own axes, for its collider."""
    node = next(n for n in GLTF["nodes"] if n["name"] == name)
    accessor = GLTF["accessors"][GLTF["meshes"][node["mesh"]]["primitives"][0]["attributes"]["POSITION"]]
    # Quantized positions (normalized shorts) keep their bounds in stored units.
    unit = 1 / 32767 if accessor.get("normalized") and accessor["componentType"] == SHORT else 1
    return [round((hi - lo) * unit, 4) for lo, hi in zip(accessor["min"], accessor["max"])]


def laptop(parts=None, hidden=(), poses=None, extra=None, tints=None, tags=None):
    """The laptop as objects with ids = the model's part names. `parts` adds components per part,
    `poses` replaces a part's transform, `extra` adds children under a part, `tints` colours a
    part, `tags` tags it (what a drop zone accepts), `hidden` leaves parts out."""
    parts, poses, extra, tints, tags = parts or {}, poses or {}, extra or {}, tints or {}, tags or {}

    def node(i):
        n = GLTF["nodes"][i]
        name = n["name"]
        obj = {"id": name, "name": name}
        if name in tags:
            obj["tag"] = tags[name]
        pose = {}
        if "translation" in n:
            pose["position"] = [round(c, 5) for c in _mirror(n["translation"])]
        if "rotation" in n:
            pose["rotation"] = [round(c, 5) for c in _mirror_rotation(n["rotation"])]
        pose.update(poses.get(name, {}))
        if pose:
            obj["transform"] = pose
        components = []
        if "mesh" in n:
            mesh = GLTF["meshes"][n["mesh"]]["primitives"][0]
            components.append({"type": "MeshRenderer", "fields": {
                "meshFile": {"asset": f"{MODEL}#mesh{n['mesh']}.0"},
                "material": {"asset": f"{MODEL}#material{mesh['material']}"},
                **({"color": tints[name]} if name in tints else {})}})
        components += parts.get(name, [])
        if components:
            obj["components"] = components
        children = [node(c) for c in n.get("children", []) if GLTF["nodes"][c]["name"] not in hidden]
        children.sort(key=lambda c: c["name"])
        children += extra.get(name, [])
        if children:
            obj["children"] = children
        return obj

    root = next(i for i, n in enumerate(GLTF["nodes"]) if n["name"] == "Laptop")
    made = node(root)
    made["transform"] = {"position": LAPTOP_AT, "rotation": FACING_US, **poses.get("Laptop", {})}
    return made


def box(name, obj_id, pos, size, color, mesh=BOX, rot=None, components=(), children=None, active=True, lit=True,
        tag_name=None):
    o = {"name": name, "id": obj_id, "transform": {"position": list(pos), "scale": list(size)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": color,
                                                             **({} if lit else {"lit": False})}}, *components]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if not active:
        o["active"] = False
    if tag_name:
        o["tag"] = tag_name
    if children:
        o["children"] = children
    return o


def marker(obj_id, pos, rot=None, children=None):
    o = {"name": obj_id[0].upper() + obj_id[1:], "id": obj_id, "transform": {"position": list(pos)}}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if children:
        o["children"] = children
    return o


# ---- interaction pieces ----

def collider(size, center=None, trigger=False):
    fields = {"size": list(size)}
    if center:
        fields["center"] = list(center)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def tappable(size, on_tap, center=None, can_click=True):
    c = [collider(size, center), {"type": "MouseEvents_", "fields": {"mouseDownEvents": on_tap}}]
    if not can_click:
        c[1]["fields"]["canClick"] = False
    return c


def draggable(obj_id, tag, size, wrong_drop, center=None, can_drag=True, can_return=True, speed=6):
    """A part the finger carries; let go anywhere but its target, it glides home and the hint
    `wrong_drop` (a Hints child id) says why."""
    return [collider(size, center),
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "Drag_3d_Objects", "fields": {
                "speed": speed, "canDrag": can_drag, "canReturn": can_return,
                "mouseDownEvent": [call(obj_id, "CanReturn", False, "Drag_3d_Objects")],
                "mouseUpEvent": [call(obj_id, "CanReturn", True, "Drag_3d_Objects"),
                                 call(wrong_drop, "HelpText", component="HelpText_")]}}]


def drop_zone(name, obj_id, pos, size, tag, part_id, on_fit, active=False, rot=None):
    """Where a dragged part belongs: when the part enters, it snaps here and stays."""
    o = marker(obj_id, pos, rot)
    o["name"] = name
    o["active"] = active
    o["layer"] = IGNORE_PRESSES
    o["components"] = [collider(size, trigger=True), {"type": "TriggerZone", "fields": {"tag": tag, "onEnter": [
        call(part_id, "ChangeTarget", ref(obj_id, "Transform"), "Drag_3d_Objects"),
        call(part_id, "CanReturn", True, "Drag_3d_Objects"),
        *on_fit]}}]
    return o


def swipes(obj_id, on_swipe, directions=("left", "right"), active=False):
    fields = {"Up_Swipe": "up" in directions, "Swipe_Left": "left" in directions,
              "Swipe_Right": "right" in directions}
    key = {"up": "UpSwipe_Event", "down": "Down_Swipe_Event", "left": "left_Swipe_Event", "right": "Right_Swipe_Event"}
    for d in directions:
        fields[key[d]] = list(on_swipe)
    if "down" not in directions:
        fields["Down_Swipe"] = False
    else:
        fields["Down_Swipe"] = True
    return {"name": obj_id[0].upper() + obj_id[1:], "id": obj_id, "active": active,
            "components": [{"type": "Swip", "fields": fields}]}


def log_step(line):
    return call("level", "Log", "step: " + line, "DebugLog")


# ---- steps ----

class Step:
    """One repair step: a hint line, what the pointer shows (one target for a tap, two for a drag
    or swipe), objects switched on while it runs, and its end (log, sound, what changes)."""

    def __init__(self, key, hint, point_from, point_to=None, enable=(), reveal=(), on_begin=(), log=None):
        self.key, self.hint, self.enable, self.on_begin = key, hint, list(enable), list(on_begin)
        self.reveal = list(reveal)  # switched on and left on (drop zones: a script aims at them)
        self.point_from, self.point_to, self.log = point_from, point_to or point_from, log


def begin(step):
    return [*[show(o) for o in step.enable + step.reveal],
            call("pointer", "Target1", ref(step.point_from, "Transform"), "Tutorial_"),
            call("pointer", "Target2", ref(step.point_to, "Transform"), "Tutorial_"),
            call("hint_" + step.key, "HelpText", component="HelpText_"),
            *step.on_begin]


class Chain:
    """The level's steps in order: `done(i)` is what the end of step i runs (the next step's
    beginning, or the mission-complete panel after the last)."""

    def __init__(self, steps):
        self.steps = steps

    def done(self, i, *changes):
        step = self.steps[i]
        ending = [*[show(o, False) for o in step.enable], *changes, log_step(step.log),
                  call(f"stepSound{i % len(STEP_SOUNDS)}", "Play", component="AudioSource")]
        if i + 1 < len(self.steps):
            return ending + begin(self.steps[i + 1])
        return ending + [show("pointer", False), call("level", "ActivityComplete", 1.5, "Orv::Activity")]

    def start(self):
        return begin(self.steps[0])

    def hints(self, wrong=()):
        """The hint lines: one per step, plus the wrong-drop explanations (id, sentence)."""
        lines = [(f"hint_{s.key}", s.hint) for s in self.steps] + list(wrong)
        return {"name": "Hints", "children": [
            {"name": i, "id": i, "components": [{"type": "HelpText_", "fields": {"sentences": s}}]} for i, s in lines]}


# ---- the screen side ----

def pointer(first):
    """The tutorial ring: it glides from target 1 to target 2 (the same object for a tap)."""
    return widget("Pointer", rect((0, 0), (0, 0), (96, 96)),
                  {"type": "Image", "fields": {"sprite": {"asset": "sprites/touch_ring.png"}, "color": ACCENT,
                                               "raycastTarget": False}},
                  {"type": "Tutorial_", "fields": {"multipleTarget": True, "Lerp_Speed": 0.6,
                                                   "target_1": ref(first, "Transform"),
                                                   "target_2": ref(first, "Transform")}},
                  obj_id="pointer")


def bar(name, obj_id, caption, pos, step, on_full, stages=(), active=False, auto_wait=None):
    """A progress bar on the level's canvas: `_Slider` adds `step`; `stages` are (value, events).
    With `auto_wait`, `StartSlider` fills it by itself, a step every `auto_wait` seconds."""
    fields = {"increaseInValue": step, "useSlider": True, "useColor": True,
              "slider": ref(obj_id, "Slider"), "sliderEndEvent": on_full}
    if auto_wait:
        fields.update({"autoProressStatus": True, "sliderWait": auto_wait})
    if stages:
        fields["specificTask"] = True
        fields["specificTasks"] = [{"specificValue": v, "useColor": True, "sliderColor": GOOD, "specificEvent": e}
                                   for v, e in stages]
    return widget(name, rect((0.5, 0), pos, (420, 30)), image("#3a4558", False),
                  {"type": "Slider", "fields": {"fillRect": ref(obj_id + "Fill", "RectTransform"),
                                                "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
                  {"type": "Slider_", "fields": fields},
                  obj_id=obj_id, active=active, children=[
                      widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), image(GOOD, False), obj_id=obj_id + "Fill"),
                      widget("Caption", rect((0.5, 1), (0, 22), (420, 34)), text(caption, 24, LIGHT)),
                  ])


def console(obj_id, title, lines, pos=(380, 85), active=False):
    """A terminal window on the canvas, at the right: clear of the keys the player taps, the help
    panel and the title at the top. Its lines start hidden and come on one by one.
    Returns the widget and the line ids."""
    ids = [f"{obj_id}Line{i + 1}" for i in range(len(lines))]
    rows = [widget(f"Line{i + 1}", rect((0, 1), (20, -64 - 34 * i), (420, 32), pivot=(0, 0.5)),
                   text(line, 20, "#7ef0a0", alignment=3), obj_id=ids[i], active=False)
            for i, line in enumerate(lines)]
    return widget("Console", rect((0.5, 0.5), pos, (460, 110 + 34 * len(lines))), image("#101620ee", False),
                  obj_id=obj_id, active=active, children=[
                      widget("Title", rect((0, 1), (20, -26), (420, 32), pivot=(0, 0.5)),
                             text(title, 22, ACCENT, alignment=3)), *rows]), ids


def badge(obj_id, caption, pos, color=GOOD, active=False):
    """A short note on the canvas that comes on when something is done."""
    return widget("Note", rect((0.5, 0), pos, (460, 44)), image(PANEL, False), obj_id=obj_id, active=active,
                  children=[widget("Text", full_screen(), text(caption, 24, color))])


def title(caption):
    """The repair's name, under the Skip button."""
    return widget("Title", rect((0, 1), (24, -150), (640, 40), pivot=(0, 0.5)), text(caption, 26, LIGHT, alignment=3))


# ---- the level around the steps ----

def camera(pos, look_at, fov=40):
    """The close view of the laptop: it takes over from the player's camera while the level runs."""
    return [marker("look", look_at),
            {"name": "Device Camera", "id": "deviceCamera", "transform": {"position": list(pos)},
             "components": [{"type": "VirtualCamera", "fields": {
                 "priority": 20, "fieldOfView": fov, "lookAt": ref("look", "Transform")}}]}]


CHAIR_SEAT = [0.2, 0, 2.0]     # the office chair (tools/generate_environment_scenes.py), turned to the desk
CHAIR_FACING = [0, -15, 0]


def sit_down():
    """The technician takes the chair at the desk and stays there: held in place (the chair would
    push a body standing in it away), out of the walking controls, feet off the ground solver."""
    return [call("tasks", "ControlPlayerGrounder", component="CustomTaskManager"),
            call("sitDown", "SetAction", component="Orv::ActionTrigger")]


def seat():
    return [marker("chairSeat", CHAIR_SEAT, CHAIR_FACING),
            {"name": "Sit Down", "id": "sitDown", "components": [{"type": "Orv::ActionTrigger", "fields": {
                "ActionToPerform": "Sit", "IsPlayer": True, "TeleportPosition": ref("chairSeat", "Transform")}}]}]


def level(n, caption, chain, scene, ui, wrong=(), walked=False, opening=None, tasks=None):
    """The level template. A walked level starts with the technician crossing the office (the
    scene's bench walk), a level with an `opening` (events run when the level starts) starts
    seated with whatever it shows first; either begins its repair when `Restart` is called on
    `begin`. The others start seated with the repair."""
    sounds = [{"name": f"StepSound{i}", "id": f"stepSound{i}", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": s}, "volume": 0.8, "spatialBlend": 0}}]}
        for i, s in enumerate(STEP_SOUNDS)]
    canvas = {"name": "UI", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": REFERENCE}}, *click_sound()],
        "children": [title(caption), *ui, pointer(chain.steps[0].point_from)]}
    activity = {"Cash": 100, "OnInitDelayTimer": 1.2}
    delayed = walked or opening is not None
    if walked:
        activity["OnInit"] = [call("hint_walk", "HelpText", component="HelpText_")]
        wrong = [("hint_walk", "Walk over to the desk: push the stick at the bottom left (or W A S D)"), *wrong]
    else:
        activity.update({"PlayerInitPosition": ref("seat", "Transform"),
                         "OnInit": [*sit_down(), *(opening or chain.start())]})
    extra = [{"name": "Begin", "id": "begin", "components": [{"type": "TweenAnimation", "fields": {
        "id": "begin", "kind": 3, "from": [1, 1, 1], "to": [1, 1, 1], "duration": 0.1, "autoPlay": False,
        "onComplete": [show("deviceCamera"), show("pointer"), call("seatedAgain", "OnEvent",
                                                                  component="ConditionalTriggerEvents"),
                       *(sit_down() if walked else []), *chain.start()]}}]},
        # The scene fills it: the HUD's focus comes back after a cut-scene or a talk took it.
        {"name": "Seated Again", "id": "seatedAgain", "components": [{"type": "ConditionalTriggerEvents"}]},
    ] if delayed else []
    root = {
        "id": "level", "name": "Level",
        "components": [{"type": "Orv::Activity", "fields": activity}, {"type": "DebugLog"}],
        "children": [
            {"name": "Environment", "id": "environment",
             "components": [{"type": "Orv::EnvironmentSceneLoadManager", "fields": {
                 "InitFromGameManager": False, "sceneName": ENVIRONMENTS}}]},
            # The technician's place at the desk, beside the chair, out of the camera's way.
            marker("seat", [-0.5, 0, 2.0]),
            *seat(), {"name": "Tasks", "id": "tasks", "components": [{"type": "CustomTaskManager",
                                                                      "fields": tasks or {}}]},
            *scene, chain.hints(wrong), *sounds, *extra, canvas]}
    if delayed:
        hide_until_begun(root, {"deviceCamera", "pointer"})
    return {"objects": [root]}


def hide_until_begun(tree, ids):
    for o in tree.get("children", []):
        if o.get("id") in ids:
            o["active"] = False
        hide_until_begun(o, ids)


def later(obj_id, seconds, events, auto=False):
    """Runs `events` `seconds` after its `Restart` (with `auto`, after it comes on)."""
    return {"name": obj_id[0].upper() + obj_id[1:], "id": obj_id, "components": [{"type": "TweenAnimation", "fields": {
        "id": obj_id, "kind": 3, "from": [1, 1, 1], "to": [1, 1, 1], "duration": seconds, "autoPlay": auto,
        "onComplete": events}}]}


def typing_pad(obj_id, on_tap):
    """A press anywhere on the keyboard types: one collider over all the keys, on while typing."""
    return {"name": "Typing Pad", "id": obj_id, "active": False, "transform": {"position": [0, 0.003, 0]},
            "components": tappable([0.27, 0.004, 0.095], on_tap)}


# ---- level 1: the sticky keyboard ----

KEY = part_size("Key1_1")


def level1():
    power, stuck = "Key1_14", "Key3_7"
    steps = [
        Step("off", "Tap the power key, top right, to switch the laptop off before cleaning", power,
             log="laptop switched off"),
        Step("wipe", "Swipe across the keyboard to wipe the sticky rows: three strokes", "wipeFrom", "wipeTo",
             enable=["wipeSwipes", "wipeBar"], log="sticky rows wiped"),
        Step("pop", "One key is still stuck: drag it off onto the blue cloth", stuck, "cloth",
             reveal=["clothSpot"], on_begin=[call(stuck, "CanDrag", True, "Drag_3d_Objects")],
             log="stuck key popped off"),
        # The finger that dropped the key may still be down: it drags again once that finger is up.
        Step("refit", "Clean now. Drag the key back into its gap", stuck, "keyGap",
             reveal=["keyGap"], on_begin=[call("keyFree", "Restart", component="TweenAnimation")], log="key refitted"),
        Step("type", "The laptop is back on: tap the keys to type a test line", "Key3_4",
             enable=["typingPad", "console1"], on_begin=[show("screenOn")], log="test line typed"),
    ]
    chain = Chain(steps)
    lines = ["> echo the quick brown fox", "the quick brown fox", "keys checked: 70 of 70 work"]
    term, line_ids = console("console1", "Terminal", lines)
    # Rows 2 to 4 are sticky; each third of the wipe bar clears one.
    stains = [box(f"Stain{i}", f"stain{i}", [0, 0.0025, 0.019 * (i - 2)], [0.27, 0.0006, 0.018], "#7a4a1ad0")
              for i in (1, 2, 3)]
    scene = [
        laptop(parts={
            power: tappable(KEY, [call(power, "ClickStatus", False, "MouseEvents_")] + chain.done(0, show("screenOn", False))),
            stuck: draggable(stuck, "StuckKey", [KEY[0], 0.02, KEY[2]], "wrong_key", can_drag=False),
        }, poses={stuck: {"position": [0.0095, 0.0035, 0]}}, tags={stuck: "StuckKey"}, extra={
            "Keyboard": [*stains,
                         drop_zone("Key Gap", "keyGap", [0.0095, 0.0005, 0], [0.03, 0.09, 0.04], "StuckKey", stuck,
                                   chain.done(3)),
                         typing_pad("typingPad", [call("terminal1", "TerminalTextProcessing", component="TaskManager_")]),
                         marker("wipeFrom", [0.13, 0.003, 0]), marker("wipeTo", [-0.13, 0.003, 0])],
            "Lid": [box("Screen On", "screenOn", [0, 0.114, 0.004], [0.31, 0.18, 0.001], "#5aa0e0", lit=False)],
        }),
        box("Cloth", "cloth", [0.33, DESK_TOP + 0.002, 2.78], [0.14, 0.004, 0.12], "#3f7fc0", rot=[0, 10, 0]),
        drop_zone("Cloth Spot", "clothSpot", [0.33, DESK_TOP + 0.01, 2.78], [0.2, 0.16, 0.2], "StuckKey", stuck,
                  chain.done(2)),
        later("keyFree", 0.8, [call(stuck, "CanDrag", True, "Drag_3d_Objects")]),
        {"name": "Terminal", "id": "terminal1", "components": [{"type": "TaskManager_", "fields": {
            "terminalText": [ref(i) for i in line_ids], "terminalTextEndEvent": chain.done(4)}}]},
        swipes("wipeSwipes", [call("wipeBar", "_Slider", component="Slider_")]),
        *camera([0.04, DESK_TOP + 0.56, 2.6], [0.05, DESK_TOP + 0.02, 2.87], 46),
    ]
    ui = [
        bar("WipeBar", "wipeBar", "Keyboard clean", (0, 70), 0.34, chain.done(1, show("stain3", False)),
            stages=[(0.3, [show("stain1", False)]), (0.6, [show("stain2", False)])]),
        term,
    ]
    wrong = [("wrong_key", "Not there: let go of the key where the ring points")]
    return level(1, "Clean the sticky keyboard", chain, scene, ui, wrong, walked=True)


# ---- level 2: the swollen battery ----

CLOSED_LID = {"position": [0, 0.024, -0.1125], "rotation": [90, 0, 0]}
OPEN_LID = {"position": [0, 0.018, -0.1125], "rotation": [-15, 0, 0]}
FLIPPED = [0, DESK_TOP + 0.031, 2.85]   # upside down the closed lid is underneath


def rebase(part, home):
    """A part whose laptop moved: its home becomes the marker that moved with it, and it drags again."""
    return [call(part, "ChangeTarget", ref(home, "Transform"), "Drag_3d_Objects"),
            call(part, "CanDrag", True, "Drag_3d_Objects")]


def part_copy(name, obj_id, part, pos, rot=None, components=(), tint=None, tag=None):
    """A new part beside the laptop, drawn with the model part's mesh and material."""
    node = next(n for n in GLTF["nodes"] if n["name"] == part)
    mesh = GLTF["meshes"][node["mesh"]]["primitives"][0]
    fields = {"meshFile": {"asset": f"{MODEL}#mesh{node['mesh']}.0"},
              "material": {"asset": f"{MODEL}#material{mesh['material']}"}}
    if tint:
        fields["color"] = tint
    o = {"name": name, "id": obj_id, "transform": {"position": list(pos)},
         "components": [{"type": "MeshRenderer", "fields": fields}, *components]}
    if tag:
        o["tag"] = tag
    if rot:
        o["transform"]["rotation"] = list(rot)
    return o


def label(obj_id, caption, pos, size=0.02, color=LIGHT, rot=(90, 0, 0)):
    """A word printed on a prop (3D text, lying on the desk by default)."""
    return {"name": caption, "id": obj_id, "transform": {"position": list(pos), "rotation": list(rot)},
            "components": [{"type": "WorldText", "fields": {"text": caption, "characterSize": size, "color": color}}]}


def level2():
    screws = [f"Screw{i}" for i in range(1, 7)]
    steps = [
        Step("flip", "Swipe up to turn the laptop over", "flipFrom", "flipTo", enable=["flipSwipes"],
             log="laptop turned over"),
        Step("screws", "Tap each of the six screws to undo it", "Screw1", enable=["screwBar"],
             on_begin=[call(s, "ClickStatus", True, "MouseEvents_") for s in screws], log="bottom cover unscrewed"),
        Step("cover", "Drag the bottom cover off onto the desk, left of the laptop", "BottomCover", "coverSpot",
             reveal=["coverSpot"], on_begin=rebase("BottomCover", "coverHome"), log="bottom cover lifted"),
        Step("old", "The battery has swollen: drag it into the green recycling box", "Battery", "recycleSpot",
             reveal=["recycleSpot"], on_begin=rebase("Battery", "batteryHome"), log="swollen battery recycled"),
        Step("new", "Drag the new battery into the empty bay", "newBattery", "batteryBay",
             reveal=["batteryBay"], log="new battery fitted and charged"),
    ]
    chain = Chain(steps)
    screw_size = [0.006, 0.006, 0.006]  # in the screw's own axes: the heads are drawn 2.5 times larger
    screw_taps = {s: tappable(screw_size, [call(s, "ClickStatus", False, "MouseEvents_"), show(s, False),
                                           call("screwBar", "_Slider", component="Slider_")], can_click=False)
                  for s in screws}
    battery_size = part_size("Battery")
    cover = part_size("BottomCover")
    home = lambda obj_id, part: marker(obj_id, [round(c, 5) for c in _mirror(
        next(n for n in GLTF["nodes"] if n["name"] == part)["translation"])])
    bay = drop_zone("Battery Bay", "batteryBay", home("batteryBay", "Battery")["transform"]["position"],
                    [0.27, 0.2, 0.09], "NewBattery", "newBattery",
                    [show("chargeBar"), call("chargeBar", "StartSlider", component="Slider_")])
    flip = {"type": "Rotator", "fields": {"start": ref("flipStart", "Transform"), "end": ref("flipEnd", "Transform"),
                                          "speed": 4, "controlRotation": True, "endEvent": chain.done(0)}}
    scene = [
        laptop(parts={
            "Laptop": [flip],
            **screw_taps,
            # As thin as the cover, so the screw heads stand out of it for the finger.
            "BottomCover": draggable("BottomCover", "Cover", [cover[0], 0.004, cover[2]], "wrong_cover",
                                     can_drag=False, can_return=False),
            # Thin and short of the screws by the edge, so a tap on a screw is never taken by the battery.
            "Battery": draggable("Battery", "OldBattery", [battery_size[0], 0.008, 0.055], "wrong_old",
                                 can_drag=False, can_return=False),
        }, poses={"Lid": CLOSED_LID, "Battery": {"position": [0, 0.0075, -0.065], "scale": [1, 1.7, 1.05]},
                  **{s: {"scale": [2.5, 1.5, 2.5]} for s in screws}},
            extra={"Base": [home("coverHome", "BottomCover"), home("batteryHome", "Battery"), bay]},
            tints={"Battery": "#e8d27a", **{s: "#f0c060" for s in screws}}, tags={"BottomCover": "Cover", "Battery": "OldBattery"}),
        marker("flipStart", LAPTOP_AT, FACING_US), marker("flipEnd", FLIPPED, [0, 180, 180]),
        marker("flipFrom", [0, DESK_TOP + 0.02, 2.72]), marker("flipTo", [0, DESK_TOP + 0.12, 2.95]),
        swipes("flipSwipes", [call("Laptop", "ChangeTarget", True, "Rotator")], directions=("up",)),
        box("Recycling Box", "recycleBox", [0.4, DESK_TOP + 0.04, 2.85], [0.14, 0.08, 0.12], "#3f9f5a",
            children=[label("recycleLabel", "RECYCLE", [0, 0.52, 0], 0.12)]),
        drop_zone("Recycle Spot", "recycleSpot", [0.4, DESK_TOP + 0.06, 2.85], [0.2, 0.16, 0.2], "OldBattery",
                  "Battery", chain.done(3)),
        drop_zone("Cover Spot", "coverSpot", [-0.43, DESK_TOP + 0.004, 2.93], [0.36, 0.12, 0.28], "Cover",
                  "BottomCover", chain.done(2)),
        part_copy("New Battery", "newBattery", "Battery", [-0.36, DESK_TOP + 0.005, 2.7],
                  components=draggable("newBattery", "NewBattery", [battery_size[0], 0.02, battery_size[2]],
                                       "wrong_new"), tag="NewBattery"),
        label("newLabel", "NEW", [-0.36, DESK_TOP + 0.0102, 2.7], 0.016, "#7ef0a0"),
        *camera([0.0, DESK_TOP + 0.62, 2.64], [0.0, DESK_TOP + 0.0, 2.8], 50),
    ]
    ui = [
        bar("ScrewBar", "screwBar", "Screws out", (0, 70), 0.17, chain.done(1)),
        bar("ChargeBar", "chargeBar", "Charging", (0, 140), 0.05, chain.done(4, show("charged")), auto_wait=0.08),
        badge("charged", "Battery charged: 100 %", (0, 200)),
    ]
    wrong = [("wrong_cover", "Put the cover down on the desk, left of the laptop, where the ring points"),
             ("wrong_old", "A swollen battery can catch fire: it goes into the green recycling box, nowhere else"),
             ("wrong_new", "The new battery goes into the empty bay inside the laptop")]
    return level(2, "Replace the swollen battery", chain, scene, ui, wrong)


# ---- level 3: the cracked hinge ----

def bezel_screws(ids, on_each=()):
    """Four screws in the bezel's corners. The one under the screwdriver (id "driver") answers a
    tap: it goes, the driver glides to the next, and `on_each` runs."""
    def screw(i, name):
        x, y = (-0.155 if i % 2 == 0 else 0.155), (-0.096 if i < 2 else 0.096)
        nxt = ([call(ids[i + 1], "ClickStatus", True, "MouseEvents_"),
                call("pointer", "Target1", ref(ids[i + 1], "Transform"), "Tutorial_"),
                call("pointer", "Target2", ref(ids[i + 1], "Transform"), "Tutorial_")]
               if i + 1 < len(ids) else [])
        return box(f"Bezel Screw {i + 1}", name, [x, y, 0.0022], [0.008, 0.0015, 0.008], "#c9ccd2", mesh=CYLINDER,
                   rot=[90, 0, 0], components=tappable(
                       [1.8, 6, 1.8], [call(name, "ClickStatus", False, "MouseEvents_"), show(name, False),
                                       call("driver", "TargetCounter", component="FollowTargets"), *on_each, *nxt],
                       can_click=False))
    return [screw(i, s) for i, s in enumerate(ids)]


def level3():
    screws = [f"BezelScrew{i}" for i in range(1, 5)]
    steps = [
        Step("screws", "The screwdriver waits on each bezel screw: tap the screw under it", "driver",
             on_begin=[call("BezelScrew1", "ClickStatus", True, "MouseEvents_")], log="bezel unscrewed"),
        Step("peel", "Swipe down on the screen to peel the bezel away", "peelFrom", "peelTo", enable=["peelSwipes"],
             log="bezel peeled away"),
        Step("out", "The left hinge is cracked: drag it out onto the tray", "Hinge1", "traySpot",
             reveal=["traySpot"], on_begin=[call("Hinge1", "CanDrag", True, "Drag_3d_Objects")],
             log="cracked hinge taken out"),
        Step("in", "Drag the new hinge into its seat under the lid", "newHinge", "hingeSeat",
             reveal=["hingeSeat"], log="new hinge fitted"),
        Step("close", "Swipe down to close the lid and try the new hinge", "peelFrom", "peelTo",
             enable=["closeSwipes"], log="lid closes smoothly"),
    ]
    chain = Chain(steps)

    hinge = part_size("Hinge1")
    bezel_off = {"type": "Rotator", "fields": {"start": ref("bezelOn", "Transform"), "end": ref("bezelOff", "Transform"),
                                               "speed": 6, "controlRotation": True, "endEvent": chain.done(1)}}
    lid_close = {"type": "Rotator", "fields": {"start": ref("lidOpen", "Transform"), "end": ref("lidClosed", "Transform"),
                                               "speed": 3, "controlRotation": True, "endEvent": chain.done(4)}}
    hinge_home = drop_zone("Hinge Seat", "hingeSeat", [0.12, 0.018, -0.1125], [0.07, 0.2, 0.07], "NewHinge",
                           "newHinge", chain.done(3))
    scene = [
        laptop(parts={
            "Bezel": [bezel_off],
            "Lid": [lid_close],
            "Hinge1": draggable("Hinge1", "OldHinge", [0.05, 0.02, 0.02], "wrong_old", can_drag=False),
        }, extra={
            "Bezel": bezel_screws(screws),
            "Laptop": [marker("lidOpen", OPEN_LID["position"], OPEN_LID["rotation"]),
                       marker("lidClosed", CLOSED_LID["position"], CLOSED_LID["rotation"]), hinge_home],
            "Lid": [marker("bezelOn", [0, 0.11, 0.001])],
        }, tints={"Hinge1": "#a0503a"}, tags={"Hinge1": "OldHinge"}),
        {"model": "models/screwdriver.glb", "name": "Screwdriver", "id": "driver",
         "transform": {"position": [0.2, DESK_TOP + 0.1, 2.7], "rotation": [-75, 0, 0]},
         "components": [{"type": "FollowTargets", "fields": {
             "screwTargets": [ref(s) for s in screws], "speed": 6, "taskCompletedEvent": chain.done(0)}}]},
        box("Parts Tray", "tray", [-0.36, DESK_TOP + 0.006, 2.95], [0.16, 0.012, 0.12], "#3b4a5c"),
        drop_zone("Tray Spot", "traySpot", [-0.36, DESK_TOP + 0.02, 2.95], [0.2, 0.22, 0.2], "OldHinge", "Hinge1",
                  chain.done(2)),
        part_copy("New Hinge", "newHinge", "Hinge1", [0.32, DESK_TOP + 0.006, 2.95], components=draggable(
            "newHinge", "NewHinge", [0.05, 0.02, 0.02], "wrong_new"), tag="NewHinge"),
        label("newLabel", "NEW", [0.32, DESK_TOP + 0.002, 2.9], 0.014, "#7ef0a0"),
        # Peeled off, the bezel lies face up on the desk left of the laptop.
        marker("bezelOff", [-0.52, DESK_TOP + 0.003, 2.72], [-90, 180, 0]),
        marker("peelFrom", [0, DESK_TOP + 0.2, 2.93]), marker("peelTo", [0, DESK_TOP + 0.05, 2.8]),
        swipes("peelSwipes", [call("Bezel", "ChangeTarget", True, "Rotator")], directions=("down",)),
        swipes("closeSwipes", [call("Lid", "ChangeTarget", True, "Rotator")], directions=("down",)),
        *camera([0.0, DESK_TOP + 0.42, 2.5], [0.0, DESK_TOP + 0.12, 2.9], 50),
    ]
    wrong = [("wrong_old", "The cracked hinge goes on the grey tray, left of the laptop"),
             ("wrong_new", "Let go of the new hinge at the seat the ring points to, at the back of the keyboard")]
    return level(3, "Fit a new screen hinge", chain, scene, [], wrong)


# ---- level 4: the solid-state drive ----

DRIVE_OUT = [0.152, 0.008, 0.05]  # the drive caddy half out of its bay in the left side


def level4():
    steps = [
        Step("backup", "Back up first: tap the laptop's screen to start the backup", "Display",
             enable=["backupBar"], log="files backed up"),
        Step("out", "Drag the old hard drive out of the side bay onto the tray", "Drive", "traySpot",
             reveal=["traySpot"], on_begin=[call("Drive", "CanDrag", True, "Drag_3d_Objects")],
             log="old drive taken out"),
        Step("in", "Drag the blue solid-state drive into the empty bay", "ssd", "driveBay", reveal=["driveBay"],
             log="solid-state drive fitted"),
        Step("usb", "Make the USB stick bootable: swipe right once for each step on the console", "usbFrom", "usbTo",
             enable=["usbSwipes", "usbConsole"], log="USB stick made bootable"),
        Step("install", "Tap the keys to run the installer", "Key3_6", enable=["installPad", "installConsole"],
             log="system installed on the new drive"),
    ]
    chain = Chain(steps)
    usb_console, usb_lines = console("usbConsole", "Make bootable USB", [
        "> write installer to USB stick", "copying 2.1 GB ... done", "USB stick is bootable: swipe once more"])
    install_console, install_lines = console("installConsole", "Terminal", [
        "> install --to ssd --restore backup", "installing system ... 100 %", "restoring your files ... done"])
    display = part_size("Display")
    bay = drop_zone("Drive Bay", "driveBay", [0.125, 0.008, 0.05], [0.1, 0.2, 0.12], "NewDrive", "ssd",
                    chain.done(2))
    drive = part_size("Drive")
    scene = [
        laptop(parts={
            "Display": tappable([display[0], display[1], 0.01], [call("Display", "ClickStatus", False, "MouseEvents_"),
                                                               call("backupBar", "StartSlider", component="Slider_")]),
            "Drive": draggable("Drive", "OldDrive", [drive[0], 0.012, drive[2]], "wrong_old", can_drag=False),
        }, poses={"Drive": {"position": DRIVE_OUT}}, tags={"Drive": "OldDrive"}, extra={
            "Base": [bay],
            "Keyboard": [typing_pad("installPad", [call("installer", "TerminalTextProcessing", component="TaskManager_")])],
        }),
        box("USB Stick", "usbStick", [0.205, DESK_TOP + 0.009, 2.84], [0.05, 0.008, 0.018], "#d24b3a",
            children=[box("Plug", "usbPlug", [-0.6, 0, 0], [0.3, 0.7, 0.7], "#c9ccd2"),
                      box("Light", "usbLight", [0.3, 0.6, 0], [0.12, 0.2, 0.3], "#7ef0a0", lit=False, active=False)]),
        box("Parts Tray", "tray", [-0.4, DESK_TOP + 0.006, 2.95], [0.16, 0.012, 0.14], "#3b4a5c"),
        drop_zone("Tray Spot", "traySpot", [-0.4, DESK_TOP + 0.02, 2.95], [0.2, 0.22, 0.2], "OldDrive", "Drive",
                  chain.done(1)),
        part_copy("Solid-State Drive", "ssd", "Drive", [-0.4, DESK_TOP + 0.004, 2.68], tint="#5a8fe0", tag="NewDrive",
                  components=draggable("ssd", "NewDrive", [drive[0], 0.012, drive[2]], "wrong_new")),
        marker("usbFrom", [-0.05, DESK_TOP + 0.05, 2.7]), marker("usbTo", [0.15, DESK_TOP + 0.05, 2.7]),
        swipes("usbSwipes", [call("installer", "MakeUSBBootable", component="TaskManager_")], directions=("right",)),
        {"name": "Installer", "id": "installer", "components": [{"type": "TaskManager_", "fields": {
            "bootableText": [ref(i) for i in usb_lines], "bootableTextEndevent": chain.done(3, show("usbLight")),
            "terminalText": [ref(i) for i in install_lines],
            "terminalTextEndEvent": chain.done(4, show("bootBefore", False), show("bootAfter"))}}]},
        *camera([-0.02, DESK_TOP + 0.5, 2.46], [-0.04, DESK_TOP + 0.08, 2.84], 54),
    ]
    ui = [
        bar("BackupBar", "backupBar", "Backing up your files", (0, 70), 0.04, chain.done(0), auto_wait=0.06),
        badge("bootBefore", "Boot time: 48 s (old hard drive)", (0, 24), WARN, active=True),
        badge("bootAfter", "Boot time: 9 s (solid-state drive)", (0, 24)),
        usb_console, install_console,
    ]
    wrong = [("wrong_old", "The old drive goes on the grey tray, left of the laptop"),
             ("wrong_new", "Slide the solid-state drive into the empty bay in the laptop's left side")]
    return level(4, "Upgrade the drive to a solid-state drive", chain, scene, ui, wrong)


# ---- level 5: the cracked display, brought in by a customer ----
#
# The story level: a cut-scene on a timeline brings the customer in, who explains the fault in
# the dialogue box; the screwdriver glides from bezel screw to screw and the task manager's screw
# counter frees the bezel on the fourth; the panel swap; and at the end the technician's hand
# reaches for the repaired laptop (hand IK), lifts it and hands it back.

LID_OPEN = [-15, 180, 0]          # the open lid's pose in the world, where the new panel ends up
PANEL_ON_STAND = [-70, 180, 0]    # the new panel leans back on its stand
DOOR = [3.7, 0, -2.6]             # just inside the office door
CUSTOMER_AT = [1.05, 0, 1.9]      # beside the desk, across from the technician
CUSTOMER_FACING = [0, -96, 0]     # towards the technician at the seat
INTRO = "timelines/LaptopCustomer.timeline.json"
INTRO_SECONDS = 6.5
WALK_SECONDS = 4.2
RIGHT_HAND = 10                   # the humanoid bone identifier
HANDOVER_SPOT = [-0.16, 0, 2.3]   # against the desk, in reach of the laptop's front edge
GIVE_SPOT = [0.1, 0, 1.95]        # a step towards the customer, to hold the laptop out
GRIP = [-0.05, 0.012, 0.118]      # the laptop's front edge, right of the touchpad, in the model's axes
EASE_IN_OUT = 1
BEZEL_ON = [0, 0.11, 0.001]       # the bezel's place on the lid (the model's)
PLUG_ON = [0, 0.012, 0.005]       # the display plug in its socket, on the lid
DISPLAY_ON = [0, 0.114, 0.0025]   # the display panel's place in the lid (the model's)
NEW_PANEL = "#9fd0ff"
TRAY2 = [-0.38, DESK_TOP + 0.03, 2.95]
ZONES = ["traySpot", "traySpot2", "plugSpot", "panelSeat"]


def refit(part, home):
    """A part that was taken off glides back to its place on the device. (Its home is a point in
    the world: once there it must stop returning, or it stays behind when the device moves.)"""
    return [call(part, "CanDrag", False, "Drag_3d_Objects"),
            call(part, "ChangeTarget", ref(home, "Transform"), "Drag_3d_Objects")]


def settled(part):
    return call(part, "CanReturn", False, "Drag_3d_Objects")


def heading(frm, to):
    """The turn about the vertical that faces from `frm` towards `to`, in degrees."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])), 1)


def intro_timeline():
    """The customer walks in from the door to the desk while the camera follows, then the view
    sweeps down onto the cracked laptop."""
    walk_heading = heading(DOOR, CUSTOMER_AT)
    return {
        "duration": INTRO_SECONDS,
        "outputs": ["Camera", "Scene", "Customer"],
        "tracks": [
            {"type": "Camera", "output": "Camera", "name": "Shots",
             "clips": [{"start": 0, "duration": 3.6, "camera": "Shots/Door"},
                       {"start": 3.6, "duration": INTRO_SECONDS - 3.6, "camera": "Shots/Desk"}]},
            {"type": "Activation", "output": "Scene", "name": "Cut-scene",
             "clips": [{"start": 0, "duration": INTRO_SECONDS}], "postPlayback": "Inactive"},
            {"type": "Transform", "output": "Customer", "name": "Walk in",
             "clips": [{"start": 0, "duration": INTRO_SECONDS,
                        "position": [[0, *DOOR], [WALK_SECONDS, *CUSTOMER_AT], [INTRO_SECONDS, *CUSTOMER_AT]],
                        "rotation": [[0, 0, walk_heading, 0], [WALK_SECONDS - 0.3, 0, walk_heading, 0],
                                     [WALK_SECONDS + 0.5, *CUSTOMER_FACING], [INTRO_SECONDS, *CUSTOMER_FACING]]}]},
            {"type": "Animation", "output": "Customer", "name": "Steps",
             "clips": [{"start": 0, "duration": WALK_SECONDS, "blendOut": 0.4,
                        "clip": "models/technician.glb#Walk"}]},
        ],
    }


def shot(name, pos, look_at, fov, offset=(0, 0, 0)):
    # Priority 0: only the timeline's camera track shows it.
    return {"name": name, "transform": {"position": list(pos)}, "components": [{"type": "VirtualCamera", "fields": {
        "priority": 0, "fieldOfView": fov, "lookAt": ref(look_at, "Transform"), "lookAtOffset": list(offset)}}]}


def cutscene(on_end):
    """The director, its shots and the skip button's manager; `on_end` runs when it is over
    (played out or skipped)."""
    director = {"name": "Cut-scene", "id": "cutscene", "active": False, "components": [
        {"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": INTRO}, "playOnAwake": False,
            "bindings": [{"streamName": "Scene", "object": ref("cutscene")},
                         {"streamName": "Customer", "object": ref("customer")}]}},
        {"type": "Orv::TimelineEvents", "fields": {
            "SkipAble": True, "Cameras": ref("shots"), "OtherCharacters": [ref("customer", "TimelineHandler")],
            "OnTimelineEnd": on_end}},
    ], "children": [{"name": "Shots", "id": "shots", "active": False, "children": [
        shot("Door", [-0.6, 1.6, 1.2], "customer", 48, (0, 1.2, 0)),
        shot("Desk", [0.55, DESK_TOP + 0.75, 2.1], "look", 42),
    ]}]}
    starter = {"name": "Cut-scene Starter", "id": "cutsceneStarter", "components": [
        {"type": "Orv::TimelineController", "fields": {"playableDirector": ref("cutscene", "PlayableDirector")}},
        {"type": "Orv::TimelineManager", "fields": {"InitFromGameManager": False,
                                                    "SkipButton": ref("skipIntro", "Button")}}]}
    return [director, starter]


def play_cutscene():
    return call("cutsceneStarter", "Play", component="Orv::TimelineController")


def action(name, obj_id, state, **fields):
    return {"name": name, "id": obj_id, "components": [
        {"type": "Orv::ActionTrigger", "fields": {"ActionToPerform": state, **fields}}]}


def conversation(obj_id, lines, on_end, is_player=False):
    """Lines said in the dialogue box under the talk camera; the customer speaks unless `is_player`."""
    dialogues = {"dialogue": [{"sentences": s, **({"Actions": ref(a, "Orv::ActionTrigger")} if a else {})}
                              for s, a in lines],
                 "Focus": ref("talkCamera", "VirtualCamera"), "FiledOfview": 40,
                 "BlendModeStart": {"style": EASE_IN_OUT, "time": 1.0},
                 "BlendModeEnd": {"style": EASE_IN_OUT, "time": 0.8}, "DialogueEndEvent": on_end}
    if not is_player:
        dialogues["Human"] = ref("customer", "Orv::HumanoidBehavior")
    return {"name": obj_id[0].upper() + obj_id[1:], "id": obj_id, "components": [
        {"type": "Orv::DialogueTrigger", "fields": {"isPlayer": is_player, "dialogues": dialogues}}]}


def talk(obj_id):
    return call(obj_id, "TriggerDialogue", component="Orv::DialogueTrigger")


def customer():
    """The customer, out of sight at the door until the cut-scene walks them in."""
    return [{"template": "Customer", "id": "customer", "name": "Customer",
             "transform": {"position": DOOR, "rotation": [0, heading(DOOR, CUSTOMER_AT), 0]},
             # While the cut-scene plays, the timeline's steps drive the body, not its animator.
             "components": [{"type": "TimelineHandler"}],
             "overrides": [{"path": "", "component": "Orv::HumanoidBehavior", "fields": {
                 "CharacterName": "Ms Lindqvist", "DefaultAction": ref("customerIdle", "Orv::ActionTrigger")}}]},
            action("Customer Idle", "customerIdle", "Idle", Behavior=ref("customer", "Orv::HumanoidBehavior")),
            action("Customer Talk", "customerTalk", "Talk", Behavior=ref("customer", "Orv::HumanoidBehavior")),
            marker("talkLook", [0.55, 1.2, 1.95]),
            {"name": "Talk Camera", "id": "talkCamera", "active": False, "transform": {"position": [-1.35, 1.6, 0.75]},
             "components": [{"type": "VirtualCamera", "fields": {
                 "priority": 0, "fieldOfView": 40, "lookAt": ref("talkLook", "Transform")}}]}]


def handover(on_handed):
    """The technician steps to the desk, reaches for the laptop's front edge, lifts the laptop
    (it follows the right hand) and holds it out; the customer thanks, then `on_handed` runs."""
    reach_set_up = {"name": "Reach Set-up", "id": "reachSetUp", "components": [{"type": "Orv::StateIK", "fields": {
        "IsPlayer": True, "EffectRotation": False, "RightHand": ref("laptopGrip", "Transform")}}]}
    reach = action("Reach", "reach", "Reach", IsPlayer=True, TeleportPosition=ref("handoverSpot", "Transform"),
                   Lerp=True, LerpSpeed=3, Ik=ref("reachSetUp", "Orv::StateIK"),
                   OnActionStart=[show("deviceCamera", False), show("handCamera"), show("pointer", False),
                                  call("liftTimer", "Restart", component="TweenAnimation")])
    # Holding it, the technician turns to the customer.
    lift = action("Lift", "lift", "Hold", IsPlayer=True, Ik=ref("Laptop", "Orv::StateIK"),
                  TeleportPosition=ref("giveSpot", "Transform"), Lerp=True, LerpSpeed=2,
                  OnActionStart=[call("reachSetUp", "SetIk", False, component="Orv::StateIK"),
                                 call("thanksTimer", "Restart", component="TweenAnimation")])
    return [
        marker("handoverSpot", HANDOVER_SPOT),
        marker("giveSpot", GIVE_SPOT, [0, heading(GIVE_SPOT, CUSTOMER_AT), 0]),
        reach_set_up, reach, lift,
        later("liftTimer", 2.0, [call("lift", "SetAction", component="Orv::ActionTrigger")]),
        later("thanksTimer", 1.6, [show("handCamera", False), talk("thanks")]),
        conversation("thanks", [("It looks brand new! Thank you so much.", "customerTalk"),
                                ("See you next time!", None)], on_handed),
        marker("handLook", [0.0, DESK_TOP + 0.25, 2.35]),
        {"name": "Hand Camera", "id": "handCamera", "active": False, "transform": {"position": [1.0, 1.85, 2.75]},
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 20, "fieldOfView": 44, "lookAt": ref("handLook", "Transform")}}]},
    ]


def carried():
    """On the laptop's root: the hand set-up of the lift and the follower that keeps the laptop
    in the right hand, the grip at the palm, its screen towards the customer."""
    return [{"type": "Orv::StateIK", "fields": {"IsPlayer": True}},
            {"type": "Orv::TransformPositionLerp", "fields": {
                "IsPlayer": True, "BoneToFollow": RIGHT_HAND, "PositionOffset": [-GRIP[0], -GRIP[1], -GRIP[2]],
                "RotationOffset": [0, 180, 0]}}]


def level5():
    screws = [f"bezelScrew{i}" for i in range(1, 5)]
    steps = [
        Step("screws", "Tap the screw under the screwdriver: four screws hold the bezel", screws[0],
             on_begin=[show("driver"), call(screws[0], "ClickStatus", True, "MouseEvents_")], log="bezel unscrewed"),
        Step("bezel", "Hold the loose bezel by its top edge and drag it onto the grey tray", "bezelEdge", "traySpot",
             enable=["bezelLoose"], reveal=["traySpot"], on_begin=[call("Bezel", "CanDrag", True, "Drag_3d_Objects")],
             log="bezel removed"),
        Step("cable", "Unplug the display cable: drag its orange plug down onto the keyboard", "plug", "plugSpot",
             reveal=["plugSpot"], on_begin=[call("plug", "CanDrag", True, "Drag_3d_Objects")],
             log="display cable unplugged"),
        Step("old", "Drag the cracked panel out onto the tray", "Display", "traySpot2", reveal=["traySpot2"],
             on_begin=[call("Display", "CanDrag", True, "Drag_3d_Objects")], log="cracked panel taken out"),
        Step("new", "Drag the customer's new panel from its stand into the lid", "newPanel", "panelSeat",
             reveal=["panelSeat"], log="new panel fitted"),
        Step("latches", "Tap both latches at the bottom of the lid to lock the panel in", "latch1", "latch2",
             on_begin=[call(f"latch{i}", "ClickStatus", True, "MouseEvents_") for i in (1, 2)],
             log="both latches clicked"),
        # Lifted, the laptop carries its parts through the drop zones: they go first. The cracked
        # panel stays on the tray: a copy takes its place.
        Step("handover", "All done: tap the laptop to hand it back to the customer", "handoverPad",
             enable=["handoverPad"], on_begin=[*[show(z, False) for z in ZONES], show("Display", False),
                                               show("crackedOnTray")],
             log="laptop handed back"),
    ]
    chain = Chain(steps)
    display = part_size("Display")
    bezel = part_size("Bezel")
    cracks = [box(f"Crack{i}", f"crack{i}", [x, y, 0.0008], [l, 0.003, 0.0004], "#e8eef5", rot=[0, 0, a], lit=False)
              for i, (x, y, l, a) in enumerate([(0.02, 0.02, 0.2, 35), (-0.05, -0.01, 0.16, -20), (0.06, -0.03, 0.12, 70)], 1)]
    # Fitted, the panel also turns from its lean on the stand into the lid's angle.
    seat = drop_zone("Panel Seat", "panelSeat", DISPLAY_ON, [0.3, 0.2, 0.2], "NewPanel", "newPanel",
                     [call("newPanel", "Restart", component="TweenAnimation"), *chain.done(4)])

    def latch(i, x):
        return box(f"Latch {i}", f"latch{i}", [x, 0.006, 0.004], [0.02, 0.006, 0.004], "#f0c060",
                   components=tappable([1.4, 2.4, 3], [call(f"latch{i}", "ClickStatus", False, "MouseEvents_"),
                                                       show(f"latchShut{i}"),
                                                       call("panelLock", "LockCounter", component="TaskManager_")],
                                       can_click=False),
                   children=[box("Shut", f"latchShut{i}", [0, 0, 0.6], [1.1, 1.1, 0.4], GOOD, lit=False, active=False)])
    loosen = {"type": "TweenAnimation", "fields": {
        "id": "damage fan", "kind": 1, "from": BEZEL_ON, "to": [0, 0.11, 0.006], "duration": 0.3,
        "ease": 5, "autoPlay": False}}
    hand_over = [call("handoverPad", "ClickStatus", False, "MouseEvents_"),
                 call("reach", "SetAction", component="Orv::ActionTrigger")]
    device = laptop(parts={
        "Bezel": [loosen, *draggable("Bezel", "Bezel", [bezel[0], bezel[1], 0.006], "wrong_bezel", can_drag=False)],
        "Display": draggable("Display", "OldPanel", [display[0], display[1], 0.006], "wrong_old", can_drag=False),
    }, tags={"Bezel": "Bezel", "Display": "OldPanel"}, extra={
        "Display": cracks,
        "Bezel": [marker("bezelEdge", [0, 0.1, 0.003]),
                  *bezel_screws(screws, [call("tasks", "ScrewCounter", component="CustomTaskManager")]),
                  box("Loose", "bezelLoose", [0, 0, 0.0035], [bezel[0], bezel[1], 0.0004], "#f0a03060", lit=False,
                      active=False)],
        "Lid": [box("Display Plug", "plug", PLUG_ON, [0.03, 0.008, 0.006], "#f08a30", tag_name="Plug",
                    components=draggable("plug", "Plug", [1.4, 2.5, 3], "wrong_plug", can_drag=False)),
                seat, latch(1, -0.13), latch(2, 0.13),
                marker("bezelHome", BEZEL_ON), marker("plugHome", PLUG_ON),
                # Locked in, the new panel becomes part of the lid, so it goes where the laptop goes.
                {**part_copy("Fitted Panel", "fittedPanel", "Display", DISPLAY_ON, tint=NEW_PANEL), "active": False}],
        "Laptop": [marker("laptopGrip", GRIP),
                   # Over the front of the base, clear of the unplugged cable resting on the keyboard.
                   {"name": "Hand Over Pad", "id": "handoverPad", "active": False,
                    "transform": {"position": [0, 0.02, 0.075]}, "components": tappable([0.34, 0.04, 0.09], hand_over)}],
    })
    device["components"] = carried()
    new_panel = part_copy("New Panel", "newPanel", "Display", [0.4, DESK_TOP + 0.075, 2.97], rot=PANEL_ON_STAND,
                          tint=NEW_PANEL, tag="NewPanel", components=[
                              *draggable("newPanel", "NewPanel", [display[0], display[1], 0.006], "wrong_new"),
                              {"type": "TweenAnimation", "fields": {"id": "seat", "kind": 2, "from": PANEL_ON_STAND,
                                                                    "to": LID_OPEN, "duration": 0.4, "ease": 5,
                                                                    "autoPlay": False}}])
    scene = [
        device,
        *customer(),
        *cutscene([log_step("the customer brought the laptop in"), talk("complaint"),
                   call("hint_listen", "HelpText", component="HelpText_")]),
        conversation("complaint", [
            ("Hi! I knocked my laptop off the sofa last night and the screen cracked.", "customerTalk"),
            ("It still starts, but I can hardly read a thing through the cracks.", None),
            ("I bought a new panel on the way here. Could you fit it?", None)],
            [talk("reply")]),
        conversation("reply", [("Sure. The bezel comes off first, then I swap the panel.", None)],
                     [log_step("the customer explained the fault"), call("begin", "Restart", component="TweenAnimation")],
                     is_player=True),
        *handover(chain.done(6)),
        {"model": "models/screwdriver.glb", "name": "Screwdriver", "id": "driver", "active": False,
         # Its handle leans up and to the right, out of the line of sight onto the screws.
         "transform": {"position": [0.25, DESK_TOP + 0.12, 2.72], "rotation": [-40, 0, -45]},
         "components": [{"type": "FollowTargets", "fields": {
             "screwTargets": [ref(s) for s in screws], "speed": 6, "taskCompletedEvent": [show("driver", False)]}}]},
        {**later("bezelFreed", 0.5, chain.done(0), auto=True), "active": False},
        box("Parts Tray", "tray", [-0.38, DESK_TOP + 0.006, 2.95], [0.2, 0.012, 0.16], "#3b4a5c"),
        drop_zone("Tray Spot", "traySpot", [-0.38, DESK_TOP + 0.02, 2.95], [0.26, 0.3, 0.24], "Bezel", "Bezel",
                  chain.done(1)),
        drop_zone("Tray Spot 2", "traySpot2", TRAY2, [0.26, 0.3, 0.24], "OldPanel", "Display",
                  chain.done(3)),
        drop_zone("Plug Spot", "plugSpot", [0, DESK_TOP + 0.03, 2.9], [0.12, 0.1, 0.08], "Plug", "plug",
                  chain.done(2)),
        new_panel,
        box("Panel Stand", "stand", [0.4, DESK_TOP + 0.004, 2.99], [0.2, 0.008, 0.06], "#3b4a5c"),
        # Locked in, the panel gets its cable and its bezel back.
        {"name": "Panel Lock", "id": "panelLock", "components": [{"type": "TaskManager_", "fields": {
            "lockCounterEvents": chain.done(5, *refit("Bezel", "bezelHome"), *refit("plug", "plugHome"),
                                            show("newPanel", False), show("fittedPanel"),
                                            call("refitted", "Restart", component="TweenAnimation"))}}]},
        later("refitted", 1.2, [settled("Bezel"), settled("plug")]),
        {**part_copy("Cracked Panel", "crackedOnTray", "Display", TRAY2, rot=LID_OPEN), "active": False,
         "children": [dict(c, id=c["id"] + "Copy") for c in cracks]},
        *camera([0.05, DESK_TOP + 0.36, 2.42], [0.02, DESK_TOP + 0.12, 2.92], 52),
    ]
    wrong = [("hint_listen", "A customer: hear what happened, then tap Next"),
             ("wrong_bezel", "The bezel goes on the grey tray, left of the laptop"),
             ("wrong_plug", "Pull the plug down off its socket and let go on the keyboard"),
             ("wrong_old", "The cracked panel goes on the grey tray"),
             ("wrong_new", "Let go of the new panel in the empty lid, where the ring points")]
    ui = [button("Skip Intro", "Skip intro", [], (-140, 80), (230, 96), anchor=(1, 0), obj_id="skipIntro", caption_size=30,
                 active=False)]
    # The fourth screw out, the task manager springs the bezel loose and the next step comes up.
    tasks = {"damageFan": ref("Bezel"), "replacedFan": ref("bezelLoose"), "fanTrigger": ref("bezelFreed")}
    return level(5, "Replace the cracked display", chain, scene, ui, wrong, opening=[play_cutscene()], tasks=tasks)


LEVELS = [level1, level2, level3, level4, level5]


def seated(obj_id, auto):
    """Scene side: the technician takes its place at the desk and the walking controls fade out;
    the repair is all hands. A moment after the level (or, walked, the cut-away) hands over."""
    return {"name": "Seated", "id": obj_id, "components": [{"type": "TweenAnimation", "fields": {
        "id": "seated", "kind": 3, "from": [1, 1, 1], "to": [1, 1, 1], "duration": 0.2, "autoPlay": auto,
        # Faded out they would still take the touches meant for the parts under them.
        "onComplete": [call("managers", "Focus", True, "Orv::UIManager"), show("controls", False)]}}]}


def gameplay_children(n):
    """Level 1 is walked: across the office to the desk, where its repair begins after the cut-away.
    Level 5 has its dialogue box. The others start seated."""
    if n == 1:
        return [*bench_walk("lap", "Laptop", [
            call("managers", "SetPlayerPosition", ref("lap1/seat", "Transform"), "Orv::GameManager"),
            call("lap1/begin", "Restart", component="TweenAnimation")]), seated("lap1Seated", False)]
    if n == 5:
        return [{"template": "DialogueBox", "id": "lap5Dialogue"}, seated("lap5Seated", True)]
    return [seated(f"lap{n}Seated", True)]


def gameplay_overrides(n):
    """A level that begins its repair late sits the technician down again as it begins."""
    if n not in (1, 5):
        return []
    return [{"path": "Seated Again", "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
        call(f"lap{n}Seated", "Restart", component="TweenAnimation")]}}]


def main():
    for n, make in enumerate(LEVELS, 1):
        write(ROOT / "templates" / f"LevelLaptop{n}.json", make())
    write(ROOT / INTRO, intro_timeline())


if __name__ == "__main__":
    main()
