#!/usr/bin/env python3
"""Rewrites .glb models with smaller vertex attributes (KHR_mesh_quantization).

    tools/quantize_glb.py FILE.glb...      rewrites each file in place

Positions within a metre of their part's origin become normalized shorts,
normals and tangents normalized signed bytes, texture coordinates in 0..1
normalized unsigned shorts; the rest stays float, rounded onto a fine grid
(positions to 1/16384 m, tiling texture coordinates to 1/4096 of a repeat) so its
low bytes are zeros that compress. PNG pictures become paletted
ones (tools/palette_png.py: their colours kept where there are at most PICTURE_COLOURS,
else quantized and dithered). Joints, weights, indices, skins, animations, other
pictures and materials keep their bytes. A file with nothing left to shrink is
left as it is, so running the tool twice changes nothing; the output depends
only on the input.
"""

import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette_png  # noqa: E402

EXTENSION = "KHR_mesh_quantization"
FLOAT, BYTE, SHORT, UNSIGNED_SHORT = 5126, 5120, 5122, 5123
ARRAY_BUFFER = 34962
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
POSITION_STEP = 2.0 ** -14  # metres: 61 micrometres, twice the step of the shorts
TEXCOORD_STEP = 2.0 ** -12  # of a picture's repeat: a 64th of a texel of a 64-pixel picture
PICTURE_COLOURS = 32  # the pictures are 64-pixel grains of one colour: 32 dithered show the same


class GlbError(Exception):
    pass


def read_glb(data):
    if len(data) < 20 or data[:4] != b"glTF":
        raise GlbError("not a binary glTF file")
    version, length = struct.unpack_from("<II", data, 4)
    if version != 2 or length != len(data):
        raise GlbError("not a whole glTF 2.0 binary")
    chunks, at = [], 12
    while at + 8 <= length:
        size, kind = struct.unpack_from("<II", data, at)
        chunks.append((kind, data[at + 8:at + 8 + size]))
        at += 8 + ((size + 3) & ~3)
    if not chunks or chunks[0][0] != 0x4E4F534A:
        raise GlbError("the first chunk is not JSON")
    doc = json.loads(chunks[0][1].decode("utf-8"))
    binary = next((c for k, c in chunks[1:] if k == 0x004E4942), b"")
    if len(doc.get("buffers", [])) > 1 or any("uri" in b for b in doc.get("buffers", [])):
        raise GlbError("only a single embedded buffer is supported")
    return doc, binary


def write_glb(doc, binary):
    text = json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    out = struct.pack("<III", 0x46546C67, 2, 20 + len(text) + (8 + len(binary) if binary else 0))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text
    if binary:
        out += struct.pack("<II", len(binary), 0x004E4942) + binary
    return out


def float_elements(doc, binary, index):
    """The elements of a float accessor as tuples."""
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    width = WIDTH[a["type"]]
    stride = view.get("byteStride", 4 * width)
    base = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    return [struct.unpack_from("<%df" % width, binary, base + i * stride) for i in range(a["count"])]


def unit(values):
    length = math.sqrt(sum(v * v for v in values))
    return [v / length for v in values] if length > 0 else [0.0] * (len(values) - 1) + [1.0]


def snorm8(v):
    return max(-127, min(127, round(v * 127)))


def snorm16(v):
    return max(-32767, min(32767, round(v * 32767)))


def on_grid(elements, step):
    """Floats rounded to multiples of a power-of-two step, or None where they already are."""
    rounded = [tuple(round(c / step) * step for c in e) for e in elements]
    if rounded == [tuple(e) for e in elements]:
        return None
    width = len(elements[0])
    return FLOAT, b"".join(struct.pack("<%df" % width, *e) for e in rounded), 4 * width


def encode(semantic, elements):
    """(componentType, packed elements, stride) or None to keep the floats as they are."""
    if not elements:
        return None
    if semantic == "POSITION":
        # A normalized short stands for q / 32767 with no transform to add: only
        # parts within a metre of their origin qualify (steps of 31 micrometres).
        if any(abs(c) > 1.0 for e in elements for c in e):
            return on_grid(elements, POSITION_STEP)
        return SHORT, b"".join(struct.pack("<4h", *[snorm16(c) for c in e], 0) for e in elements), 8
    if semantic == "NORMAL":
        return BYTE, b"".join(struct.pack("<4b", *[snorm8(c) for c in unit(e)], 0) for e in elements), 4
    if semantic == "TANGENT":
        return BYTE, b"".join(struct.pack("<4b", *[snorm8(c) for c in unit(e[:3])], 127 if e[3] >= 0 else -127)
                              for e in elements), 4
    if semantic.startswith("TEXCOORD_"):
        if any(not 0.0 <= c <= 1.0 for e in elements for c in e):
            return on_grid(elements, TEXCOORD_STEP)  # a tiling texture: kept as floats
        return UNSIGNED_SHORT, b"".join(struct.pack("<2H", *[round(c * 65535) for c in e]) for e in elements), 4
    return None


def quantizable(doc):
    """Float accessors used only as positions, normals, tangents or texture coordinates: {accessor: semantic}."""
    uses = {}
    for mesh in doc.get("meshes", []):
        for primitive in mesh["primitives"]:
            for semantic, index in primitive["attributes"].items():
                uses.setdefault(index, set()).add(semantic)
            for target in primitive.get("targets", []):
                for index in target.values():
                    uses.setdefault(index, set()).add("target")
            if "indices" in primitive:
                uses.setdefault(primitive["indices"], set()).add("indices")
    found = {}
    for index, semantics in sorted(uses.items()):
        a = doc["accessors"][index]
        if len(semantics) != 1 or a["componentType"] != FLOAT or "sparse" in a or "bufferView" not in a:
            continue
        semantic = next(iter(semantics))
        if semantic in ("POSITION", "NORMAL", "TANGENT") or semantic.startswith("TEXCOORD_"):
            found[index] = semantic
    return found


def view_bytes(doc, binary, index):
    view = doc["bufferViews"][index]
    start = view.get("byteOffset", 0)
    return binary[start:start + view["byteLength"]]


def paletted_pictures(doc, binary):
    """{buffer view: its picture as a smaller paletted PNG} for the embedded PNG pictures that shrink."""
    smaller, read_as_data = {}, {a["bufferView"] for a in doc.get("accessors", []) if "bufferView" in a}
    for image in doc.get("images", []):
        index = image.get("bufferView")
        if index is None or image.get("mimeType") != "image/png" or index in smaller or index in read_as_data:
            continue
        before = view_bytes(doc, binary, index)
        try:
            after = palette_png.convert(before, PICTURE_COLOURS)
        except (palette_png.PngError, zlib.error):
            continue  # not a picture this tool reads: kept as it is
        if after != before:
            smaller[index] = after
    return smaller


def quantize(data):
    doc, binary = read_glb(data)
    packed = {}
    for index, semantic in quantizable(doc).items():
        encoded = encode(semantic, float_elements(doc, binary, index))
        if encoded:
            packed[index] = encoded
    pictures = paletted_pictures(doc, binary)
    if not packed and not pictures:
        return data

    # Views still read by something other than a rewritten accessor keep their bytes, in their order.
    views = doc["bufferViews"]
    used = set()
    for index, a in enumerate(doc.get("accessors", [])):
        if index not in packed and "bufferView" in a:
            used.add(a["bufferView"])
    for image in doc.get("images", []):
        if "bufferView" in image:
            used.add(image["bufferView"])
    renumber, new_views, out = {}, [], bytearray()
    for index, view in enumerate(views):
        if index not in used:
            continue
        out += b"\0" * (-len(out) % 4)
        start = view.get("byteOffset", 0)
        kept = dict(view)
        kept["byteOffset"] = len(out)
        out += pictures.get(index, binary[start:start + view["byteLength"]])
        kept["byteLength"] = len(out) - kept["byteOffset"]
        renumber[index] = len(new_views)
        new_views.append(kept)
    for index, (component, payload, stride) in sorted(packed.items()):
        out += b"\0" * (-len(out) % 4)
        new_views.append({"buffer": 0, "byteOffset": len(out), "byteLength": len(payload), "byteStride": stride,
                          "target": ARRAY_BUFFER})
        out += payload
        a = doc["accessors"][index]
        a["bufferView"] = len(new_views) - 1
        a["componentType"] = component
        a.pop("byteOffset", None)
        if component == FLOAT:  # rounded floats: the bounds of the rounded values
            width = WIDTH[a["type"]]
            stored = [struct.unpack_from("<%df" % width, payload, i) for i in range(0, len(payload), stride)]
            if "min" in a or "max" in a:
                a["min"] = [min(e[c] for e in stored) for c in range(width)]
                a["max"] = [max(e[c] for e in stored) for c in range(width)]
            continue
        a["normalized"] = True
        a.pop("min", None)
        a.pop("max", None)
        if component == SHORT:  # positions keep their bounds, in stored units
            stored = [struct.unpack_from("<3h", payload, i) for i in range(0, len(payload), 8)]
            a["min"] = [min(e[c] for e in stored) for c in range(3)]
            a["max"] = [max(e[c] for e in stored) for c in range(3)]
    for index, a in enumerate(doc["accessors"]):
        if index not in packed and "bufferView" in a:
            a["bufferView"] = renumber[a["bufferView"]]
    for image in doc.get("images", []):
        if "bufferView" in image:
            image["bufferView"] = renumber[image["bufferView"]]
    doc["bufferViews"] = new_views
    doc["buffers"][0]["byteLength"] = len(out)
    for key in ("extensionsUsed", "extensionsRequired") if any(c != FLOAT for c, _, _ in packed.values()) else ():
        doc[key] = sorted(set(doc.get(key, [])) | {EXTENSION})
    return write_glb(doc, bytes(out))


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        try:
            result = quantize(data)
        except (GlbError, KeyError, IndexError, ValueError, struct.error) as e:
            print("quantize_glb: %s: %s" % (path, e), file=sys.stderr)
            return 1
        if result != data:
            with open(path, "wb") as f:
                f.write(result)
        print("quantize_glb: %s (%d -> %d bytes)" % (path, len(data), len(result)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
