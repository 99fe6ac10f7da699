#!/usr/bin/env python3
"""Writes the customer walk (content/scenes/CustomerWalk.json): a repair shop
where a customer comes in at the door and walks on the navigation mesh round
the furniture to the counter, leaving footprints and dust and making step
sounds. A test bench for non-player characters, not in the menus. Run it from
the repository root after changing it:
    python3 tools/generate_customer_walk.py
"""
import copy

import generate_technician as tech
from scene_kit import ROOT, ref, write

BOX, PLANE = 0, 4
DOOR = (-5.5, 0, -7.2)
COUNTER_SPOT = (4.5, 0, 5.0)  # where a customer stands to be served


def solid(name, center, size, color, walkable=False):
    """A static box that blocks the walk (and the body)."""
    return {"name": name, "transform": {"position": [round(v, 4) for v in center], "scale": list(size)},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": BOX, "color": color}},
                           {"type": "BoxCollider"},
                           {"type": "NavMeshSurface", "fields": {"walkable": walkable}}]}


def shop():
    wall = "#c9c2b4"
    return {"name": "Shop", "children": [
        {"name": "Floor", "transform": {"position": [0, 0, 0], "scale": [1.6, 1, 1.6]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": PLANE, "color": "#8a8f96"}},
                        {"type": "NavMeshSurface"}]},
        {"name": "FloorSlab", "transform": {"position": [0, -0.5, 0], "scale": [16, 1, 16]},
         "components": [{"type": "BoxCollider"}]},
        solid("BackWall", (0, 1.5, 8), (16, 3, 0.3), wall),
        # The front wall leaves a doorway at the door.
        solid("FrontWallLeft", (-7.25, 1.5, -8), (1.5, 3, 0.3), wall),
        solid("FrontWallRight", (1.75, 1.5, -8), (12.5, 3, 0.3), wall),
        solid("Lintel", (-5.5, 2.7, -8), (2, 0.6, 0.3), wall),
        solid("LeftWall", (-8, 1.5, 0), (0.3, 3, 16), "#b7b0a2"),
        solid("RightWall", (8, 1.5, 0), (0.3, 3, 16), "#b7b0a2"),
        solid("Counter", (4.5, 0.55, 6.6), (5, 1.1, 0.9), "#7a5a3c"),
        solid("CounterTop", (4.5, 1.13, 6.6), (5.2, 0.06, 1.0), "#d8d2c4"),
        # Furniture between the door and the counter: the walk goes round it.
        solid("DisplayTable", (-1.5, 0.4, -2.5), (4.5, 0.8, 1.6), "#5d6b7a"),
        solid("Shelf", (2.5, 1.0, 1.0), (1.0, 2.0, 4.0), "#8f6a38"),
        solid("Crate", (-4.5, 0.35, 2.0), (0.8, 0.7, 0.8), "#a07840"),
        solid("Bench", (-2.0, 0.25, 4.5), (2.4, 0.5, 0.6), "#6b4a2b"),
        {"name": "Door", "id": "door", "transform": {"position": list(DOOR)}},
        {"name": "CounterSpot", "id": "counterSpot", "transform": {"position": list(COUNTER_SPOT)}},
    ]}


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def effect(name, color, lifetime, speed, size):
    """An inactive particle-system template the StepsManager copies."""
    return {"name": name, "id": name.lower(), "active": False, "components": [
        {"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "looping": False, "rateOverTime": 0, "startLifetime": lifetime,
            "startSpeed": speed, "startSize": size, "startColor": color, "spreadAngle": 60,
            "maxParticles": 400}}]}


def walking_customer(position, heading, ai_fields, name="Customer", obj_id="customer"):
    """The technician's body as a non-player character: an AIController and an agent instead of
    the touch controls, footprints, dust and step sounds, in the customer's colours."""
    root = copy.deepcopy(tech.template()["objects"][0])
    root.update({"name": name, "id": obj_id, "transform": {"position": list(position), "rotation": [0, heading, 0]}})
    root.pop("tag", None)
    model = find(root, "Model")
    model["id"] = "customerModel"
    for component in root["components"]:
        if component["type"] == "Orv::CharacterController":
            component["fields"]["m_Character"] = {"ref": "customerModel", "component": "Animator"}
    root["components"] = [c for c in root["components"] if c["type"] != "Orv::ControllerInputManager"]
    find(root, "Body")["components"] = tech.body("models/technician.glb", "materials/Visitor.json")["components"]
    root["components"] += [
        {"type": "Orv::AIController", "fields": ai_fields},
        {"type": "StepsManager", "fields": {
            "Tracks": ref("tracks", "ParticleSystem"), "Dust": ref("dust", "ParticleSystem"),
            "GroundLayer": ["Default"], "StepsVolume": 0.5, "DustParticles": 12, "Scale": [1, 1, 1],
            "clips": [{"asset": f"sounds/step{n}.wav"} for n in (1, 2, 3)]}},
    ]
    for side in ("LeftFoot", "RightFoot"):
        foot = find(root, side)
        foot["layer"] = tech.PLAYER_LAYER
        foot["components"] = [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": tech.ANKLE + 0.03}},
            {"type": "StepTrigger", "fields": {"m_SoundType": 1, "Wait": 0.25}},
        ]
    root["children"] += [
        {"name": "Agent", "components": [{"type": "NavMeshAgent", "fields": {
            "speed": 0.6, "acceleration": 4, "radius": 0.35, "height": 1.8, "updateRotation": False}}]},
        effect("Tracks", "#3a3632", 12, 0, 0.14),
        effect("Dust", "#c8bca8", 0.7, 0.5, 0.09),
    ]
    return root


def customer():
    return walking_customer(DOOR, 20, {"target": ref("counterSpot", "Transform"), "StoppingDistance": 0.6})


def main():
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 15, -13], "rotation": [52, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#27313f"}}]},
        {"name": "Light", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
        shop(), customer(),
    ]}
    write(ROOT / "scenes" / "CustomerWalk.json", scene)


if __name__ == "__main__":
    main()
