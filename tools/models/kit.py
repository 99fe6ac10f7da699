"""Shared pieces of the model scripts: run inside Blender (`blender -b -P`).

Every model is built from code: bevelled boxes and cylinders, materials with
small generated pictures (noise, brushed lines, grids) so surfaces read as
metal, plastic or board. Sizes are in metres. Part names are the names scenes
reach parts by, so they never change once used.
"""

import math
import random
import sys

import bpy
import bmesh

TEXTURE_SIDE = 64


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    random.seed(20)


def output_path():
    """The .glb path after `--` on Blender's command line."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not args:
        raise SystemExit("usage: blender -b -P script.py -- OUT.glb")
    return args[0]


def picture(name, pixel):
    """A small generated picture; pixel(u, v) gives (r, g, b) in 0..1."""
    image = bpy.data.images.new(name, TEXTURE_SIDE, TEXTURE_SIDE)
    values = []
    for y in range(TEXTURE_SIDE):
        for x in range(TEXTURE_SIDE):
            r, g, b = pixel(x / TEXTURE_SIDE, y / TEXTURE_SIDE)
            values += [min(max(r, 0.0), 1.0), min(max(g, 0.0), 1.0), min(max(b, 0.0), 1.0), 1.0]
    image.pixels = values
    image.pack()
    return image


def brushed(base):
    streaks = [random.uniform(-0.06, 0.06) for _ in range(TEXTURE_SIDE)]
    return lambda u, v: tuple(c + streaks[int(v * TEXTURE_SIDE)] + random.uniform(-0.02, 0.02) for c in base)


def grain(base, amount=0.04):
    return lambda u, v: tuple(c + random.uniform(-amount, amount) for c in base)


def board(base, trace):
    """A circuit board: a base colour with a grid of traces."""
    def pixel(u, v):
        on = (int(u * 64) % 8 == 0) or (int(v * 64) % 11 == 0 and int(u * 64) % 3 != 0)
        return trace if on else tuple(c + random.uniform(-0.02, 0.02) for c in base)
    return pixel


def material(name, color, metallic=0.0, roughness=0.6, texture=None, emission=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if texture is not None:
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = picture(name + "Picture", texture)
        m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def _finish(obj, name, mat, parent, bevel, segments=2):
    obj.name = name
    obj.data.name = name
    if mat is not None:
        obj.data.materials.append(mat)
    if bevel > 0:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        mod.limit_method = "ANGLE"
    # Caps of cylinders are n-gons; tangents need triangles or quads.
    tri = obj.modifiers.new("Triangulate", "TRIANGULATE")
    tri.min_vertices = 5
    if parent is not None:
        obj.parent = parent
    for poly in obj.data.polygons:
        poly.use_smooth = bevel > 0
    if bevel > 0:
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(35)
    return obj


def box(name, size, location, mat=None, parent=None, bevel=0.002):
    """A box of `size` (x, y, z) metres centred at `location` (in the parent's space)."""
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=location)
    obj = bpy.context.active_object
    obj.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    _unwrap(obj)
    return _finish(obj, name, mat, parent, bevel)


def cylinder(name, radius, depth, location, mat=None, parent=None, axis="Z", vertices=24, bevel=0.001):
    rotation = {"X": (0, math.pi / 2, 0), "Y": (math.pi / 2, 0, 0), "Z": (0, 0, 0)}[axis]
    bpy.ops.mesh.primitive_cylinder_add(vertices=vertices, radius=radius, depth=depth, location=location,
                                        rotation=rotation)
    obj = bpy.context.active_object
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)
    _unwrap(obj)
    return _finish(obj, name, mat, parent, bevel)


def empty(name, location=(0, 0, 0), parent=None):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = location
    if parent is not None:
        obj.parent = parent
    return obj


def _unwrap(obj):
    """Box-projected texture coordinates: the picture repeats every 10 cm."""
    me = obj.data
    bm = bmesh.new()
    bm.from_mesh(me)
    uv = bm.loops.layers.uv.verify()
    for face in bm.faces:
        n = face.normal
        axis = max(range(3), key=lambda i: abs(n[i]))
        for loop in face.loops:
            co = loop.vert.co
            a, b = [(co.y, co.z), (co.x, co.z), (co.x, co.y)][axis]
            loop[uv].uv = (a * 10.0, b * 10.0)
    bm.to_mesh(me)
    bm.free()


def screw(name, location, parent, mat, axis="Y", radius=0.0028, length=0.006):
    head = cylinder(name, radius, length * 0.35, location, mat, parent, axis=axis, vertices=12, bevel=0.0006)
    return head


def export(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_tangents=True, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_cameras=False, export_lights=False,
                              export_animations=False, export_image_format="AUTO")
