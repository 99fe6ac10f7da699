#!/usr/bin/env python3
"""Writes the gameplay scene and its placeholder level template.

The menus come from tools/generate_front_end_scenes.py.

The scenes are plain JSON content; this script only saves typing the HUD's many
widgets by hand. Run it from the repository root after changing it:
    python3 tools/generate_level_scenes.py
"""
from scene_kit import (ACCENT, BENCH_FRONT, BENCH_FRONT_SIZE, DARK, DEVICE_ON_BENCH, ENVIRONMENTS, MODES, PANEL,
                       PLAYER_START, REFERENCE, ROOT, button, call, full_screen, image, ref, rect, text, widget, write)

EASE_IN_OUT = 1


def panel(name, obj_id, title, children, tween=None):
    comps = [image(PANEL)]
    if tween:
        comps.append(tween)
    return widget(name, full_screen(), *comps, obj_id=obj_id, active=False, children=[
        widget("Title", rect((0.5, 0.5), (0, 200), (800, 80)), text(title, 48)),
        *children,
    ])


def ui(operation, argument=None):
    return call("managers", operation, argument, "Orv::UIManager")


def hud():
    complete = panel("MissionComplete", "completePanel", "Mission complete!", [
        widget("Reward", rect((0.5, 0.5), (0, 110), (400, 60)), text("X100", 40, ACCENT), obj_id="rewardText"),
        button("Next", "Next level", [ui("Next")], (0, 0)),
        button("Restart", "Play again", [ui("Restart")], (0, -90)),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -180)),
    ])
    failed = panel("MissionFailed", "failedPanel", "Mission failed", [
        button("Restart", "Try again", [ui("Restart")], (0, 0)),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -90)),
    ])
    pause_tween = {"type": "TweenAnimation", "fields": {
        "id": "complete", "kind": 3, "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.25, "ease": 11,
        "autoPlay": False, "ignoreTimeScale": True,
        "onRewind": [call("pausedPanel", "SetActive", False)]}}
    paused = panel("Paused", "pausedPanel", "Paused", [
        button("Resume", "Resume", [ui("Resume")], (0, 0)),
        button("Restart", "Restart", [ui("Restart")], (0, -90)),
        button("MainMenu", "Main menu", [ui("MainMenu")], (0, -180)),
    ], tween=pause_tween)
    loading = widget("Loading", full_screen(), image(DARK), obj_id="loading", active=False, children=[
        widget("Title", rect((0.5, 0.5), (0, 60), (600, 60)), text("Loading...", 36)),
        widget("Bar", rect((0.5, 0.5), (0, -20), (600, 28)), image("#3a4558"),
               {"type": "Slider", "fields": {"fillRect": ref("loadingFill", "RectTransform"),
                                             "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}},
               obj_id="loadingBar",
               children=[widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), image(ACCENT, False),
                                obj_id="loadingFill")]),
        widget("Percent", rect((0.5, 0.5), (0, -70), (300, 40)), text("0%", 28), obj_id="loadingText"),
    ])
    help_tween = {"type": "TweenAnimation", "fields": {
        "id": "help", "kind": 5, "from": [0, 120, 0], "to": [0, -80, 0], "duration": 0.4, "ease": 11,
        "autoPlay": False}}
    help_panel = widget("Help", rect((0.5, 1), (0, 120), (760, 110)), image(PANEL), help_tween,
                        obj_id="helpPanel",
                        children=[widget("Text", rect((0, 0), (0, 0), (-30, -20), (1, 1)), text("", 26),
                                         obj_id="helpText")])
    controls = widget("Controls", full_screen(), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                      obj_id="controls", children=[{"template": "TouchControls", "id": "rig"}])
    top = [
        button("Pause", "II", [ui("Pause")], (-60, -50), (70, 70), anchor=(1, 1), obj_id="pauseButton"),
        button("Skip", "Skip", [ui("SkipLevel")], (-180, -50), (130, 70), anchor=(1, 1), obj_id="skipButton"),
        button("Action", "Use", [], (-140, 330), (140, 140), anchor=(1, 0), obj_id="actionButton"),
    ]
    return {"name": "HUD", "id": "hud",
            "components": [{"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": REFERENCE}}],
            "children": [controls, *top, help_panel, complete, failed, paused, loading]}


def fader():
    """The full-screen fader, over everything; it takes touches only while it moves."""
    overlay = widget("Overlay", full_screen(), image("#0b0e13"),
                     {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                     obj_id="fader", active=False)
    return {"name": "Fader",
            "components": [{"type": "Canvas", "fields": {"sortingOrder": 100, "referenceResolution": REFERENCE}}],
            "children": [overlay]}


def bench_walk(prefix, name):
    """Level 1 of each mode is walked: the technician crosses the room to the bench; stepping into
    the volume in front of it cuts to the device behind a fade, and once the cut-away is over the
    repair card comes up. The volume works once."""
    level, trigger_id, focus_id = f"{prefix}1", f"{prefix}1Bench", f"{prefix}1CutAway"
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
        "On_VirtualCameraFocus_End": [log(f"{name} Level 1: back from the cut-away"), call(f"{level}/card", "SetActive", True)],
    }}]}
    return [trigger, cut_away]


def level_template():
    card = widget("Card", rect((0.5, 0.5), (0, 0), (760, 300)),
                  image(PANEL), obj_id="card", active=False, children=[
                      widget("Title", rect((0.5, 1), (0, -50), (700, 60)), text("Level", 40, ACCENT), obj_id="title"),
                      widget("Task", rect((0.5, 0.5), (0, 10), (700, 80)), text("", 30), obj_id="task"),
                      button("Finish", "Repair done", [
                          call("card", "SetActive", False),
                          call("level", "ActivityComplete", component="Orv::Activity"),
                      ], (0, -100), (260, 64), obj_id="finish"),
                  ])
    return {"objects": [{
        "id": "level", "name": "Level",
        # The level's own canvas: the card is laid out in it, under the HUD.
        "components": [{"type": "Orv::Activity", "fields": {
            "Cash": 100, "OnInitDelayTimer": 0.5,
            "OnInit": [call("card", "SetActive", True)]}},
            {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": REFERENCE}}],
        "children": [card, {
            # The level's room, loaded beside the gameplay scene when the level starts.
            "name": "Environment", "id": "environment",
            "components": [{"type": "Orv::EnvironmentSceneLoadManager", "fields": {
                "InitFromGameManager": False, "sceneName": ENVIRONMENTS}}]}]}]}


def gameplay():
    records, mode_roots = [], []
    for m, (mode_name, prefix, tasks) in enumerate(MODES):
        levels = []
        # The mode's own room first: "EnironmentIndex" (0 unless set) picks from this list.
        rooms = [ENVIRONMENTS[m]] + [e for e in ENVIRONMENTS if e != ENVIRONMENTS[m]]
        for n, task in enumerate(tasks):
            walked = n == 0
            # A walked level shows no card at once: a prompt to walk over, and the card after the cut-away.
            walk = {"children": bench_walk(prefix, mode_name), "components": [
                {"type": "HelpText_", "fields": {"sentences": "Walk over to the workbench"}}]}
            levels.append({**(walk if walked else {}),
                "template": "PlaceholderLevel", "id": f"{prefix}{n + 1}", "name": f"Level {n + 1}",
                "overrides": [
                    {"path": "", "component": "Orv::Activity", "fields": {
                        "Cash": 100 + 50 * n,
                        **({"OnInit": [call(f"{prefix}1", "HelpText", component="HelpText_")]} if walked else {}),
                        "OnComplete": [call("managers", "NexActivityUnlock", component="Orv::ActivityManager")]}},
                    {"path": "Card/Title", "component": "Text", "fields": {"text": f"{mode_name} - Level {n + 1}"}},
                    {"path": "Card/Task", "component": "Text", "fields": {"text": task}},
                    {"path": "Environment", "component": "Orv::EnvironmentSceneLoadManager",
                     "fields": {"sceneName": rooms}},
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
    return {"objects": [*cameras(), managers, analytics, player, {"name": "Modes", "children": mode_roots}, hud(),
                        fader()]}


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
