"""A test mannequin for the rig path: an armature with the humanoid bones Hips
and Spine, a body box skinned to them (lower half Hips, upper half Spine) and
one clip, "Walk": over one second (25 frames at 24 fps) the spine bends 20
degrees forward about its X axis and back while the hips rise 5 cm. Loader tests
read its joints and sample the clip; the technician and customer scripts will
follow the same steps with the full bone set."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import bpy  # noqa: E402
import kit  # noqa: E402

kit.reset()
arm = bpy.data.armatures.new("Rig")
obj = bpy.data.objects.new("Armature", arm)
bpy.context.scene.collection.objects.link(obj)
bpy.context.view_layer.objects.active = obj
bpy.ops.object.mode_set(mode="EDIT")
hips = arm.edit_bones.new("Hips")
hips.head, hips.tail = (0, 0, 1.0), (0, 0, 1.2)
spine = arm.edit_bones.new("Spine")
spine.head, spine.tail = (0, 0, 1.2), (0, 0, 1.5)
spine.parent = hips
bpy.ops.object.mode_set(mode="OBJECT")
body = kit.box("Body", (0.3, 0.2, 0.6), (0, 0, 1.2), kit.material("Cloth", (0.2, 0.3, 0.6)), None, bevel=0)
body.parent = obj
mod = body.modifiers.new("Skin", "ARMATURE")
mod.object = obj
for name in ("Hips", "Spine"):
    g = body.vertex_groups.new(name=name)
    g.add([v.index for v in body.data.vertices if (v.co.z < 0) == (name == "Hips")], 1.0, "REPLACE")
obj.animation_data_create()
action = bpy.data.actions.new("Walk")
obj.animation_data.action = action
bpy.context.view_layer.objects.active = obj
bpy.ops.object.mode_set(mode="POSE")
pb = obj.pose.bones["Spine"]
pb.rotation_mode = "QUATERNION"
for frame, angle in ((1, 0), (13, 20), (25, 0)):
    pb.rotation_quaternion = (math.cos(math.radians(angle) / 2), math.sin(math.radians(angle) / 2), 0, 0)
    pb.keyframe_insert("rotation_quaternion", frame=frame)
    obj.pose.bones["Hips"].location = (0, 0.05 * (frame > 1 and frame < 25), 0)
    obj.pose.bones["Hips"].keyframe_insert("location", frame=frame)
bpy.ops.object.mode_set(mode="OBJECT")
# Modifiers stay unapplied: the armature modifier is the skin.
bpy.ops.export_scene.gltf(filepath=kit.output_path(), export_format="GLB", export_yup=True, export_animations=True,
                          export_skins=True, export_tangents=True, export_apply=False)
