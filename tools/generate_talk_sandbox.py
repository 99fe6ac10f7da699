#!/usr/bin/env python3
"""Writes the talking sandbox (content/scenes/TalkSandbox.json): the walking
sandbox's workshop with a customer who explains a fault in the dialogue box
under a conversation camera, the technician's reply, and the technician then
reaching onto the new fan on the bench with hand IK. A test bench for
conversations and actions, not in the menus. Run it from the repository root
after changing it:
    python3 tools/generate_talk_sandbox.py
"""
from generate_walk_sandbox import cameras, hud, managers, room
from scene_kit import ROOT, button, call, ref, write

BOX, CYLINDER = 0, 2
RIGHT_HAND = 10  # the humanoid bone identifier
EASE_IN_OUT = 1

TECH_AT = (5.3, 0, -4.6)     # where the technician starts, facing the bench (+Z)
STAND_AT = (5.25, 0, -3.86)  # where the pick-up brings it, against the bench
FAN_AT = (5.48, 0.935, -3.42)


def marker(name, obj_id, position, rotation=None, children=None):
    o = {"name": name, "id": obj_id, "transform": {"position": list(position)}}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


def action(name, obj_id, state, **fields):
    return {"name": name, "id": obj_id, "components": [
        {"type": "Orv::ActionTrigger", "fields": {"ActionToPerform": state, **fields}}]}


def line(sentence, actions=None):
    entry = {"sentences": sentence}
    if actions:
        entry["Actions"] = ref(actions, "Orv::ActionTrigger")
    return entry


def conversation(obj_id, lines, end_event, human=None, is_player=False):
    dialogues = {"dialogue": lines, "Focus": ref("talkCamera", "VirtualCamera"), "FiledOfview": 34,
                 "BlendModeStart": {"style": EASE_IN_OUT, "time": 1.2},
                 "BlendModeEnd": {"style": EASE_IN_OUT, "time": 1.0},
                 "DialogueEndEvent": end_event}
    if human:
        dialogues["Human"] = ref(human, "Orv::HumanoidBehavior")
    return {"name": obj_id[0].upper() + obj_id[1:], "id": obj_id, "components": [
        {"type": "Orv::DialogueTrigger", "fields": {"isPlayer": is_player, "dialogues": dialogues}}]}


def fan():
    """The new case fan lying on the bench, and the point the hand grips it by."""
    held = [{"type": "Orv::StateIK", "fields": {
                "IsPlayer": True, "RightHandPoser": ref("tech/rightHand", "HandPoser"),
                "RightHandPoseTransfrom": ref("gripPose", "Transform")}},
            {"type": "Orv::TransformPositionLerp", "fields": {
                "IsPlayer": True, "BoneToFollow": RIGHT_HAND, "PositionOffset": [0, 0.02, 0.12]}}]
    return {"name": "NewFan", "id": "fan", "transform": {"position": list(FAN_AT)}, "components": held, "children": [
        {"name": "Frame", "transform": {"scale": [0.2, 0.05, 0.2]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": BOX, "color": "#2d3138"}}]},
        {"name": "Hub", "transform": {"position": [0, 0.02, 0], "scale": [0.16, 0.012, 0.16]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": CYLINDER, "color": "#6fb4e8"}}]},
        marker("Grip", "fanGrip", (-0.02, 0.09, -0.07)),
    ]}


def grip_pose():
    """The finger rotations of a hand closing on the fan, copied by the hand poser."""
    return marker("GripPose", "gripPose", (0, -10, 0), children=[
        {"name": "Fingers", "transform": {"rotation": [-55, 0, 0]},
         "children": [{"name": "FingerTips", "transform": {"rotation": [-60, 0, 0]}}]},
        {"name": "Thumb", "transform": {"rotation": [-35, 0, -25]}},
    ])


def characters():
    # Facing the customer; the pick-up turns it to the bench.
    technician = {"template": "Technician", "id": "tech", "transform": {"position": list(TECH_AT),
                                                                        "rotation": [0, -39, 0]},
                  "components": [{"type": "Orv::Props"}]}
    customer = {"template": "Customer", "id": "customer", "transform": {"position": [3.7, 0, -2.6],
                                                                        "rotation": [0, 125, 0]},
                "overrides": [{"path": "", "component": "Orv::HumanoidBehavior", "fields": {
                    "CharacterName": "Mrs Okafor", "DefaultAction": ref("customerIdle", "Orv::ActionTrigger")}}]}
    return [technician, customer]


def script():
    """The actions, the hand set-up and the two conversations."""
    customer = ref("customer", "Orv::HumanoidBehavior")
    reach_set_up = {"name": "ReachSetUp", "id": "reachSetUp", "components": [{"type": "Orv::StateIK", "fields": {
        "IsPlayer": True, "EffectRotation": False, "RightHand": ref("fanGrip", "Transform"),
        "RightHandPoser": ref("tech/rightHand", "HandPoser"),
        "RightHandPoseTransfrom": ref("gripPose", "Transform")}}]}
    pick_up = action("PickUp", "pickUp", "Reach", IsPlayer=True, TeleportPosition=ref("standSpot", "Transform"),
                     Lerp=True, LerpSpeed=3, Ik=ref("reachSetUp", "Orv::StateIK"),
                     OnActionStart=[call("handCamera", "SetActive", True),
                                    call("liftTimer", "Restart", component="TweenAnimation")])
    # A while after the hand closes on the fan, the technician lifts it: the fan follows the hand.
    lift_timer = {"name": "LiftTimer", "id": "liftTimer", "components": [{"type": "TweenAnimation", "fields": {
        "id": "lift", "kind": 3, "from": [1, 1, 1], "to": [1, 1, 1], "duration": 2.5, "autoPlay": False,
        "onComplete": [call("lift", "SetAction", component="Orv::ActionTrigger")]}}]}
    lift = action("Lift", "lift", "Hold", IsPlayer=True, Ik=ref("fan", "Orv::StateIK"),
                  OnActionStart=[call("reachSetUp", "SetIk", False, component="Orv::StateIK")])
    return [
        marker("StandSpot", "standSpot", STAND_AT),
        action("CustomerIdle", "customerIdle", "Idle", Behavior=customer),
        action("CustomerTalk", "customerTalk", "Talk", Behavior=customer),
        reach_set_up, pick_up, lift_timer, lift,
        conversation("customerConversation", [
            line("Hello! My computer keeps switching itself off after a few minutes.", "customerTalk"),
            line("It gets really hot, and the fan inside has gone quiet."),
            line("I bought a new fan on the way here. I put it on your bench."),
        ], [call("technicianConversation", "TriggerDialogue", component="Orv::DialogueTrigger")],
            human="customer"),
        conversation("technicianConversation", [
            line("Sounds like the old fan has seized. Let me grab the new one."),
        ], [call("pickUp", "SetAction", component="Orv::ActionTrigger")], is_player=True),
    ]


def talk_camera():
    look = marker("TalkLook", "talkLook", (4.75, 1.05, -3.55))
    camera = {"name": "TalkCamera", "id": "talkCamera", "transform": {"position": [1.7, 1.8, -6.9]},
              "components": [{"type": "VirtualCamera", "fields": {
                  "priority": 0, "fieldOfView": 34, "lookAt": ref("talkLook", "Transform")}}]}
    # Switched on by the pick-up: beside the bench, on the hand and the fan.
    hand_look = marker("HandLook", "handLook", (5.4, 1.05, -3.55))
    hand_camera = {"name": "HandCamera", "id": "handCamera", "active": False,
                   "transform": {"position": [7.2, 1.65, -5.1]},
                   "components": [{"type": "VirtualCamera", "fields": {
                       "priority": 15, "fieldOfView": 38, "lookAt": ref("handLook", "Transform")}}]}
    return [look, camera, hand_look, hand_camera]


def talk_hud():
    talk = [call("talkButton", "SetActive", False),
            call("customerConversation", "TriggerDialogue", component="Orv::DialogueTrigger")]
    return hud("Talking sandbox", [button("Talk", "Talk to the customer", talk, (0, -110), (340, 96),
                                          anchor=(0.5, 1), obj_id="talkButton", caption_size=28)])


def main():
    scene = {"objects": [
        *cameras(), *talk_camera(),
        {"name": "Light", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
        room(), fan(), grip_pose(), *characters(), managers(), *script(), talk_hud(),
        {"template": "DialogueBox", "id": "dialogue"},
    ]}
    write(ROOT / "scenes" / "TalkSandbox.json", scene)


if __name__ == "__main__":
    main()
