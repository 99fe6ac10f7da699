#!/usr/bin/env python3
"""Writes the environment scenes the gameplay scene loads beside itself: a PC
workshop, a laptop repair desk in an office and a phone repair counter.

Each room is built from the engine's primitive meshes on the frame that
scene_kit.py fixes (interior x -5..5, z -4..4, floor top at y 0, the workbench
against the back wall), so the gameplay scene can put the player, the bench's
trigger volume and the camera's focus point into any of them. Floors are
walked on (a navigation surface); walls and furniture block, both for the
navigation mesh and, through their box colliders, for the technician's
capsule. Run it from the repository root after changing it:
    python3 tools/generate_environment_scenes.py
"""
from scene_kit import DEVICE_ON_BENCH, ENVIRONMENTS, ROOT, write

BOX, SPHERE, CYLINDER = 0, 1, 2

# Surfaces.
PLASTER = "#e6dfd2"
CONCRETE = "#8d8a83"
OAK = "#b07a45"
LIGHT_OAK = "#c9a06f"
DARK_WOOD = "#6e4a2c"
STEEL = "#8e969e"
DARK_STEEL = "#5b626b"
CARDBOARD = "#b08d5a"
BLACK = "#25282d"
LAMP = "#fff6dc"

TILE = 0.7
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


def shell(floor, walls, ceiling="#d9d4ca", lights=(LAMP,), ambient="#6a6d74", sun=("#fff2dc", 0.85)):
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
            color = lights[(i + j) % len(lights)]
            children.append(group(f"Ceiling Light {2 * i + j + 1}", (x, h - 0.03, z), [
                part("Housing", (0, 0, 0), (1.3, 0.06, 0.4), STEEL),
                part("Diffuser", (0, -0.035, 0), (1.2, 0.01, 0.3), color, lit=False),
            ]))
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


def door(x_side, z):
    """A door in a side wall (x_side -1 left, 1 right), seen from inside."""
    x = x_side * (INSIDE_X - 0.03)
    return group("Door", (x, 0, z), [
        part("Frame", (0, 1.07, 0), (0.05, 2.14, 1.06), DARK_WOOD),
        part("Leaf", (-x_side * 0.01, 1.03, 0), (0.05, 2.04, 0.92), LIGHT_OAK),
        part("Handle", (-x_side * 0.05, 1.0, 0.34), (0.06, 0.03, 0.14), STEEL),
    ])


def bench(top_color, frame_color, depth=0.85, length=2.6, height=0.92, legs=True):
    """The workbench every room has, against the back wall; its blocker keeps the technician in front."""
    z = INSIDE_Z - depth / 2 - 0.05
    children = [part("Top", (0, height - 0.04, 0), (length, 0.08, depth), top_color, nav=False)]
    if legs:
        for i, (lx, lz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            children.append(part(f"Leg {i + 1}", (lx * (length / 2 - 0.06), (height - 0.08) / 2, lz * (depth / 2 - 0.06)),
                                 (0.06, height - 0.08, 0.06), frame_color))
        children.append(part("Shelf", (0, 0.18, 0), (length - 0.1, 0.04, depth - 0.1), top_color))
    children.append(blocker("Blocker", (0, height / 2, 0), (length, height, depth)))
    return group("Workbench", (0, 0, z), children)


def shelf_unit(name, pos, rot, width, color, upright_color, items):
    """Open shelves (four boards) with `items`: (board, x, size, colour) boxes standing on them."""
    depth, height = 0.45, 1.9
    children = [part(f"Post {i + 1}", (sx * width / 2, height / 2, sz * (depth / 2 - 0.02)), (0.04, height, 0.04),
                     upright_color) for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    boards = [0.12, 0.62, 1.12, 1.62]
    for i, y in enumerate(boards):
        children.append(part(f"Board {i + 1}", (0, y, 0), (width, 0.03, depth), color))
    for i, (board, x, size, item_color) in enumerate(items):
        children.append(part(f"Item {i + 1}", (x, boards[board] + 0.015 + size[1] / 2, 0), size, item_color))
    children.append(blocker("Blocker", (0, height / 2, 0), (width, height, depth)))
    return group(name, pos, children, rot)


def stool(pos, seat="#3a3f47"):
    return group("Stool", pos, [
        part("Seat", (0, 0.62, 0), (0.38, 0.06, 0.38), seat, mesh=CYLINDER),
        part("Post", (0, 0.32, 0), (0.06, 0.56, 0.06), DARK_STEEL, mesh=CYLINDER),
        part("Foot", (0, 0.03, 0), (0.42, 0.04, 0.42), DARK_STEEL, mesh=CYLINDER),
        blocker("Blocker", (0, 0.33, 0), (0.4, 0.66, 0.4)),
    ])


def pc_tower(name, pos, rot=None, open_side=False):
    children = [
        part("Case", (0, 0.22, 0), (0.2, 0.44, 0.42), "#2f3338"),
        part("Front", (0, 0.22, -0.212), (0.19, 0.42, 0.01), "#1c1e22"),
        part("Power Light", (0.05, 0.38, -0.219), (0.015, 0.015, 0.01), "#59d66a", lit=False),
    ]
    if open_side:  # the side panel is off: the board, the fan and a card show
        children += [
            part("Board", (0.104, 0.24, 0.0), (0.008, 0.38, 0.36), "#2e6a4a"),
            part("Fan", (0.115, 0.33, 0.1), (0.12, 0.02, 0.12), "#c8ccd2", mesh=CYLINDER, rot=(0, 0, 90)),
            part("Card", (0.12, 0.14, -0.02), (0.03, 0.06, 0.28), "#4a4f58"),
            part("Memory", (0.113, 0.3, -0.08), (0.02, 0.12, 0.02), "#e0b040"),
        ]
    return group(name, pos, children, rot)


def monitor(pos, rot=None, screen="#24466a"):
    return group("Monitor", pos, [
        part("Foot", (0, 0.01, 0), (0.24, 0.02, 0.18), BLACK),
        part("Neck", (0, 0.13, 0.03), (0.04, 0.24, 0.03), BLACK),
        part("Body", (0, 0.36, 0), (0.62, 0.38, 0.04), BLACK),
        part("Screen", (0, 0.365, -0.021), (0.58, 0.34, 0.005), screen, lit=False),
    ], rot)


def desk_lamp(pos, rot=None, shade="#d24b3a"):
    return group("Desk Lamp", pos, [
        part("Base", (0, 0.015, 0), (0.16, 0.03, 0.16), shade, mesh=CYLINDER),
        part("Arm", (0, 0.22, 0.05), (0.025, 0.42, 0.025), STEEL, rot=(-14, 0, 0)),
        part("Shade", (0, 0.42, 0.14), (0.16, 0.12, 0.16), shade, mesh=CYLINDER, rot=(-40, 0, 0)),
        part("Bulb", (0, 0.39, 0.17), (0.08, 0.04, 0.08), LAMP, mesh=SPHERE, lit=False),
    ], rot)


def plant(pos, size=1.0):
    return group("Plant", pos, [
        part("Pot", (0, 0.18 * size, 0), (0.34 * size, 0.36 * size, 0.34 * size), "#c0623a", mesh=CYLINDER),
        part("Soil", (0, 0.355 * size, 0), (0.3 * size, 0.01, 0.3 * size), "#4a3526", mesh=CYLINDER),
        part("Leaves", (0, 0.62 * size, 0), (0.55 * size, 0.55 * size, 0.55 * size), "#4d8a3f", mesh=SPHERE),
        part("Leaves Top", (0.06, 0.9 * size, 0.04), (0.34 * size, 0.34 * size, 0.34 * size), "#5c9c4a", mesh=SPHERE),
        blocker("Blocker", (0, 0.4 * size, 0), (0.4 * size, 0.8 * size, 0.4 * size)),
    ])


def bin_(pos, color="#3f6f8f"):
    return group("Bin", pos, [part("Body", (0, 0.2, 0), (0.3, 0.4, 0.3), color, mesh=CYLINDER),
                              blocker("Blocker", (0, 0.2, 0), (0.3, 0.4, 0.3))])


def pc_workshop():
    x0, z_back = 0, INSIDE_Z
    bench_top = 0.92
    tools = []
    for i, (x, color) in enumerate(((-0.9, "#d24b3a"), (-0.75, "#e8b23a"), (-0.6, "#3f7fc0"), (-0.45, "#4d9a5a"))):
        tools.append(part(f"Screwdriver {i + 1}", (x, 1.55, z_back - 0.05), (0.035, 0.22, 0.035), color, mesh=CYLINDER))
        tools.append(part(f"Shaft {i + 1}", (x, 1.37, z_back - 0.05), (0.01, 0.16, 0.01), STEEL, mesh=CYLINDER))
    tools += [
        part("Spanner", (0.1, 1.5, z_back - 0.05), (0.05, 0.34, 0.015), STEEL),
        part("Pliers", (0.35, 1.5, z_back - 0.05), (0.09, 0.26, 0.02), "#c0392b"),
        part("Hammer Head", (0.7, 1.66, z_back - 0.06), (0.2, 0.05, 0.05), DARK_STEEL),
        part("Hammer Handle", (0.7, 1.5, z_back - 0.06), (0.035, 0.3, 0.035), OAK),
        part("Tape", (0.95, 1.52, z_back - 0.06), (0.1, 0.1, 0.04), "#e8b23a"),
    ]
    shelves = shelf_unit("Parts Shelf", (-INSIDE_X + 0.3, 0, 0.9), (0, 90, 0), 1.6, OAK, DARK_STEEL, [
        (0, -0.45, (0.5, 0.4, 0.35), CARDBOARD), (0, 0.2, (0.6, 0.35, 0.38), "#a67f4e"),
        (1, -0.5, (0.22, 0.44, 0.42), "#2f3338"), (1, -0.2, (0.22, 0.44, 0.42), "#d0d4da"),
        (1, 0.4, (0.45, 0.25, 0.35), CARDBOARD),
        (2, -0.5, (0.3, 0.12, 0.25), "#3f7fc0"), (2, -0.1, (0.3, 0.12, 0.25), "#3f7fc0"),
        (2, 0.35, (0.4, 0.3, 0.3), CARDBOARD),
        (3, -0.4, (0.5, 0.2, 0.3), "#7d8791"), (3, 0.3, (0.35, 0.25, 0.3), CARDBOARD),
    ])
    objects = [
        shell(CONCRETE, PLASTER, ambient="#5d5a55", sun=("#ffe8c8", 0.9)),
        room_camera("#1d2430"),
        group("Wall Paint", (0, 0, 0), [
            part("Back", (0, 0.6, z_back - 0.011), (2 * INSIDE_X, 1.0, 0.02), "#5d7486"),
            part("Left", (-INSIDE_X + 0.011, 0.6, 0), (0.02, 1.0, 2 * INSIDE_Z), "#5d7486"),
            part("Right", (INSIDE_X - 0.011, 0.6, 0), (0.02, 1.0, 2 * INSIDE_Z), "#5d7486"),
            part("Front", (0, 0.6, -z_back + 0.011), (2 * INSIDE_X, 1.0, 0.02), "#5d7486"),
        ]),
        group("Floor Marks", (0, 0, 0), [
            part("Mat", (0, 0.006, B - 1.55), (2.4, 0.012, 1.0), "#2d2f33"),
            part("Line Left", (-1.7, 0.004, B - 1.6), (0.08, 0.008, 3.0), "#e8c030"),
            part("Line Right", (1.7, 0.004, B - 1.6), (0.08, 0.008, 3.0), "#e8c030"),
        ]),
        bench(OAK, DARK_STEEL),
        group("Pegboard", (x0, 0, 0), [part("Board", (0, 1.55, z_back - 0.015), (2.3, 0.9, 0.02), "#c6a878"), *tools]),
        # The middle of the bench stays clear: every PC level stands its own case there.
        monitor((-0.85, bench_top, B - 0.45), rot=(0, 12, 0)),
        part("Keyboard", (-0.8, bench_top + 0.015, B - 0.85), (0.46, 0.03, 0.15), BLACK, rot=(0, 12, 0)),
        desk_lamp((0.95, bench_top, B - 0.4), rot=(0, 200, 0)),
        part("Parts Tray", (0.55, bench_top + 0.02, B - 0.8), (0.3, 0.04, 0.2), "#3f7fc0"),
        group("Drawers", (1.9, 0, B - 0.4), [
            part("Cabinet", (0, 0.45, 0), (0.6, 0.9, 0.6), "#c0392b"),
            *[part(f"Drawer {i + 1}", (0, 0.15 + 0.22 * i, -0.305), (0.54, 0.18, 0.01), "#a93226") for i in range(4)],
            *[part(f"Pull {i + 1}", (0, 0.2 + 0.22 * i, -0.315), (0.2, 0.02, 0.01), STEEL) for i in range(4)],
            blocker("Blocker", (0, 0.45, 0), (0.6, 0.9, 0.6)),
        ]),
        shelves,
        stool((0.6, 0, B - 2.3)),
        pc_tower("Spare Case", (INSIDE_X - 0.5, 0, -0.5), rot=(0, -90, 0)),
        pc_tower("Old Case", (INSIDE_X - 0.5, 0, -1.1), rot=(0, -80, 0)),
        group("Boxes", (INSIDE_X - 0.6, 0, B - 2.6), [
            part("Box 1", (0, 0.25, 0), (0.6, 0.5, 0.6), CARDBOARD),
            part("Box 2", (0.05, 0.7, 0.02), (0.5, 0.4, 0.5), "#a67f4e", rot=(0, 12, 0)),
            blocker("Blocker", (0, 0.45, 0), (0.6, 0.9, 0.6)),
        ]),
        bin_((-1.9, 0, B - 0.5)),
        door(-1, -2.6),
    ]
    return {"objects": objects}


def laptop_office():
    desk_top = 0.76
    books = []
    x = -0.7
    for i, (width, height, color) in enumerate(((0.05, 0.28, "#8e3b46"), (0.04, 0.25, "#2f5d8a"), (0.06, 0.3, "#3f7f5a"),
                                                (0.05, 0.27, "#c9a03a"), (0.04, 0.24, "#5b4a7a"), (0.07, 0.31, "#b0483a"))):
        books.append((1, x, (width, height, 0.22), color))
        books.append((2, x + 0.75, (width, height, 0.22), color))
        x += width + 0.01
    shelves = shelf_unit("Bookshelf", (INSIDE_X - 0.3, 0, 0.6), (0, -90, 0), 1.6, LIGHT_OAK, LIGHT_OAK, [
        *books, (0, -0.4, (0.4, 0.3, 0.3), "#d8d2c6"), (0, 0.3, (0.35, 0.3, 0.3), "#9aa3ab"),
        (3, 0.0, (0.2, 0.25, 0.2), "#4d8a3f"),
    ])
    lid_angle = -18
    objects = [
        shell("#5b6670", "#ece6da", ambient="#666a72", sun=("#f4f8ff", 0.8)),
        room_camera("#1d2430"),
        part("Accent Wall", (0, HEIGHT / 2, INSIDE_Z - 0.011), (2 * INSIDE_X, HEIGHT, 0.02), "#9fb8c0"),
        part("Rug", (0, 0.006, B - 2.1), (3.2, 0.012, 2.0), "#8a5a4a"),
        bench(LIGHT_OAK, "#d8d2c6", depth=0.8, length=2.4, height=desk_top + 0.04, legs=False),
        group("Desk Sides", (0, 0, INSIDE_Z - 0.45), [
            part("Side Left", (-1.17, 0.39, 0), (0.05, 0.78, 0.78), LIGHT_OAK),
            part("Pedestal", (0.85, 0.37, 0), (0.6, 0.74, 0.74), "#d8d2c6"),
            *[part(f"Drawer {i + 1}", (0.85, 0.14 + 0.24 * i, -0.375), (0.54, 0.2, 0.01), "#c4beb2") for i in range(3)],
        ]),
        group("Laptop Under Repair", (DEVICE_ON_BENCH[0], desk_top + 0.04, DEVICE_ON_BENCH[2] - 0.1), [
            part("Base", (0, 0.012, 0), (0.36, 0.024, 0.25), "#4a4f58"),
            part("Keys", (0, 0.025, 0.02), (0.3, 0.003, 0.12), BLACK),
            part("Touchpad", (0, 0.025, -0.08), (0.1, 0.003, 0.06), "#5b626b"),
            group("Lid", (0, 0.024, 0.125), [
                part("Back", (0, 0.12, 0), (0.36, 0.24, 0.012), "#4a4f58"),
                part("Display", (0, 0.12, -0.007), (0.33, 0.21, 0.002), "#1b2a3a", lit=False),
            ], rot=(lid_angle, 0, 0)),
        ], rot=(0, -15, 0)),
        part("Screwdriver Kit", (0.55, desk_top + 0.065, B - 0.7), (0.25, 0.05, 0.12), "#d24b3a"),
        part("Notepad", (-0.6, desk_top + 0.045, B - 0.8), (0.2, 0.01, 0.28), "#f4f1ea", rot=(0, 10, 0)),
        part("Mug", (-0.35, desk_top + 0.09, B - 0.5), (0.08, 0.1, 0.08), "#3f7fc0", mesh=CYLINDER),
        monitor((-0.75, desk_top + 0.04, B - 0.4), rot=(0, 15, 0), screen="#2a5a4a"),
        desk_lamp((1.0, desk_top + 0.04, B - 0.35), rot=(0, 200, 0), shade="#2d3340"),
        group("Office Chair", (0.2, 0, B - 1.5), [
            part("Base", (0, 0.05, 0), (0.6, 0.04, 0.6), BLACK, mesh=CYLINDER),
            part("Post", (0, 0.26, 0), (0.06, 0.4, 0.06), STEEL, mesh=CYLINDER),
            part("Seat", (0, 0.48, 0), (0.5, 0.08, 0.5), "#2d3340"),
            part("Backrest", (0, 0.82, -0.24), (0.46, 0.56, 0.06), "#2d3340", rot=(-8, 0, 0)),
            blocker("Blocker", (0, 0.45, 0), (0.55, 0.9, 0.55)),
        ], rot=(0, -15, 0)),
        group("Window", (-INSIDE_X + 0.02, 0, 0.6), [
            part("Frame", (0, 1.6, 0), (0.04, 1.3, 2.0), "#f4f1ea"),
            part("Sky", (0.01, 1.6, 0), (0.02, 1.16, 1.86), "#bfe3f5", lit=False),
            part("Mullion", (0.025, 1.6, 0), (0.02, 1.16, 0.05), "#f4f1ea"),
            part("Transom", (0.025, 1.6, 0), (0.02, 0.05, 1.86), "#f4f1ea"),
            part("Sill", (0.1, 0.93, 0), (0.2, 0.04, 2.1), "#f4f1ea"),
        ]),
        group("Filing Cabinet", (-INSIDE_X + 0.35, 0, B - 0.7), [
            part("Body", (0, 0.66, 0), (0.5, 1.32, 0.6), "#9aa3ab"),
            *[part(f"Drawer {i + 1}", (0.255, 0.2 + 0.32 * i, 0), (0.01, 0.28, 0.54), "#8a939b") for i in range(4)],
            *[part(f"Handle {i + 1}", (0.265, 0.3 + 0.32 * i, 0), (0.01, 0.02, 0.16), STEEL) for i in range(4)],
            blocker("Blocker", (0, 0.66, 0), (0.5, 1.32, 0.6)),
        ]),
        shelves,
        plant((INSIDE_X - 0.45, 0, -2.9), 1.3),
        plant((INSIDE_X - 0.4, 0, B - 0.5), 1.0),
        group("Water Cooler", (INSIDE_X - 0.35, 0, -1.6), [
            part("Stand", (0, 0.5, 0), (0.34, 1.0, 0.34), "#f4f1ea"),
            part("Bottle", (0, 1.2, 0), (0.28, 0.4, 0.28), "#8fc8e8c0", mesh=CYLINDER),
            blocker("Blocker", (0, 0.7, 0), (0.34, 1.4, 0.34)),
        ]),
        group("Clock", (INSIDE_X - 0.02, 2.3, B - 1.8), [
            part("Face", (0, 0, 0), (0.36, 0.02, 0.36), "#f4f1ea", mesh=CYLINDER, rot=(0, 0, 90)),
            part("Hand", (-0.015, 0.05, 0), (0.01, 0.12, 0.015), BLACK),
        ]),
        door(1, -2.6),
    ]
    return {"objects": objects}


def phone_counter():
    tiles = []
    across, deep = round(2 * INSIDE_X / TILE), round(2 * INSIDE_Z / TILE)
    for i in range(across):
        for j in range(deep):
            color = "#dcd6c8" if (i + j) % 2 == 0 else "#a9b4b8"
            tiles.append(part(f"Tile {i}-{j}", (-INSIDE_X + (i + 0.5) * TILE, 0.005, -INSIDE_Z + (j + 0.5) * TILE),
                              (TILE - 0.03, 0.01, TILE - 0.03), color))
    counter_top = 0.95
    phones = [(-0.6 + 0.4 * i, ("#1c1e22", "#d8dde3", "#c9a03a", "#3f7fc0")[i]) for i in range(4)]
    boxes = [(b, -0.6 + 0.32 * k, (0.16, 0.22, 0.08), c)
             for b, c in ((1, "#f4f1ea"), (2, "#2d3340"), (3, "#e07a3a")) for k in range(4)]
    objects = [
        shell("#b9b3a7", "#f0ece4", ambient="#70737a", sun=("#ffffff", 0.85), lights=(LAMP, "#ffffff")),
        room_camera("#1d2430"),
        group("Tiles", (0, 0, 0), tiles),
        part("Brand Stripe", (0, 2.35, INSIDE_Z - 0.011), (2 * INSIDE_X, 0.5, 0.02), "#e07a3a"),
        # The shop's sign: a phone with a spanner across it, in the brand stripe. (Drawn from boxes: a
        # world text re-bakes its letters at every size it shows at while the camera moves.)
        group("Sign", (0, 2.35, INSIDE_Z - 0.03), [
            part("Board", (0, 0, 0), (0.9, 0.42, 0.02), "#f4f1ea"),
            part("Phone", (-0.12, 0, -0.015), (0.16, 0.3, 0.01), "#2d3340"),
            part("Phone Screen", (-0.12, 0.01, -0.021), (0.12, 0.22, 0.005), "#3f7fc0", lit=False),
            part("Spanner", (0.12, 0, -0.015), (0.05, 0.3, 0.01), "#8e969e", rot=(0, 0, -35)),
            part("Spanner Head", (0.2, 0.12, -0.015), (0.11, 0.07, 0.01), "#8e969e", rot=(0, 0, -35)),
        ]),
        bench("#d8d2c6", "#3e5a7a", depth=0.8, length=2.8, height=counter_top + 0.04, legs=False),
        group("Counter Front", (0, 0, INSIDE_Z - 0.45), [
            part("Panel", (0, counter_top / 2, -0.37), (2.8, counter_top, 0.04), "#3e5a7a"),
            part("Kick", (0, 0.05, -0.39), (2.8, 0.1, 0.02), "#2b3f56"),
            part("Trim", (0, counter_top - 0.03, -0.395), (2.8, 0.04, 0.01), "#e07a3a"),
        ]),
        part("Repair Mat", (0, counter_top + 0.045, B - 0.7), (0.6, 0.01, 0.4), "#3f7f5a"),
        group("Phone Under Repair", (DEVICE_ON_BENCH[0], counter_top + 0.05, DEVICE_ON_BENCH[2] - 0.05), [
            part("Body", (0, 0.006, 0), (0.08, 0.012, 0.16), "#1c1e22"),
            part("Screen", (0, 0.0125, 0), (0.072, 0.002, 0.15), "#1b3a5a", lit=False),
        ], rot=(0, 20, 0)),
        group("Magnifier", (0.45, counter_top + 0.04, B - 0.55), [
            part("Base", (0, 0.015, 0), (0.18, 0.03, 0.18), BLACK, mesh=CYLINDER),
            part("Arm", (0, 0.2, -0.05), (0.02, 0.38, 0.02), STEEL, rot=(18, 0, 0)),
            part("Ring", (0, 0.36, -0.15), (0.2, 0.03, 0.2), "#f4f1ea", mesh=CYLINDER, rot=(-30, 0, 0)),
            part("Lens", (0, 0.362, -0.15), (0.16, 0.02, 0.16), "#cfe8ff80", mesh=CYLINDER, rot=(-30, 0, 0)),
        ]),
        part("Parts Box", (-0.55, counter_top + 0.07, B - 0.6), (0.3, 0.06, 0.2), "#e8b23a"),
        desk_lamp((-1.1, counter_top + 0.04, B - 0.4), rot=(0, 160, 0), shade="#e07a3a"),
        group("Wall Shelf", (0, 0, INSIDE_Z - 0.15), [
            *[part(f"Board {b}", (-0.1, 1.3 + 0.3 * (b - 1), 0), (1.5, 0.03, 0.22), "#f4f1ea") for b in (1, 2, 3)],
            *[part(f"Box {i + 1}", (x, 1.3 + 0.3 * (b - 1) + 0.125, 0), size, c)
              for i, (b, x, size, c) in enumerate(boxes)],
        ]),
        group("Display Case", (-INSIDE_X + 0.5, 0, 1.0), [
            part("Plinth", (0, 0.45, 0), (0.7, 0.9, 1.6), "#3e5a7a"),
            part("Glass", (0, 1.1, 0), (0.68, 0.4, 1.58), "#d8f0ff50"),
            part("Lid", (0, 1.31, 0), (0.7, 0.02, 1.6), STEEL),
            *[part(f"Phone {i + 1}", (0.05, 0.99, z), (0.08, 0.16, 0.012), c, rot=(-10, 90, 0))
              for i, (z, c) in enumerate(phones)],
            blocker("Blocker", (0, 0.66, 0), (0.7, 1.32, 1.6)),
        ]),
        group("Waiting Bench", (INSIDE_X - 0.4, 0, -1.0), [
            part("Seat", (0, 0.45, 0), (0.45, 0.06, 1.6), "#e07a3a"),
            part("Leg Front", (0, 0.21, -0.7), (0.4, 0.42, 0.05), DARK_STEEL),
            part("Leg Back", (0, 0.21, 0.7), (0.4, 0.42, 0.05), DARK_STEEL),
            blocker("Blocker", (0, 0.24, 0), (0.45, 0.48, 1.6)),
        ]),
        group("Poster", (INSIDE_X - 0.015, 1.7, B - 2.4), [
            part("Paper", (0, 0, 0), (0.01, 0.9, 0.65), "#3f7fc0"),
            part("Phone Art", (-0.006, 0.05, 0), (0.005, 0.5, 0.26), "#f4f1ea"),
        ]),
        stool((0.9, 0, B - 2.1), seat="#e07a3a"),
        plant((INSIDE_X - 0.4, 0, B - 0.6), 1.1),
        bin_((-1.8, 0, B - 0.5), color="#3e5a7a"),
        door(-1, -2.6),
    ]
    return {"objects": [walk_round(o) for o in objects]}


if __name__ == "__main__":
    for name, build in zip(ENVIRONMENTS, (pc_workshop, laptop_office, phone_counter)):
        write(ROOT / "scenes" / f"{name}.json", build())
