#!/usr/bin/env python3
"""Writes the five phone levels (content/templates/LevelPhone1..5.json).

The phone lies on the repair mat of the counter, seen from close above by the level's own camera.
Every repair step is an object of its own, switched on by the step before: when it comes on it
points the tutorial ring at what to touch, shows its help line and arms its parts; its done list
logs the step, chimes, shows what changed and switches on the next step.

Run from the repository root, then regenerate the gameplay scene:
    python3 tools/levels/phone.py && python3 tools/generate_level_scenes.py
"""
import json
import math
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from scene_kit import (ACCENT, ENVIRONMENTS, LIGHT, MODES, REFERENCE, ROOT, bench_walk, button,  # noqa: E402
                       call, click_sound, full_screen, image, model, obj, rect, ref, show, text, widget, write)

MODE, PREFIX = "Phone", "ph"
BOX, SPHERE, CYLINDER = 0, 1, 2
ROOMS = ["PhoneCounter"] + [e for e in ENVIRONMENTS if e != "PhoneCounter"]

# The phone lies on the repair mat, its long side left to right (camera end left, charging port
# right). Sizes and positions of its parts come from tools/models/phone.py.
MAT_TOP = 1.0
W, L, T = 0.072, 0.15, 0.008
PHONE = (0.0, MAT_TOP + T / 2, 2.84)
FACE_UP, FACE_DOWN, PORT_FRONT = (0, 90, 0), (0, 90, 180), (0, 180, 0)
STEEL, DARK_STEEL, WARN_RED, SAFE_GREEN = "#b8bec6", "#4a4f57", "#e8614d", "#4fb070"


def on_phone(local, pose=FACE_UP):
    """World point of a point in the phone's own (game) axes, for the phone lying in `pose`."""
    x, y, z = local
    if pose[2] == 180:
        x, y = -x, -y
    a = math.radians(pose[1])
    c, s = math.cos(a), math.sin(a)
    return (round(PHONE[0] + x * c + z * s, 5), round(PHONE[1] + y, 5), round(PHONE[2] - x * s + z * c, 5))


def read_model(path):
    """Each node of a glTF binary by name: its position in the game's axes, mesh and material."""
    data = (ROOT / path).read_bytes()
    size = struct.unpack("<I", data[12:16])[0]
    gltf = json.loads(data[20:20 + size])
    nodes = {}
    for node in gltf["nodes"]:
        x, y, z = node.get("translation", (0, 0, 0))
        mesh = node.get("mesh")
        material = gltf["meshes"][mesh]["primitives"][0].get("material") if mesh is not None else None
        nodes[node["name"]] = {"position": (-x, y, z), "mesh": mesh, "material": material,
                               "children": [gltf["nodes"][c]["name"] for c in node.get("children", [])]}
    return nodes


PHONE_MODEL = "models/phone.glb"
PHONE_NODES = read_model(PHONE_MODEL)


def phone_part(name, obj_id, pose, components=(), children=(), active=True, tag=None, offset=(0, 0, 0),
               with_children=True):
    """One of the phone's parts as an object of the level's own (so event lists can reach it),
    drawn with the model's mesh and material where the model has it; the model's own copy is
    hidden by `hide_parts`."""
    node = PHONE_NODES[name]
    local = [a + b for a, b in zip(node["position"], offset)]
    return obj(name, obj_id, on_phone(local, pose), pose, components=[*part_renderer(name), *components],
               children=[*[sub_part(c) for c in node["children"] if with_children], *children], active=active, tag=tag)


def part_renderer(name):
    node = PHONE_NODES[name]
    if node["mesh"] is None:
        return []
    return [{"type": "MeshRenderer", "fields": {
        "meshFile": {"asset": f"{PHONE_MODEL}#mesh{node['mesh']}.0"},
        "material": {"asset": f"{PHONE_MODEL}#material{node['material']}"}}}]


def sub_part(name):
    node = PHONE_NODES[name]
    return obj(name, pos=node["position"], components=part_renderer(name),
               children=[sub_part(c) for c in node["children"]])


def hide_parts(*paths):
    return [{"path": p, "active": False} for p in paths]


def prim(name, pos, size, color, shape=BOX, obj_id=None, rot=None, lit=True, components=(), children=(),
         active=True, tag=None):
    """A primitive part; `size` is its scale (a unit box, a sphere of diameter 1, a cylinder 2 high)."""
    fields = {"mesh": shape, "color": color}
    if not lit:
        fields["lit"] = False
    return obj(name, obj_id, pos, rot, size, [{"type": "MeshRenderer", "fields": fields}, *components],
               children, active, tag)


def tf(obj_id):
    return ref(obj_id, "Transform")


def tween(kind, start, end, duration, on_complete=(), on_rewind=(), ease=6, tween_id="move"):
    """A move (0 world, 1 local) or turn (2) that an event list plays with `Restart`."""
    fields = {"id": tween_id, "kind": kind, "from": list(start), "to": list(end), "duration": duration,
              "ease": ease, "autoPlay": False}
    if on_complete:
        fields["onComplete"] = list(on_complete)
    if on_rewind:
        fields["onRewind"] = list(on_rewind)
    return {"type": "TweenAnimation", "fields": fields}


def play(target):
    return call(target, "Restart", component="TweenAnimation")


def box_collider(size=(1, 1, 1), trigger=False):
    fields = {"size": list(size)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def draggable(part_id, wrong_drop=None, speed=6):
    """A part a finger drags once its step allows it (`can_drag`). Held, it follows the finger;
    let go anywhere but its target it glides home and, with `wrong_drop`, says why and buzzes."""
    up = [call(part_id, "CanReturn", True, "Drag_3d_Objects")]
    if wrong_drop:
        up += [call(part_id, "HelpText", component="HelpText_"), buzz()]
    comps = [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
             {"type": "Drag_3d_Objects", "fields": {
                 "speed": speed, "canDrag": False, "mouseUpEvent": up,
                 "mouseDownEvent": [call(part_id, "CanReturn", False, "Drag_3d_Objects")]}}]
    if wrong_drop:
        comps.append(help_line(wrong_drop))
    return comps


def drop_zone(name, zone_id, pos, size, part_id, tag, on_fitted, active=False):
    """A part's target, armed by its step: the part entering it glides into its middle and stays."""
    return obj(name, zone_id, pos, active=active, components=[box_collider(size, trigger=True), {
        "type": "TriggerZone", "fields": {"tag": tag, "onEnter": [
            call(part_id, "ChangeTarget", tf(zone_id), "Drag_3d_Objects"),
            call(part_id, "CanReturn", True, "Drag_3d_Objects"),
            call(zone_id, "SetActive", False),
            *on_fitted]}}])


def sensor(name, zone_id, pos, size, tag, on_enter, active=False):
    """A trigger that counts every entry of a tool (the pick in the port, the heat gun over the glass)."""
    return obj(name, zone_id, pos, active=active, components=[
        box_collider(size, trigger=True), {"type": "TriggerZone", "fields": {"tag": tag, "onEnter": list(on_enter)}}])


def can_drag(part_id):
    return call(part_id, "CanDrag", True, "Drag_3d_Objects")


def clickable(on_down, enabled=True):
    fields = {"mouseDownEvents": list(on_down)}
    if not enabled:
        fields["canClick"] = False
    return {"type": "MouseEvents_", "fields": fields}


def help_line(sentence):
    return {"type": "HelpText_", "fields": {"sentences": sentence}}


def swipes(**events):
    """A swipe reader live only while its step is: `left=[...]`, `right=`, `up=`, `down=`."""
    fields = {}
    for side, flag, key in (("left", "Swipe_Left", "left_Swipe_Event"), ("right", "Swipe_Right", "Right_Swipe_Event"),
                            ("up", "Up_Swipe", "UpSwipe_Event"), ("down", "Down_Swipe", "Down_Swipe_Event")):
        if side in events:
            fields[flag] = True
            fields[key] = list(events[side])
    return {"type": "Swip", "fields": fields}


def fill(bar_id):
    return call(bar_id, "_ImageFiller", component="Slider_")


def auto_fill(bar_id):
    return call(bar_id, "ResetToDefaultAndCall", component="Slider_")


def bar(bar_id, caption, step, on_full, stages=(), wait=0.1, color="#4fd08a"):
    """A bar low on the screen: each `fill` adds `step`; `auto_fill` adds it every `wait` seconds
    until full. `stages`: (value, colour or None, events) as the bar passes a tenth."""
    fields = {"sliderWait": wait, "increaseInValue": step, "useSlider": False, "useImageFiller": True,
              "useColor": True, "fillerImage": ref(bar_id, "Image"), "sliderEndEvent": list(on_full)}
    if stages:
        fields["specificTask"] = True
        fields["specificTasks"] = [{"specificValue": v, "useColor": bool(c), **({"sliderColor": c} if c else {}),
                                    "specificEvent": list(events)} for v, c, events in stages]
    return widget("Bar", rect((0.5, 0), (0, 150), (560, 36)), image("#1d2430d0", False), children=[
        widget("Fill", rect((0, 0), (0, 0), (-8, -8), (1, 1)),
               {"type": "Image", "fields": {"color": color, "sprite": {"asset": "sprites/sandbox_bar.png"},
                                            "type": 3, "fillMethod": 0, "raycastTarget": False}},
               {"type": "Slider_", "fields": fields}, obj_id=bar_id),
        widget("Caption", rect((0.5, 1), (0, 24), (560, 36)), text(caption, 24, LIGHT)),
    ])


def log(line):
    return call("level", "Log", f"step: {line}", "DebugLog")


def chime():
    return call("chime", "Play", component="AudioSource")


def buzz():
    return call("buzz", "Play", component="AudioSource")


def point(first, second=None):
    """The ring rests on `first`, or glides from `first` to `second` and back: the way to drag."""
    return [show("pointer"),
            call("pointer", "Target1", tf(first), "Tutorial_"),
            call("pointer", "Target2", tf(second or first), "Tutorial_")]


def caption(name, line, obj_id=None, y=48, top=False):
    """An instruction low on the screen (or, `top`, `y` below the top); it stays while the help
    panel comes and goes."""
    return widget(name, rect((0.5, 1 if top else 0), (0, -y if top else y), (1100, 64)), image("#1d2430c0", False),
                  obj_id=obj_id, children=[
        widget("Text", rect((0, 0), (0, 0), (-24, 0), (1, 1)), text(line, 28, LIGHT))])


class Level:
    """A level's steps, props and phone, written out as its template."""

    def __init__(self, n, steps, pose=FACE_UP, camera=(0, 1.416, 2.60), look_at=(0, MAT_TOP, 2.84), fov=40):
        self.n, self.count, self.pose = n, steps, pose
        self.camera, self.look_at, self.fov = camera, look_at, fov
        self.steps, self.props, self.overrides = [], [], []
        self.intro = None  # an instruction shown until the repair begins (level 1's walk)
        self.root_components, self.widgets = [], []  # more on the level's root and its canvas
        self.player_at = None  # where the technician stands when the level starts (an object id)

    def done(self, k, what, *changes, then_next=True):
        """The list that ends step k: the log line, the chime, the visible change, the next step
        (unless something else brings it on: `then_next=False`)."""
        tail = ([show("pointer", False), call("level", "ActivityComplete", 1.5, "Orv::Activity")]
                if k == self.count else [show(f"step{k + 1}")] if then_next else [])
        return [log(what), chime(), *changes, show(f"step{k}", False), *tail]

    def step(self, sentence, on_enable=(), components=(), children=()):
        k = len(self.steps) + 1
        self.steps.append(widget(
            f"Step {k}", full_screen(), help_line(sentence),
            {"type": "EventTriggers", "fields": {"OnEnableEvent": [
                call(f"step{k}", "HelpText", component="HelpText_"), *on_enable]}},
            *components, obj_id=f"step{k}", active=False, children=[
                caption("Caption", f"{k}/{self.count}   {sentence}"), *children]))

    def template(self):
        assert len(self.steps) == self.count, f"level {self.n}: {len(self.steps)} steps, planned {self.count}"
        pointer = widget("Pointer", rect((0.5, 0.5), (0, 0), (96, 96)),
                         {"type": "Image", "fields": {"sprite": {"asset": "sprites/touch_ring.png"},
                                                      "color": ACCENT, "raycastTarget": False}},
                         {"type": "Tutorial_", "fields": {"multipleTarget": True, "Lerp_Speed": 0.7}},
                         {"type": "LocalScalePulse", "fields": {"pulseSpeed": 0.5, "MaxScale": 0.25}},
                         obj_id="pointer", active=False)
        phone = model(PHONE_MODEL, "Phone", "phone", PHONE, self.pose, overrides=self.overrides)
        # Under the help panel: the bottom of the screen holds the stick, Run and Jump while the technician walks.
        intro = [caption("Intro", self.intro, "intro", y=180, top=True)] if self.intro else []
        return {"objects": [{
            "id": "level", "name": "Level",
            "components": [
                {"type": "Orv::Activity", "fields": {
                    "Cash": 100 + 50 * (self.n - 1), "OnInitDelayTimer": 0.5,
                    **({"PlayerInitPosition": tf(self.player_at)} if self.player_at else {}),
                    "OnInit": [begin()]}},
                {"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
                    *([show("intro", False)] if self.intro else []), show("closeUp"), show("step1")]}},
                {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": REFERENCE}},
                {"type": "DebugLog"},
                *self.root_components,
                *click_sound()],
            "children": [
                {"name": "Environment", "id": "environment",
                 "components": [{"type": "Orv::EnvironmentSceneLoadManager", "fields": {
                     "InitFromGameManager": False, "sceneName": ROOMS}}]},
                obj("Look At", "lookAt", self.look_at),
                obj("Close-up Camera", "closeUp", self.camera, active=False, components=[
                    {"type": "VirtualCamera", "fields": {"priority": 20, "fieldOfView": self.fov,
                                                         "lookAt": tf("lookAt")}}]),
                obj("Chime", "chime", components=[{"type": "AudioSource", "fields": {
                    "clip": {"asset": "sounds/step_done.wav"}, "volume": 0.7}}]),
                obj("Buzz", "buzz", components=[{"type": "AudioSource", "fields": {
                    "clip": {"asset": "sounds/wrong.wav"}, "volume": 0.6}}]),
                phone, *self.props, *intro, *self.steps, *self.widgets, pointer]}]}


def begin():
    """The close-up camera and step 1: what the activity's start (or the walk) leads to."""
    return call("level", "OnEvent", component="ConditionalTriggerEvents")


# ---------------------------------------------------------------------------------------------
# Level 1: peel off the shattered screen protector. Teaches tap, swipe and drag in turn.

WALK = "Walk over to the counter: push the stick up, or hold W"


def level1():
    lv = Level(1, 5)
    lv.intro = "Head for the counter: the repair starts there"  # stays after the help line's how-to
    lv.overrides.append({"path": "Screen/Protector", "active": False})
    y = PHONE[1] + T / 2 + 0.0018
    rest, lifted = (PHONE[0], y, PHONE[2]), (PHONE[0] + 0.012, y + 0.012, PHONE[2])
    cracks = [prim(f"Crack {i + 1}", (x, 0.7, z), (w, 0.4, 0.05), "#39404c", lit=False, rot=(0, a, 0))
              for i, (x, z, w, a) in enumerate(((-0.12, 0.1, 0.75, 28), (0.18, -0.1, 0.55, -38),
                                                 (0.3, 0.22, 0.35, 72), (-0.32, -0.25, 0.4, -12),
                                                 (0.02, -0.3, 0.3, 55)))]
    # The sheet lifts on its own tween; its holder carries the peel to the tray.
    sheet = prim("Sheet", (0, 0, 0), (0.142, 0.0012, 0.066), "#cfdbe8c0", obj_id="oldSheet",
                 components=[box_collider((1, 4, 1)),
                             clickable([call("oldSheet", "ClickStatus", False, "MouseEvents_"),
                                        play("oldSheet")], enabled=False),
                             tween(1, (0, 0, 0), (lifted[0] - rest[0], lifted[1] - rest[1], 0), 0.5,
                                   on_complete=lv.done(1, "the cracked protector's corner lifted"))],
                 children=cracks)
    tray = (-0.18, MAT_TOP, 2.84)
    old = obj("Old Protector", "oldProtector", rest, components=[
        tween(0, rest, (tray[0], tray[1] + 0.012, tray[2]), 0.7, ease=5,
              on_complete=lv.done(2, "the cracked protector peeled off into the tray"))], children=[sheet])
    smudges = [prim(f"Smudge {i + 1}", (x, y - 0.0009, z), (0.03, 0.0006, 0.022), "#8d8574a0", shape=SPHERE, obj_id=f"smudge{i + 1}")
               for i, (x, z) in enumerate(((-0.04, 2.83), (0.02, 2.852), (0.05, 2.828), (-0.01, 2.835)))]
    new_at = (0.185, MAT_TOP + 0.003, 2.84)
    bubbles = [prim(f"Bubble {i + 1}", (x, 1.5, z), (0.09, 1.2, 0.18), "#ffffffd0", shape=SPHERE, obj_id=f"bubble{i + 1}")
               for i, (x, z) in enumerate(((-0.25, 0.15), (0.1, -0.2), (0.3, 0.2)))]
    fitted = (PHONE[0], y, PHONE[2])
    lv.props += [
        prim("Waste Tray", (tray[0], tray[1] + 0.004, tray[2]), (0.1, 0.008, 0.085), "#3a3f47", obj_id="tray"),
        prim("Backing Card", (new_at[0], MAT_TOP + 0.001, new_at[2]), (0.16, 0.002, 0.085), "#f4f1ea"),
        old, *smudges,
        prim("New Protector", new_at, (0.142, 0.0012, 0.066), "#9fd4ff90", obj_id="newProtector", tag="Protector",
             components=[box_collider((1, 4, 1)),
                         *draggable("newProtector", "Drop the new protector right on top of the screen")],
             children=bubbles),
        drop_zone("Screen Outline", "screenOutline", fitted, (0.08, 0.1, 0.05), "newProtector", "Protector",
                  lv.done(4, "the new protector laid on the screen")),
        obj("Glass Left", "glassLeft", (PHONE[0] - 0.05, y, PHONE[2])),
        obj("Glass Right", "glassRight", (PHONE[0] + 0.05, y, PHONE[2])),
        obj("Corner", "corner", (PHONE[0] + 0.06, y, PHONE[2] - 0.025)),
    ]
    lv.step("Tap the cracked screen protector to lift its corner",
            [*point("corner"), call("oldSheet", "ClickStatus", True, "MouseEvents_")])
    lv.step("Swipe left across the screen to peel the protector off",
            point("glassRight", "glassLeft"), [swipes(left=[play("oldProtector")])])
    wipe = [fill("wipeBar")]
    lv.step("Swipe left and right to wipe the glass clean",
            point("glassLeft", "glassRight"), [swipes(left=wipe, right=wipe)],
            [bar("wipeBar", "Clean glass", 0.25, lv.done(3, "the glass wiped clean", show("smudge4", False)),
                 stages=[(0.2, None, [show("smudge1", False)]), (0.5, None, [show("smudge2", False)]),
                         (0.7, None, [show("smudge3", False)])])])
    lv.step("Drag the new protector onto the screen",
            [*point("newProtector", "glassRight"), show("screenOutline"), can_drag("newProtector")])
    squeeze = [fill("bubbleBar")]
    lv.step("Swipe up or down over the screen to push the bubbles out",
            point("glassLeft", "glassRight"), [swipes(up=squeeze, down=squeeze)],
            [bar("bubbleBar", "Bubbles out", 0.34, lv.done(5, "the bubbles pushed out", show("bubble3", False)),
                 stages=[(0.3, None, [show("bubble1", False)]), (0.6, None, [show("bubble2", False)])])])
    return lv


# ---------------------------------------------------------------------------------------------
# Level 2: replace the worn-out battery. The phone lies face down; heat, pry, dissolve, swap, close.

def once(obj_id, name, reader):
    """A swipe reader that acts on the first swipe only (it switches itself off)."""
    return obj(name, obj_id, components=[reader])


def level2():
    lv = Level(2, 6, pose=FACE_DOWN)
    pose = FACE_DOWN
    lv.overrides += hide_parts("BackCover", "Battery")
    # The model's battery lies inside the solid frame: here it sits on the frame's back, under the cover.
    battery_lift, cover_lift = (0, -0.005, 0), (0, -0.0042, 0)
    cover_at = on_phone([a + b for a, b in zip(PHONE_NODES["BackCover"]["position"], cover_lift)], pose)
    aside = (-0.175, MAT_TOP + 0.001, 2.93)
    battery_at = on_phone([a + b for a, b in zip(PHONE_NODES["Battery"]["position"], battery_lift)], pose)
    back_top = cover_at[1] + 0.0005
    pad_at = (0.19, MAT_TOP + 0.004, 2.84)
    cover = phone_part("BackCover", "cover", pose, offset=cover_lift, components=[
        box_collider((0.07, 0.006, 0.148)),
        clickable([call("cover", "ClickStatus", False, "MouseEvents_"),
                   call("cover", "PlayBackwards", component="TweenAnimation")], enabled=False),
        tween(0, cover_at, aside, 0.7, ease=5,
              on_complete=lv.done(2, "the back cover prised open", show("pick", False), show("warmGlow", False)),
              on_rewind=lv.done(6, "the back cover closed"))],
        children=[prim("Warm Glow", (0, -0.0008, 0), (0.07, 0.0004, 0.146), "#ff7a2a70", lit=False,
                       obj_id="warmGlow", active=False)])
    stripes = [prim(f"Element {i + 1}", (0, 0.6, z), (0.9, 0.2, 0.08), "#8c2a1a") for i, z in enumerate((-0.3, 0, 0.3))]
    pick_from, pick_to = (-0.06, MAT_TOP + 0.003, 2.772), (0.06, MAT_TOP + 0.003, 2.772)
    glue = [prim(f"Glue {i + 1}", (battery_at[0] + dx, battery_at[1] + 0.0025, battery_at[2]), (0.012, 0.001, 0.05),
                 "#f2efe2", obj_id=f"glue{i + 1}") for i, dx in enumerate((-0.03, 0.03))]
    solvent = obj("Solvent", "solvent", (0.035, MAT_TOP + 0.009, 2.93), (-90, 0, 0), active=False, children=[
        prim("Barrel", (0, 0, 0), (0.014, 0.028, 0.014), "#d8f0ffa0", CYLINDER),
        prim("Liquid", (0, 0.008, 0), (0.01, 0.018, 0.01), "#59b8f0", CYLINDER),
        prim("Nozzle", (0, 0.034, 0), (0.004, 0.008, 0.004), STEEL, CYLINDER),
        obj("Plunger Start", "plungerStart", (0, -0.036, 0)),
        obj("Plunger End", "plungerEnd", (0, -0.014, 0)),
        obj("Plunger", "plunger", (0, -0.036, 0), tag="Plunger", components=[
            {"type": "CapsuleCollider", "fields": {"radius": 0.006, "height": 0.03}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "InjectionDrag", "fields": {"dragSpeed": 0.02, "Speed": 3,
                                                 "start_pos": tf("plungerStart"), "end_pos": tf("plungerEnd")}}],
            children=[prim("Rod", (0, 0, 0), (0.004, 0.014, 0.004), "#f4f1ea", CYLINDER),
                      prim("Thumb Pad", (0, -0.014, 0), (0.016, 0.002, 0.016), "#3f7fc0", CYLINDER)]),
        obj("Tip", "solventTip", (0, -0.008, 0), components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.004}},
            {"type": "TriggerZone", "fields": {"tag": "Plunger", "onEnter": lv.done(
                3, "the battery glue dissolved", show("glue1", False), show("glue2", False), show("solvent", False))}}]),
    ])
    bin_at = (-0.19, MAT_TOP, 2.76)
    new_at = (0.19, MAT_TOP + 0.0025, 2.84)
    lv.props += [
        cover,
        prim("Heat Pad", pad_at, (0.11, 0.006, 0.06), "#e07a3a", obj_id="heatPad", tag="HeatPad",
             components=[box_collider((1, 3, 1)),
                         *draggable("heatPad", "Lay the heat pad flat on the back of the phone")],
             children=stripes),
        drop_zone("Back Of The Phone", "padZone", (0, back_top + 0.003, PHONE[2]), (0.1, 0.1, 0.06), "heatPad",
                  "HeatPad", [auto_fill("heatBar")]),
        model("models/pick.glb", "Pick", "pick", pick_from, (0, 180, 0),
              components=[tween(0, pick_from, pick_to, 0.6, on_complete=[play("cover")])]),
        obj("Pick End", "pickEnd", pick_to),
        *glue,
        phone_part("Battery", "oldBattery", pose, tag="OldBattery", offset=battery_lift, components=[
            box_collider((0.06, 0.008, 0.09)),
            *draggable("oldBattery", "The worn-out battery goes into the green recycling box")]),
        prim("Recycling Box", (bin_at[0], bin_at[1] + 0.012, bin_at[2]), (0.1, 0.024, 0.075), SAFE_GREEN,
             obj_id="recycling", children=[prim("Label", (0, 0.52, 0), (0.5, 0.05, 0.5), "#f4f1ea")]),
        drop_zone("Recycling Drop", "recycleZone", (bin_at[0], bin_at[1] + 0.016, bin_at[2]), (0.1, 0.1, 0.075),
                  "oldBattery", "OldBattery", lv.done(4, "the old battery dropped into recycling")),
        obj("New Battery", "newBattery", new_at, pose, active=False, tag="NewBattery", components=[
            *part_renderer("Battery"), box_collider((0.06, 0.008, 0.09)),
            *draggable("newBattery", "Fit the new battery into the empty bay in the phone")],
            children=[prim("Label", (0, -0.0021, 0.01), (0.05, 0.0004, 0.035), SAFE_GREEN)]),
        drop_zone("Battery Bay", "bayZone", battery_at, (0.07, 0.1, 0.05), "newBattery", "NewBattery",
                  lv.done(5, "the new battery fitted")),
        solvent,
    ]
    lv.step("Drag the heat pad onto the back of the phone to soften the glue",
            [*point("heatPad", "cover"), can_drag("heatPad"), show("padZone")],
            children=[bar("heatBar", "Heating the glue", 0.05, lv.done(1, "the back cover heated",
                                                                          show("heatPad", False), show("warmGlow")),
                          stages=[(0.5, "#f0a030", []), (0.8, WARN_RED, [])], color="#f0d030")])
    lv.step("Swipe right along the edge to slide the pick under the cover",
            point("pick", "pickEnd"),
            children=[once("pryReader", "Swipe Reader",
                           swipes(right=[play("pick"), show("pryReader", False)]))])
    lv.step("Press the solvent plunger and drag it down to loosen the battery glue",
            [show("solvent"), *point("plunger", "plungerEnd")])
    lv.step("Drag the old battery into the green recycling box",
            [*point("oldBattery", "recycling"), can_drag("oldBattery"), show("recycleZone")])
    lv.step("Drag the new battery into the phone",
            [show("newBattery"), *point("newBattery", "oldBatteryHome"), can_drag("newBattery"), show("bayZone")])
    lv.step("Tap the back cover to close the phone",
            [*point("cover"), call("cover", "ClickStatus", True, "MouseEvents_")])
    lv.props.append(obj("Battery Home", "oldBatteryHome", battery_at))
    return lv


# ---------------------------------------------------------------------------------------------
# Level 3: clear the lint from the charging port. The port end faces the camera, seen close up.

def level3():
    pose = PORT_FRONT
    port = on_phone(PHONE_NODES["ChargingPort"]["position"], pose)
    mouth = (port[0], port[1], port[2] - 0.0035)  # the port's opening, on the phone's end
    look = (0, PHONE[1], 2.785)
    pitch, distance = math.radians(34), 0.46  # far enough that nothing comes near the near plane
    lv = Level(3, 4, pose=pose, fov=16, look_at=look, camera=(
        0, round(look[1] + distance * math.sin(pitch), 4), round(look[2] - distance * math.cos(pitch), 4)))
    lv.overrides += hide_parts("Screen/Protector")
    screen_top = PHONE[1] + T / 2 + 0.0012
    lint = [prim(f"Lint {i + 1}", (mouth[0] + dx, mouth[1] + dy, mouth[2] - 0.0004), (0.0042, 0.0026, 0.003),
                 "#b3aa9a", SPHERE, obj_id=f"lint{i + 1}", active=False)
            for i, (dx, dy) in enumerate(((-0.0024, 0.0002), (0.0006, -0.0003), (0.0028, 0.0004)))]
    torch_at = (0.06, MAT_TOP + 0.009, 2.735)
    beam_mid = ((torch_at[0] + mouth[0]) / 2, (torch_at[1] + mouth[1]) / 2, (torch_at[2] + mouth[2]) / 2)
    torch = obj("Torch", "torch", torch_at, (0, 58, 90), components=[
        box_collider((0.03, 0.06, 0.03)),
        clickable([call("torch", "ClickStatus", False, "MouseEvents_"), show("torchLight"), show("beam"),
                   *[show(f"lint{i + 1}") for i in range(3)],
                   *lv.done(1, "the torch lit up the lint in the port")], enabled=False)],
        children=[prim("Body", (0, 0, 0), (0.014, 0.022, 0.014), "#e8b23a", CYLINDER),
                  prim("Head", (0, 0.024, 0), (0.019, 0.004, 0.019), "#2b2f36", CYLINDER),
                  prim("Lens", (0, 0.0285, 0), (0.015, 0.0006, 0.015), "#fff6c8", CYLINDER, lit=False),
                  prim("Switch", (0.007, -0.006, 0), (0.003, 0.008, 0.005), WARN_RED)])
    pick_at = (-0.065, MAT_TOP + 0.002, 2.75)
    plug_at = (0.065, MAT_TOP + 0.003, 2.805)
    plugged = (mouth[0], mouth[1], mouth[2] - 0.008)
    icon_z = 2.815
    icon = [prim("Glow", (0, screen_top, 2.84), (0.064, 0.0003, 0.14), "#10301c", lit=False),
            prim("Battery Outline", (0, screen_top + 0.0003, icon_z), (0.026, 0.0003, 0.04), "#6cc070", lit=False),
            prim("Battery Inside", (0, screen_top + 0.0006, icon_z), (0.02, 0.0003, 0.034), "#10301c", lit=False),
            prim("Battery Tip", (0, screen_top + 0.0003, icon_z + 0.023), (0.01, 0.0003, 0.006), "#6cc070",
                 lit=False),
            prim("Bolt", (0, screen_top + 0.0009, icon_z), (0.005, 0.0003, 0.026), "#f0d030", lit=False,
                 rot=(0, 25, 0))]
    lv.props += [
        # An invisible pad over the glass takes the tap; it is there only in the last step.
        obj("Screen Switch", "screenClick", (0, screen_top, 2.84), active=False, components=[
            box_collider((0.068, 0.004, 0.146)),
            clickable([show("screenClick", False), show("chargeScreen"), auto_fill("chargeBar")])]),
        prim("Port Opening", mouth, (0.0075, 0.0022, 0.0008), "#050608", lit=False, obj_id="portMouth"),
        *lint,
        torch,
        obj("Torch Light", "torchLight", (mouth[0] + 0.01, mouth[1] + 0.01, mouth[2] - 0.02), active=False,
            components=[{"type": "PointLight", "fields": {"color": "#fff2c0", "intensity": 2.5, "range": 0.12}}]),
        prim("Beam", beam_mid, (0.012, 0.03, 0.006), "#fff4b030", CYLINDER, obj_id="beam", lit=False, active=False,
             rot=(0, 58, 90)),
        model("models/pick.glb", "Pick", "pick", pick_at, (0, -90, 0), tag="Pick", components=[
            box_collider((0.03, 0.006, 0.07)), *draggable("pick", speed=5)]),
        sensor("Lint Catcher", "lintCatcher", mouth, (0.012, 0.012, 0.01), "Pick", [fill("lintBar")]),
        prim("Plug", plug_at, (0.011, 0.005, 0.02), "#f4f1ea", obj_id="plug", tag="Plug", components=[
            box_collider((1.4, 2, 1.2)), *draggable("plug", "Push the plug straight into the port at the end of the phone")],
            children=[prim("Metal", (0, 0, 0.6), (0.7, 0.45, 0.3), STEEL),
                      prim("Cable", (0.4, 0, -4.5), (0.35, 0.5, 8), "#e8e4dc")]),
        drop_zone("Socket", "socket", plugged, (0.03, 0.06, 0.1), "plug", "Plug",
                  lv.done(3, "the charging cable plugged in")),
        obj("Charge Screen", "chargeScreen", active=False, children=icon),
    ]
    lv.step("Tap the torch to shine it into the charging port",
            [*point("torch"), call("torch", "ClickStatus", True, "MouseEvents_")])
    lv.step("Drag the pick into the port to hook out the lint, once for each bit",
            [*point("pick", "portMouth"), can_drag("pick"), show("lintCatcher")],
            children=[bar("lintBar", "Lint picked out", 0.34, lv.done(
                2, "the lint hooked out of the port", show("lint3", False), show("lintCatcher", False),
                show("beam", False), call("pick", "CanDrag", False, "Drag_3d_Objects"),
                call("pick", "CanReturn", True, "Drag_3d_Objects")),
                stages=[(0.3, None, [show("lint1", False)]), (0.6, None, [show("lint2", False)])])])
    lv.step("Drag the charging plug into the port",
            [*point("plug", "portMouth"), can_drag("plug"), show("socket")])
    lv.step("Tap the screen to wake the phone and check that it charges",
            [*point("screenSpot"), show("screenClick")],
            children=[bar("chargeBar", "Charging", 0.04, lv.done(4, "the phone charges again"), color="#6cc070")])
    lv.props.append(obj("Screen Spot", "screenSpot", (0, screen_top, 2.82)))
    return lv


# ---------------------------------------------------------------------------------------------
# Level 4: fit a new rear camera. Face down: cover off, bracket unscrewed, camera swapped, a photo.

def photo():
    """The test photo the new camera takes: a sunny hill, sharp."""
    return widget("Photo", rect((0.5, 0.5), (0, 40), (460, 330)), image("#f4f1ea", False),
                  {"type": "TweenAnimation", "fields": {"id": "show", "kind": 3, "from": [0.2, 0.2, 1],
                                                        "to": [1, 1, 1], "duration": 0.45, "ease": 11}},
                  obj_id="photo", active=False, children=[
                      widget("Sky", rect((0.5, 0.5), (0, 18), (420, 250)), image("#7ec0ee", False)),
                      widget("Sun", rect((0.5, 0.5), (120, 90), (70, 70)),
                             {"type": "Image", "fields": {"sprite": {"asset": "sprites/touch_disc.png"},
                                                          "color": "#ffd34a", "raycastTarget": False}}),
                      widget("Hill", rect((0.5, 0.5), (-40, -60), (340, 90)), image("#5aa850", False)),
                      widget("Field", rect((0.5, 0.5), (0, -92), (420, 30)), image("#3f8a3c", False)),
                      widget("Caption", rect((0.5, 0), (0, 24), (420, 36)), text("Test photo: sharp!", 26, "#1d2430")),
                  ])


def level4():
    pose = FACE_DOWN
    lv = Level(4, 6, pose=pose)
    lv.overrides += hide_parts("BackCover", "CameraModule")
    cover_at = on_phone(PHONE_NODES["BackCover"]["position"], pose)
    module_at = on_phone(PHONE_NODES["CameraModule"]["position"], pose)
    cover_rest = (-0.175, MAT_TOP + 0.001, 2.93)
    tray = (-0.18, MAT_TOP, 2.765)
    new_at = (0.18, MAT_TOP + 0.003, 2.84)
    top = module_at[1] + 0.0022
    corners = [(-1, -1), (1, -1), (1, 1)]
    bars = [prim(f"Bar {i + 1}", (module_at[0] + dx, top, module_at[2] + dz), size, STEEL)
            for i, (dx, dz, size) in enumerate(((0, -0.013, (0.03, 0.0008, 0.004)), (0, 0.013, (0.03, 0.0008, 0.004)),
                                                 (-0.013, 0, (0.004, 0.0008, 0.03)), (0.013, 0, (0.004, 0.0008, 0.03))))]
    screws, targets = [], []
    for k, (sx, sz) in enumerate(corners, start=1):
        at = (module_at[0] + 0.013 * sx, top + 0.0006, module_at[2] + 0.013 * sz)
        nxt = [call(f"screw{k + 1}", "ClickStatus", True, "MouseEvents_")] if k < len(corners) else []
        screws.append(prim(f"Screw {k}", at, (0.0042, 0.0008, 0.0042), DARK_STEEL, CYLINDER, obj_id=f"screw{k}",
                           components=[
                               box_collider((1.6, 6, 1.6)),
                               clickable([call(f"screw{k}", "ClickStatus", False, "MouseEvents_"), play(f"screw{k}"),
                                          call("driver", "TargetCounter", component="FollowTargets"), *nxt],
                                         enabled=False),
                               tween(1, at, (at[0], at[1] + 0.008, at[2]), 0.35,
                                     on_complete=[show(f"screw{k}", False)])],
                           children=[prim("Slot", (0, 0.6, 0), (0.9, 0.3, 0.2), "#1b1e22", rot=(0, 45, 0))]))
        targets.append(obj(f"Screw Target {k}", f"screwTarget{k}", (at[0], at[1] + 0.0012, at[2])))
    driver_at = (0.12, MAT_TOP + 0.004, 2.77)
    driver = obj("Driver", "driver", driver_at, components=[{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(f"screwTarget{k}") for k in range(1, 4)], "canMove": False, "speed": 7,
        "taskCompletedEvent": lv.done(2, "the camera bracket unscrewed", show("bracket", False),
                                      show("driver", False))}}],
        children=[model("models/screwdriver.glb", "Screwdriver", "screwdriver", (0, 0.003, 0), (10, 0, -22),
                        (0.5, 0.5, 0.5))])
    module = PHONE_NODES["CameraModule"]
    lv.props += [
        phone_part("BackCover", "cover", pose, tag="Cover", components=[
            box_collider((0.07, 0.006, 0.148)),
            *draggable("cover", "Put the cover down where the ring shows")]),
        drop_zone("Cover Rest", "coverRest", cover_rest, (0.16, 0.1, 0.12), "cover", "Cover",
                  lv.done(1, "the back cover lifted off", show("bracket"))),
        obj("Bracket", "bracket", active=False, children=[*bars, *screws]),
        *targets, driver,
        phone_part("CameraModule", "oldCamera", pose, tag="OldCamera", components=[
            box_collider((0.024, 0.008, 0.024)),
            *draggable("oldCamera", "The old camera goes onto the small tray")]),
        prim("Tray", (tray[0], tray[1] + 0.003, tray[2]), (0.06, 0.006, 0.05), "#3a3f47", obj_id="tray"),
        drop_zone("Tray Drop", "trayZone", (tray[0], tray[1] + 0.008, tray[2]), (0.06, 0.1, 0.08), "oldCamera",
                  "OldCamera", lv.done(3, "the old camera taken out")),
        obj("New Camera", "newCamera", new_at, pose, active=False, tag="NewCamera", components=[
            box_collider((0.024, 0.008, 0.024)),
            *draggable("newCamera", "Fit the new camera into the empty corner of the phone")],
            children=[*[sub_part(c) for c in module["children"]],
                      prim("Ring", (0, -0.0018, 0), (0.016, 0.0004, 0.016), "#3f7fc0", CYLINDER)]),
        obj("Camera Home", "cameraHome", module_at),
        drop_zone("Camera Seat", "cameraSeat", module_at, (0.03, 0.1, 0.08), "newCamera", "NewCamera",
                  lv.done(4, "the new camera fitted")),
        obj("Cover Home", "coverHome", cover_at),
        drop_zone("Cover Seat", "coverSeat", cover_at, (0.06, 0.1, 0.08), "cover", "Cover",
                  lv.done(5, "the back cover refitted")),
    ]
    lv.step("Drag the back cover off the phone onto the free mat",
            [*point("cover", "coverRestSpot"), can_drag("cover"), show("coverRest")])
    lv.props.append(obj("Cover Rest Spot", "coverRestSpot", cover_rest))
    lv.step("Tap each bracket screw: the screwdriver turns it out",
            [*point("screw1"), call("driver", "CanMoveStatus", True, "FollowTargets"),
             call("screw1", "ClickStatus", True, "MouseEvents_")])
    lv.step("Drag the old camera out onto the tray",
            [*point("oldCamera", "tray"), can_drag("oldCamera"), show("trayZone")])
    lv.step("Drag the new camera into its corner",
            [show("newCamera"), *point("newCamera", "cameraHome"), can_drag("newCamera"), show("cameraSeat")])
    lv.step("Drag the back cover back onto the phone",
            [*point("cover", "coverHome"), can_drag("cover"), show("coverSeat")])
    lv.step("Tap the shutter button to take a test photo",
            [show("pointer", False)],
            children=[button("Shutter", "Take photo", [show("shutter", False), show("photo"), *lv.done(
                6, "the test photo taken")], (-170, 200), (230, 120), anchor=(1, 0), obj_id="shutter",
                caption_size=30)])
    lv.props.append(photo())  # outside the step, so it stays up once the step is done
    return lv


# ---------------------------------------------------------------------------------------------
# Level 5: replace the cracked screen. Heat gun, lift, unplug, fit, press: the phone lights up.

def cracks(y):
    """A spider of cracks from one impact, on a screen's own axes."""
    lines = ((0.018, -0.03, 0.05, 20), (0.01, -0.045, 0.04, -35), (-0.004, -0.02, 0.045, 75),
             (0.024, -0.06, 0.03, 110), (0.0, 0.01, 0.07, 10), (-0.015, -0.05, 0.035, -70))
    return [prim(f"Crack {i + 1}", (x, y, z), (0.0012, 0.0003, length), "#c9d6e6", lit=False, rot=(0, a, 0))
            for i, (x, z, length, a) in enumerate(lines)]


def home_screen(y):
    """What the new screen shows once pressed home: wallpaper, a clock and app icons."""
    icons = ["#e8614d", "#6cc070", "#f0a030", "#3f7fc0", "#b06cc0", "#f4f1ea", "#30b0b0", "#e8b23a"]
    return [prim("Wallpaper", (0, y, 0), (0.064, 0.0002, 0.14), "#24508a", lit=False),
            prim("Clock", (0, y + 0.0002, 0.045), (0.03, 0.0002, 0.012), "#f4f1ea", lit=False),
            *[prim(f"App {i + 1}", (-0.021 + 0.014 * (i % 4), y + 0.0002, 0.01 - 0.018 * (i // 4)),
                   (0.009, 0.0002, 0.009), c, lit=False) for i, c in enumerate(icons)]]


# The opening cut-scene of level 5: the customer comes in at the door, then the camera sweeps
# along the counter to the technician and the phone mat. The level's own director plays it.
ARRIVAL = "timelines/PhoneArrival.timeline.json"
ARRIVAL_SECONDS = 6.0
DOOR_SHOT = 3.2  # seconds on the door before the sweep
SWEEP_FROM, SWEEP_TO = (1.45, 2.1, 1.15), (0.9, 1.9, 1.85)


def arrival_timeline():
    sweep = ARRIVAL_SECONDS - DOOR_SHOT
    return {"duration": ARRIVAL_SECONDS, "outputs": ["Camera", "Scene", "Banner", "Sweep"], "tracks": [
        {"type": "Camera", "output": "Camera", "name": "Shots",
         "clips": [{"start": 0, "duration": DOOR_SHOT, "camera": "Shots/Door"},
                   {"start": DOOR_SHOT, "duration": sweep, "camera": "Shots/Counter"}]},
        {"type": "Activation", "output": "Scene", "name": "Cut-scene",
         "clips": [{"start": 0, "duration": ARRIVAL_SECONDS}], "postPlayback": "Inactive"},
        {"type": "Activation", "output": "Banner", "name": "Banner",
         "clips": [{"start": 0, "duration": ARRIVAL_SECONDS}], "postPlayback": "Inactive"},
        {"type": "Transform", "output": "Sweep", "name": "Sweep",
         "clips": [{"start": DOOR_SHOT, "duration": sweep,
                    "position": [[0, *SWEEP_FROM], [sweep, *SWEEP_TO]]}]},
    ]}


def shot(name, obj_id, pos, look_id, fov):
    # Priority 0: only the cut-scene's camera track brings it up.
    return obj(name, obj_id, pos, components=[{"type": "VirtualCamera", "fields": {
        "priority": 0, "fieldOfView": fov, "lookAt": tf(look_id)}}])


def arrival_cutscene():
    """The director, its shots and the starter the level's start calls; the scene fills in the
    ends (timeline mode's events) and aims the door shot at the customer."""
    binding = lambda stream, target: {"streamName": stream, "object": ref(target)}
    cutscene = obj("Cutscene", "cutscene", active=False, components=[
        {"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": ARRIVAL}, "playOnAwake": False,
            "bindings": [binding("Scene", "cutscene"), binding("Banner", "arrivalBanner"),
                         binding("Sweep", "counterShot")]}},
        {"type": "Orv::TimelineEvents", "fields": {"SkipAble": True, "Cameras": ref("shots")}}],
        children=[obj("Shots", "shots", active=False, children=[
            shot("Door", "doorShot", (1.3, 1.7, 2.2), "doorLook", 38),
            shot("Counter", "counterShot", SWEEP_FROM, "counterLook", 42)])])
    return [obj("Door Look", "doorLook", (-3.3, 1.1, -2.4)), obj("Counter Look", "counterLook", (0.0, 1.0, 2.8)),
            cutscene,
            obj("Cutscene Starter", "cutsceneStarter", components=[
                {"type": "Orv::TimelineController", "fields": {"playableDirector": ref("cutscene", "PlayableDirector")}}])]


def arrival_widgets():
    banner = widget("Arrival Banner", rect((0.5, 1), (0, -230), (720, 72)), image("#1d2430d0", False),
                    obj_id="arrivalBanner", active=False,
                    children=[widget("Text", full_screen(), text("A customer comes in with a broken phone", 30, LIGHT))])
    # The timeline manager shows it while the cut-scene plays and wires it to the skip.
    skip = button("Skip Scene", "Skip scene", [], (-160, 90), (260, 96), anchor=(1, 0), obj_id="sceneSkip",
                  active=False, caption_size=28)
    return [banner, skip]


# The technician fetches the new screen from its box with the right hand (hand IK), lifts it, and
# lets it go over the phone, where it glides into the frame.
RIGHT_HAND = 10  # the humanoid bone
TECH_AT = (0.12, 0, 2.33)  # at the counter, facing the mat (+z)


def pick_up(lv, box_at):
    grip = (box_at[0] - 0.012, box_at[1] + 0.012, box_at[2] - 0.03)
    new_screen = obj("New Screen", "newScreen", (box_at[0], box_at[1] + 0.005, box_at[2]), FACE_UP, tag="NewScreen",
                     components=[
                         *part_renderer("Screen"), box_collider((0.068, 0.006, 0.146)), *draggable("newScreen"),
                         clickable([call("newScreen", "ClickStatus", False, "MouseEvents_"), show("pointer", False),
                                    call("pickUp", "SetAction", component="Orv::ActionTrigger")], enabled=False),
                         # Held: it rides on the right hand, lying flat the way it goes into the frame.
                         {"type": "Orv::StateIK", "fields": {"IsPlayer": True,
                                                             "RightHandPoseTransfrom": tf("gripPose")}},
                         {"type": "Orv::TransformPositionLerp", "fields": {
                             "IsPlayer": True, "BoneToFollow": RIGHT_HAND, "PositionOffset": [0, -0.03, 0],
                             "RotationOffset": [0, 90, 0]}}],
                     children=[prim("Film", (0, 0.0009, 0), (0.064, 0.0002, 0.14), "#9fd4ff70", lit=False)])
    timer = lambda name, obj_id, seconds, then: obj(name, obj_id, components=[
        tween(3, (1, 1, 1), (1, 1, 1), seconds, on_complete=then, tween_id=obj_id)])
    action = lambda name, obj_id, state, **fields: obj(name, obj_id, components=[
        {"type": "Orv::ActionTrigger", "fields": {"IsPlayer": True, "ActionToPerform": state, **fields}}])
    let_go = [call("lift", "StopAction", component="Orv::ActionTrigger"), show("handCamera", False),
              call("newScreen", "ChangeTarget", tf("screenHome"), "Drag_3d_Objects"),
              call("newScreen", "CanReturn", True, "Drag_3d_Objects"), show("screenSeat")]
    lv.props += [
        prim("Screen Box", (box_at[0], box_at[1], box_at[2]), (0.165, 0.004, 0.085), "#f4f1ea", obj_id="screenBox",
             children=[prim(f"Wall {i}", (x, 1.2, z), size, "#3f7fc0") for i, (x, z, size) in enumerate(
                 ((-0.48, 0, (0.04, 2.5, 1)), (0.48, 0, (0.04, 2.5, 1)), (0, -0.48, (1, 2.5, 0.04)),
                  (0, 0.48, (1, 2.5, 0.04))))]),
        new_screen,
        obj("Screen Grip", "screenGrip", grip),
        obj("Grip Pose", "gripPose", (0, -10, 0), children=[
            obj("Fingers", rot=(-50, 0, 0), children=[obj("Finger Tips", rot=(-55, 0, 0))]),
            obj("Thumb", rot=(-30, 0, -25))]),
        obj("Tech Spot", "techSpot", TECH_AT),
        obj("Reach Spot", "reachSpot", (TECH_AT[0] + 0.04, 0, TECH_AT[2] + 0.02)),
        obj("Reach Set Up", "reachSetUp", components=[{"type": "Orv::StateIK", "fields": {
            "IsPlayer": True, "RightHand": tf("screenGrip"), "RightHandPoseTransfrom": tf("gripPose")}}]),
        action("Pick Up", "pickUp", "Reach", TeleportPosition=tf("reachSpot"), Lerp=True, LerpSpeed=3,
               Ik=ref("reachSetUp", "Orv::StateIK"),
               OnActionStart=[show("handCamera"), call("newScreen", "CanReturn", False, "Drag_3d_Objects"),
                              play("liftTimer")]),
        timer("Lift Timer", "liftTimer", 2.2, [call("lift", "SetAction", component="Orv::ActionTrigger")]),
        action("Lift", "lift", "Hold", Ik=ref("newScreen", "Orv::StateIK"),
               OnActionStart=[call("reachSetUp", "SetIk", False, "Orv::StateIK"), play("carryTimer")]),
        timer("Carry Timer", "carryTimer", 1.6, let_go),
        # From above the counter's far left, facing the technician: the right hand and the box.
        obj("Hand Look", "handLook", (box_at[0] - 0.05, box_at[1] + 0.12, box_at[2] - 0.15)),
        obj("Hand Camera", "handCamera", (-0.5, 1.55, 3.05), active=False, components=[
            {"type": "VirtualCamera", "fields": {"priority": 25, "fieldOfView": 42, "lookAt": tf("handLook")}}]),
    ]
    lv.player_at = "techSpot"
    return [*point("newScreen"), call("newScreen", "ClickStatus", True, "MouseEvents_")]


def corner_screws(lv, screen_at, on_out):
    """Four screws at the frame's corners. The screwdriver waits on each in turn (`FollowTargets`);
    a tap turns the screw out and counts it (`CustomTaskManager`): the fourth opens the case."""
    top = screen_at[1] + 0.0012
    corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
    screws, targets = [], []
    for k, (sx, sz) in enumerate(corners, start=1):
        at = (screen_at[0] + 0.0705 * sx, top, screen_at[2] + 0.0325 * sz)
        nxt = ([call(f"screw{k + 1}", "ClickStatus", True, "MouseEvents_"), *point(f"screw{k + 1}")]
               if k < len(corners) else [show("pointer", False)])
        screws.append(prim(f"Screw {k}", at, (0.0042, 0.0008, 0.0042), DARK_STEEL, CYLINDER, obj_id=f"screw{k}",
                           components=[
                               box_collider((1.8, 6, 1.8)),
                               clickable([call(f"screw{k}", "ClickStatus", False, "MouseEvents_"), play(f"screw{k}"),
                                          call("driver", "TargetCounter", component="FollowTargets"),
                                          call("tasks", "ScrewCounter", component="CustomTaskManager"), *nxt],
                                         enabled=False),
                               tween(1, at, (at[0], at[1] + 0.008, at[2]), 0.35, on_complete=[show(f"screw{k}", False)])],
                           children=[prim("Slot", (0, 0.6, 0), (0.9, 0.3, 0.2), "#1b1e22", rot=(0, 45, 0))]))
        targets.append(obj(f"Screw Target {k}", f"screwTarget{k}", (at[0], at[1] + 0.0012, at[2])))
    dish_at = (0.2, MAT_TOP, 2.93)
    dish = prim("Screw Dish", dish_at, (0.03, 0.003, 0.03), "#c9a03a", CYLINDER, obj_id="screwDish", active=False,
                children=[prim(f"Loose Screw {i + 1}", (dx, 1.2, dz), (0.14, 0.4, 0.14), DARK_STEEL, CYLINDER)
                          for i, (dx, dz) in enumerate(((-0.2, -0.15), (0.2, -0.1), (0.05, 0.22), (-0.15, 0.2)))])
    driver = obj("Driver", "driver", (0.12, MAT_TOP + 0.004, 2.77), components=[{"type": "FollowTargets", "fields": {
        "screwTargets": [ref(f"screwTarget{k}") for k in range(1, 5)], "canMove": False, "speed": 7,
        "taskCompletedEvent": on_out}}],
        children=[model("models/screwdriver.glb", "Screwdriver", "screwdriver", (0, 0.003, 0), (10, 0, -22),
                        (0.5, 0.5, 0.5))])
    tasks = obj("Tasks", "tasks", components=[
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/step_done.wav"}, "volume": 0.6}},
        # The fourth screw: the cracked screen's edge rises off the frame, the screws land in the
        # dish and the next step comes on.
        {"type": "CustomTaskManager", "fields": {
            "audioSource": ref("tasks", "AudioSource"), "damageFan": ref("oldScreen"),
            "replacedFan": ref("screwDish"), "fanTrigger": ref("step2")}}])
    lv.props += [*screws, *targets, dish, driver, tasks]
    return [*point("screw1"), call("driver", "CanMoveStatus", True, "FollowTargets"),
            call("screw1", "ClickStatus", True, "MouseEvents_")]


def level5():
    pose = FACE_UP
    lv = Level(5, 6, pose=pose)
    lv.overrides += hide_parts("Screen", "Ribbon1", "Ribbon2")
    screen_at = on_phone(PHONE_NODES["Screen"]["position"], pose)
    opened = (screen_at[0], screen_at[1] + 0.0025, screen_at[2])
    aside = (-0.175, MAT_TOP + 0.001, 2.935)
    tray = (-0.18, MAT_TOP, 2.765)
    box_at = (0.19, MAT_TOP + 0.002, 2.8)
    glass = 0.0007  # the glass's top above a screen's middle
    old = phone_part("Screen", "oldScreen", pose, with_children=False, components=[
        tween(0, opened, aside, 0.8, ease=5, on_complete=lv.done(3, "the cracked screen lifted off")),
        tween(1, screen_at, opened, 0.4, tween_id="damage fan")],
        children=cracks(glass))
    gun = obj("Heat Gun", "heatGun", (0.15, MAT_TOP + 0.03, 2.78), (0, -20, 0), (0.8, 0.8, 0.8), tag="HeatGun",
              active=False, components=[
        box_collider((0.035, 0.035, 0.08)),
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "Drag_Object", "fields": {"Screen_Offset": [0.86, 0.32, 0.44], "time": 8}}],
        children=[prim("Body", (0, 0, 0), (0.03, 0.032, 0.06), "#c8402a"),
                  prim("Grip", (0, -0.025, -0.018), (0.022, 0.04, 0.02), "#2b2f36"),
                  prim("Nozzle", (0, 0, 0.04), (0.016, 0.01, 0.016), STEEL, CYLINDER, rot=(90, 0, 0)),
                  prim("Glow", (0, 0, 0.051), (0.012, 0.001, 0.012), "#ffb040", CYLINDER, lit=False,
                       rot=(90, 0, 0))])
    ribbons = []
    for k in (1, 2):
        name = f"Ribbon{k}"
        ribbons += [
            phone_part(name, f"ribbon{k}", pose, tag=name, components=[
                box_collider((0.014, 0.006, 0.05)),
                *draggable(f"ribbon{k}", "Pull the ribbon cable off onto the tray at the bottom left")]),
            drop_zone(f"Ribbon Drop {k}", f"ribbonZone{k}", (tray[0], tray[1] + 0.0068, tray[2] - 0.012 + 0.024 * (k - 1)),
                      (0.07, 0.1, 0.06), f"ribbon{k}", name,
                      [fill("ribbonBar"), *(point("ribbon2", "tray") if k == 1 else [])])]
    lv.props += [
        old, gun,
        sensor("Glass Heat", "glassHeat", screen_at, (0.15, 0.12, 0.07), "HeatGun",
               [show("glassHeat", False), auto_fill("heatBar")]),
        *ribbons,
        prim("Tray", (tray[0], tray[1] + 0.003, tray[2]), (0.065, 0.006, 0.06), "#3a3f47", obj_id="tray"),
        obj("Screen Home", "screenHome", screen_at),
        drop_zone("Screen Seat", "screenSeat", screen_at, (0.06, 0.1, 0.06), "newScreen", "NewScreen",
                  lv.done(5, "the technician fetched the new screen and laid it on")),
        obj("Press Pad", "pressPad", (screen_at[0], screen_at[1] + 0.002, screen_at[2]), pose, active=False,
            components=[box_collider((0.068, 0.004, 0.146)), clickable([fill("pressBar")])]),
        obj("Home Screen", "homeScreen", screen_at, pose, active=False, children=home_screen(glass + 0.0004)),
        # Fired when the phone lights up: the scene sends the customer off from here.
        obj("Farewell", "farewell", components=[{"type": "ConditionalTriggerEvents"}]),
        *arrival_cutscene(),
    ]
    lv.widgets += arrival_widgets()
    lv.root_components.append({"type": "Orv::TimelineManager", "fields": {
        "InitFromGameManager": False, "SkipButton": ref("sceneSkip", "Button")}})
    lv.step("Tap each corner screw: the screwdriver turns it out",
            corner_screws(lv, screen_at, lv.done(1, "the four corner screws out", show("driver", False),
                                                 then_next=False)))
    lv.step("Drag the heat gun over the cracked screen to soften its glue",
            [show("heatGun"), *point("heatGun", "screenHome"), show("glassHeat")],
            children=[bar("heatBar", "Softening the glue", 0.05, lv.done(2, "the screen's glue softened",
                                                                            show("heatGun", False)),
                          stages=[(0.5, "#f0a030", []), (0.8, WARN_RED, [])], color="#f0d030")])
    lv.step("Swipe up to lift the cracked screen off",
            point("screenHome", "liftSpot"),
            children=[once("liftReader", "Swipe Reader", swipes(up=[play("oldScreen"), show("liftReader", False)]))])
    lv.props.append(obj("Lift Spot", "liftSpot", (screen_at[0], screen_at[1], screen_at[2] + 0.06)))
    lv.step("Drag both ribbon cables off onto the tray",
            [*point("ribbon1", "tray"), can_drag("ribbon1"), can_drag("ribbon2"), show("ribbonZone1"),
             show("ribbonZone2")],
            children=[bar("ribbonBar", "Cables unplugged", 0.5, lv.done(4, "both ribbon cables unplugged"))])
    lv.step("Tap the new screen in its box: the technician brings it over", pick_up(lv, box_at))
    lv.step("Tap the new screen four times to press it home",
            [*point("screenHome"), show("pressPad")],
            children=[bar("pressBar", "Pressed home", 0.25, lv.done(
                6, "the new screen pressed home and the phone lit up", show("pressPad", False), show("homeScreen"),
                call("farewell", "OnEvent", component="ConditionalTriggerEvents")))])
    return lv


LEVELS = [level1, level2, level3, level4, level5]


# Scene side. The repair takes the HUD focus (the stick and the look drag go away); level 1 first
# walks the technician to the counter, and the repair comes up after the cut-away.

def focus():
    return call("managers", "Focus", True, "Orv::UIManager")


VISIT = f"{PREFIX}5Visit"  # level 5's customer (the CustomerVisit template, in the room's frame)


def gameplay_children(n):
    if n == 5:
        return [{"template": "DialogueBox", "id": f"{PREFIX}5Dialogue"},
                {"template": "CustomerVisit", "id": VISIT, "active": False, "overrides": [
                    {"path": "Customer", "component": "Orv::HumanoidBehavior", "fields": {"CharacterName": "Mrs Osei"}},
                    # She can reach the counter in the cut-scene's last moment: her talk covers its button.
                    {"path": "Events/Arrived", "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
                        call(f"{PREFIX}5", "SkipButtonHandler", False, "Orv::TimelineManager")]}},
                    {"path": "Events/Served", "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
                        call(f"{PREFIX}5", "Log", "step: the customer told what happened to her phone", "DebugLog"),
                        focus(), call(f"{PREFIX}5", "OnEvent", component="ConditionalTriggerEvents")]}}]}]
    if n != 1:
        return []
    walk = bench_walk(PREFIX, MODES[2][0], [focus(), call(f"{PREFIX}1", "OnEvent", component="ConditionalTriggerEvents")])
    walk[1]["components"][0]["fields"]["OnControls"] = False  # the repair keeps the focus
    return walk


def gameplay_components(n):
    prompts = {1: WALK, 5: "A customer is coming in: when she talks, tap Next to hear her out"}
    return [help_line(prompts[n])] if n in prompts else []


def gameplay_overrides(n):
    if n == 1:
        start = [call(f"{PREFIX}1", "HelpText", component="HelpText_")]
    elif n == 5:  # the customer walks in under the cut-scene and explains; then the repair comes up
        start = [call(f"{PREFIX}5", "HelpText", component="HelpText_"), show(VISIT),
                 call(f"{PREFIX}5/cutsceneStarter", "Play", component="Orv::TimelineController")]
    else:
        start = [focus(), call(f"{PREFIX}{n}", "OnEvent", component="ConditionalTriggerEvents")]
    return [{"path": "", "component": "Orv::Activity", "fields": {"OnInit": start}},
            *(visit_wiring() if n == 5 else [])]


def visit_wiring():
    """Level 5's links to the scene: the cut-scene's door shot on the customer, the focus kept
    after it, the technician's right hand for the pick-up, the customer sent off at the end."""
    hand = ref("player/rightHand", "HandPoser")
    return [
        {"path": "Cutscene/Shots/Door", "component": "VirtualCamera", "fields": {
            "lookAt": ref(f"{VISIT}/customer", "Transform"), "lookAtOffset": [0, 1.2, 0]}},
        {"path": "Cutscene", "component": "Orv::TimelineEvents", "fields": {"OnTimelineEnd": [
            call(f"{PREFIX}5", "Log", "step: the customer came in with her phone", "DebugLog"), focus()]}},
        {"path": "New Screen", "component": "Orv::StateIK", "fields": {"RightHandPoser": hand}},
        {"path": "Reach Set Up", "component": "Orv::StateIK", "fields": {"RightHandPoser": hand}},
        {"path": "Farewell", "component": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": [
            call(f"{VISIT}/leave", "Play", component="PlayableDirector")]}}]


if __name__ == "__main__":
    write(ROOT / "timelines" / "PhoneArrival.timeline.json", arrival_timeline())
    for build in LEVELS:
        lv = build()
        write(ROOT / "templates" / f"Level{MODE}{lv.n}.json", lv.template())
