#!/usr/bin/env python3
"""tools/quantize_glb.py on a small hand-made model: what it shrinks, what it keeps."""

import os
import random
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import palette_png  # noqa: E402
import quantize_glb as q  # noqa: E402


def grain_png(side=32):
    """An RGB PNG of a generated grain of 32 colours: more bytes than its paletted form."""
    rng = random.Random(5)
    rows = [[(120 + rng.randrange(4), 80 + rng.randrange(4), 40 + rng.randrange(2), 255) for _ in range(side)]
            for _ in range(side)]
    raw = b"".join(b"\0" + bytes(v for px in row for v in px[:3]) for row in rows)
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    data = palette_png.SIGNATURE + palette_png._chunk(b"IHDR", header) + palette_png._chunk(b"IDAT", zlib.compress(raw))
    return data + palette_png._chunk(b"IEND", b""), rows


def model():
    """A small part (positions within a metre, uv 0..1), a large tiled floor, a clip, a picture that is
    no PNG the tool reads and a real one."""
    small = [(0.0, 0.0, 0.0), (0.5, 0.0, 0.0), (0.0, -0.25, 0.75)]
    normals = [(0.0, 0.0, 2.0), (0.0, 0.6, 0.8), (1.0, 0.0, 0.0)]
    uvs = [(0.0, 0.0), (1.0, 0.5), (0.25, 1.0)]
    big = [(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (0.0, 1.2345678, 4.0)]
    tiled = [(0.0, 0.0), (6.0001, 0.0), (0.0, 6.0)]
    picture = bytes(range(37))
    times = [0.0, 1.0]
    pieces = [b"".join(struct.pack("<3f", *e) for e in small), b"".join(struct.pack("<3f", *e) for e in normals),
              b"".join(struct.pack("<2f", *e) for e in uvs), b"".join(struct.pack("<3f", *e) for e in big),
              b"".join(struct.pack("<2f", *e) for e in tiled), struct.pack("<3H", 0, 1, 2), picture,
              struct.pack("<2f", *times), grain_png()[0]]
    binary, views = b"", []
    for p in pieces:
        binary += b"\0" * (-len(binary) % 4)
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(p)})
        binary += p
    kinds = [("VEC3", 5126, 3), ("VEC3", 5126, 3), ("VEC2", 5126, 3), ("VEC3", 5126, 3), ("VEC2", 5126, 3),
             ("SCALAR", 5123, 3), None, ("SCALAR", 5126, 2), None]
    accessors = [{"bufferView": i, "type": t, "componentType": c, "count": n}
                 for i, k in enumerate(kinds) if k for t, c, n in [k]]
    accessors[3].update({"min": [0.0, 0.0, 0.0], "max": [4.0, 1.2345678, 4.0]})
    doc = {"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
           "nodes": [{"name": "Part", "mesh": 0}, {"name": "Floor", "mesh": 1}],
           "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 5}]},
                      {"primitives": [{"attributes": {"POSITION": 3, "TEXCOORD_0": 4}, "indices": 5}]}],
           "accessors": accessors, "bufferViews": views, "images": [{"bufferView": 6, "mimeType": "image/png"},
                                                               {"bufferView": 8, "mimeType": "image/png"}],
           "animations": [{"samplers": [{"input": 6, "output": 6}], "channels": []}],
           "buffers": [{"byteLength": len(binary)}]}
    return q.write_glb(doc, binary), picture


def view_bytes(doc, binary, view):
    v = doc["bufferViews"][view]
    return binary[v["byteOffset"]:v["byteOffset"] + v["byteLength"]]


class QuantizeGlb(unittest.TestCase):
    def setUp(self):
        self.data, self.picture = model()
        self.out = q.quantize(self.data)
        self.doc, self.binary = q.read_glb(self.out)

    def test_attributes_take_their_small_forms_or_stay_float(self):
        cases = [  # accessor, component type afterwards, normalized
            (0, q.SHORT, True), (1, q.BYTE, True), (2, q.UNSIGNED_SHORT, True),
            (3, q.FLOAT, None), (4, q.FLOAT, None), (5, 5123, None), (6, q.FLOAT, None)]
        for index, component, normalized in cases:
            a = self.doc["accessors"][index]
            self.assertEqual(component, a["componentType"], index)
            self.assertEqual(normalized, a.get("normalized"), index)
        self.assertEqual(["KHR_mesh_quantization"], self.doc["extensionsUsed"])
        self.assertEqual(["KHR_mesh_quantization"], self.doc["extensionsRequired"])

    def test_stored_values_stand_for_the_floats(self):
        stored = view_bytes(self.doc, self.binary, self.doc["accessors"][0]["bufferView"])
        positions = [tuple(c / 32767 for c in struct.unpack_from("<3h", stored, i)) for i in range(0, 24, 8)]
        for got, want in zip(positions, [(0, 0, 0), (0.5, 0, 0), (0, -0.25, 0.75)]):
            for g, w in zip(got, want):
                self.assertAlmostEqual(w, g, delta=2e-5)
        self.assertEqual(([0, -8192, 0], [16384, 0, 24575]), (self.doc["accessors"][0]["min"], self.doc["accessors"][0]["max"]))
        normals = view_bytes(self.doc, self.binary, self.doc["accessors"][1]["bufferView"])
        self.assertEqual([(0, 0, 127, 0), (0, 76, 102, 0), (127, 0, 0, 0)],
                         [struct.unpack_from("<4b", normals, i) for i in range(0, 12, 4)])

    def test_floats_kept_are_rounded_onto_a_fine_grid(self):
        cases = [  # accessor, its values before, the grid step
            (3, [(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (0.0, 1.2345678, 4.0)], q.POSITION_STEP),
            (4, [(0.0, 0.0), (6.0001, 0.0), (0.0, 6.0)], q.TEXCOORD_STEP)]
        for index, before, step in cases:
            a = self.doc["accessors"][index]
            width = len(before[0])
            stored = view_bytes(self.doc, self.binary, a["bufferView"])
            got = [struct.unpack_from("<%df" % width, stored, i * 4 * width) for i in range(len(before))]
            for g, b in zip(got, before):
                for gc, bc in zip(g, b):
                    self.assertEqual(gc, round(gc / step) * step, index)
                    self.assertLessEqual(abs(gc - bc), step / 2, index)
        self.assertEqual(self.doc["accessors"][3]["max"][1], round(1.2345678 / q.POSITION_STEP) * q.POSITION_STEP)

    def test_png_pictures_become_paletted_with_their_colours(self):
        data = view_bytes(self.doc, self.binary, self.doc["images"][1]["bufferView"])
        self.assertEqual(3, data[25], "colour type 3: paletted")
        self.assertLess(len(data), len(grain_png()[0]))
        self.assertEqual((32, 32, grain_png()[1]), palette_png.read_png(data), "no more colours than the tool keeps: kept exactly")

    def test_unread_pictures_clips_and_indices_keep_their_bytes(self):
        self.assertEqual(self.picture, view_bytes(self.doc, self.binary, self.doc["images"][0]["bufferView"]))
        self.assertEqual(struct.pack("<3H", 0, 1, 2), view_bytes(self.doc, self.binary, self.doc["accessors"][5]["bufferView"]))
        times = view_bytes(self.doc, self.binary, self.doc["accessors"][6]["bufferView"])
        self.assertEqual(struct.pack("<2f", 0.0, 1.0), times)

    def test_a_second_run_changes_nothing(self):
        self.assertEqual(self.out, q.quantize(self.out))
        self.assertEqual(self.out, q.quantize(model()[0]))

    def test_not_a_glb_is_an_error(self):
        for data in (b"", b"glTF" + b"\0" * 16, self.data[:-4]):
            with self.assertRaises(q.GlbError):
                q.quantize(data)


if __name__ == "__main__":
    unittest.main()
