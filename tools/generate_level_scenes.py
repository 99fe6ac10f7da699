#!/usr/bin/env python3
"""Writes the gameplay scene and its placeholder level template.

The menus come from tools/generate_front_end_scenes.py.

The scenes are plain JSON content; this script only saves typing the HUD's many
widgets by hand. Run it from the repository root after changing it:
    python3 tools/generate_level_scenes.py
"""
import importlib.util
from pathlib import Path

from scene_kit import (ACCENT, DARK, ENVIRONMENTS, GOOD, LIGHT,
                       MODES, MUTED, PANEL, PLAYER_START, bench_walk, RAISED, REFERENCE, ROOT, back_key, button, call, click_sound,
                       coin_icon, show, smooth_bar, full_screen, image, panel_image, ref, rect, text, widget, write)

from scene_kit import EASE_IN_OUT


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
    # A notice with nothing to press: the parts under it keep taking presses while it shows.
    help_panel = widget("Help", rect((0.5, 1), (0, 120), (560, 110)), panel_image(raycast=False), help_tween,
                        obj_id="helpPanel",
                        children=[widget("Text", rect((0, 0), (0, 0), (-30, -20), (1, 1)), text("", 26),
                                         obj_id="helpText")])
    controls = widget("Controls", full_screen(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                      obj_id="controls", children=[{"template": "TouchControls", "id": "rig"}])
    top = [
        # Skip costs a video: it sits in the other corner from Pause, so a pause never skips by mistake.
        button("Pause", "", [ui("Pause")], (-70, -70), (96, 96), anchor=(1, 1), obj_id="pauseButton",
               icon_name="pause"),
        button("Skip", "Skip", [show("skipConfirm")], (94, -70), (140, 96), anchor=(0, 1), obj_id="skipButton",
               caption_size=30),
        button("Action", "Use", [], (-140, 330), (140, 140), anchor=(1, 0), obj_id="actionButton"),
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


def fader():
    """The full-screen fader, over everything; it takes touches only while it moves."""
    overlay = widget("Overlay", full_screen(), image("#0b0e13"),
                     {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                     obj_id="fader", active=False)
    return {"name": "Fader",
            "components": [{"type": "Canvas", "fields": {"sortingOrder": 100, "referenceResolution": REFERENCE}}],
            "children": [overlay]}


def level_template():
    card = widget("Card", rect((0.5, 0.5), (0, 0), (760, 300)),
                  panel_image(), obj_id="card", active=False, children=[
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
        "children": [card, {
            # The level's room, loaded beside the gameplay scene when the level starts.
            "name": "Environment", "id": "environment",
            "components": [{"type": "Orv::EnvironmentSceneLoadManager", "fields": {
                "InitFromGameManager": False, "sceneName": ENVIRONMENTS}}]}]}]}


# The real levels: templates "Level<Mode><N>" written by tools/levels/<module>.py.
LEVEL_MODULES = [("pc", "PC"), ("laptop", "Laptop"), ("phone", "Phone")]


def level_module(m):
    """The mode's level generator, for the scene-side wiring of its levels; None without one."""
    path = Path(__file__).resolve().parent / "levels" / f"{LEVEL_MODULES[m][0]}.py"
    if not path.exists():
        return None
    spec = importlib.util.spec_from_file_location(f"levels_{LEVEL_MODULES[m][0]}", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def real_level(m, n):
    """A builder of the scene instance of level n of mode m, when its template exists."""
    name = f"Level{LEVEL_MODULES[m][1]}{n}"
    if not (ROOT / "templates" / f"{name}.json").exists():
        return None
    module = level_module(m)
    hook = lambda fn: list(getattr(module, fn)(n)) if module and hasattr(module, fn) else []

    def build(prefix, number, on_complete, rooms):
        return {"template": name, "id": f"{prefix}{number}", "name": f"Level {number}",
                "overrides": [
                    {"path": "", "component": "Orv::Activity",
                     "fields": {"Cash": 100 + 50 * (number - 1), "OnComplete": on_complete}},
                    {"path": "Environment", "component": "Orv::EnvironmentSceneLoadManager",
                     "fields": {"sceneName": rooms}},
                    *hook("gameplay_overrides")],
                "components": hook("gameplay_components"),
                "children": hook("gameplay_children")}
    return build


def placeholder_level(prefix, mode_name, n, task, on_complete, rooms):
    walked = n == 0
    # A walked level shows no card at once: a prompt to walk over, and the card after the cut-away.
    walk = {"children": bench_walk(prefix, mode_name, [call(f"{prefix}1/card", "SetActive", True)]),
            "components": [{"type": "HelpText_", "fields": {"sentences": "Walk over to the workbench"}}]}
    return {**(walk if walked else {}),
            "template": "PlaceholderLevel", "id": f"{prefix}{n + 1}", "name": f"Level {n + 1}",
            "overrides": [
                {"path": "", "component": "Orv::Activity", "fields": {
                    "Cash": 100 + 50 * n,
                    **({"OnInit": [call(f"{prefix}1", "HelpText", component="HelpText_")]} if walked else {}),
                    "OnComplete": on_complete}},
                {"path": "Card/Title", "component": "Text", "fields": {"text": f"{mode_name} - Level {n + 1}"}},
                {"path": "Card/Task", "component": "Text", "fields": {"text": task}},
                {"path": "Environment", "component": "Orv::EnvironmentSceneLoadManager",
                 "fields": {"sceneName": rooms}},
            ]}


def gameplay():
    records, mode_roots = [], []
    for m, (mode_name, prefix, tasks) in enumerate(MODES):
        levels = []
        # The mode's own room first: "EnironmentIndex" (0 unless set) picks from this list.
        rooms = [ENVIRONMENTS[m]] + [e for e in ENVIRONMENTS if e != ENVIRONMENTS[m]]
        for n, task in enumerate(tasks):
            on_complete = [call("managers", "NexActivityUnlock", component="Orv::ActivityManager"),
                           call("managers", "Collect", component="Orv::LevelReward"),
                           call("success", "Play", component="AudioSource"),
                           *([show(f"modeDone{m}")] if n == len(tasks) - 1 else [])]
            made = real_level(m, n + 1)
            levels.append(made(prefix, n + 1, on_complete, rooms) if made
                          else placeholder_level(prefix, mode_name, n, task, on_complete, rooms))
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
                "helpPanel": ref("helpPanel"),
                "FlowButtons": [ref("pauseButton"), ref("skipButton")]}},
            {"type": "Orv::Fading", "fields": {"Fader": ref("fader", "CanvasGroup")}},
            {"type": "Orv::CameraManager", "fields": {"CameraBrain": ref("brain", "CameraBrain"),
                                                      "MainCamera": ref("orbit", "OrbitCamera"),
                                                      "DefaultCameraShaker": ref("managers", "ImpulseSource")}},
            {"type": "ImpulseSource", "fields": {"amplitude": 0.1, "duration": 0.4}},
        ]}
    # Kinematic until the level's room exists under it (the environment loader lets it fall).
    player = {"template": "Technician", "id": "player", "name": "Player",
              "transform": {"position": PLAYER_START},
              "overrides": [{"component": "Rigidbody", "fields": {"isKinematic": True}}],
              "components": [{"type": "Orv::Props", "fields": {"props": [ref("screwdriver"), ref("cloth")]}},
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
    return {"objects": [*cameras(), managers, analytics, music, success, player,
                        {"name": "Modes", "children": mode_roots}, hud(), fader()]}


def cameras():
    """The rendering camera with the rig's brain, and the player's orbit camera behind the technician."""
    brain = {"name": "Main Camera", "id": "brain", "tag": "MainCamera",
             "transform": {"position": [PLAYER_START[0], 2.2, PLAYER_START[2] - 3.5]},
             "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#1d2430"}},
                            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": EASE_IN_OUT, "time": 1}}}]}
    orbit = {"name": "PlayerCamera", "id": "orbit",
             "components": [{"type": "OrbitCamera", "fields": {
                 "priority": 10, "fieldOfView": 55, "follow": ref("player", "Transform"),
                 "xAxis": {"value": 0, "speed": 240}, "yAxis": {"value": 0.55, "speed": 1.5},
                 # Small enough to stay inside the rooms (the front wall is 2.6 behind the start).
                 "topRig": {"height": 3.0, "radius": 1.4}, "middleRig": {"height": 1.8, "radius": 2.3},
                 "bottomRig": {"height": 0.6, "radius": 1.9},
                 "lookAtOffset": [0, 1.2, 0]}}]}
    return [brain, orbit]




if __name__ == "__main__":
    write(ROOT / "templates" / "PlaceholderLevel.json", level_template())
    write(ROOT / "scenes" / "Gameplay.json", gameplay())
