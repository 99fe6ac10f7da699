#!/usr/bin/env python3
"""Paletted PNGs for the download: pictures of at most `colours` colours, one byte a pixel.

    tools/palette_png.py [--colours N] [--no-dither] FILE.png...   rewrites each file in place

A picture with no more colours than asked keeps them exactly (so running it twice changes
nothing); one with more gets a median-cut palette and Floyd-Steinberg dithering. Pixels with
alpha keep it through the palette's transparency. Pure Python, and the output depends only on
the input. Used by the preview writers (tools/levels/), tools/quantize_glb.py (the pictures
inside models) and tools/generate_textures.py.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # PNG colour type: samples a pixel


class PngError(Exception):
    pass


def _unfilter(raw, width, height, step):
    stride, rows, previous = width * step, [], bytearray(width * step)
    for y in range(height):
        start = y * (stride + 1)
        if start + stride + 1 > len(raw):
            raise PngError("its picture data is cut short")
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(step, stride):
                row[i] = (row[i] + row[i - step]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                row[i] = (row[i] + ((row[i - step] if i >= step else 0) + previous[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - step] if i >= step else 0
                b, c = previous[i], previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise PngError(f"row {y} has an unknown filter {kind}")
        rows.append(bytes(row))
        previous = row
    return rows


def read_png(data):
    """(width, height, pixels): pixels a list of (r, g, b, a) rows top to bottom, of any 8-bit
    non-interlaced PNG (grey, RGB, paletted, grey+alpha, RGBA)."""
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG")
    pos, idat, palette, alpha, header = 8, b"", [], b"", None
    while pos + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body[:13])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body) - 2, 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + size
    if header is None:
        raise PngError("it has no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        raise PngError(f"only 8-bit non-interlaced pictures are read (depth {depth}, colour type {colour})")
    step = CHANNELS[colour]
    rows = _unfilter(zlib.decompress(idat), width, height, step)
    if colour == 3:
        table = [(*rgb, alpha[i] if i < len(alpha) else 255) for i, rgb in enumerate(palette)]
        table += [(0, 0, 0, 255)] * (256 - len(table))
        return width, height, [[table[i] for i in row] for row in rows]
    if colour == 0:
        return width, height, [[(v, v, v, 255) for v in row] for row in rows]
    if colour == 4:
        return width, height, [[(row[x], row[x], row[x], row[x + 1]) for x in range(0, len(row), 2)] for row in rows]
    if colour == 2:
        return width, height, [[(*row[x:x + 3], 255) for x in range(0, len(row), 3)] for row in rows]
    return width, height, [[tuple(row[x:x + 4]) for x in range(0, len(row), 4)] for row in rows]


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def _longest_axis(box):
    channels = len(box[0][0])
    spans = [max(c[k] for c, _ in box) - min(c[k] for c, _ in box) for k in range(channels)]
    axis = max(range(channels), key=lambda k: spans[k])
    return axis, spans[axis]


def median_cut(histogram, colours):
    """A palette of at most `colours` entries for {colour tuple: count}: the box of colours that
    is widest, weighted by its pixels, is split at its weighted median until there are enough."""
    boxes = [sorted(histogram.items())]
    while len(boxes) < colours:
        scored = [(_longest_axis(b)[1] * sum(n for _, n in b), i) for i, b in enumerate(boxes) if len(b) > 1]
        if not scored:
            break
        _, widest = max(scored)
        box = boxes.pop(widest)
        axis, _ = _longest_axis(box)
        box.sort(key=lambda e: (e[0][axis], e[0]))
        half, seen, cut = sum(n for _, n in box) / 2, 0, 1
        for i, (_, n) in enumerate(box[:-1]):
            seen += n
            cut = i + 1
            if seen >= half:
                break
        boxes[widest:widest] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(sum(c[k] * n for c, n in box) / total + 0.5) for k in range(len(box[0][0]))))
    return palette


def _nearest(palette):
    cache = {}

    def find(colour):
        index = cache.get(colour)
        if index is None:
            best = None
            for i, p in enumerate(palette):
                d = 0
                for a, b in zip(p, colour):
                    d += (a - b) * (a - b)
                if best is None or d < best:
                    best, index = d, i
            cache[colour] = index
        return index
    return find


def quantize(pixels, colours=256, dither=True):
    """(palette, rows of indices) for rows of (r, g, b, a) pixels. Opaque pictures are quantized on
    r, g, b alone; a picture with no more colours than `colours` keeps them exactly."""
    opaque = all(p[3] == 255 for row in pixels for p in row)
    cut = (lambda p: p[:3]) if opaque else (lambda p: p)
    histogram = {}
    for row in pixels:
        for p in row:
            key = cut(p)
            histogram[key] = histogram.get(key, 0) + 1
    if len(histogram) <= colours:
        # Most used first, so a palette's order (and the file) depends on the picture alone.
        palette = sorted(histogram, key=lambda c: (-histogram[c], c))
        index = {c: i for i, c in enumerate(palette)}
        return [(*p, 255) if opaque else p for p in palette], [[index[cut(p)] for p in row] for row in pixels]
    palette = median_cut(histogram, colours)
    find = _nearest(palette)
    width, channels = len(pixels[0]), len(palette[0])
    rows, error = [], [[0.0] * channels for _ in range(width + 2)]
    for row in pixels:
        below = [[0.0] * channels for _ in range(width + 2)]
        line = []
        for x, p in enumerate(row):
            wanted = cut(p)
            if dither:
                e = error[x + 1]
                wanted = tuple(min(255, max(0, int(v + e[k] + 0.5))) for k, v in enumerate(wanted))
            i = find(wanted)
            line.append(i)
            if dither:
                chosen = palette[i]
                for k in range(channels):
                    d = wanted[k] - chosen[k]
                    error[x + 2][k] += d * 7 / 16
                    below[x][k] += d * 3 / 16
                    below[x + 1][k] += d * 5 / 16
                    below[x + 2][k] += d / 16
        rows.append(line)
        error = below
    # Once more over the colours chosen: the palette in its canonical order, without unused or
    # twice-made entries, as a second run would write it.
    full = [(*p, 255) if opaque else p for p in palette]
    return quantize([[full[i] for i in line] for line in rows], colours, dither)


def paletted_png(width, height, pixels, colours=256, dither=True):
    """The bytes of a paletted PNG of rows of (r, g, b, a) pixels."""
    palette, rows = quantize(pixels, colours, dither)
    if len(rows) != height or any(len(r) != width for r in rows):
        raise PngError("the rows do not match the picture's size")
    body = _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    body += _chunk(b"PLTE", bytes(v for p in palette for v in p[:3]))
    alpha = bytes(p[3] for p in palette)
    alpha = alpha.rstrip(b"\xff")
    if alpha:
        body += _chunk(b"tRNS", alpha)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return SIGNATURE + body + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")


def convert(data, colours=256, dither=True):
    """A PNG's bytes as a paletted PNG's, or the same bytes if that is not smaller."""
    width, height, pixels = read_png(data)
    out = paletted_png(width, height, pixels, colours, dither)
    return out if len(out) < len(data) else data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", type=Path)
    parser.add_argument("--colours", type=int, default=256, choices=range(2, 257), metavar="2..256")
    parser.add_argument("--no-dither", action="store_true", help="nearest colours only (flat pictures)")
    args = parser.parse_args()
    for path in args.files:
        try:
            before = path.read_bytes()
            after = convert(before, args.colours, not args.no_dither)
        except (OSError, PngError, zlib.error) as e:
            sys.exit(f"palette_png: {path}: {e}")
        if after != before:
            path.write_bytes(after)
        print(f"{path}: {len(before)} -> {len(after)} bytes")


if __name__ == "__main__":
    main()
