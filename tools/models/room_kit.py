"""Shared pieces of the furniture scripts, on top of kit.py.

Furniture is seen whole and often, so it is drawn in few pieces: every part
is one mesh made of many boxes and cylinders joined (`merge`), and small
things of many colours share one palette picture (`Palette`), one draw each.
A piece's origin is the middle of its footprint on the floor; its front faces
-Y (the game's +Z), its width runs along X. Colours are "#rrggbb" as the scene
generators write them.
"""

import math
import random

import bmesh
import bpy

import kit

SWATCH = 8  # pixels a palette colour


def srgb(hex_color):
    """A picture's pixel values (pictures are stored in sRGB)."""
    h = hex_color.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def linear(hex_color):
    """A material factor (Blender and glTF factors are linear)."""
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in srgb(hex_color))


def wood(hex_color, rings=2):
    """Grain running along u, tiling: long streaks, each row its own shade, over a few soft rings."""
    base = srgb(hex_color)
    streaks = [random.uniform(-0.035, 0.035) for _ in range(kit.TEXTURE_SIDE)]

    def pixel(u, v):
        row = int(v * kit.TEXTURE_SIDE)
        ring = math.sin(2 * math.pi * (rings * v + 0.04 * math.sin(2 * math.pi * u)))
        k = 0.95 + 0.04 * ring + streaks[row] + random.uniform(-0.012, 0.012)
        return tuple(c * k for c in base)
    return pixel


def stretch(obj, repeat):
    """Makes the part's picture repeat every `repeat` metres instead of every 10 cm (wood
    grain on a long top): kit's texture coordinates scaled down."""
    for loop in obj.data.uv_layers.active.data:
        loop.uv = (loop.uv[0] * 0.1 / repeat, loop.uv[1] * 0.1 / repeat)
    return obj


def painted(hex_color, amount=0.02):
    return kit.grain(srgb(hex_color), amount)


def brushed(hex_color):
    return kit.brushed(srgb(hex_color))


def textured(name, hex_color, texture=painted, roughness=0.6, metallic=0.0):
    """A material whose colour is its picture (the factor stays white)."""
    return kit.material(name, (1, 1, 1), metallic=metallic, roughness=roughness, texture=texture(hex_color))


def flat(name, hex_color, roughness=0.6, metallic=0.0):
    return kit.material(name, linear(hex_color), metallic=metallic, roughness=roughness)


def glowing(name, hex_color, picture=None):
    """A surface with light of its own (a screen, a lamp's diffuser): `picture` (pixel(u, v)) lights it."""
    m = kit.material(name, (0.02, 0.02, 0.02), roughness=0.3, emission=linear(hex_color))
    if picture is not None:
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = kit.picture(name + "Picture", picture)
        m.node_tree.links.new(node.outputs["Color"], m.node_tree.nodes["Principled BSDF"].inputs["Emission"])
    return m


class Palette:
    """One material for many small coloured things: each colour is a swatch of one picture,
    and a painted part's texture coordinates all point at its swatch."""

    def __init__(self, name, colors, roughness=0.6):
        per_row = 1
        while per_row * per_row < len(colors):
            per_row *= 2
        side = per_row * SWATCH
        image = bpy.data.images.new(name + "Picture", side, side)
        pixels = [0.0] * (side * side * 4)
        for i, color in enumerate(colors):
            rgb = srgb(color)
            x0, y0 = (i % per_row) * SWATCH, (i // per_row) * SWATCH
            for y in range(y0, y0 + SWATCH):
                for x in range(x0, x0 + SWATCH):
                    pixels[(y * side + x) * 4:(y * side + x) * 4 + 4] = [*rgb, 1.0]
        image.pixels = pixels
        image.pack()
        self.uv = {c: (((i % per_row) + 0.5) / per_row, ((i // per_row) + 0.5) / per_row) for i, c in enumerate(colors)}
        self.material = kit.material(name, (1, 1, 1), roughness=roughness)
        node = self.material.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = image
        node.interpolation = "Closest"
        bsdf = self.material.node_tree.nodes["Principled BSDF"]
        self.material.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])

    def paint(self, obj, color):
        uv = obj.data.uv_layers.active.data
        for loop in uv:
            loop.uv = self.uv[color]
        obj.data.materials.clear()
        obj.data.materials.append(self.material)
        return obj


def fit_uv(obj, across="x", up="z"):
    """Texture coordinates spanning the part once (a screen's picture, a clock face)."""
    axes = {"x": 0, "y": 1, "z": 2}
    a, b = axes[across], axes[up]
    cos = [v.co for v in obj.data.vertices]
    lo = [min(c[i] for c in cos) for i in range(3)]
    hi = [max(c[i] for c in cos) for i in range(3)]
    uv = obj.data.uv_layers.active.data
    for loop in obj.data.loops:
        co = obj.data.vertices[loop.vertex_index].co
        uv[loop.index].uv = ((co[a] - lo[a]) / (hi[a] - lo[a]), (co[b] - lo[b]) / (hi[b] - lo[b]))
    return obj


def sphere(name, radius, location, mat=None, parent=None, subdivisions=2, squash=1.0):
    """A low round blob (leaves, a bulb): an icosphere, smooth shaded."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdivisions, radius=radius, location=location)
    obj = bpy.context.active_object
    obj.scale = (1, 1, squash)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    kit._unwrap(obj)
    obj.name = name
    obj.data.name = name
    if mat is not None:
        obj.data.materials.append(mat)
    for poly in obj.data.polygons:
        poly.use_smooth = True
    if parent is not None:
        obj.parent = parent
    return obj


def turned(obj, x=0.0, y=0.0, z=0.0):
    """Turns a part about its own centre (degrees)."""
    obj.rotation_euler = (math.radians(x), math.radians(y), math.radians(z))
    return obj


def merge(name, parts, parent=None):
    """Joins parts (made without a parent, in the piece's space) into one object, their
    modifiers applied: one mesh, and one draw in the game per material it holds."""
    bpy.context.view_layer.update()
    graph = bpy.context.evaluated_depsgraph_get()
    joined = bmesh.new()
    materials = []
    for part in parts:
        mesh = bpy.data.meshes.new_from_object(part.evaluated_get(graph))
        mesh.transform(part.matrix_world)
        slots = []
        for m in mesh.materials:
            if m not in materials:
                materials.append(m)
            slots.append(materials.index(m))
        for poly in mesh.polygons:
            poly.material_index = slots[poly.material_index] if slots else 0
        joined.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
    for part in parts:
        mesh = part.data
        bpy.data.objects.remove(part)
        if mesh.users == 0:
            bpy.data.meshes.remove(mesh)
    mesh = bpy.data.meshes.new(name)
    joined.to_mesh(mesh)
    joined.free()
    for m in materials:
        mesh.materials.append(m)
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(35)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def cone(name, bottom, top, depth, location, mat=None, parent=None, vertices=24, bevel=0.002):
    """A round part narrowing from radius `bottom` to `top` over `depth` up Z (a pot, a lamp shade)."""
    bpy.ops.mesh.primitive_cone_add(vertices=vertices, radius1=bottom, radius2=top, depth=depth, location=location)
    obj = bpy.context.active_object
    kit._unwrap(obj)
    return kit._finish(obj, name, mat, parent, bevel)


def steel(name="Steel", hex_color="#8e969e"):
    return textured(name, hex_color, brushed, roughness=0.35, metallic=0.9)


def export(path):
    """As kit.export, without tangents: furniture has no normal maps, and they would be a third of the file."""
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_tangents=False, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_cameras=False, export_lights=False,
                              export_animations=False, export_image_format="AUTO")


def shelf_frame(root, width, board_mat, post_mat, depth=0.45, height=1.9, boards=(0.12, 0.62, 1.12, 1.62)):
    """Open shelves: four corner posts and boards at `boards` heights (their middles)."""
    posts = [kit.box("Post", (0.04, 0.04, height), (sx * width / 2, sy * (depth / 2 - 0.02), height / 2), post_mat,
                     bevel=0.004) for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1))]
    posts += [kit.box("Brace", (width, 0.02, 0.02), (0, depth / 2 - 0.02, z), post_mat, bevel=0.003) for z in (0.4, 1.4)]
    merge("Posts", posts, root)
    merge("Boards", [stretch(kit.box("Board", (width, depth, 0.03), (0, 0, z), board_mat, bevel=0.004), 0.4)
                     for z in boards], root)
    return [z + 0.015 for z in boards]


def items(palette, tops, things):
    """Boxes standing on shelves: (board, x, (width, depth, height), colour) each, painted from `palette`."""
    return [palette.paint(kit.box("Item", size, (x, 0, tops[board] + size[2] / 2), None, bevel=0.006), color)
            for board, x, size, color in things]
