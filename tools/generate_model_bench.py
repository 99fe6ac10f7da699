"""Writes content/scenes/ModelBench.json: the PC model (content/models/pc.glb)
on a bench with its side panel to drag out, wired onto the model's part by
path as level scenes do, and the other devices and tools beside it.

    python3 tools/generate_model_bench.py
"""
from scene_kit import ROOT, write


def pc():
    # Let go, the panel stays where it was put (leaning by the case, as a technician leaves it).
    drag = {"type": "Drag_3d_Objects", "fields": {"canReturn": False, "speed": 4}}
    return {
        "model": "models/pc.glb", "name": "PC", "id": "pc",
        "transform": {"position": [0, -0.2, 0], "rotation": [0, 60, 0]},
        "overrides": [
            {"path": "SidePanel", "tag": "Part",
             "components": [{"type": "BoxCollider", "fields": {"size": [0.02, 0.416, 0.446]}},
                            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                            drag]},
        ],
    }


def props():
    """The other devices and the tools, laid out on the bench in front of the PC."""
    # Models face the game's +Z (away from the camera) and stand upright as made.
    placed = [
        ("laptop", "Laptop", [0.5, -0.205, 0.0], [0, 155, 0]),
        ("phone", "Phone", [-0.42, -0.201, -0.22], [0, 15, 0]),
        ("screwdriver", "Screwdriver", [-0.22, -0.19, -0.3], [0, 70, 90]),
        ("air_blower", "AirBlower", [0.28, -0.205, -0.2], [0, 0, 0]),
        ("syringe", "Syringe", [0.05, -0.197, -0.3], [0, 100, 90]),
        ("pick", "Pick", [-0.08, -0.204, -0.28], [0, 30, 0]),
        ("multimeter", "Multimeter", [0.62, -0.205, -0.25], [0, 200, 0]),
    ]
    return [{"model": "models/%s.glb" % f, "name": n, "transform": {"position": p, "rotation": r}}
            for f, n, p, r in placed]


def scene():
    camera = {"name": "Main Camera", "id": "camera", "tag": "MainCamera",
              "transform": {"position": [0, 0.15, -1.1], "rotation": [8, 0, 0]},
              "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.05}}]}
    light = {"name": "Light", "id": "light", "transform": {"rotation": [45, -40, 0]},
             "components": [{"type": "Light", "fields": {"intensity": 1.1}}]}
    bench = {"name": "Bench", "transform": {"position": [0, -0.235, 0.1], "scale": [1.6, 0.06, 0.9]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": 0, "color": "#6b4f36"}}]}
    return {"objects": [camera, light, bench, pc()] + props()}


if __name__ == "__main__":
    write(ROOT / "scenes" / "ModelBench.json", scene())
