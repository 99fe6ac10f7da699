"""The people's models: a skinned body on a humanoid armature, run inside
Blender by technician.py and customer.py (`blender -b -P`).

The skeleton and the body's shapes come from tools/generate_technician.py, the
source of the character templates: every bone there becomes a bone here at the
same place (pointing up, so its rest turn is none in the game and the
template's clips, written for unturned bones, fit), and every shape hung on a
bone (capsules, spheres, boxes, cylinders, sized as the engine's primitives)
becomes part of one mesh weighted to that bone, blended into the parent bone
near the joint so elbows and knees bend smoothly. All colours sit in one
small palette picture, so a person is one mesh, one material and one draw.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import bmesh  # noqa: E402
import bpy  # noqa: E402
from mathutils import Quaternion  # noqa: E402
import kit  # noqa: E402
import generate_technician as tech  # noqa: E402

BOX, SPHERE, CYLINDER, CAPSULE = 0, 1, 2, 3
BLEND = 0.07   # metres below a joint where a part still follows the parent bone a little
RINGS, SEGMENTS = 6, 12  # round shapes; small ones (under SMALL metres across) get half
SMALL = 0.06
FPS = 60  # the actions' frame rate: keys sit at their clip's times, between frames where need be
BOX_ROUNDING = 0.2  # the exponent that squares a sphere: 1 round, towards 0 sharp-edged


def to_blender(p):
    """Game axes (+X right, +Y up, +Z forward) to Blender's (the exporter turns them into glTF's)."""
    return (-p[0], -p[2], p[1])


def to_gltf(p):
    """Game axes to glTF's: X mirrored."""
    return (-p[0], p[1], p[2])


def walk(node, parent, origin, bones, parts):
    """Bones (key, name, parent key, head in game space) and parts (bone key, shape, colour, centre, scale) of a
    template tree. Keys are paths: both hands have their "Fingers"."""
    position = node.get("transform", {}).get("position", [0, 0, 0])
    here = tuple(o + p for o, p in zip(origin, position))
    renderers = [c for c in node.get("components", []) if c["type"] == "MeshRenderer"]
    if renderers:
        f = renderers[0]["fields"]
        parts.append((parent, f["mesh"], f["color"], here, node["transform"].get("scale", [1, 1, 1])))
        return
    key = (parent + "/" if parent else "") + node["name"]
    bones.append((key, node["name"], parent, here))
    for child in node.get("children", []):
        walk(child, key, here, bones, parts)


def unit_shape(shape, rings=RINGS, segments=SEGMENTS):
    """The engine's primitive as (vertices, faces, smooth): unit box (its edges rounded), sphere of
    diameter 1, cylinder and capsule 2 high and 1 across along Y."""
    if shape == BOX:
        # A sphere pushed out towards its box: flat faces, rounded edges, as cloth and leather are.
        v, f, _ = unit_shape(SPHERE, rings, segments)
        return [tuple(0.5 * math.copysign(abs(c / 0.5) ** BOX_ROUNDING, c) for c in p) for p in v], f, True
    if shape == CYLINDER:
        v = [(0.5 * math.cos(a), y, 0.5 * math.sin(a))
             for y in (-1, 1) for a in (2 * math.pi * i / segments for i in range(segments))]
        f = [(i, (i + 1) % segments, segments + (i + 1) % segments, segments + i) for i in range(segments)]
        f += [tuple(reversed(range(segments))), tuple(range(segments, 2 * segments))]
        return v, f, True
    # Sphere and capsule: rings of latitude; the capsule's halves are pulled apart by its straight middle.
    straight = 0.5 if shape == CAPSULE else 0.0
    radius = 0.5
    v = [(0, -radius - straight, 0)]
    for r in range(1, rings):
        lat = math.pi * r / rings - math.pi / 2
        y = radius * math.sin(lat) + (straight if lat > 0 else -straight if lat < 0 else 0)
        rows = [(radius * math.cos(lat) * math.cos(a), y, radius * math.cos(lat) * math.sin(a))
                for a in (2 * math.pi * i / segments for i in range(segments))]
        if shape == CAPSULE and r == rings // 2:  # the equator twice: the bottom and top of the straight part
            v += [(x, -straight, z) for x, _, z in rows]
            v += [(x, straight, z) for x, _, z in rows]
        else:
            v += rows
    top = len(v)
    v.append((0, radius + straight, 0))
    ring_count = (len(v) - 2) // segments
    f = [(0, 1 + (i + 1) % segments, 1 + i) for i in range(segments)]
    for r in range(ring_count - 1):
        a, b = 1 + r * segments, 1 + (r + 1) * segments
        f += [(a + i, a + (i + 1) % segments, b + (i + 1) % segments, b + i) for i in range(segments)]
    last = 1 + (ring_count - 1) * segments
    f += [(last + i, last + (i + 1) % segments, top) for i in range(segments)]
    return v, f, True


def game_rotation(degrees):
    """The engine's Euler angles (degrees, turned about Z, then X, then Y) as a quaternion in glTF's axes, which
    are a bone's own axes in Blender here (every bone points up). Mirroring X negates the quaternion's y and z."""
    x, y, z = (math.radians(a) for a in degrees)
    q = Quaternion((0, 1, 0), y) @ Quaternion((1, 0, 0), x) @ Quaternion((0, 0, 1), z)
    return Quaternion((q.w, q.x, -q.y, -q.z))


def animate(rig, bone_names, rest_of, clips):
    """Each clip of `clips` ({name: (length, keys a second, pose_at, loop, events)}, pose_at(t) giving
    {bone: {"position": game position?, "rotation": engine Euler degrees?}}) becomes an action keyed at its
    sample times, linear between keys. Loop and events go into the action's custom properties, which the
    exporter writes as the animation's extras."""
    bpy.context.scene.render.fps = FPS
    rig.animation_data_create()
    for name, (length, rate, pose_at, loop, events) in clips.items():
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        action["loop"] = 1 if loop else 0
        if events:
            action["events"] = [{"time": at, "function": function} for at, function in events]
        rig.animation_data.action = action
        count = max(2, round(length * rate))
        previous = {}
        for i in range(count + 1):
            t = length * i / count
            for bone, channels in pose_at(t).items():
                pose_bone = rig.pose.bones[bone_names[bone]]
                if "rotation" in channels:
                    q = game_rotation(channels["rotation"])
                    if bone in previous and previous[bone].dot(q) < 0:
                        q.negate()  # the short way from the last key: its components blend linearly
                    previous[bone] = q
                    pose_bone.rotation_mode = "QUATERNION"
                    pose_bone.rotation_quaternion = q
                    pose_bone.keyframe_insert("rotation_quaternion", frame=t * FPS, group=bone)
                if "position" in channels:
                    at, rest = to_gltf(channels["position"]), to_gltf(rest_of[bone])
                    pose_bone.location = tuple(a - r for a, r in zip(at, rest))
                    pose_bone.keyframe_insert("location", frame=t * FPS, group=bone)
        for curve in action.fcurves:
            for key in curve.keyframe_points:
                key.interpolation = "LINEAR"
    rig.animation_data.action = None
    for bone in rig.pose.bones:  # the rest pose, where the export reads the skin's bind pose
        bone.rotation_quaternion = (1, 0, 0, 0)
        bone.location = (0, 0, 0)


def palette_image(colors):
    side, pixels = tech.palette_pixels(colors)
    image = bpy.data.images.new("Palette", side, side)
    flat = []
    for y in reversed(range(side)):  # Blender's rows run bottom to top
        for r, g, b, a in pixels[y * side:(y + 1) * side]:
            flat += [r / 255, g / 255, b / 255, a / 255]
    image.pixels = flat
    image.pack()
    per_row = tech.palette_layout(len(colors))
    uv = {c: (((i % per_row) + 0.5) / per_row, ((i // per_row) + 0.5) / per_row) for i, c in enumerate(colors)}
    return image, uv


def build(name, look, clips=None):
    """Writes the person in `look`; `clips` (as animate takes them) become its animations."""
    kit.reset()
    bones, parts = [], []
    walk(tech.torso(look), None, (0, 0, 0), bones, parts)
    head_of = {key: h for key, _, _, h in bones}
    parent_of = {key: p for key, _, p, _ in bones}
    made_bones = {}  # key: the bone's name in Blender, which numbers repeats ("Fingers.001"; the reader drops it)

    armature = bpy.data.armatures.new("Rig")
    rig = bpy.data.objects.new("Armature", armature)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for key, bone, parent, head in bones:
        b = armature.edit_bones.new(bone)
        b.head = to_blender(head)
        b.tail = to_blender((head[0], head[1] + 0.06, head[2]))
        if parent:
            b.parent = armature.edit_bones[made_bones[parent]]
        made_bones[key] = b.name
    bpy.ops.object.mode_set(mode="OBJECT")

    image, uv_of = palette_image(tech.palette_colors(look))
    material = kit.material(name + "Body", (1, 1, 1), roughness=0.75)
    node = material.node_tree.nodes.new("ShaderNodeTexImage")
    node.image = image
    node.interpolation = "Closest"
    bsdf = material.node_tree.nodes["Principled BSDF"]
    material.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])

    mesh = bpy.data.meshes.new("Body")
    body = bpy.data.objects.new("Body", mesh)
    bpy.context.scene.collection.objects.link(body)
    body.parent = rig
    mesh.materials.append(material)
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new()
    deform = bm.verts.layers.deform.new()
    groups = {key: i for i, (key, _, _, _) in enumerate(bones)}
    for key, _, _, _ in bones:
        body.vertex_groups.new(name=made_bones[key])
    for bone, shape, color, center, scale in parts:
        small = max(scale) < SMALL
        vertices, faces, smooth = unit_shape(shape, RINGS // 2 + 1 if small else RINGS, SEGMENTS // 2 if small else SEGMENTS)
        joint = head_of[bone]
        parent = parent_of[bone]
        made = []
        for x, y, z in vertices:
            p = (center[0] + x * scale[0], center[1] + y * scale[1], center[2] + z * scale[2])
            vert = bm.verts.new(to_blender(p))
            below = joint[1] - p[1]
            share = 0.5 * (1 - below / BLEND) if parent and -0.02 < below < BLEND else 0.0
            vert[deform][groups[bone]] = 1 - share
            if share > 0:
                vert[deform][groups[parent]] = share
            made.append(vert)
        for face in faces:
            # Mirroring one axis turns the winding: the faces are listed outward in game axes.
            f = bm.faces.new([made[i] for i in reversed(face)])
            f.smooth = smooth
            for loop in f.loops:
                loop[uv_layer].uv = uv_of[color]
    bm.to_mesh(mesh)
    bm.free()
    modifier = body.modifiers.new("Skin", "ARMATURE")
    modifier.object = rig
    if clips:
        first = {}  # a clip keys bones by name: the first bone of a name (the hands' "Fingers" are never keyed)
        for key, bone, parent, head in bones:
            if bone not in first:
                first[bone] = (made_bones[key], tuple(h - p for h, p in zip(head, head_of[parent] if parent else (0, 0, 0))))
        animate(rig, {b: n for b, (n, _) in first.items()}, {b: r for b, (_, r) in first.items()}, clips)
    # Unsampled: the actions' own keys, at their clips' times; extras carry the actions' loop and events.
    bpy.ops.export_scene.gltf(filepath=kit.output_path(), export_format="GLB", export_yup=True, export_skins=True,
                              export_animations=bool(clips), export_force_sampling=False, export_frame_range=False,
                              export_extras=True, export_apply=False, export_tangents=False,
                              export_texcoords=True, export_normals=True, export_materials="EXPORT",
                              export_cameras=False, export_lights=False, export_image_format="AUTO")
