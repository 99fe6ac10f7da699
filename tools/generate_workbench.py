#!/usr/bin/env python3
"""Writes content/templates/WorkbenchSet.json: the bench the sandbox's parts sit on.

    tools/generate_workbench.py

A wooden bench top and a pegboard wall behind it, a monitor with a glowing
screen, a keyboard, a circuit board and a desk lamp whose bulb is a point
light. The set is dressing only: no colliders, so every press still reaches
the parts in front of it. Its frame is the sandbox's: the camera sits at
z -10 looking along +z, the parts stand on y -4.5 around z 0. The materials
come from tools/generate_textures.py.
"""
from scene_kit import ROOT, write


def material(name):
    return {"asset": f"materials/{name}.json"}


def mesh(name, shape, position, scale, mat=None, rotation=None, color=None, lit=True, children=None, extra=None):
    fields = {"mesh": shape}
    if mat:
        fields["material"] = material(mat)
    if color:
        fields["color"] = color
    if not lit:
        fields["lit"] = False
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    obj = {"name": name, "transform": transform, "components": [{"type": "MeshRenderer", "fields": fields}]}
    if extra:
        obj["components"] += extra
    if children:
        obj["children"] = children
    return obj


BOX, SPHERE, CYLINDER, PLANE, QUAD = 0, 1, 2, 4, 5
BENCH_TOP_Y = -4.5  # where the parts stand


def bench():
    return [
        mesh("Bench Top", BOX, [0, BENCH_TOP_Y - 0.25, 3], [30, 0.5, 12], "BenchWood"),
        mesh("Bench Edge", BOX, [0, BENCH_TOP_Y - 0.75, -3.05], [30, 0.5, 0.1], "BrushedMetal"),
        mesh("Pegboard", BOX, [0, 4, 8.5], [40, 26, 0.3], "Pegboard"),
        mesh("Shelf", BOX, [6.5, 0.6, 7.6], [7, 0.15, 1.5], "BrushedMetal"),
    ]


def monitor():
    x, z = -5.5, 6.2
    return [
        mesh("Monitor Foot", BOX, [x, BENCH_TOP_Y + 0.05, z], [2.0, 0.1, 1.2], "BrushedMetal"),
        mesh("Monitor Neck", BOX, [x, BENCH_TOP_Y + 0.9, z + 0.3], [0.35, 1.8, 0.2], "BrushedMetal"),
        mesh("Monitor Frame", BOX, [x, BENCH_TOP_Y + 2.9, z], [5.6, 3.4, 0.25], "Plastic", color="#3a3d44"),
        # The screen faces the camera (a quad faces -z), just in front of the frame.
        mesh("Monitor Screen", QUAD, [x, BENCH_TOP_Y + 2.95, z - 0.14], [5.2, 3.0, 1], "Screen"),
        {"name": "Screen Glow", "transform": {"position": [x, BENCH_TOP_Y + 2.9, z - 1.2]},
         "components": [{"type": "PointLight", "fields": {"color": "#5aa8ff", "intensity": 0.8, "range": 5}}]},
    ]


def desk():
    return [
        # On the shelf, leaning back so its keys face the room.
        mesh("Keyboard", BOX, [6.3, 1.2, 7.7], [4.6, 0.2, 1.6], "Keyboard", rotation=[-62, 0, 0]),
        # A board hung on the pegboard, its face to the room.
        mesh("Circuit Board", BOX, [-6.5, 2.6, 8.25], [4.2, 3.0, 0.08], "CircuitBoard",
             extra=None),
        mesh("Power Supply", BOX, [-1.5, BENCH_TOP_Y + 0.6, 5.5], [2.2, 1.2, 1.6], "CaseShell", rotation=[0, 18, 0]),
        mesh("Screwdriver Tray", BOX, [1.8, BENCH_TOP_Y + 0.15, 6.5], [2.4, 0.3, 1.0], "BrushedMetal"),
    ]


def lamp():
    x, z = 7.5, 6.5
    return [
        mesh("Lamp Base", CYLINDER, [x, BENCH_TOP_Y + 0.1, z], [1.2, 0.05, 1.2], "BrushedMetal"),
        mesh("Lamp Arm", CYLINDER, [x - 0.4, BENCH_TOP_Y + 1.6, z], [0.15, 1.6, 0.15], "BrushedMetal",
             rotation=[0, 0, 15]),
        mesh("Lamp Shade", CYLINDER, [x - 1.3, BENCH_TOP_Y + 3.1, z - 0.2], [1.1, 0.35, 1.1], "Plastic",
             rotation=[0, 0, -35], color="#d9a23a"),
        mesh("Lamp Bulb", SPHERE, [x - 1.5, BENCH_TOP_Y + 2.75, z - 0.2], [0.45, 0.45, 0.45], color="#fff1c8",
             lit=False,
             extra=[{"type": "PointLight", "fields": {"color": "#ffd9a0", "intensity": 2.2, "range": 7}}]),
    ]


def main():
    root = {"name": "Workbench Set", "id": "set", "children": bench() + monitor() + desk() + lamp()}
    write(ROOT / "templates" / "WorkbenchSet.json", {"objects": [root]})
    print("wrote templates/WorkbenchSet.json")


if __name__ == "__main__":
    main()
