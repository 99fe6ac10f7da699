#!/usr/bin/env python3
"""Writes the other level-selection scenes, one per screen style the main
menu's "Selection style" setting offers (scene_kit.SELECTION_STYLES):

    LevelList        a list of the phone levels with a preview (LevelSelection_)
    LaptopLevelList  the same list for the laptop (LevelSelection_Lap)
    LevelGrid        PC level tiles with locks and stars (LevelSelectionManager)
    LevelCarousel    a carousel of the phone levels (SnapScrolling)
    LevelPages       one page per PC level (ScrollSnapRect)

Each scene has a ChosenLevel that carries the choice to the gameplay scene.
The preview pictures come from tools/draw_level_previews.py. Run it from the
repository root after changing it:
    python3 tools/generate_selection_scenes.py
"""
from generate_front_end_scenes import analytics, canvas, fade_image, loading_fields, loading_panel, title
from scene_kit import (ACCENT, DARK, GOOD, LIGHT, MODES, MUTED, PANEL, RAISED, ROOT, TAP, button, button_image, call,
                       full_screen, icon, image, label, panel_image, rect, ref, text, tween, widget, write)

PREVIEW_PREFIX = ["pc", "laptop", "phone"]
LEVELS = 5


def sprite(path):
    return {"asset": f"sprites/selection/{path}.png"}


def picture(name, path, rect_component, obj_id=None, active=True, extra=()):
    return widget(name, rect_component, {"type": "Image", "fields": {"sprite": sprite(path), "raycastTarget": False}},
                  *extra, obj_id=obj_id, active=active)


def bridge(mode):
    """The ChosenLevel of a screen; -1 plays the mode last chosen on the mode screen."""
    return {"name": "Chosen Level", "id": "bridge", "components": [{"type": "ChosenLevel", "fields": {
        "mode": mode, "modeText": ref("modeTitle", "Text")}}]}


def carry():
    return call("bridge", "Carry", component="ChosenLevel")


def mode_title(fallback):
    return widget("Title", rect((0.5, 1), (0, -70), (1000, 90)), text(fallback, 56, ACCENT), obj_id="modeTitle")


def lock_overlay(caption="Locked", size=26):
    """Over a level's button, in its shape: a lock and the caption."""
    return widget("Lock", full_screen(), button_image("#151b24"), children=[
        icon("lock", (-(size * len(caption) * 0.28 + 10), 0), size * 1.2, color=MUTED),
        widget("Caption", full_screen((size * 0.6 + 4, 0)), text(caption, size, MUTED))])


def screen_scene(screen, mode, back, children, extra_objects=()):
    """A selection scene: the screen's object, the ChosenLevel for `mode`, and one canvas."""
    return {"objects": [screen, bridge(mode), analytics(), *extra_objects, canvas([
        mode_title("Choose a repair"),
        button("Back", "Back", [back], (110, -60), (160, TAP), anchor=(0, 1), color=RAISED, caption_color=LIGHT,
               icon_name="back"),
        *children, loading_panel(), fade_image()])]}


def screen_object(component, fields):
    return {"name": "Level Selection", "id": "screen", "components": [{"type": component, "fields": fields}]}


def start_control(operations, pos, obj_id_prefix="start", caption="Repair"):
    """The locked and the usable start control, one over the other; tween "btn" on both."""
    start_tween = tween("btn", 3, (0.9, 0.9, 1), (1, 1, 1), 0.2, ease=11)
    locked = widget("Start Locked", rect((0.5, 0.5), pos, (260, TAP)), button_image(RAISED), start_tween,
                    obj_id=f"{obj_id_prefix}Locked", children=[
                        widget("Label", full_screen(), text(caption, 36, MUTED))])
    usable = button("Start", caption, operations, pos, (260, TAP), caption_size=40, obj_id=f"{obj_id_prefix}Unlocked",
                    extra=[start_tween], active=False, children=[widget("Shine", full_screen(), {"type": "Animator"})])
    return [locked, usable]


# --- LevelSelection_ and LevelSelection_Lap: a list with a preview ---

def list_screen(component, mode, highlights):
    name, _, tasks = MODES[mode]

    def op(operation, argument=None):
        return call("screen", operation, argument, component)

    buttons, frames, previews = [], [], []
    for n in range(LEVELS):
        y = 186 - n * 112
        if highlights:
            frames.append(widget(f"Frame {n + 1}", rect((0.5, 0.5), (-330, y), (256, 108)),
                                 button_image(ACCENT, False),
                                 obj_id=f"frame{n}", active=n == 0))
        # Child 0 the caption, child 1 the lock overlay the screen takes off.
        buttons.append(widget(f"Level {n + 1}", rect((0.5, 0.5), (-330, y), (240, TAP)), button_image(RAISED),
                              {"type": "Button", "fields": {"interactable": False, "onClick": [
                                  op("Select_Level", n), op("Mobile_Repairing_level_Images", n)]}},
                              obj_id=f"level{n}", children=[label(f"Level {n + 1}", 30, LIGHT), lock_overlay()]))
        previews.append(widget(f"Preview {n + 1}", rect((0.5, 0.5), (170, 40), (560, 400)), panel_image(),
                               tween("render", 3, (0.9, 0.9, 1), (1, 1, 1), 0.25, ease=11),
                               obj_id=f"preview{n}", active=n == 0, children=[
                                   picture("Picture", f"{PREVIEW_PREFIX[mode]}_{n + 1}",
                                           rect((0.5, 1), (0, -170), (480, 300))),
                                   widget("Task", rect((0.5, 0), (0, 50), (540, 40)), text(tasks[n], 24)),
                               ]))
    fields = {"Levels": [ref(f"level{n}") for n in range(LEVELS)], **loading_fields(),
              "levelImages": [ref(f"preview{n}") for n in range(LEVELS)], "levelText": ref("levelText", "Text"),
              "locked": ref("startLocked"), "unlocked": ref("startUnlocked")}
    if highlights:
        fields["highlight"] = [ref(f"frame{n}") for n in range(LEVELS)]
    return screen_scene(screen_object(component, fields), mode, op("Back"), [
        button("Rate", "Rate us", [op("RateUs")], (-110, -60), (160, TAP), anchor=(1, 1), color=RAISED,
               caption_color=LIGHT),
        *frames, *buttons, *previews,
        widget("Level Text", rect((0.5, 0.5), (170, -200), (600, 50)), text("Level 1", 36, ACCENT),
               obj_id="levelText"),
        *start_control([carry(), op("StartGame")], (170, -270)),
    ])


# --- LevelSelectionManager: tiles with locks and stars ---

def stars(name, colour, obj_id, active):
    return widget(name, rect((0.5, 0), (0, 34), (120, 34)), obj_id=obj_id, active=active, children=[
        widget(f"Star {k + 1}", rect((0.5, 0.5), ((k - 1) * 38, 0), (32, 32)),
               {"type": "Image", "fields": {"sprite": sprite("star"), "color": colour, "raycastTarget": False}})
        for k in range(3)])


def grid_screen():
    mode = 0
    _, _, tasks = MODES[mode]

    def op(operation, argument=None):
        return call("screen", operation, argument, "LevelSelectionManager")

    tiles = []
    for n in range(LEVELS):
        x = (n - 2) * 178
        tiles.append(widget(f"Effect {n + 1}", rect((0.5, 0.5), (x, 30), (174, 304)), button_image(ACCENT, False),
                            obj_id=f"effect{n}", active=False))
        tiles.append(widget(f"Level {n + 1}", rect((0.5, 0.5), (x, 30), (160, 290)), button_image(RAISED),
                            {"type": "Button", "fields": {"interactable": False,
                                                          "onClick": [op("ClickedEffectImageChange", n)]}},
                            obj_id=f"tile{n}", children=[
                                picture("Picture", f"pc_{n + 1}", rect((0.5, 1), (0, -56), (148, 92))),
                                widget("Name", rect((0.5, 1), (0, -126), (150, 36)), text(f"Level {n + 1}", 26)),
                                widget("Task", rect((0.5, 1), (0, -186), (150, 92)), text(tasks[n], 20, MUTED)),
                                stars("Stars", ACCENT, f"stars{n}", True),
                                stars("Grey Stars", "#5a6578", f"greyStars{n}", False),
                                widget("Lock", full_screen(), button_image("#151b24c8", False), obj_id=f"lock{n}",
                                       children=[
                                           widget("Badge", rect((0.5, 1), (0, -56), (140, 50)),
                                                  button_image(DARK, False), children=[
                                                      icon("lock", (-44, 0), 30, color=MUTED),
                                                      widget("Label", full_screen((16, 0)),
                                                             text("Locked", 24, MUTED))])]),
                            ]))
    grid = screen_object("LevelSelectionManager", {
        "clickedEffectImage": [ref(f"effect{n}") for n in range(LEVELS)],
        "unlockedStars": [ref(f"stars{n}") for n in range(LEVELS)],
        "lockedStars": [ref(f"greyStars{n}") for n in range(LEVELS)],
        "lockImage": [ref(f"lock{n}") for n in range(LEVELS)],
        **loading_fields(),
        "levelBtns": [ref(f"tile{n}", "Button") for n in range(LEVELS)]})
    return screen_scene(grid, mode, op("Back"), [
        widget("Hint", rect((0.5, 0.5), (0, 215), (900, 40)), text("Pick a job, then start the repair", 28, MUTED)),
        *tiles,
        button("Start", "Repair", [carry(), op("Select")], (0, -230), (280, TAP), caption_size=40),
    ])


# --- SnapScrolling: a carousel on the scroll view's content ---

PANEL_W, PANEL_H = 280, 300
CAROUSEL_OFFSET = 140  # gap between panels: neighbours peek in at each side


def level_card(mode, n, size):
    _, _, tasks = MODES[mode]
    return widget("Card", full_screen(), panel_image(PANEL, False), children=[
        picture("Picture", f"{PREVIEW_PREFIX[mode]}_{n + 1}", rect((0.5, 1), (0, -12 - size[1] / 2), size)),
        widget("Name", rect((0.5, 0), (0, 86), (size[0], 44)), text(f"Level {n + 1}", 32, ACCENT)),
        widget("Task", rect((0.5, 0), (0, 40), (size[0], 50)), text(tasks[n], 20)),
    ])


def carousel_panels(mode, op):
    panels = []
    for n in range(LEVELS):
        # Child 0 the card, child 1 the lock overlay; the panel itself is the button.
        panels.append(widget(f"Panel {n + 1}", rect((0.5, 0.5), (0, 0), (PANEL_W, PANEL_H)),
                             button_image(RAISED),
                             {"type": "Button", "fields": {"interactable": False}},
                             obj_id=f"mode{mode}panel{n}", children=[level_card(mode, n, (260, 150)),
                                                                     lock_overlay("Locked", 34)]))
    return panels


def carousel_screen():
    def op(operation, argument=None):
        return call("content", operation, argument, "SnapScrolling")

    mode = 2
    view = widget("View", rect((0, 0), (0, 30), (0, -240), (1, 1)), image("#00000000"),
                  {"type": "ScrollRect", "fields": {
                      "content": ref("content", "RectTransform"), "horizontal": True, "vertical": False,
                      "movementType": 1, "elasticity": 0.15, "inertia": True, "decelerationRate": 0.135,
                      "scrollSensitivity": 260, "fitContentToChildren": True,
                      "contentPadding": [(1280 - PANEL_W) / 2, 0],
                      "onBeginDrag": [op("Scrolling", True)], "onEndDrag": [op("Scrolling", False)],
                      "onValueChanged": [op("Set_Dot_Image"), op("Checked_Locked")]}},
                  obj_id="view", children=[
                      widget("Content", rect((0.5, 0.5), (0, 0), (0, PANEL_H)), {
                          "type": "SnapScrolling", "fields": {
                              "panOffset": CAROUSEL_OFFSET, "snapSpeed": 12, "scaleOffset": 0.8, "scaleSpeed": 10,
                              "panTemplate": ref("panTemplate"), "scrollRect": ref("view", "ScrollRect"),
                              "instPans": [ref(f"mode{mode}panel{n}") for n in range(LEVELS)],
                              "dots": [ref(f"dot{n}", "Image") for n in range(LEVELS)],
                              "dot_imgs": [sprite("dot"), sprite("dot_selected")],
                              "dot_Colors": ["#8a93a3", ACCENT],
                              **loading_fields(), "Select_Btn": ref("select", "Button")}},
                          obj_id="content", children=carousel_panels(mode, op)),
                  ])
    dots = widget("Dots", rect((0.5, 0.5), (0, -205), (300, 30)), children=[
        widget(f"Dot {n + 1}", rect((0.5, 0.5), ((n - 2) * 40, 0), (18, 18)),
               {"type": "Image", "fields": {"sprite": sprite("dot"), "color": MUTED, "raycastTarget": False}},
               obj_id=f"dot{n}") for n in range(LEVELS)])
    template = widget("Panel Template", rect((0.5, 0.5), (0, 0), (PANEL_W, PANEL_H)), obj_id="panTemplate",
                      active=False)
    return {"objects": [bridge(mode), analytics(), canvas([
        mode_title("Choose a repair"),
        button("Back", "Back", [op("Back")], (110, -60), (160, TAP), anchor=(0, 1), color=RAISED, caption_color=LIGHT,
               icon_name="back"),
        widget("Hint", rect((0.5, 1), (0, -122), (900, 30)), text("Swipe to browse, then start the repair", 22, MUTED)),
        template, view, dots,
        button("Select", "Repair", [op("SelectCentred"), carry()], (0, -270), (260, TAP), caption_size=36,
               obj_id="select"),
        loading_panel(), fade_image()])]}


# --- ScrollSnapRect: one page per level ---

def pages_screen():
    def op(operation, argument=None):
        return call("view", operation, argument, "ScrollSnapRect")

    mode = 0
    pages = []
    for n in range(LEVELS):
        # Child 0 the unlocked look, child 1 the lock overlay; tweens "Fade" and "Scale".
        pages.append(widget(f"Page {n + 1}", rect((0.5, 0.5), (0, 0), (660, 400)), panel_image(RAISED, False),
                            tween("Fade", 4, (0.4, 0, 0), (1, 0, 0), 0.3, ease=0),
                            tween("Scale", 3, (0.92, 0.92, 1), (1, 1, 1), 0.3, ease=11),
                            obj_id=f"page{n}", children=[
                                widget("Unlocked", full_screen(), active=False, children=[
                                    level_card(mode, n, (500, 260)),
                                    widget("Badge", rect((1, 1), (-70, -30), (110, 36)), button_image(GOOD, False),
                                           children=[label("Open", 22, DARK)])]),
                                widget("Lock", full_screen(), panel_image("#151b24", False), children=[
                                    picture("Picture", f"{PREVIEW_PREFIX[mode]}_{n + 1}",
                                            rect((0.5, 1), (0, -142), (500, 260))),
                                    widget("Shade", full_screen(), panel_image("#151b24b0", False)),
                                    widget("Name", rect((0.5, 0), (0, 86), (340, 44)),
                                           text(f"Level {n + 1}", 32, MUTED)),
                                    widget("Caption", rect((0.5, 0), (0, 40), (600, 50)),
                                           text("Locked: finish the job before", 24, MUTED))]),
                            ]))
    icons = widget("Page Icons", rect((0.5, 0.5), (0, -205), (300, 30)), obj_id="pageIcons", children=[
        widget(f"Icon {n + 1}", rect((0.5, 0.5), ((n - 2) * 40, 0), (16, 16)),
               {"type": "Image", "fields": {"sprite": sprite("dot"), "color": ACCENT, "raycastTarget": False}})
        for n in range(LEVELS)])
    sounds = [{"type": "AudioSource", "fields": {"clip": {"asset": "sounds/click.wav"}, "playOnAwake": False}}]
    view = widget("View", rect((0, 0), (0, 10), (0, -230), (1, 1)), image("#00000000"),
                  {"type": "ScrollRect", "fields": {
                      "content": ref("pageContent", "RectTransform"), "horizontal": True, "vertical": False,
                      "movementType": 1, "elasticity": 0.1, "inertia": False}},
                  {"type": "ScrollSnapRect", "fields": {
                      "startingPage": 0, "fastSwipeThresholdTime": 0.3, "fastSwipeThresholdDistance": 100,
                      "decelerationRate": 10, "prevButton": ref("prev"), "nextButton": ref("next"),
                      "unselectedPage": sprite("dot"), "selectedPage": sprite("dot_selected"),
                      "pageSelectionIcons": ref("pageIcons", "Transform"),
                      "Levels": [ref(f"page{n}") for n in range(LEVELS)],
                      "Button_Sound": ref("clickSound", "AudioSource"), "Select_Sound": ref("clickSound", "AudioSource"),
                      "Select_Btn": ref("select"), **loading_fields()}},
                  obj_id="view", children=[
                      widget("Content", rect((0.5, 0), (0, 0), (0, 0), (0.5, 1)), obj_id="pageContent",
                             children=pages)])
    return {"objects": [bridge(mode), analytics(),
                        {"name": "Click", "id": "clickSound", "components": sounds},
                        canvas([
                            mode_title("Choose a repair"),
                            button("Back", "Back", [op("Back")], (110, -60), (160, TAP), anchor=(0, 1), color=RAISED,
                                   caption_color=LIGHT, icon_name="back"),
                            widget("Hint", rect((0.5, 1), (0, -122), (900, 30)),
                                   text("Swipe, scroll or use the arrows", 22, MUTED)),
                            view, icons,
                            button("Previous", "<", [], (-400, 10), (TAP, 110), caption_size=56, obj_id="prev",
                                   color=RAISED, caption_color=LIGHT),
                            button("Next", ">", [], (400, 10), (TAP, 110), caption_size=56, obj_id="next",
                                   color=RAISED, caption_color=LIGHT),
                            button("Select", "Repair", [op("Select_Level"), carry()], (0, -265), (260, TAP),
                                   caption_size=36, obj_id="select"),
                            loading_panel(), fade_image()])]}


if __name__ == "__main__":
    write(ROOT / "scenes" / "LevelList.json", list_screen("LevelSelection_", 2, True))
    write(ROOT / "scenes" / "LaptopLevelList.json", list_screen("LevelSelection_Lap", 1, False))
    write(ROOT / "scenes" / "LevelGrid.json", grid_screen())
    write(ROOT / "scenes" / "LevelCarousel.json", carousel_screen())
    write(ROOT / "scenes" / "LevelPages.json", pages_screen())
