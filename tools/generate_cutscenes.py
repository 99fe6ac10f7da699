#!/usr/bin/env python3
"""Writes the cut-scene timelines (content/timelines/*.timeline.json).

WorkshopIntro: the camera sandbox's short, skippable cut-scene. A wide shot
of the workshop while the laptop on the bench opens, then a shot over the
bench; a banner shows for the whole scene, and a signal near the end logs a
line. The scene object deactivates itself at the end, which ends timeline
mode. Run it from the repository root after changing it:
    python3 tools/generate_cutscenes.py
"""
from scene_kit import ROOT, write

INTRO_SECONDS = 6


def workshop_intro():
    return {
        "duration": INTRO_SECONDS,
        "outputs": ["Camera", "Scene", "Laptop", "Banner", "Managers"],
        "tracks": [
            {"type": "Camera", "output": "Camera", "name": "Shots",
             "clips": [{"start": 0, "duration": 3, "camera": "Shots/Wide"},
                       {"start": 3, "duration": 3, "camera": "Shots/Bench"}]},
            {"type": "Activation", "output": "Scene", "name": "Cut-scene",
             "clips": [{"start": 0, "duration": INTRO_SECONDS}], "postPlayback": "Inactive"},
            {"type": "Activation", "output": "Banner", "name": "Banner",
             "clips": [{"start": 0, "duration": INTRO_SECONDS}], "postPlayback": "Inactive"},
            {"type": "Transform", "output": "Laptop", "name": "Lid",
             "clips": [{"start": 0.5, "duration": 2.5, "blendIn": 0.3,
                        "rotation": [[0, -85, 0, 0], [2.5, -15, 0, 0]]}]},
            {"type": "Signal", "output": "Managers", "name": "Cues",
             "markers": [{"time": 5.5, "component": "Orv::GameManager", "operation": "GoogleAnalytic",
                          "argument": "Cut-scene cue"}]},
        ],
    }


def main():
    write(ROOT / "timelines" / "WorkshopIntro.timeline.json", workshop_intro())


if __name__ == "__main__":
    main()
