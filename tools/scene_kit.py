"""Shared pieces of the scene generators: the modes and their repairs, the
palette, and small builders for objects, widgets and event-list entries.
"""
import json
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"
REFERENCE = [1280, 720]  # the screen the layouts are made for; canvases scale with the window

# Each mode: its name, the id prefix of its levels in the gameplay scene, and its five repairs.
MODES = [
    ("PC", "pc", [
        "Blow the dust out of the case fan",
        "Replace the burnt-out power supply",
        "Seat a new stick of memory",
        "Swap the failing hard drive",
        "Re-paste and refit the processor cooler",
    ]),
    ("Laptop", "lap", [
        "Clean the sticky keyboard",
        "Replace the swollen battery",
        "Fit a new screen hinge",
        "Upgrade the drive to a solid-state drive",
        "Replace the cracked display",
    ]),
    ("Mobile Phone", "ph", [
        "Peel off the shattered screen protector",
        "Replace the worn-out battery",
        "Clear the lint from the charging port",
        "Fit a new rear camera",
        "Replace the cracked screen",
    ]),
]

# The level-selection screens the main menu's "Selection style" setting offers: scene, name shown.
# The first is the default; tools/generate_selection_scenes.py writes the others.
SELECTION_STYLES = [
    ("LevelSelection", "Mode and level"),
    ("LevelList", "Phone list"),
    ("LaptopLevelList", "Laptop list"),
    ("LevelGrid", "PC grid"),
    ("LevelCarousel", "Phone carousel"),
    ("LevelPages", "PC pages"),
]

# The palette every screen draws with.
DARK = "#1d2430"       # backgrounds, and captions on light buttons
PANEL = "#2b3444f0"    # panels over the background
RAISED = "#3a4558"     # secondary buttons and tiles
ACCENT = "#f0a030"     # the main action on a screen, titles
LIGHT = "#f4f1ea"      # body text
MUTED = "#8a93a3"      # hints, locked things
WARN = "#e8614d"
GOOD = "#6cc070"

# Spacing, in reference units: whatever a finger presses is at least TAP in its
# smaller side, with GAP between neighbours; screens keep MARGIN from their edges.
TAP = 96
GAP = 16
MARGIN = 24

# The UI's pictures (tools/draw_ui_sprites.py draws them), at UI_DENSITY pixels a unit.
UI_DENSITY = 2
PANEL_SPRITE = {"asset": "sprites/ui/panel.png"}
BUTTON_SPRITE = {"asset": "sprites/ui/button.png"}
BAR_SPRITE = {"asset": "sprites/ui/bar.png"}  # flat and rounded: loading bars and their fills
ICONS = ("pause", "back", "sound_on", "sound_off", "coin", "star", "lock", "hint")


def ref(obj_id, component=None):
    r = {"ref": obj_id}
    if component:
        r["component"] = component
    return r


def call(target, operation, argument=None, component=None):
    e = {"target": target, "operation": operation}
    if component:
        e["component"] = component
    if argument is not None:
        e["argument"] = argument
    return e


def obj(name, obj_id=None, pos=None, rot=None, scale=None, components=(), children=(), active=True, tag=None):
    """A scene object; only what is given is written."""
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


def show(target, active=True):
    return call(target, "SetActive", active)


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def full_screen(pos=(0, 0)):
    return rect((0, 0), pos, (0, 0), (1, 1))


def image(color, raycast=True, sprite=None):
    """A plain rectangle, or with `sprite` a rounded sliced one (PANEL_SPRITE, BUTTON_SPRITE)."""
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields.update({"sprite": sprite, "type": 1})
    return {"type": "Image", "fields": fields}


def panel_image(color=PANEL, raycast=True):
    """A rounded panel with a soft shadow."""
    return image(color, raycast, PANEL_SPRITE)


def button_image(color, raycast=True):
    """A rounded, raised shape like a button's, for tiles and badges that are not buttons of their own."""
    return image(color, raycast, BUTTON_SPRITE)


def bar_image(color, raycast=True):
    """A flat rounded bar: a loading bar's track or its fill."""
    return image(color, raycast, BAR_SPRITE)


def icon_sprite(name):
    assert name in ICONS, name
    return {"asset": f"sprites/ui/{name}.png"}


def icon(name, pos=(0, 0), size=48, anchor=(0.5, 0.5), color=LIGHT, obj_id=None, active=True):
    """One of the ICONS, tinted (the coin keeps its gold under white)."""
    return widget(name.replace("_", " ").title(), rect(anchor, pos, (size, size)),
                  {"type": "Image", "fields": {"sprite": icon_sprite(name), "color": color, "raycastTarget": False}},
                  obj_id=obj_id, active=active)


def text(value, size=28, color=LIGHT, alignment=4):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color,
                                      "alignment": alignment, "raycastTarget": False}}


def tween(tween_id, kind, start, end, duration, ease=5, auto=False, on_complete=None, delay=0, unscaled=False,
          on_rewind=None):
    fields = {"id": tween_id, "kind": kind, "from": list(start), "to": list(end), "duration": duration,
              "ease": ease, "autoPlay": auto}
    if delay:
        fields["delay"] = delay
    if unscaled:
        fields["ignoreTimeScale"] = True
    if on_complete:
        fields["onComplete"] = on_complete
    if on_rewind:
        fields["onRewind"] = on_rewind
    return {"type": "TweenAnimation", "fields": fields}


def widget(name, rect_component, *components, obj_id=None, active=True, children=None, scale=None):
    o = {"name": name, "components": [rect_component, *components]}
    if obj_id:
        o["id"] = obj_id
    if not active:
        o["active"] = False
    if scale:
        o["transform"] = {"scale": list(scale)}
    if children:
        o["children"] = children
    return o


def label(value, size=26, color=DARK, obj_id=None):
    return widget("Label", full_screen(), text(value, size, color), obj_id=obj_id)


def button(name, caption, on_click, pos, size=(220, TAP), anchor=(0.5, 0.5), obj_id=None, color=ACCENT,
           caption_color=DARK, caption_size=26, caption_id=None, extra=(), children=(), active=True,
           interactable=True, icon_name=None, sprite=BUTTON_SPRITE):
    """A rounded, raised button. With `icon_name` the icon stands left of the
    caption (or alone, with an empty caption), in the caption's colour."""
    fields = {"onClick": on_click}
    if not interactable:
        fields["interactable"] = False
    parts = [label(caption, caption_size, caption_color, caption_id)] if caption or caption_id else []
    if icon_name:
        side = min(size[1] * 0.55, 48)
        if parts:
            parts[0]["components"][0] = full_screen((side / 2 + 4, 0))
        offset = -(caption_size * len(caption) * 0.27 + 8) if caption else 0
        parts.insert(0, icon(icon_name, (offset, 0), side, color=caption_color))
    return widget(name, rect(anchor, pos, size), image(color, sprite=sprite), {"type": "Button", "fields": fields},
                  *extra, obj_id=obj_id, active=active, children=[*parts, *children])


def transition(duration=0.18, scale_from=0.92):
    """The components of a panel that comes in when it is shown and goes with close():
    it fades in while growing from scale_from."""
    return [{"type": "CanvasGroup"},
            {"type": "PanelTransition", "fields": {"duration": duration, "scaleFrom": scale_from}}]


def close(obj_id):
    """The event entry that takes a panel with a transition away (it deactivates at the end)."""
    return call(obj_id, "Close", component="PanelTransition")


# Modal screens draw and take presses above the in-house ads (sort orders 2 and 20) and below
# the in-house full-screen ad (40), from inside their screen's canvas.
MODAL_ORDER = 30


def over_overlays(order=MODAL_ORDER):
    """A canvas of its own for a modal screen inside another canvas: it sorts by its own order
    and is laid out like any widget."""
    return {"type": "Canvas", "fields": {"overrideSorting": True, "sortingOrder": order}}


def dialog(name, obj_id, children, size=(760, 420), on_back=None, dim="#0b0f16d0", active=False):
    """A question over the screen, above its overlays: the screen dims and a
    rounded panel holds the children (laid out from the screen's centre). It
    comes in when shown; back closes it unless on_back says otherwise. The dim
    reaches past the screen's edges so it covers them while it grows in."""
    return widget(name, rect((0, 0), (0, 0), (400, 400), (1, 1)), over_overlays(), image(dim), *transition(),
                  back_key([close(obj_id)] if on_back is None else on_back), obj_id=obj_id, active=active,
                  children=[widget("Panel", rect(size=size), panel_image(raycast=False)), *children])


def back_key(on_back=()):
    """Takes the phone's back button (Escape) while its object is the last one
    opened; with nothing to do it swallows the press."""
    return {"type": "BackKey", "fields": {"onBack": list(on_back)}}


def click_sound():
    """Every button under the object clicks: put these on a canvas."""
    return [{"type": "AudioSource", "fields": {"volume": 0.6}},
            {"type": "ButtonSound", "fields": {"clip": {"asset": "sounds/click.wav"}}}]


def smooth_bar(wait):
    """On a loading bar (id loadingBar, text loadingText): glides towards the real progress and
    creeps while the screen's wait runs, so the bar never sits still."""
    return {"type": "SmoothLoadingBar", "fields": {"percent": ref("loadingText", "Text"), "creepSeconds": wait}}


COIN_SPRITE = icon_sprite("coin")


def coin_icon(pos, size=44, anchor=(0.5, 0.5)):
    return widget("Coin", rect(anchor, pos, (size, size)),
                  {"type": "Image", "fields": {"sprite": COIN_SPRITE, "color": "#ffffff", "raycastTarget": False}})


def png_bytes(width, height, rows):
    """An RGBA PNG from rows (top to bottom) of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=2) + "\n")


# The environment scenes, one per mode (tools/generate_environment_scenes.py writes them). Every room
# shares one frame so the gameplay scene can place things in it: the interior spans x -4.2..4.2 and
# z -3.5..3.5, the floor's top is y 0, the workbench stands against the back wall (+z).
ENVIRONMENTS = ["PCWorkshop", "LaptopOffice", "PhoneCounter"]
PLAYER_START = [0, 0, -0.9]          # where the technician stands when a level starts, facing +z
BENCH_FRONT = [0, 1, 1.6]           # centre of the trigger volume in front of the bench
BENCH_FRONT_SIZE = [2.6, 2, 1.0]
DEVICE_ON_BENCH = [0, 1.05, 2.8]    # where the device under repair sits on the bench


EASE_IN_OUT = 1


def bench_walk(prefix, name, on_end):
    """Level 1 of each mode is walked: the technician crosses the room to the bench; stepping into
    the volume in front of it cuts to the device behind a fade, and once the cut-away is over
    `on_end` runs (it brings up the repair). The volume works once. Scene side: it names the
    scene's managers."""
    trigger_id, focus_id = f"{prefix}1Bench", f"{prefix}1CutAway"
    log = lambda line: call("managers", "GoogleAnalytic", line, "Orv::GameManager")
    trigger = {"name": "Bench Trigger", "id": trigger_id,
               "transform": {"position": BENCH_FRONT},
               "components": [
                   {"type": "BoxCollider", "fields": {"isTrigger": True, "size": BENCH_FRONT_SIZE}},
                   {"type": "Orv::FadeCall", "fields": {"Mode": 0, "Speed": 1.5, "wait": 0.2}},
                   {"type": "TriggerZone", "fields": {"tag": "Player", "onEnter": [
                       call(focus_id, "Focus", component="Orv::CameraFocus"),
                       call(trigger_id, "Fade", component="Orv::FadeCall"),
                       call(trigger_id, "SetActive", False),
                   ]}},
               ]}
    device = [DEVICE_ON_BENCH[0], DEVICE_ON_BENCH[1] - 0.05, DEVICE_ON_BENCH[2]]
    cut_away = {"name": "Cut-away", "id": focus_id, "children": [
        {"name": "Device", "id": f"{prefix}1Device", "transform": {"position": device}},
        {"name": "Focus Camera", "id": f"{prefix}1FocusCamera",
         "transform": {"position": [device[0] - 0.9, device[1] + 0.6, device[2] - 1.45]},
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 0, "fieldOfView": 38, "lookAt": ref(f"{prefix}1Device", "Transform")}}]},
    ], "components": [{"type": "Orv::CameraFocus", "fields": {
        "FocusTimer": 1.8,
        "VirtualCameraFocus": ref(f"{prefix}1FocusCamera", "VirtualCamera"),
        "BlendModeStart": {"style": EASE_IN_OUT, "time": 0.8},
        "BlendModeEnd": {"style": EASE_IN_OUT, "time": 1.0},
        "On_VirtualCameraFocus_Start": [log(f"{name} Level 1: cut-away to the device")],
        "On_VirtualCameraFocus_End": [log(f"{name} Level 1: back from the cut-away"), *on_end],
    }}]}
    return [trigger, cut_away]


def model(path, name, obj_id, pos, rot=None, scale=None, components=(), overrides=(), children=(), active=True,
          tag=None):
    """An instance of a model file (e.g. "models/pc.glb"); only what is given is written."""
    o = {"model": path, "name": name, "id": obj_id, "transform": {"position": list(pos)}}
    if tag:
        o["tag"] = tag
    if rot is not None:
        o["transform"]["rotation"] = list(rot)
    if scale is not None:
        o["transform"]["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if overrides:
        o["overrides"] = list(overrides)
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o
