#!/usr/bin/env python3
"""Draws the level preview pictures of the selection screens, and their page
dots and stars, as PNG files in content/sprites/selection/.

Each preview (the PC's and the laptop's) shows the device of its mode with the part its repair is about
picked out in the accent colour. Plain Python (no imaging library): shapes are
filled with 4 x 4 supersampling so their edges are smooth. Run it from the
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


ACCENT = rgb("#f0a030") + (255,)
GLOW = rgb("#f0a030") + (70,)
METAL = rgb("#5a6578") + (255,)
DARK = rgb("#1d2430") + (255,)
BODY = rgb("#3a4558") + (255,)
LIGHT = rgb("#f4f1ea") + (255,)
SCREEN = rgb("#24324a") + (255,)
WARN = rgb("#e8614d") + (255,)
GREEN = rgb("#3f8f5a") + (255,)


def glow(c, cx, cy, r):
    c.circle(cx, cy, r + 14, GLOW)
    c.circle(cx, cy, r + 14, ACCENT, inner=r + 11)


def cracks(c, cx, cy, spread, colour=LIGHT):
    for angle, length in ((10, 1.0), (75, 0.7), (140, 0.9), (200, 0.6), (260, 1.0), (320, 0.8)):
        a = math.radians(angle)
        mx, my = cx + math.cos(a) * spread * length * 0.5, cy + math.sin(a) * spread * length * 0.5
        c.line(cx, cy, mx, my, 2, colour)
        c.line(mx, my, cx + math.cos(a + 0.3) * spread * length, cy + math.sin(a + 0.3) * spread * length, 1.5, colour)


# --- PC: a tower with its side off ---

def pc(level):
    c = Canvas(W, H, rgb("#2e3c55"), rgb("#161d29"))
    c.rect(95, 18, 130, 168, BODY, 10)
    c.rect(103, 26, 114, 152, DARK, 6)
    c.rect(112, 40, 60, 46, rgb("#2c5a3c") + (255,), 3)  # motherboard
    fan, psu, ram, drive, cooler = (188, 118), (160, 161), (180, 62), (128, 123), (140, 62)
    # fan
    c.circle(*fan, 20, METAL)
    c.circle(*fan, 17, DARK)
    for k in range(5):
        a = k * 2 * math.pi / 5 + level
        c.line(fan[0], fan[1], fan[0] + math.cos(a) * 15, fan[1] + math.sin(a) * 15, 5, METAL)
    # power supply at the bottom
    c.rect(115, 148, 90, 26, METAL, 3)
    c.circle(190, 161, 8, DARK)
    # memory sticks
    for k in range(2):
        c.rect(176 + k * 8, 40, 5, 44, GREEN, 1)
    # drive cage
    c.rect(110, 110, 36, 26, METAL, 2)
    # processor cooler
    c.rect(126, 50, 28, 24, METAL, 2)
    for k in range(5):
        c.line(128 + k * 6, 50, 128 + k * 6, 74, 1.5, DARK)
    if level == 0:
        glow(c, *fan, 20)
        for k in range(14):
            c.circle(fan[0] - 18 + (k * 37) % 36, fan[1] - 16 + (k * 53) % 34, 1.6, rgb("#b9a78a") + (255,))
    elif level == 1:
        glow(c, *psu, 18)
        c.line(150, 152, 170, 170, 3, WARN)
        c.line(170, 152, 150, 170, 3, WARN)
    elif level == 2:
        c.rect(192, 40, 5, 44, ACCENT, 1)
        glow(c, 186, 62, 22)
    elif level == 3:
        c.circle(128, 123, 9, LIGHT, inner=3)
        glow(c, *drive, 22)
    else:
        c.rect(130, 54, 20, 16, rgb("#c8ccd4") + (255,), 2)
        glow(c, *cooler, 20)
    return c


# --- Laptop: open, seen from the front ---

def laptop(level):
    c = Canvas(W, H, rgb("#2f4a52"), rgb("#15222a"))
    c.rect(80, 24, 160, 100, BODY, 8)
    c.rect(88, 31, 144, 86, SCREEN, 3)
    c.polygon([(70, 128), (250, 128), (272, 176), (48, 176)], BODY)
    keys = [(62 + col * 14 + row * 4, 134 + row * 10) for row in range(3) for col in range(13)]
    for x, y in keys:
        c.rect(x, y, 11, 7, DARK, 1)
    hinge = (160, 126)
    if level == 0:
        for x, y in keys[::5]:
            c.circle(x + 5, y + 4, 3, rgb("#9a6a2a") + (220,))
        glow(c, 160, 150, 34)
    elif level == 1:
        c.rect(110, 160, 100, 14, rgb("#6b7a52") + (255,), 7)
        c.circle(160, 165, 12, rgb("#6b7a52") + (255,))
        glow(c, 160, 166, 22)
    elif level == 2:
        c.rect(92, 120, 24, 10, ACCENT, 3)
        c.rect(204, 120, 24, 10, METAL, 3)
        glow(c, 104, hinge[1], 16)
    elif level == 3:
        c.rect(130, 58, 60, 22, GREEN, 2)
        for k in range(4):
            c.rect(136 + k * 13, 63, 9, 12, DARK, 1)
        c.rect(186, 63, 4, 12, ACCENT)
        glow(c, 160, 69, 34)
    else:
        cracks(c, 170, 66, 52)
        glow(c, 170, 66, 40)
    return c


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
    # The phone's previews are pictures of its levels: tools/levels/pictures.py takes them.
    for prefix, draw in (("pc", pc), ("laptop", laptop)):
        for level in range(5):
            (OUT / f"{prefix}_{level + 1}.png").write_bytes(draw(level).png())
    (OUT / "dot.png").write_bytes(dot(16, (255, 255, 255, 255)).png())
    (OUT / "dot_selected.png").write_bytes(dot(24, (255, 255, 255, 255)).png())
    (OUT / "star.png").write_bytes(star(32, (255, 255, 255, 255)).png())


if __name__ == "__main__":
    main()
