#!/usr/bin/env python3
"""Draws the UI's sprites into content/sprites/ui/: the rounded panel, button and
bar pictures (white, tinted by each image's colour, with a soft shadow) with their
slicing files, and the icons (white shapes, tinted the same way; the coin in its
own gold). Pictures are drawn at two pixels a layout unit so they stay sharp on
large screens. Shapes are signed distances, so edges are smooth without
supersampling. Run it from the repository root: python3 tools/draw_ui_sprites.py
"""
import json
import math

from scene_kit import ROOT, UI_DENSITY, png_bytes

OUT = ROOT / "sprites" / "ui"
D = UI_DENSITY  # picture pixels a layout unit


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# --- Signed distances (negative inside), in layout units ---

def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def polygon(px, py, points):
    d = float("inf")
    inside = False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[i - 1]
        d = min(d, segment(px, py, ax, ay, bx, by, 0))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def arc(px, py, cx, cy, r, width, half_angle):
    """A stroke along a circle, within half_angle (radians) of the +x axis."""
    a = math.atan2(py - cy, px - cx)
    if abs(a) <= half_angle:
        return abs(math.hypot(px - cx, py - cy) - r) - width / 2
    ends = [(cx + r * math.cos(s * half_angle), cy + r * math.sin(s * half_angle)) for s in (-1, 1)]
    return min(math.hypot(px - x, py - y) for x, y in ends) - width / 2


# --- Pictures ---

class Picture:
    """RGBA, straight alpha, laid out in layout units with y up from the bottom."""

    def __init__(self, width, height):
        self.w, self.h = round(width * D), round(height * D)
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def paint(self, shape, colour, soft=None):
        """Lays colour (r, g, b in 0..1, or a function of (x, y)) over the shape:
        shape(x, y) is a distance in units; soft is the shadow's blur in units."""
        for j in range(self.h):
            y = (self.h - j - 0.5) / D
            for i in range(self.w):
                x = (i + 0.5) / D
                d = shape(x, y)
                cover = smoothstep(soft, -soft, d) if soft else clamp01(0.5 - d * D)
                if cover <= 0:
                    continue
                rgb = colour(x, y) if callable(colour) else colour
                a = cover * (rgb[3] if len(rgb) > 3 else 1.0)
                p = self.px[j * self.w + i]
                out = a + p[3] * (1 - a)
                for k in range(3):
                    p[k] = (rgb[k] * a + p[k] * p[3] * (1 - a)) / out if out > 0 else 0
                p[3] = out

    def cut(self, shape):
        """Makes the shape see-through (a keyhole)."""
        for j in range(self.h):
            y = (self.h - j - 0.5) / D
            for i in range(self.w):
                self.px[j * self.w + i][3] *= 1 - clamp01(0.5 - shape((i + 0.5) / D, y) * D)

    def png(self):
        rows = [[tuple(round(clamp01(v) * 255) for v in self.px[j * self.w + i]) for i in range(self.w)]
                for j in range(self.h)]
        return png_bytes(self.w, self.h, rows)


def raised(radius, blur, drop, lip, shadow_alpha):
    """A rounded body over its shadow, sliced so the corners keep their shape.
    lip: the darker band along the bottom edge that makes a button look pressable."""
    middle = 4
    out = [blur, blur + drop, blur, max(0, blur - drop)]  # left, bottom, right, top
    w, h = out[0] + 2 * radius + middle + out[2], out[1] + 2 * radius + middle + out[3]
    pic = Picture(w, h)
    bx0, by0, bx1, by1 = out[0], out[1], w - out[2], h - out[3]
    cx, cy, hw, hh = (bx0 + bx1) / 2, (by0 + by1) / 2, (bx1 - bx0) / 2, (by1 - by0) / 2
    if blur:
        pic.paint(lambda x, y: rounded_box(x, y, cx, cy - drop, hw, hh, radius), (0, 0, 0, shadow_alpha), soft=blur)
    if lip:
        pic.paint(lambda x, y: rounded_box(x, y, cx, cy, hw, hh, radius), (0.72, 0.72, 0.72))
    # The face keeps the image's own colour over most of it and darkens a touch towards the bottom.
    face = lambda y: 1.0 - 0.08 * smoothstep(0.6, 1.0, (by1 - y) / (by1 - by0))
    pic.paint(lambda x, y: rounded_box(x, y, cx, cy + lip / 2, hw, hh - lip / 2, radius),
              lambda x, y: (face(y),) * 3)
    slicing = {"border": [(o + radius) * D for o in out], "outset": [o * D for o in out], "pixelsPerUnit": D}
    return pic, slicing


def icon(size=48):
    return Picture(size, size)


WHITE = (1.0, 1.0, 1.0)


def pause():
    p = icon()
    for x in (17, 31):
        p.paint(lambda px, py, x=x: rounded_box(px, py, x, 24, 4.5, 15, 2.5), WHITE)
    return p


def back():
    p = icon()
    p.paint(lambda x, y: min(segment(x, y, 12, 24, 38, 24, 3.5), segment(x, y, 12, 24, 24, 36, 3.5),
                             segment(x, y, 12, 24, 24, 12, 3.5)), WHITE)
    return p


def speaker(p):
    p.paint(lambda x, y: min(rounded_box(x, y, 12, 24, 5, 7, 1.5),
                             polygon(x, y, [(14, 17), (26, 8), (26, 40), (14, 31)]) - 1), WHITE)


def sound_on():
    p = icon()
    speaker(p)
    p.paint(lambda x, y: min(arc(x, y, 25, 24, 8, 3.5, 0.9), arc(x, y, 25, 24, 15, 3.5, 0.85)), WHITE)
    return p


def sound_off():
    p = icon()
    speaker(p)
    p.paint(lambda x, y: min(segment(x, y, 32, 18, 43, 30, 2.5), segment(x, y, 32, 30, 43, 18, 2.5)), WHITE)
    return p


def star():
    p = icon()
    points = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = 20 if k % 2 == 0 else 8.5
        points.append((24 + math.cos(a) * r, 23 + math.sin(a) * r))
    p.paint(lambda x, y: polygon(x, y, points) - 1.5, WHITE)
    return p


def lock():
    p = icon()
    p.paint(lambda x, y: min(arc(x, y, 24, 27, 9, 5, math.pi) if y >= 27 else min(
        segment(x, y, 15, 20, 15, 27, 2.5), segment(x, y, 33, 20, 33, 27, 2.5)),
        rounded_box(x, y, 24, 15, 15, 12, 3.5)), WHITE)
    p.cut(lambda x, y: min(circle(x, y, 24, 17, 3.5), rounded_box(x, y, 24, 11, 1.5, 5, 1.5)))
    return p


def hint():
    p = icon()
    p.paint(lambda x, y: min(circle(x, y, 24, 29, 13), rounded_box(x, y, 24, 17, 7, 4, 2)), WHITE)
    p.paint(lambda x, y: min(rounded_box(x, y, 24, 10, 6.5, 1.6, 1.6), rounded_box(x, y, 24, 5.5, 4, 1.6, 1.6)),
            WHITE)
    p.cut(lambda x, y: segment(x, y, 24, 20, 24, 29, 1.4) if y < 30 else arc(x, y, 24, 33, 4, 2.8, math.pi))
    return p


def coin():
    p = icon()
    p.paint(lambda x, y: circle(x, y, 24, 23, 21), (0, 0, 0, 0.3), soft=2)
    p.paint(lambda x, y: circle(x, y, 24, 24, 21), (0.79, 0.53, 0.11))
    p.paint(lambda x, y: circle(x, y, 24, 24, 17.5), lambda x, y: (1.0, 0.8 - 0.1 * (24 - y) / 18, 0.33))
    p.paint(lambda x, y: circle(x, y, 24, 24, 14.5), (0.93, 0.66, 0.17))
    star_points = [(24 + math.cos(math.pi / 2 + k * math.pi / 5) * (9 if k % 2 == 0 else 4),
                    24 + math.sin(math.pi / 2 + k * math.pi / 5) * (9 if k % 2 == 0 else 4)) for k in range(10)]
    p.paint(lambda x, y: polygon(x, y, star_points) - 0.5, (1.0, 0.86, 0.45))
    return p


ICONS = {"pause": pause, "back": back, "sound_on": sound_on, "sound_off": sound_off, "star": star, "lock": lock,
         "hint": hint, "coin": coin}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (radius, blur, drop, lip, shadow) in {"panel": (20, 10, 4, 0, 0.45),
                                                    "button": (16, 6, 4, 5, 0.5),
                                                    "bar": (8, 0, 0, 0, 0)}.items():
        pic, slicing = raised(radius, blur, drop, lip, shadow)
        (OUT / f"{name}.png").write_bytes(pic.png())
        (OUT / f"{name}.png.json").write_text(json.dumps(slicing) + "\n")
    for name, draw in ICONS.items():
        (OUT / f"{name}.png").write_bytes(draw().png())
        (OUT / f"{name}.png.json").write_text(json.dumps({"pixelsPerUnit": D}) + "\n")


if __name__ == "__main__":
    main()
