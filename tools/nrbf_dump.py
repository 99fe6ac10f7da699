#!/usr/bin/env python3
"""Reads an MS-NRBF stream on its own (no game code) and prints it.

    nrbf_dump.py FILE            annotated hex dump, one record per block
    nrbf_dump.py --json FILE     the object graph from the root, as JSON

It knows the records a binary serialiser writes for a graph of classes,
strings, primitives and single-dimension arrays, and stops with an error on
anything else. The game's tests use it as a second, separate reader of the
save file; docs/save-file.md shows its dump of the default record.
"""

import json
import struct
import sys

RECORDS = {
    0: "SerializedStreamHeader", 1: "ClassWithId", 4: "SystemClassWithMembersAndTypes",
    5: "ClassWithMembersAndTypes", 6: "BinaryObjectString", 7: "BinaryArray", 8: "MemberPrimitiveTyped",
    9: "MemberReference", 10: "ObjectNull", 11: "MessageEnd", 12: "BinaryLibrary",
    13: "ObjectNullMultiple256", 14: "ObjectNullMultiple", 15: "ArraySinglePrimitive",
    16: "ArraySingleObject", 17: "ArraySingleString",
}
PRIMITIVES = {1: ("Boolean", "<?"), 2: ("Byte", "<B"), 6: ("Double", "<d"), 7: ("Int16", "<h"),
              8: ("Int32", "<i"), 9: ("Int64", "<q"), 10: ("SByte", "<b"), 11: ("Single", "<f"),
              14: ("UInt16", "<H"), 15: ("UInt32", "<I"), 16: ("UInt64", "<Q")}


class Ref:
    def __init__(self, id_):
        self.id = id_


class Stream:
    def __init__(self, data):
        self.data, self.at, self.notes = data, 0, []

    def take(self, n, note):
        if self.at + n > len(self.data):
            raise ValueError(f"truncated at byte {self.at}")
        part = self.data[self.at:self.at + n]
        self.notes.append((self.at, part, note))
        self.at += n
        return part

    def unpack(self, fmt, note):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt), note))[0]

    def i32(self, note):
        return self.unpack("<i", note)

    def byte(self, note):
        return self.unpack("<B", note)

    def text(self, note):
        start, length, shift = self.at, 0, 0
        while True:
            if self.at >= len(self.data):
                raise ValueError(f"truncated at byte {self.at}")
            b = self.data[self.at]
            self.at += 1
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        if self.at + length > len(self.data):
            raise ValueError(f"truncated at byte {self.at}")
        value = self.data[self.at:self.at + length].decode("utf-8")
        self.at += length
        self.notes.append((start, self.data[start:self.at], f'{note} "{value}" (length {length} first)'))
        return value


class Reader:
    def __init__(self, data):
        self.s = Stream(data)
        self.objects, self.layouts = {}, {}

    def run(self):
        s = self.s
        if s.byte("record: SerializedStreamHeader") != 0:
            raise ValueError("no header")
        root = s.i32("root id")
        s.i32("header id")
        s.i32("major version")
        s.i32("minor version")
        while True:
            kind = s.byte("")
            self.name_record(kind)
            if kind == 11:
                break
            self.record(kind)
        if s.at != len(s.data):
            raise ValueError("bytes after the end")
        return root

    def name_record(self, kind):
        at, part, _ = self.s.notes[-1]
        self.s.notes[-1] = (at, part, "record: " + RECORDS.get(kind, f"unknown {kind}"))
        if kind not in RECORDS:
            raise ValueError(f"record type {kind} at byte {at}")

    def record(self, kind):
        s = self.s
        if kind == 12:
            s.i32("library id")
            s.text("library name")
        elif kind in (5, 4):
            oid = s.i32("object id")
            name = s.text("class name")
            count = s.i32("member count")
            names = [s.text("member name") for _ in range(count)]
            types = [s.byte(f"binary type of {n}") for n in names]
            extra = [self.additional(t) for t in types]
            if kind == 5:
                s.i32("library id")
            self.layouts[oid] = (name, names, types, extra)
            self.members(oid, oid)
        elif kind == 1:
            oid = s.i32("object id")
            self.members(oid, s.i32("metadata id"))
        elif kind == 6:
            oid = s.i32("object id")
            self.objects[oid] = s.text("string")
        elif kind == 7:
            oid = s.i32("object id")
            if s.byte("array type (Single)") != 0 or s.i32("rank") != 1:
                raise ValueError("only single-dimension arrays")
            length = s.i32("length")
            element_type = s.byte("element binary type")
            self.additional(element_type)
            self.elements(oid, length)
        elif kind == 16:
            oid = s.i32("object id")
            self.elements(oid, s.i32("length"))
        else:
            raise ValueError(f"record {RECORDS[kind]} is not read here")
        return None

    def additional(self, binary_type):
        s = self.s
        if binary_type in (0, 7):
            code = s.byte("primitive type")
            if code not in PRIMITIVES:
                raise ValueError(f"primitive type {code}")
            at, part, _ = s.notes[-1]
            s.notes[-1] = (at, part, f"primitive type {PRIMITIVES[code][0]}")
            return PRIMITIVES[code]
        if binary_type == 3:
            return s.text("system class")
        if binary_type == 4:
            name = s.text("class type")
            s.i32("its library id")
            return name
        return None

    def members(self, oid, metadata):
        name, names, types, extra = self.layouts[metadata]
        values = {}
        for member, binary_type, info in zip(names, types, extra):
            if binary_type == 0:
                values[member] = self.s.unpack(info[1], f"{member} ({info[0]})")
            else:
                values[member] = self.value(member)
        self.objects[oid] = {"class": name, "members": values}

    def value(self, what):
        kind = self.s.byte("")
        self.name_record(kind)
        if kind == 10:
            return None
        if kind == 9:
            return Ref(self.s.i32(f"{what} -> id"))
        before = set(self.objects)
        self.record(kind)
        (new,) = set(self.objects) - before
        return Ref(new)

    def elements(self, oid, length):
        out = []
        while len(out) < length:
            kind = self.s.byte("")
            self.name_record(kind)
            if kind == 13:
                out.extend([None] * self.s.byte("null count"))
            elif kind == 14:
                out.extend([None] * self.s.i32("null count"))
            elif kind == 10:
                out.append(None)
            elif kind == 9:
                out.append(Ref(self.s.i32("element -> id")))
            else:
                before = set(self.objects)
                self.record(kind)
                (new,) = set(self.objects) - before
                out.append(Ref(new))
        self.objects[oid] = out

    def resolve(self, value, path=()):
        if isinstance(value, Ref):
            if value.id in path:
                raise ValueError("cycle")
            return self.resolve(self.objects[value.id], path + (value.id,))
        if isinstance(value, list):
            return [self.resolve(v, path) for v in value]
        if isinstance(value, dict):
            return {"class": value["class"], **{k: self.resolve(v, path) for k, v in value["members"].items()}}
        return value


def dump(notes):
    lines = []
    for at, part, note in notes:
        for start in range(0, len(part), 16) or [0]:
            chunk = part[start:start + 16]
            hexed = " ".join(f"{b:02X}" for b in chunk)
            lines.append(f"{at + start:04X}  {hexed:<47}  {note if start == 0 else ''}".rstrip())
    return "\n".join(lines)


def main(argv):
    as_json = argv[1:2] == ["--json"]
    path = argv[2] if as_json else argv[1]
    with open(path, "rb") as f:
        reader = Reader(f.read())
    root = reader.run()
    if as_json:
        print(json.dumps(reader.resolve(Ref(root)), indent=1))
    else:
        print(dump(reader.s.notes))


if __name__ == "__main__":
    main(sys.argv)
