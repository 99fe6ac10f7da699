#!/usr/bin/env python3
"""Writes the gameplay scene and its placeholder level template.

The menus come from tools/generate_front_end_scenes.py.

The scenes are plain JSON content; this script only saves typing the HUD's many
widgets by hand. Run it from the repository root after changing it:
    python3 tools/generate_level_scenes.py
"""
from scene_kit import (ACCENT, DARK, GOOD, LIGHT, MODES, MUTED, PANEL, RAISED, REFERENCE, ROOT, back_key, button,
                       call, click_sound, coin_icon, show, smooth_bar, full_screen, image, ref,
                       rect, text, widget, write)


# A panel's buttons: 96 high with 16 between them, a finger's size on a phone.
PANEL_BUTTON = (320, 96)


def panel(name, obj_id, title, children, tween=None, on_back=()):
    comps = [image(PANEL), back_key(on_back)]
    if tween:
        comps.append(tween)
    return widget(name, full_screen(), *comps, obj_id=obj_id, active=False, children=[
        widget("Title", rect((0.5, 0.5), (0, 200), (800, 80)), text(title, 48)),
        *children,
    ])


def ui(operation, argument=None):
    return call("managers", operation, argument, "Orv::UIManager")


def hud():
    # The last level of a mode gets its own moment on the panel.
    mode_done = [widget(f"{name} Done", rect((0.5, 0.5), (0, 280), (900, 60)),
                        text(f"Every {name} repair is done!", 40, GOOD),
                        {"type": "TweenAnimation", "fields": {"id": "modeDone", "kind": 3, "from": [0.3, 0.3, 1],
                                                              "to": [1, 1, 1], "duration": 0.6, "ease": 11,
                                                              "autoPlay": True}},
                        obj_id=f"modeDone{m}", active=False)
                 for m, (name, _, _) in enumerate(MODES)]
    complete = panel("MissionComplete", "completePanel", "Mission complete!", [
        *mode_done,
        coin_icon((-100, 110), 48),
        widget("Reward", rect((0.5, 0.5), (30, 110), (160, 60)), text("X100", 40, ACCENT, alignment=3),
               obj_id="rewardText"),
        button("Next", "Next level", [ui("Next")], (0, 0), PANEL_BUTTON),
        button("Restart", "Play again", [ui("Restart")], (0, -112), PANEL_BUTTON),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -224), PANEL_BUTTON),
    ], on_back=[ui("MainMenu")])
    failed = panel("MissionFailed", "failedPanel", "Mission failed", [
        button("Restart", "Try again", [ui("Restart")], (0, 0), PANEL_BUTTON),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -112), PANEL_BUTTON),
    ], on_back=[ui("MainMenu")])
    pause_tween = {"type": "TweenAnimation", "fields": {
        "id": "complete", "kind": 3, "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.25, "ease": 11,
        "autoPlay": False, "ignoreTimeScale": True,
        "onRewind": [call("pausedPanel", "SetActive", False)]}}
    paused = panel("Paused", "pausedPanel", "Paused", [
        button("Resume", "Resume", [ui("Resume")], (0, 0), PANEL_BUTTON),
        button("Restart", "Restart", [ui("Restart")], (0, -112), PANEL_BUTTON),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -224), PANEL_BUTTON),
    ], tween=pause_tween, on_back=[ui("Resume")])
    loading = widget("Loading", full_screen(), image(DARK), back_key(), obj_id="loading", active=False, children=[
        widget("Title", rect((0.5, 0.5), (0, 60), (600, 60)), text("Loading...", 36)),
        widget("Bar", rect((0.5, 0.5), (0, -20), (600, 28)), image("#3a4558"),
               {"type": "Slider", "fields": {"fillRect": ref("loadingFill", "RectTransform"),
                                             "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
               smooth_bar(0.5),
               obj_id="loadingBar",
               children=[widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), image(ACCENT, False),
                                obj_id="loadingFill")]),
        widget("Percent", rect((0.5, 0.5), (0, -70), (300, 40)), text("0%", 28), obj_id="loadingText"),
    ])
    help_tween = {"type": "TweenAnimation", "fields": {
        "id": "help", "kind": 5, "from": [0, 120, 0], "to": [0, -80, 0], "duration": 0.4, "ease": 11,
        "autoPlay": False}}
    help_panel = widget("Help", rect((0.5, 1), (0, 120), (560, 110)), image(PANEL), help_tween,
                        obj_id="helpPanel",
                        children=[widget("Text", rect((0, 0), (0, 0), (-30, -20), (1, 1)), text("", 26),
                                         obj_id="helpText")])
    controls = widget("Controls", full_screen(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                      obj_id="controls", children=[
                          widget("Joystick", rect((0, 0), (150, 150), (200, 200)), image("#ffffff40")),
                          widget("Jump", rect((1, 0), (-130, 110), (110, 110)), image("#ffffff40")),
                          widget("Run", rect((1, 0), (-260, 80), (90, 90)), image("#ffffff40")),
                      ])
    top = [
        # Skip costs a video: it sits in the other corner from Pause, so a pause never skips by mistake.
        button("Pause", "II", [ui("Pause")], (-70, -70), (96, 96), anchor=(1, 1), obj_id="pauseButton",
               caption_size=34),
        button("Skip", "Skip", [show("skipConfirm")], (94, -70), (140, 96), anchor=(0, 1), obj_id="skipButton",
               caption_size=30),
        button("Action", "Use", [], (-140, 280), (160, 160), anchor=(1, 0), obj_id="actionButton"),
    ]
    # Skipping costs a rewarded video: ask first. The panel then shows the level's own reward.
    skip_confirm = widget("SkipConfirm", full_screen(), image("#101620f0"), back_key([show("skipConfirm", False)]),
                          obj_id="skipConfirm", active=False, children=[
                              widget("Title", rect((0.5, 0.5), (0, 130), (900, 70)), text("Skip this level?", 48)),
                              widget("Caption", rect((0.5, 0.5), (0, 60), (900, 40)),
                                     text("Watch a short video and the level counts as repaired", 26, MUTED)),
                              button("Confirm", "Watch and skip", [show("skipConfirm", False), ui("SkipLevel"),
                                                                   call("managers", "Collect", component="Orv::LevelReward")],
                                     (-180, -60), (320, 110), caption_size=30),
                              button("Cancel", "Keep playing", [show("skipConfirm", False)], (180, -60), (320, 110),
                                     color=RAISED, caption_color=LIGHT, caption_size=30),
                          ])
    return {"name": "HUD", "id": "hud",
            "components": [{"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": REFERENCE}},
                           back_key([ui("Pause")]), *click_sound()],
            "children": [controls, *top, help_panel, complete, failed, paused, skip_confirm, loading]}


def level_template():
    card = widget("Card", rect((0.5, 0.5), (0, 0), (760, 300)),
                  image(PANEL), obj_id="card", active=False, children=[
                      widget("Title", rect((0.5, 1), (0, -50), (700, 60)), text("Level", 40, ACCENT), obj_id="title"),
                      widget("Task", rect((0.5, 0.5), (0, 10), (700, 80)), text("", 30), obj_id="task"),
                      button("Finish", "Repair done", [
                          call("card", "SetActive", False),
                          call("level", "ActivityComplete", component="Orv::Activity"),
                      ], (0, -90), (260, 96), obj_id="finish"),
                  ])
    return {"objects": [{
        "id": "level", "name": "Level",
        # The level's own canvas: the card is laid out in it, under the HUD.
        "components": [{"type": "Orv::Activity", "fields": {
            "Cash": 100, "OnInitDelayTimer": 0.5,
            "OnInit": [call("card", "SetActive", True)]}},
            {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": REFERENCE}},
            *click_sound()],
        "children": [card]}]}


def gameplay():
    records, mode_roots = [], []
    for m, (mode_name, prefix, tasks) in enumerate(MODES):
        levels = []
        for n, task in enumerate(tasks):
            levels.append({
                "template": "PlaceholderLevel", "id": f"{prefix}{n + 1}", "name": f"Level {n + 1}",
                "overrides": [
                    {"path": "", "component": "Orv::Activity", "fields": {
                        "Cash": 100 + 50 * n,
                        "OnComplete": [call("managers", "NexActivityUnlock", component="Orv::ActivityManager"),
                                       call("managers", "Collect", component="Orv::LevelReward"),
                                       call("success", "Play", component="AudioSource"),
                                       *([show(f"modeDone{m}")] if n == len(tasks) - 1 else [])]}},
                    {"path": "Card/Title", "component": "Text", "fields": {"text": f"{mode_name} - Level {n + 1}"}},
                    {"path": "Card/Task", "component": "Text", "fields": {"text": task}},
                ]})
        mode_roots.append({"name": mode_name, "id": f"mode{m}", "children": levels})
        records.append({"LevelIndex": m, "modes": ref(f"mode{m}"), "mode": m,
                        "m_Activity": [ref(f"{prefix}{n + 1}", "Orv::Activity") for n in range(5)]})
    managers = {
        "name": "GameManager", "id": "managers",
        "components": [
            {"type": "Orv::GameManager", "fields": {
                "Player": ref("player", "Animator"), "players": [ref("player")],
                "audioSource": ref("player", "AudioSource")}},
            {"type": "Orv::ActivityManager", "fields": {"Activity": records}},
            {"type": "Orv::LevelReward"},
            {"type": "Orv::UIManager", "fields": {
                "ActionButton": ref("actionButton", "Button"),
                "ControlsGroup": ref("controls", "CanvasGroup"),
                "MissionRewardTxt": ref("rewardText", "Text"),
                "MissionCompletePanel": ref("completePanel"),
                "MissionFailedPanel": ref("failedPanel"),
                "MissionPausedPanel": ref("pausedPanel"),
                "Loading": ref("loading"),
                "LoadingSlider": ref("loadingBar", "Slider"),
                "LoadingText": ref("loadingText", "Text"),
                "helpText": ref("helpText", "Text"),
                "helpPanel": ref("helpPanel")}},
        ]}
    player = {"name": "Player", "id": "player", "tag": "Player",
              "transform": {"position": [0, 0, -3]},
              "components": [{"type": "Animator"}, {"type": "Orv::ControllerInputManager"},
                             {"type": "Orv::Props", "fields": {"props": [ref("screwdriver"), ref("cloth")]}},
                             {"type": "AudioSource", "fields": {"spatialBlend": 0}}],
              "children": [{"name": "Screwdriver", "id": "screwdriver", "active": False},
                           {"name": "Cloth", "id": "cloth", "active": False}]}
    analytics = {"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]}
    # The level's music takes over from the menus' while the level plays.
    music = {"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/level_music.wav"}, "volume": 0.3, "loop": True}},
        {"type": "MusicTrack"}]}
    success = {"name": "Success", "id": "success", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/success.wav"}, "volume": 0.8}}]}
    return {"objects": [managers, analytics, music, success, player, {"name": "Modes", "children": mode_roots}, hud()]}




if __name__ == "__main__":
    write(ROOT / "templates" / "PlaceholderLevel.json", level_template())
    write(ROOT / "scenes" / "Gameplay.json", gameplay())
