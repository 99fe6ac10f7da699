#!/usr/bin/env python3
"""Draws the selection screens' page dots and stars as PNG files in
content/sprites/selection/. The level previews beside them are pictures of the
levels themselves, taken in the window (docs/levels.md).

Plain Python (no imaging library): shapes are filled with 4 x 4 supersampling
so their edges are smooth. Run it from the
repository root after changing it:
    python3 tools/draw_level_previews.py
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "sprites" / "selection"
W, H = 320, 200
SUB = 4  # samples per pixel side


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, w, h, top, bottom):
        self.w, self.h = w, h
        self.px = []
        for y in range(h):
            t = y / max(h - 1, 1)
            row = [tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)] * w
            self.px.append(list(row))

    def blend(self, x, y, colour, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = self.px[y][x]
        alpha = coverage * (colour[3] / 255 if len(colour) > 3 else 1)
        c = colour[:3]
        out_a = alpha + a / 255 * (1 - alpha)
        if out_a <= 0:
            return
        mix = [(c[i] * alpha + (r, g, b)[i] * a / 255 * (1 - alpha)) / out_a for i in range(3)]
        self.px[y][x] = (int(mix[0]), int(mix[1]), int(mix[2]), int(out_a * 255))

    def fill(self, inside, box, colour):
        """Fills where inside(x, y) holds, within box (x0, y0, x1, y1), with supersampling."""
        x0, y0, x1, y1 = (max(0, int(box[0]) - 1), max(0, int(box[1]) - 1),
                          min(self.w, int(box[2]) + 2), min(self.h, int(box[3]) + 2))
        step = 1 / SUB
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                self.blend(x, y, colour, hits / (SUB * SUB))

    def rect(self, x, y, w, h, colour, radius=0):
        def inside(px, py):
            if not (x <= px <= x + w and y <= py <= y + h):
                return False
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2
        self.fill(inside, (x, y, x + w, y + h), colour)

    def circle(self, cx, cy, r, colour, inner=0):
        self.fill(lambda px, py: inner ** 2 <= (px - cx) ** 2 + (py - cy) ** 2 <= r ** 2,
                  (cx - r, cy - r, cx + r, cy + r), colour)

    def line(self, ax, ay, bx, by, width, colour):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1

        def inside(px, py):
            t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / length2))
            return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= (width / 2) ** 2
        self.fill(inside, (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width),
                  colour)

    def polygon(self, points, colour):
        def inside(px, py):
            result = False
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                    result = not result
            return result
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dot(size, colour):
    c = Canvas(size, size, (0, 0, 0), (0, 0, 0))
    c.px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    c.circle(size / 2, size / 2, size / 2 - 1, colour)
    return c


def star(size, colour):
    c = Canvas(size, size, (0, 0, 0), (0, 0, 0))
    c.px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    r_out, r_in, cx, cy = size / 2 - 1, size / 4.6, size / 2, size / 2 + 1
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        points.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    c.polygon(points, colour)
    return c


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "dot.png").write_bytes(dot(16, (255, 255, 255, 255)).png())
    (OUT / "dot_selected.png").write_bytes(dot(24, (255, 255, 255, 255)).png())
    (OUT / "star.png").write_bytes(star(32, (255, 255, 255, 255)).png())


if __name__ == "__main__":
    main()
