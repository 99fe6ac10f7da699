#!/usr/bin/env python3
"""Writes the dialogue box (content/templates/DialogueBox.json): a canvas with
the DialogueManager and the box at the bottom of the screen: the speaker's
name, the line being typed, a continue button and the back key that closes
it. The box slides up with the tween "IsOpen" and down with "IsClose", which
switches it off at the end. Put one instance in a level scene. Run it from the
repository root after changing it:
    python3 tools/generate_dialogue_box.py
"""
from scene_kit import (ACCENT, LIGHT, REFERENCE, ROOT, button, button_image, call, image, panel_image, rect, text,
                       tween, widget, write)

ANCHOR_POS, IN_QUAD, OUT_BACK = 5, 4, 11
SHOWN_Y, HIDDEN_Y = 20, -260
UPPER_LEFT, MIDDLE_LEFT = 0, 3


def manager(operation):
    return call("dialogue", operation, component="Orv::DialogueManager")


def box():
    open_tween = tween("IsOpen", ANCHOR_POS, (0, HIDDEN_Y, 0), (0, SHOWN_Y, 0), 0.35, OUT_BACK)
    close_tween = tween("IsClose", ANCHOR_POS, (0, SHOWN_Y, 0), (0, HIDDEN_Y, 0), 0.25, IN_QUAD,
                        on_complete=[call("box", "SetActive", False)])
    name_plate = widget("NamePlate", rect((0, 1), (40, 0), (300, 52), pivot=(0, 0.5)), button_image(ACCENT),
                        children=[widget("Name", rect((0, 0), (0, 0), (-24, 0), (1, 1)),
                                         text("", 28, "#1d2430", MIDDLE_LEFT), obj_id="name")])
    line = widget("Line", rect((0, 0), (-90, -25), (-260, -70), (1, 1)), text("", 30, LIGHT, UPPER_LEFT),
                  obj_id="line")
    next_button = button("Next", "Next", [manager("DisplayNextSentence")], (-110, 78), (170, 96), anchor=(1, 0),
                         obj_id="next", caption_size=30)
    # Across the bottom of any screen from 4:3 to 21:9, 50 in from each side.
    return widget("Box", rect((0, 0), (0, SHOWN_Y), (-100, 210), (1, 0), pivot=(0.5, 0)), panel_image(),
                  open_tween, close_tween, {"type": "BackKey", "fields": {"onBack": [manager("CloseDialogue")]}},
                  obj_id="box", active=False, children=[name_plate, line, next_button])


def template():
    return {"objects": [{
        "name": "DialogueBox", "id": "dialogue",
        "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 15, "referenceResolution": REFERENCE}},
            {"type": "Orv::DialogueManager", "fields": {
                "nameText": {"ref": "name", "component": "Text"},
                "dialogueText": {"ref": "line", "component": "Text"},
                "DialogueBox": {"ref": "box", "component": "TweenAnimation"}}},
            {"type": "AudioSource", "fields": {"volume": 0.6}},
            {"type": "ButtonSound", "fields": {"clip": {"asset": "sounds/click.wav"}}},
        ],
        "children": [box()]}]}


if __name__ == "__main__":
    write(ROOT / "templates" / "DialogueBox.json", template())
