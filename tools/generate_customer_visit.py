#!/usr/bin/env python3
"""Writes the customer visit, a template levels place in the phone counter room:
a customer walks in at the door, round the furniture to the counter on the
navigation mesh (a timeline clip sends them), explains the fault in the
dialogue box, and walks out again when the level plays the leave timeline.

    content/templates/CustomerVisit.json
    content/timelines/CustomerArrive.timeline.json
    content/timelines/CustomerLeave.timeline.json
    content/scenes/VisitSandbox.json   the visit in the room with the technician, not in the menus

docs/navigation.md says how a level uses it. Run it from the repository root after changing it:
    python3 tools/generate_customer_visit.py
"""
import generate_environment_scenes as rooms
from generate_customer_walk import walking_customer
from generate_walk_sandbox import cameras, hud, managers
from scene_kit import ROOT, button, call, ref, write

DOOR_SPOT = (-3.55, 0, -2.6)    # just inside the phone counter's door
COUNTER_SPOT = (1.75, 0, 2.0)   # at the counter's right end, past the stool
COUNTER_ZONE = (1.0, 2.0, 1.0)  # where the customer is noticed at the counter
DOOR_ZONE_AT = (-3.8, 0, -2.6)  # against the wall at the door
DOOR_ZONE = (0.8, 2.0, 1.2)
ARRIVE = "timelines/CustomerArrive.timeline.json"
LEAVE = "timelines/CustomerLeave.timeline.json"
# A clip sends its destination once, as soon as the customer stands on the mesh: long enough
# for the room to finish loading.
CLIP = {"start": 0.1, "duration": 29.9}


def timeline(destination, extra_outputs=(), extra_tracks=()):
    return {"duration": 30, "outputs": ["Customer", *extra_outputs], "tracks": [
        {"type": "NavMeshAgentControlTrack", "name": "Walk", "output": "Customer",
         "clips": [{**CLIP, "destination": destination}]},
        *extra_tracks]}


def arrive_timeline():
    return timeline("Counter")


def leave_timeline():
    # The door zone wakes once the customer has left the counter behind.
    return timeline("Door", ["DoorZone"], [
        {"type": "Signal", "name": "Door", "output": "DoorZone",
         "markers": [{"time": 1.0, "operation": "SetActive", "argument": True}]}])


def director(name, obj_id, asset, play_on_awake, bindings):
    return {"name": name, "id": obj_id, "components": [{"type": "PlayableDirector", "fields": {
        "playableAsset": {"asset": asset}, "playOnAwake": play_on_awake,
        "bindings": [{"streamName": stream, "object": ref(target)} for stream, target in bindings]}}]}


def zone(name, obj_id, at, size, on_enter, active=True):
    """A trigger volume that fires `on_enter` when the customer walks into it."""
    return {"name": name, "id": obj_id, "active": active,
            "transform": {"position": [at[0], 1.0, at[2]]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
                           {"type": "Orv::TriggerEvents", "fields": {
                               "TriggerTags": ["Customer"], "OnTriggerEnterEvent": on_enter}}]}


def relay(name, obj_id):
    """An event list a level fills through an override of its OnTriggerEvent."""
    return {"name": name, "id": obj_id, "components": [{"type": "ConditionalTriggerEvents"}]}


def fire(obj_id):
    return call(obj_id, "OnEvent", component="ConditionalTriggerEvents")


def conversation():
    lines = ["Hi! I dropped my phone this morning and the screen cracked right across.",
             "The touch still works in one corner, but I can hardly read a thing.",
             "Could you fit a new screen? I need it for work tomorrow."]
    return {"name": "Conversation", "id": "conversation", "components": [{"type": "Orv::DialogueTrigger", "fields": {
        "dialogues": {"Human": ref("customer", "Orv::HumanoidBehavior"), "AtEndDefaultState": False,
                      "dialogue": [{"sentences": s} for s in lines],
                      "Focus": ref("talkCamera", "VirtualCamera"), "FiledOfview": 45,
                      "BlendModeStart": {"style": 1, "time": 1.0}, "BlendModeEnd": {"style": 1, "time": 1.0},
                      "DialogueEndEvent": [fire("served")]}}}]}


def talk_camera():
    # From behind the counter, on the customer's face.
    look = {"name": "TalkLook", "id": "talkLook", "transform": {"position": [COUNTER_SPOT[0] - 0.9, 1.05, COUNTER_SPOT[2] - 0.4]}}
    camera = {"name": "TalkCamera", "id": "talkCamera", "transform": {"position": [2.6, 2.0, 3.35]},
              "components": [{"type": "VirtualCamera", "fields": {
                  "priority": 0, "fieldOfView": 45, "lookAt": ref("talkLook", "Transform")}}]}
    return [look, camera]


def customer():
    root = walking_customer(DOOR_SPOT, 90, {"StoppingDistance": 0.3})
    root["tag"] = "Customer"
    for component in root["components"]:
        if component["type"] == "Orv::HumanoidBehavior":
            component["fields"]["CharacterName"] = "Customer"
    return root


def template():
    counter_arrival = [call("conversation", "TriggerDialogue", component="Orv::DialogueTrigger"), fire("arrived"),
                       call("counterZone", "SetActive", False)]
    walked_out = [call("customer", "SetActive", False), fire("left"), call("doorZone", "SetActive", False)]
    root = {"name": "CustomerVisit", "id": "visit", "children": [
        customer(),
        {"name": "Door", "id": "door", "transform": {"position": list(DOOR_SPOT)}},
        {"name": "Counter", "id": "counter", "transform": {"position": list(COUNTER_SPOT)}},
        director("Arrive", "arrive", ARRIVE, True, [("Customer", "customer"), ("Counter", "counter")]),
        director("Leave", "leave", LEAVE, False,
                 [("Customer", "customer"), ("Door", "door"), ("DoorZone", "doorZone")]),
        zone("CounterZone", "counterZone", COUNTER_SPOT, COUNTER_ZONE, counter_arrival),
        # The mesh keeps the customer half a metre off the wall: they are gone on reaching it.
        zone("DoorZone", "doorZone", DOOR_ZONE_AT, DOOR_ZONE, walked_out, active=False),
        conversation(),
        *talk_camera(),
        {"name": "Events", "children": [relay("Arrived", "arrived"), relay("Served", "served"),
                                        relay("Left", "left")]},
    ]}
    return {"objects": [root]}


def sandbox():
    """The phone counter with the technician at the bench; the leave button shows once the
    customer has explained the fault."""
    leave = [call("leaveButton", "SetActive", False), call("visit/leave", "Play", component="PlayableDirector")]
    visit = {"template": "CustomerVisit", "id": "visit", "overrides": [
        {"path": "Events/Served", "component": "ConditionalTriggerEvents",
         "fields": {"OnTriggerEvent": [call("leaveButton", "SetActive", True)]}}]}
    technician = {"template": "Technician", "id": "tech", "transform": {"position": [-0.3, 0, 1.9]},
                  "components": [{"type": "Orv::Props"}]}
    extra = [button("Leave", "Send the customer off", leave, (0, -110), (360, 96), anchor=(0.5, 1),
                    obj_id="leaveButton", caption_size=28, active=False)]
    # Over the room from the corner across from the door, above the player's camera.
    overview = {"name": "Overview", "transform": {"position": [3.7, 2.6, -3.1]},
                "components": [{"type": "VirtualCamera", "fields": {
                    "priority": 12, "fieldOfView": 62, "lookAt": ref("overviewLook", "Transform")}}]}
    overview_look = {"name": "OverviewLook", "id": "overviewLook", "transform": {"position": [-0.6, 0.6, 0.6]}}
    return {"objects": [*cameras(), overview, overview_look, *rooms.phone_counter()["objects"], technician, visit,
                        managers(),
                        hud("Customer visit", extra), {"template": "DialogueBox", "id": "dialogue"}]}


def main():
    write(ROOT / "templates" / "CustomerVisit.json", template())
    write(ROOT / "timelines" / "CustomerArrive.timeline.json", arrive_timeline())
    write(ROOT / "timelines" / "CustomerLeave.timeline.json", leave_timeline())
    write(ROOT / "scenes" / "VisitSandbox.json", sandbox())


if __name__ == "__main__":
    main()
