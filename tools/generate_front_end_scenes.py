#!/usr/bin/env python3
"""Writes the splash, the main menu, the mode and level selection, the music
object's template and its music loop.

The scenes are plain JSON content; this script only saves typing their many
widgets by hand. Run it from the repository root after changing it:
    python3 tools/generate_front_end_scenes.py
"""
import math
import struct

from scene_kit import (ACCENT, DARK, GOOD, LIGHT, MODES, MUTED, PANEL, RAISED, REFERENCE, ROOT, SELECTION_STYLES, TAP,
                       WARN, back_key, bar_image, button, button_image, call, click_sound, close, coin_icon, dialog,
                       full_screen, icon, image, label, over_overlays, panel_image, rect, ref, show, smooth_bar, text,
                       tween, widget, write)

LEVEL_FIELDS = ["pcLevels", "laptopLevels", "mobileLevels"]
PREVIEW_FIELDS = ["pcLevelImages", "laptopLevelImages", "mobileLevelImages"]


# How long each menu's loading panel shows before the next scene loads.
MENU_LOADING_DELAY = 1.0
























def title(value, y=-70, size=56):
    return widget("Title", rect((0.5, 1), (0, y), (600, 90)), text(value, size, ACCENT))


def loading_panel():
    """The loading panel with its bar and percentage; the ids are the scene's."""
    return widget("Loading", full_screen(), image(DARK), back_key(), obj_id="loading", active=False, children=[
        widget("Title", rect((0.5, 0.5), (0, 70), (600, 60)), text("Loading...", 36)),
        widget("Bar", rect((0.5, 0.5), (0, -10), (640, 30)), bar_image(RAISED),
               {"type": "Slider", "fields": {"fillRect": ref("loadingFill", "RectTransform"),
                                             "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
               smooth_bar(MENU_LOADING_DELAY),
               obj_id="loadingBar",
               children=[widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), bar_image(ACCENT, False),
                                obj_id="loadingFill")]),
        widget("Percent", rect((0.5, 0.5), (0, -60), (300, 44)), text("0%", 30), obj_id="loadingText"),
    ])


def fade_image():
    """Black over everything: fades in from black when the screen opens and,
    played backwards, back to black when the next scene is ready."""
    return widget("Fade", full_screen(), image("#000000", False), tween("fade", 4, (1, 0, 0), (0, 0, 0), 0.5,
                                                                          ease=0, auto=True), obj_id="fade")


def loading_fields(delay=MENU_LOADING_DELAY):
    return {"UseFade": True, "UseSlider": True, "UseText": True, "Delay": delay,
            "Loading_Panel": ref("loading"), "Loading_Slider": ref("loadingBar", "Slider"),
            "loading_text": ref("loadingText", "Text"), "Fadeimg": ref("fade")}


def coin_total(anchor, pos):
    """The player's coins: an icon and the total, which ProgressDisplay writes."""
    return widget("Coins", rect(anchor, pos, (200, 56)), children=[
        coin_icon((-60, 0)),
        widget("Total", rect((0.5, 0.5), (30, 0), (120, 56)), text("0", 32, ACCENT, alignment=3), obj_id="coinTotal"),
    ])


def analytics():
    return {"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]}


def canvas(children, order=0):
    return {"name": "Canvas",
            "components": [{"type": "Canvas", "fields": {"sortingOrder": order, "referenceResolution": REFERENCE}},
                           *click_sound()],
            "children": [widget("Background", full_screen(), image(DARK)), *children]}


# --- Splash ---

def splash():
    bar = widget("Bar", rect((0.5, 0.5), (0, -150), (640, 30)), bar_image(RAISED),
                 {"type": "Slider", "fields": {"fillRect": ref("barFill", "RectTransform"),
                                               "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
                 obj_id="bar",
                 children=[widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), bar_image(ACCENT, False),
                                  obj_id="barFill")])
    fade = widget("Fade", full_screen(), image("#000000", False), tween("fade", 4, (0, 0, 0), (1, 0, 0), 0.75,
                                                                          ease=0),
                  obj_id="fade", active=False)
    return {"objects": [
        {"name": "Splash", "components": [{"type": "Splash", "fields": {
            "sceneName": "Main_Menu", "Delay": 8, "UseFade": False, "UseSlider": True, "UseText": True,
            "Loading_Slider": ref("bar", "Slider"), "loading_text": ref("percent", "Text"),
            "Fadeimg": ref("fade"), "BGM": "BGM"}}]},
        # Loads the save file (or writes the default one) and stays for the whole run.
        {"name": "Data Manager", "components": [{"type": "DataManager"}]},
        analytics(),
        {"template": "AdsBootstrap"},  # tools/generate_ads_scenes.py
        canvas([
            widget("Logo", rect((0.5, 0.5), (0, 110), (900, 130)), text("Gearmonger", 104, ACCENT),
                   tween("intro", 3, (0.6, 0.6, 1), (1, 1, 1), 0.6, ease=11, auto=True)),
            widget("Subtitle", rect((0.5, 0.5), (0, 20), (900, 50)), text("Every device can be saved", 32)),
            widget("Tip", rect((0.5, 0.5), (0, -80), (1000, 40)),
                   text("Tip: drag parts into place, swipe to wipe, tap to unscrew", 24, MUTED),
                   {"type": "load"}),
            bar,
            widget("Percent", rect((0.5, 0.5), (0, -200), (300, 44)), text("", 30), obj_id="percent"),
            fade,
        ]),
    ]}


# --- Main menu ---

def menu_call(operation, argument=None):
    return call("manager", operation, argument, "MainMenu_Manager")


def main_menu():
    sound_row = widget("Sound", rect((0.5, 0.5), (0, -14), (520, TAP)), obj_id="sound", children=[
        widget("Caption", rect((0, 0.5), (80, 0), (160, 64)), text("Sound", 30)),
        button("On", "ON", [menu_call("Sound_On")], (35, 0), (150, TAP), color=RAISED,
               caption_color=ACCENT, caption_size=30, caption_id="soundOn", icon_name="sound_on"),
        button("Off", "OFF", [menu_call("Sound_OFF")], (205, 0), (150, TAP), color=RAISED,
               caption_color=MUTED, caption_size=30, caption_id="soundOff", icon_name="sound_off"),
    ])
    def style_call(operation):
        return call("selectionStyle", operation, component="SelectionStyle")
    style_row = widget("Selection Style", rect((0.5, 0.5), (0, -126), (520, TAP)), children=[
        widget("Caption", rect((0, 0.5), (80, 0), (160, 64)), text("Selection", 30)),
        button("Previous", "<", [style_call("Previous")], (-12, 0), (TAP, TAP), color=RAISED, caption_color=LIGHT),
        widget("Style", rect((0.5, 0.5), (134, 0), (180, 60)), text("", 24, ACCENT), obj_id="styleName"),
        button("Next", ">", [style_call("Next")], (280, 0), (TAP, TAP), color=RAISED, caption_color=LIGHT),
    ])
    ask_quit = back_key([show("quitDialog")])
    menu = widget("Menu", full_screen(), tween("menu", 3, (0, 0, 1), (1, 1, 1), 0.45, ease=11), ask_quit,
                  obj_id="menuPanel", scale=(0, 0, 1), children=[
                      title("Gearmonger", -90, 84),
                      coin_total((1, 1), (-120, -50)),
                      # Caption and name meet at the middle: one space's gap, whatever the name's length.
                      widget("Player", rect((0.5, 1), (0, -170), (700, 50)), children=[
                          widget("Caption", rect((0.5, 0.5), (-4, 0), (340, 50), pivot=(1, 0.5)),
                                 text("Technician:", 28, MUTED, alignment=5)),
                          widget("Name", rect((0.5, 0.5), (4, 0), (340, 50), pivot=(0, 0.5)), text("", 30, alignment=3),
                                 obj_id="playerName"),
                      ]),
                      button("Play", "Play", [menu_call("Play")], (0, 100), (340, TAP), caption_size=44),
                      sound_row,
                      style_row,
                      # Above the in-house banner at the foot of the screen.
                      button("Rate", "Rate us", [menu_call("RateUs")], (-260, 112), (220, TAP), anchor=(0.5, 0),
                             color=RAISED, caption_color=LIGHT, icon_name="star"),
                      button("More Games", "More games", [menu_call("MoreGames")], (0, 112), (220, TAP),
                             anchor=(0.5, 0), color=RAISED, caption_color=LIGHT),
                      button("Privacy", "Privacy", [menu_call("Privacy_policy")], (260, 112), (220, TAP),
                             anchor=(0.5, 0), color=RAISED, caption_color=LIGHT),
                  ])
    name_field = widget("NameField", rect((0.5, 0.5), (0, 10), (520, TAP)), panel_image(LIGHT),
                        {"type": "InputField", "fields": {
                            "characterLimit": 20, "textComponent": ref("nameText", "Text"),
                            "placeholder": ref("namePlaceholder", "Text"),
                            # The warning has been read once the player starts typing.
                            "onValueChanged": [show("warning", False)]}},
                        obj_id="nameField", children=[
                            widget("Text", full_screen(), text("", 32, DARK), obj_id="nameText"),
                            widget("Placeholder", full_screen(), text("Type your name", 30, MUTED),
                                   obj_id="namePlaceholder"),
                        ])
    # The full-screen panels are opaque: nothing under them shows through, and the UI skips drawing it.
    login = widget("Login", full_screen((0, -720)), over_overlays(), image(PANEL[:7]),
                   tween("loginIn", 5, (0, -720, 0), (0, 0, 0), 0.5, ease=8),
                   tween("loginOut", 5, (0, 0, 0), (0, 720, 0), 0.4, ease=4,
                         on_complete=[show("loginPanel", False)]),
                   ask_quit, obj_id="loginPanel", children=[
                       widget("Title", rect((0.5, 0.5), (0, 175), (900, 70)), text("Who is repairing today?", 48)),
                       widget("Caption", rect((0.5, 0.5), (0, 100), (700, 40)),
                              text("Your name goes on every repair ticket", 26, MUTED)),
                       name_field,
                       widget("Warning", rect((0.5, 0.5), (0, -62), (700, 40)),
                              text("Please type a name first", 26, WARN),
                              obj_id="warning", active=False),
                       button("Login", "Start working", [menu_call("Login")], (0, -150), (300, TAP), caption_size=30),
                   ])
    tutorial = widget("Language", full_screen(), over_overlays(), image("#101620"),
                      back_key([show("tutorial", False), menu_call("Show_Inhouse_Ads", True)]),
                      obj_id="tutorial", active=False, children=[
        widget("Panel", rect((0.5, 0.5), (0, 20), (760, 460)), panel_image(RAISED, False)),
        widget("Title", rect((0.5, 0.5), (0, 170), (900, 70)), text("Choose your language", 48)),
        widget("Choice", rect((0.5, 0.5), (0, 50), (360, 80)), panel_image(DARK), children=[
            widget("Name", full_screen(), text("English", 36, ACCENT)),
        ]),
        widget("Note", rect((0.5, 0.5), (0, -30), (900, 40)), text("More languages are on the way", 24, MUTED)),
        button("Confirm", "Confirm", [menu_call("Applied"), show("tutorial", False),
                                      menu_call("Show_Inhouse_Ads", True)], (0, -140), (280, TAP), caption_size=30),
    ])
    # Back on the menu asks before the app ends, as a phone's back on the first screen would close it.
    quit_dialog = dialog("Quit", "quitDialog", size=(760, 360), children=[
        widget("Title", rect((0.5, 0.5), (0, 90), (700, 70)), text("Leave the workshop?", 46)),
        button("Leave", "Quit", [call("manager", "Quit", component="AppQuit")], (-170, -50), (300, 110),
               caption_size=34),
        button("Stay", "Keep repairing", [close("quitDialog")], (170, -50), (300, 110), color=RAISED,
               caption_color=LIGHT, caption_size=30),
    ])
    manager = {"name": "Main Menu", "id": "manager", "components": [
        {"type": "AppQuit"},
        {"type": "ProgressDisplay", "fields": {"coinText": ref("coinTotal", "Text")}},
        {"type": "MainMenu_Manager", "fields": {
        "sceneName": "LevelSelection",
        "language_Tutorial": ref("tutorial"),
        "Sound_btns": [ref("soundOff", "Text"), ref("soundOn", "Text")],
        "Selected_color": [ACCENT, MUTED],
        **loading_fields(),
        "start_Event": [menu_call("Check_Language")],
        "inputField": ref("nameField", "InputField"),
        "loginWarningText": ref("warning", "Text"),
        "loginName": ref("playerName", "Text"),
        "loginPanel": ref("loginPanel"),
        "menuPanel": ref("menuPanel"),
        "pcSimulator": True,
        "privacyPolicyURL": "https://gearmonger.example/privacy",
    }}]}
    style = {"name": "Selection Style", "id": "selectionStyle", "components": [{"type": "SelectionStyle", "fields": {
        "menu": ref("manager", "MainMenu_Manager"), "scenes": [scene for scene, _ in SELECTION_STYLES],
        "names": [name for _, name in SELECTION_STYLES], "label": ref("styleName", "Text")}}]}
    # The in-house ads and the rate-us prompt: tools/generate_ads_scenes.py writes their templates.
    in_house = {"name": "In-house Ads", "components": [{"type": "MainMenuIH"}, {"type": "PopupView"}]}
    return {"objects": [manager, style, analytics(), in_house,
                        canvas([menu, {"template": "MoreAppsPanel", "id": "moreApps"}, login, tutorial, quit_dialog,
                                loading_panel(), fade_image()])]}


# --- Mode and level selection ---

def select_call(operation, argument=None):
    return call("selection", operation, argument, "LevelSelectionMerge_")


def level_id(mode, level):
    return f"m{mode}l{level}"


def preview_id(mode, level):
    return f"m{mode}p{level}"


def mode_button(mode, name):
    others = [m for m in range(len(MODES)) if m != mode]
    on_click = [
        select_call("ModeSelection", mode),
        select_call("ModeUnlockingCheck", mode),
        show(f"levels{mode}"), *[show(f"levels{m}", False) for m in others],
        show(f"previews{mode}"), *[show(f"previews{m}", False) for m in others],
        *[show(preview_id(mode, n), False) for n in range(5)],
        *[show(chosen_tile_id(mode, n), False) for n in range(5)],
        show(f"chosen{mode}"), *[show(f"chosen{m}", False) for m in others],
        call("levelText", "SetText", "", "Text"),
        show("startLocked"), show("startUnlocked", False), show("hint", False), show("pickLevel"),
    ]
    chosen = widget("Chosen", rect((0.5, 0), (0, -8), (280, 6)), image(LIGHT, False), obj_id=f"chosen{mode}",
                    active=False)
    return button(name, name, on_click, ((mode - 1) * 300, 175), (280, TAP), caption_size=32, children=[chosen])


def chosen_tile_id(mode, level):
    return f"m{mode}c{level}"


def done_id(mode, level):
    return f"m{mode}d{level}"


def level_button(mode, level):
    lock = widget("Lock", full_screen(), button_image("#151b24"), children=[
        icon("lock", (0, 12), 36, color=MUTED),
        widget("Caption", rect((0.5, 0), (0, 20), (150, 30)), text("Locked", 20, MUTED)),
    ])
    on_click = [select_call("Sel", level), select_call("Mobile_Repairing_level_Images", level),
                show("pickLevel", False),
                *[show(chosen_tile_id(mode, n), n == level) for n in range(5)]]
    done = widget("Done", rect((1, 1), (-20, -18), (36, 36)), text("\u2713", 30, GOOD), obj_id=done_id(mode, level),
                  active=False)
    chosen = widget("Chosen", rect((0.5, 0), (0, -8), (150, 6)), image(LIGHT, False),
                    obj_id=chosen_tile_id(mode, level), active=False)
    # Child 0 is the number, child 1 the lock overlay the selection screen takes off.
    return widget(f"Level {level + 1}", rect((0.5, 0.5), ((level - 2) * 170, 60), (150, 100)),
                  button_image(RAISED),
                  {"type": "Button", "fields": {"interactable": False, "onClick": on_click}},
                  obj_id=level_id(mode, level),
                  children=[label(str(level + 1), 44, LIGHT), lock, done, chosen])


def preview(mode, level, name, task):
    return widget(f"Level {level + 1}", full_screen(), panel_image(),
                  tween("render", 3, (0.85, 0.85, 1), (1, 1, 1), 0.25, ease=11),
                  obj_id=preview_id(mode, level), active=False, children=[
                      widget("Device", rect((0.5, 1), (0, -30), (560, 36)), text(f"{name} repair", 24, MUTED)),
                      widget("Task", rect((0.5, 0.5), (0, 0), (560, 60)), text(task, 28)),
                      widget("Reward", rect((0.5, 0), (40, 30), (300, 36), pivot=(1, 0.5)),
                             text(f"Reward: {100 + 50 * level}", 24, ACCENT, alignment=5)),
                      coin_icon((64, 30), 30, anchor=(0.5, 0)),
                  ])


def level_selection():
    rows, preview_groups = [], []
    for m, (name, _, tasks) in enumerate(MODES):
        rows.append(widget(f"{name} Levels", full_screen(), obj_id=f"levels{m}", active=False,
                           children=[level_button(m, n) for n in range(5)]))
        preview_groups.append(widget(f"{name} Previews", full_screen(), obj_id=f"previews{m}", active=False,
                                     children=[preview(m, n, name, task) for n, task in enumerate(tasks)]))
    start_tween = tween("btn", 3, (0.9, 0.9, 1), (1, 1, 1), 0.2, ease=11)
    # The preview and the start control make one 900-wide column: it fits a 4:3 screen.
    start_locked = widget("Start Locked", rect((0.5, 0.5), (330, -170), (240, 110)), button_image(RAISED),
                          start_tween,
                          obj_id="startLocked", children=[
                              widget("Label", rect((0.5, 0.5), (0, 14), (220, 50)), text("Start", 40, MUTED)),
                              widget("Hint", rect((0.5, 0.5), (0, -30), (220, 30)), text("Pick a level", 22, MUTED)),
                          ])
    start_unlocked = button("Start", "Start", [select_call("StartGame")], (330, -170), (240, 110),
                            caption_size=44, obj_id="startUnlocked", extra=[start_tween], active=False,
                            children=[widget("Shine", full_screen(), {"type": "Animator"})])
    marker = widget("Mode Marker", rect((0.5, 0.5), (0, -10), (700, 40)), children=[
        widget("Not Complete", full_screen(), text("Repairs are waiting in this mode", 26, MUTED),
               obj_id="modeLocked", active=False),
        widget("Complete", full_screen(), text("Mode complete!", 32, GOOD),
               tween("repair", 3, (0.5, 0.5, 1), (1, 1, 1), 0.5, ease=11),
               obj_id="modeUnlocked", active=False),
    ])
    pick_level = widget("Pick Level", full_screen(), text("Pick a level to see the job", 30, MUTED),
                        obj_id="pickLevel", active=False)
    previews = widget("Preview", rect((0.5, 0.5), (-150, -190), (600, 180)),
                      children=[pick_level, *preview_groups])
    selection = {"name": "Level Selection", "id": "selection", "components": [
        back_key([select_call("Back")]),
        {"type": "ProgressDisplay", "fields": {
            "coinText": ref("coinTotal", "Text"),
            **{f"{field}Done": [ref(done_id(m, n)) for n in range(5)]
               for m, field in enumerate(["pc", "laptop", "mobile"])}}},
        {"type": "LevelSelectionMerge_", "fields": {
            **{LEVEL_FIELDS[m]: [ref(level_id(m, n)) for n in range(5)] for m in range(len(MODES))},
            **loading_fields(),
            **{PREVIEW_FIELDS[m]: [ref(preview_id(m, n)) for n in range(5)] for m in range(len(MODES))},
            "levelText": ref("levelText", "Text"),
            "highlight": [ref(f"chosen{m}") for m in range(len(MODES))],
            "locked": ref("startLocked"), "unlocked": ref("startUnlocked"),
            "modeLocked": ref("modeLocked"), "modeUnlocked": ref("modeUnlocked")}}]}
    return {"objects": [selection, analytics(), canvas([
        title("Choose a repair"),
        button("Back", "Back", [select_call("Back")], (104, -70), (160, TAP), anchor=(0, 1), color=RAISED,
               caption_color=LIGHT, icon_name="back"),
        button("Rate", "Rate us", [select_call("RateUs")], (-104, -70), (160, TAP), anchor=(1, 1), color=RAISED,
               caption_color=LIGHT),
        *[mode_button(m, name) for m, (name, _, _) in enumerate(MODES)],
        widget("Hint", rect((0.5, 0.5), (0, 60), (800, 50)), text("Pick a device to repair", 32, MUTED),
               obj_id="hint"),
        *rows, marker,
        widget("Level Text", rect((0.5, 0.5), (-150, -70), (600, 50)), text("", 36, ACCENT), obj_id="levelText"),
        previews, start_locked, start_unlocked, coin_total((0, 0), (120, 40)),
        loading_panel(), fade_image(),
    ])]}


# --- Music ---

def music_template():
    # A track: a level's own music stops it while the level plays.
    return {"objects": [{"name": "BGM", "components": [{"type": "AudioSource", "fields": {
        "clip": {"asset": "sounds/menu_music.wav"}, "volume": 0.35, "loop": True, "playOnAwake": True}},
        {"type": "MusicTrack"}]}]}


def music_loop(rate=22050):
    """Four seconds of a soft workshop arpeggio that loops without a seam."""
    beat = 0.25  # seconds per note
    notes = [0, 4, 7, 12, 7, 4, 0, 4, -3, 0, 4, 9, 4, 0, -3, 0]  # semitones above A3
    samples = []
    for n, semitone in enumerate(notes):
        freq = 220.0 * 2 ** (semitone / 12)
        bass = 110.0 * 2 ** ((0 if n < 8 else -3) / 12)
        for i in range(int(beat * rate)):
            t = i / rate
            envelope = math.exp(-4.0 * t) * min(1.0, t * 200)
            tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
            low = 0.35 * math.sin(2 * math.pi * bass * (n * beat + t))
            samples.append(0.3 * (envelope * tone + low))
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + b"data" + struct.pack("<I", len(data)) + data




if __name__ == "__main__":
    write(ROOT / "scenes" / "Splash.json", splash())
    write(ROOT / "scenes" / "MainMenu.json", main_menu())
    write(ROOT / "scenes" / "LevelSelection.json", level_selection())
    write(ROOT / "templates" / "BGM.json", music_template())
    (ROOT / "sounds").mkdir(parents=True, exist_ok=True)
    (ROOT / "sounds" / "menu_music.wav").write_bytes(music_loop())
