#!/usr/bin/env python3
"""Writes the environment scenes the gameplay scene loads beside itself: a PC
workshop, a laptop repair desk in an office and a phone repair counter.

Each room stands on the frame that scene_kit.py fixes (interior x -4.2..4.2,
z -3.5..3.5, floor top at y 0, the workbench against the back wall), so the
gameplay scene can put the player, the bench's trigger volume and the camera's
focus point into any of them. The furniture is models (content/models/*.glb,
built by tools/models/*.py) with invisible boxes where it blocks; the shell and
the painted marks are primitive meshes. Floors are walked on (a navigation
surface); walls and furniture block, both for the navigation mesh and, through
their box colliders, for the technician's capsule. Run it from the repository
root after changing it (and tools/generate_customer_visit.py, which copies the
phone counter):
    python3 tools/generate_environment_scenes.py
"""
from scene_kit import ENVIRONMENTS, ROOT, write

BOX, CYLINDER = 0, 2

# Surfaces.
PLASTER = "#e6dfd2"
CONCRETE = "#8d8a83"
DARK_WOOD = "#6e4a2c"

INSIDE_X, INSIDE_Z, HEIGHT, WALL = 4.2, 3.5, 3.0, 0.2
B = INSIDE_Z  # the back wall's inner face: the bench and what hangs above it are placed from it


def part(name, pos, size, color, mesh=BOX, rot=None, lit=True, solid=False, nav=None):
    """One primitive placed by its centre and its size in metres (a cylinder's size is its
    diameter, height and diameter). `solid` gives it a box collider; `nav` True makes it
    walked on, False makes it block the navigation mesh."""
    scale = list(size)
    if mesh == CYLINDER:
        scale[1] = size[1] / 2  # the cylinder is 2 high
    fields = {"mesh": mesh, "color": color}
    if not lit:
        fields["lit"] = False
    components = [{"type": "MeshRenderer", "fields": fields}]
    if solid:
        components.append({"type": "BoxCollider"})
    if nav is not None:
        components.append({"type": "NavMeshSurface", "fields": {"walkable": nav}})
    transform = {"position": list(pos), "scale": scale}
    if rot:
        transform["rotation"] = list(rot)
    return {"name": name, "transform": transform, "components": components}


def blocker(name, pos, size):
    """An invisible box the technician cannot walk through (furniture drawn from thin parts)."""
    return {"name": name, "transform": {"position": list(pos), "scale": list(size)},
            "components": [{"type": "BoxCollider"}]}


def walk_round(obj):
    """Keeps the navigation mesh off the furniture's invisible blockers too, so customers walk round it."""
    for child in obj.get("children", []):
        if child["name"] == "Blocker":
            child["components"] += [{"type": "MeshRenderer", "enabled": False, "fields": {"mesh": BOX}},
                                    {"type": "NavMeshSurface", "fields": {"walkable": False}}]
    return obj


def group(name, pos, children, rot=None):
    transform = {"position": list(pos)}
    if rot:
        transform["rotation"] = list(rot)
    return {"name": name, "transform": transform, "children": children}


def shell(floor, walls, ceiling="#d9d4ca", ambient="#6a6d74", sun=("#fff2dc", 0.85)):
    """Floor, four walls, ceiling, skirting boards, the ceiling's light fittings and the light."""
    w, d, h = INSIDE_X, INSIDE_Z, HEIGHT
    skirting = DARK_WOOD
    children = [
        part("Floor", (0, -0.1, 0), (2 * w + 2 * WALL, 0.2, 2 * d + 2 * WALL), floor, solid=True, nav=True),
        part("Back Wall", (0, h / 2, d + WALL / 2), (2 * w + 2 * WALL, h, WALL), walls, solid=True, nav=False),
        part("Front Wall", (0, h / 2, -d - WALL / 2), (2 * w + 2 * WALL, h, WALL), walls, solid=True, nav=False),
        part("Left Wall", (-w - WALL / 2, h / 2, 0), (WALL, h, 2 * d), walls, solid=True, nav=False),
        part("Right Wall", (w + WALL / 2, h / 2, 0), (WALL, h, 2 * d), walls, solid=True, nav=False),
        part("Ceiling", (0, h + 0.1, 0), (2 * w + 2 * WALL, 0.2, 2 * d + 2 * WALL), ceiling, lit=False),
        part("Skirting Back", (0, 0.05, d - 0.01), (2 * w, 0.1, 0.02), skirting),
        part("Skirting Front", (0, 0.05, -d + 0.01), (2 * w, 0.1, 0.02), skirting),
        part("Skirting Left", (-w + 0.01, 0.05, 0), (0.02, 0.1, 2 * d), skirting),
        part("Skirting Right", (w - 0.01, 0.05, 0), (0.02, 0.1, 2 * d), skirting),
    ]
    for i, x in enumerate((-0.5 * INSIDE_X, 0.5 * INSIDE_X)):
        for j, z in enumerate((-0.35 * INSIDE_Z, 0.45 * INSIDE_Z)):
            children.append(group(f"Ceiling Light {2 * i + j + 1}", (x, h, z), [furniture("ceiling_light")]))
    sun_color, intensity = sun
    children.append({"name": "Room Light", "transform": {"rotation": [62, 25, 0]},
                     "components": [{"type": "Light", "fields": {
                         "color": sun_color, "intensity": intensity, "ambient": ambient}}]})
    return group("Room", (0, 0, 0), children)


def room_camera(background):
    """Shows the room when nothing else draws it; any camera tagged MainCamera takes over."""
    return {"name": "Room Camera", "transform": {"position": [-3.3, 2.2, -3.0], "rotation": [13, 30, 0]},
            "components": [{"type": "Camera", "fields": {
                "fieldOfView": 60, "backgroundColor": background, "depth": 10}}]}


def furniture(model, turn=0, pos=(0, 0, 0), scale=None, tint=None, name="Model"):
    """An instance of content/models/`model`.glb (tools/models/`model`.py). `turn` is where its
    front faces (0 +z, 90 +x, 180 -z, -90 -x); `tint` colours parts, {path: colour}, over their
    white or pale materials (and makes them see-through with an alpha below ff)."""
    transform = {"position": list(pos), "rotation": [0, turn, 0]}
    if scale:
        transform["scale"] = [scale] * 3
    o = {"model": f"models/{model}.glb", "name": name, "transform": transform}
    if tint:
        o["overrides"] = [{"path": path, "component": "MeshRenderer", "fields": {"color": color}}
                          for path, color in tint.items()]
    return o


def surface(name, pos, size):
    """An invisible box the navigation mesh keeps off, where a drawn part used to block it."""
    return {"name": name, "transform": {"position": list(pos), "scale": list(size)},
            "components": [{"type": "MeshRenderer", "enabled": False, "fields": {"mesh": BOX}},
                           {"type": "NavMeshSurface", "fields": {"walkable": False}}]}


def door(x_side, z):
    """A door in a side wall (x_side -1 left, 1 right), facing into the room."""
    return group("Door", (x_side * (INSIDE_X - 0.03), 0, z), [furniture("door", -90 * x_side)])


def bench(model, depth=0.85, length=2.6, height=0.92):
    """The workbench every room has, against the back wall, its top's surface at `height`; its
    blocker keeps the technician in front and its top keeps the navigation mesh off."""
    z = INSIDE_Z - depth / 2 - 0.05
    return group("Workbench", (0, 0, z), [
        furniture(model, 180),
        surface("Top", (0, height - 0.04, 0), (length, 0.08, depth)),
        blocker("Blocker", (0, height / 2, 0), (length, height, depth)),
    ])


def piece(name, model, pos, blocker_size=None, turn=180, rot=None, **kwargs):
    """A piece of furniture in its own group, with an invisible blocker over its footprint
    (`blocker_size`: width, height, depth in the group's axes) if people cannot walk through it."""
    children = [furniture(model, turn, **kwargs)]
    if blocker_size:
        scale = kwargs.get("scale") or 1
        w, h, d = (v * scale for v in blocker_size)
        children.append(blocker("Blocker", (0, h / 2, 0), (w, h, d)))
    return group(name, pos, children, rot)


def stool(pos, seat="#3a3f47"):
    return piece("Stool", "stool", pos, (0.4, 0.66, 0.4), tint={"Seat": seat})


def monitor(pos, rot=None):
    return piece("Monitor", "monitor", pos, rot=rot)


def desk_lamp(pos, rot=None, shade="#d24b3a"):
    return piece("Desk Lamp", "desk_lamp", pos, rot=rot, turn=0, tint={"Body": shade})


def plant(pos, size=1.0):
    return piece("Plant", "plant", pos, (0.4, 0.8, 0.4), scale=size)


def bin_(pos, color="#3f6f8f"):
    return piece("Bin", "bin", pos, (0.3, 0.4, 0.3), tint={"Body": color})


def pc_workshop():
    bench_top = 0.92
    objects = [
        shell(CONCRETE, PLASTER, ambient="#5d5a55", sun=("#ffe8c8", 0.9)),
        room_camera("#1d2430"),
        group("Wall Paint", (0, 0, 0), [
            part("Back", (0, 0.6, B - 0.011), (2 * INSIDE_X, 1.0, 0.02), "#5d7486"),
            part("Left", (-INSIDE_X + 0.011, 0.6, 0), (0.02, 1.0, 2 * INSIDE_Z), "#5d7486"),
            part("Right", (INSIDE_X - 0.011, 0.6, 0), (0.02, 1.0, 2 * INSIDE_Z), "#5d7486"),
            part("Front", (0, 0.6, -B + 0.011), (2 * INSIDE_X, 1.0, 0.02), "#5d7486"),
        ]),
        group("Floor Marks", (0, 0, 0), [
            part("Mat", (0, 0.006, B - 1.55), (2.4, 0.012, 1.0), "#2d2f33"),
            part("Line Left", (-1.7, 0.004, B - 1.6), (0.08, 0.008, 3.0), "#e8c030"),
            part("Line Right", (1.7, 0.004, B - 1.6), (0.08, 0.008, 3.0), "#e8c030"),
        ]),
        bench("workbench"),
        piece("Pegboard", "pegboard", (0, 0, B)),
        # The middle of the bench stays clear: every PC level stands its own case there.
        monitor((-0.85, bench_top, B - 0.45), rot=(0, 12, 0)),
        piece("Keyboard", "keyboard", (-0.8, bench_top, B - 0.85), rot=(0, 12, 0)),
        desk_lamp((0.95, bench_top, B - 0.4), rot=(0, 200, 0)),
        piece("Parts Tray", "parts_tray", (0.55, bench_top, B - 0.8)),
        piece("Toolbox", "toolbox", (-0.7, 0.19, B - 0.45), rot=(0, -6, 0)),  # on the bench's lower shelf
        piece("Drawers", "tool_chest", (1.9, 0, B - 0.4), (0.6, 0.9, 0.6)),
        piece("Parts Shelf", "parts_shelf", (-INSIDE_X + 0.3, 0, 0.9), (1.6, 1.9, 0.45), turn=0, rot=(0, 90, 0)),
        stool((0.6, 0, B - 2.3)),
        piece("Spare Case", "pc_tower", (INSIDE_X - 0.5, 0, -0.5), turn=-90),
        piece("Old Case", "pc_tower", (INSIDE_X - 0.5, 0, -1.1), turn=-100),
        piece("Boxes", "cardboard_boxes", (INSIDE_X - 0.6, 0, B - 2.6), (0.6, 0.9, 0.6)),
        bin_((-1.9, 0, B - 0.5)),
        piece("Fire Extinguisher", "fire_extinguisher", (-INSIDE_X + 0.2, 0, -1.8), (0.22, 0.6, 0.22), turn=90),
        door(-1, -2.6),
    ]
    return {"objects": objects}


def laptop_office():
    desk_top = 0.76
    objects = [
        shell("#5b6670", "#ece6da", ambient="#666a72", sun=("#f4f8ff", 0.8)),
        room_camera("#1d2430"),
        part("Accent Wall", (0, HEIGHT / 2, INSIDE_Z - 0.011), (2 * INSIDE_X, HEIGHT, 0.02), "#9fb8c0"),
        part("Rug", (0, 0.006, B - 2.1), (3.2, 0.012, 2.0), "#8a5a4a"),
        piece("Picture", "picture_frame", (-2.2, 1.75, B), turn=180),
        bench("office_desk", depth=0.8, length=2.4, height=desk_top + 0.04),
        # The laptop under repair is each level's own (tools/levels/laptop.py).
        part("Screwdriver Kit", (0.55, desk_top + 0.065, B - 0.7), (0.25, 0.05, 0.12), "#d24b3a"),
        part("Notepad", (-0.6, desk_top + 0.045, B - 0.8), (0.2, 0.01, 0.28), "#f4f1ea", rot=(0, 10, 0)),
        piece("Mug", "mug", (-0.35, desk_top + 0.04, B - 0.5), turn=150, tint={"Body": "#3f7fc0"}),
        monitor((-0.75, desk_top + 0.04, B - 0.4), rot=(0, 15, 0)),
        desk_lamp((1.0, desk_top + 0.04, B - 0.35), rot=(0, 200, 0), shade="#2d3340"),
        piece("Office Chair", "office_chair", (0.2, 0, B - 1.5), (0.55, 0.9, 0.55), turn=0, rot=(0, -15, 0)),
        piece("Window", "window", (-INSIDE_X, 0, 0.6), turn=90),
        piece("Filing Cabinet", "filing_cabinet", (-INSIDE_X + 0.35, 0, B - 0.7), (0.5, 1.32, 0.6), turn=90),
        piece("Bookshelf", "bookshelf", (INSIDE_X - 0.3, 0, 0.6), (1.6, 1.9, 0.45), turn=0, rot=(0, -90, 0)),
        plant((INSIDE_X - 0.45, 0, -2.9), 1.3),
        plant((INSIDE_X - 0.4, 0, B - 0.5), 1.0),
        piece("Water Cooler", "water_cooler", (INSIDE_X - 0.35, 0, -1.6), (0.34, 1.4, 0.34), turn=-90,
              tint={"Bottle": "#8fc8e8c0"}),
        piece("Clock", "wall_clock", (INSIDE_X, 2.3, B - 1.8), turn=-90),
        piece("Coat Stand", "coat_stand", (-INSIDE_X + 0.35, 0, -INSIDE_Z + 0.4), (0.4, 1.8, 0.4), turn=45),
        door(1, -2.6),
    ]
    return {"objects": objects}


def phone_counter():
    counter_top = 0.95
    objects = [
        shell("#b9b3a7", "#f0ece4", ambient="#70737a", sun=("#ffffff", 0.85)),
        room_camera("#1d2430"),
        piece("Tiles", "tile_floor", (0, 0, 0)),
        part("Brand Stripe", (0, 2.35, INSIDE_Z - 0.011), (2 * INSIDE_X, 0.5, 0.02), "#e07a3a"),
        # The shop's sign: a phone with a spanner across it, in the brand stripe. (A model, not a world
        # text: that re-bakes its letters at every size it shows at while the camera moves.)
        piece("Sign", "shop_sign", (0, 2.35, INSIDE_Z - 0.03)),
        bench("shop_counter", depth=0.8, length=2.8, height=counter_top + 0.04),
        piece("Repair Mat", "repair_mat", (0, counter_top + 0.04, B - 0.7)),
        # The phone under repair comes with each level (tools/levels/phone.py), onto this mat.
        piece("Magnifier", "magnifier", (0.45, counter_top + 0.04, B - 0.55), tint={"Lens": "#cfe8ff80"}),
        part("Parts Box", (-0.55, counter_top + 0.07, B - 0.6), (0.3, 0.06, 0.2), "#e8b23a"),
        piece("Card Terminal", "card_terminal", (1.1, counter_top + 0.04, B - 0.65), rot=(0, -15, 0)),
        desk_lamp((-1.1, counter_top + 0.04, B - 0.4), rot=(0, 160, 0), shade="#e07a3a"),
        piece("Wall Shelf", "wall_shelf", (0, 0, INSIDE_Z - 0.15)),
        piece("Display Case", "display_case", (-INSIDE_X + 0.5, 0, 1.0), (0.7, 1.32, 1.6), turn=90,
              tint={"Glass": "#d8f0ff50"}),
        piece("Waiting Bench", "waiting_bench", (INSIDE_X - 0.4, 0, -1.0), (0.45, 0.48, 1.6), turn=-90),
        piece("Poster", "poster", (INSIDE_X, 1.7, B - 2.4), turn=-90),
        stool((0.9, 0, B - 2.1), seat="#e07a3a"),
        plant((INSIDE_X - 0.4, 0, B - 0.6), 1.1),
        bin_((-1.8, 0, B - 0.5), color="#3e5a7a"),
        door(-1, -2.6),
    ]
    return {"objects": [walk_round(o) for o in objects]}


if __name__ == "__main__":
    for name, build in zip(ENVIRONMENTS, (pc_workshop, laptop_office, phone_counter)):
        write(ROOT / "scenes" / f"{name}.json", build())
