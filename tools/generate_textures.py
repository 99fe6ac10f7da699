#!/usr/bin/env python3
"""Writes the workbench's textures and the materials that use them.

    tools/generate_textures.py          (writes content/textures/*.png and content/materials/*.json)

Pure Python (tools/palette_png.py writes the PNGs, paletted); every picture comes
from a fixed seed, so a rerun writes the same bytes. Colour pictures are sRGB; the *_normal
pictures are tangent-space normal maps (+Y up) made from a height field.
"""

import json
import math
import random
from pathlib import Path

from palette_png import paletted_png

ROOT = Path(__file__).resolve().parent.parent
TEXTURES = ROOT / "content" / "textures"
MATERIALS = ROOT / "content" / "materials"
SIZE = 256


NORMAL_COLOURS = 64  # dithered, the workbench's bumps light as before within a few levels a channel


def write_png(path, size, pixels, colours=256):
    """pixels: a flat list of (r, g, b, a) rows top to bottom, 0..255. Written paletted: a picture of
    at most 256 colours keeps them exactly, a larger one gets `colours`, dithered."""
    rows = [[tuple(p) for p in pixels[y * size:(y + 1) * size]] for y in range(size)]
    exact = len({p for row in rows for p in row}) <= 256
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(paletted_png(size, size, rows, 256 if exact else colours))


class Noise:
    """Tiling value noise: a lattice of random values, smoothly blended."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.values = [rng.random() for _ in range(cells * cells)]

    def at(self, u, v):  # u, v in 0..1, tiles
        x, y = u * self.cells, v * self.cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        c = self.cells
        v00 = self.values[(y0 % c) * c + x0 % c]
        v10 = self.values[(y0 % c) * c + (x0 + 1) % c]
        v01 = self.values[((y0 + 1) % c) * c + x0 % c]
        v11 = self.values[((y0 + 1) % c) * c + (x0 + 1) % c]
        return (v00 * (1 - fx) + v10 * fx) * (1 - fy) + (v01 * (1 - fx) + v11 * fx) * fy


def fractal(seed, u, v, octaves=4, base=4):
    total, weight, amplitude = 0.0, 0.0, 1.0
    for i in range(octaves):
        total += amplitude * _noise(seed + i, base << i).at(u, v)
        weight += amplitude
        amplitude *= 0.5
    return total / weight


_NOISE_CACHE = {}


def _noise(seed, cells):
    key = (seed, cells)
    if key not in _NOISE_CACHE:
        _NOISE_CACHE[key] = Noise(seed, cells)
    return _NOISE_CACHE[key]


def clamp8(v):
    return max(0, min(255, int(round(v))))


def rgb(color, alpha=255):
    return (clamp8(color[0]), clamp8(color[1]), clamp8(color[2]), alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def normal_map(heights, size, strength):
    """Height field (0..1, rows top to bottom) to tangent-space normals, wrapping at the edges."""
    out = []
    for y in range(size):
        for x in range(size):
            dx = heights[y * size + (x + 1) % size] - heights[y * size + (x - 1) % size]
            # Rows run top to bottom; +v (and the normal's +Y) points up the picture.
            dy = heights[((y - 1) % size) * size + x] - heights[((y + 1) % size) * size + x]
            nx, ny, nz = -dx * strength, -dy * strength, 1.0
            length = math.sqrt(nx * nx + ny * ny + nz * nz)
            out.append(rgb(tuple((k / length * 0.5 + 0.5) * 255 for k in (nx, ny, nz))))
    return out


def grid(size):
    for y in range(size):
        for x in range(size):
            yield x, y, x / size, y / size


# --- The pictures: each returns (colour pixels, height field or None) ---

def circuit_board(size):
    rng = random.Random(11)
    board = (28, 92, 52)
    copper = (196, 160, 72)
    mask = (40, 120, 66)
    heights = [0.0] * (size * size)
    colors = [None] * (size * size)
    for x, y, u, v in grid(size):
        n = fractal(100, u, v, 3, 8)
        colors[y * size + x] = mix(board, (34, 104, 60), n)
    # Traces: straight runs with 45-degree bends, on a 8-pixel grid.
    def paint(px, py, color, height, radius=1):
        for oy in range(-radius, radius + 1):
            for ox in range(-radius, radius + 1):
                i = ((py + oy) % size) * size + (px + ox) % size
                colors[i] = color
                heights[i] = max(heights[i], height)
    for _ in range(46):
        x, y = rng.randrange(0, size, 8), rng.randrange(0, size, 8)
        dx, dy = rng.choice([(1, 0), (0, 1), (1, 1), (1, -1)])
        for step in range(rng.randrange(24, 120)):
            paint(x, y, mix(copper, mask, 0.55), 0.5)
            x, y = x + dx, y + dy
            if step % 24 == 23 and rng.random() < 0.5:
                dx, dy = (dy, dx) if rng.random() < 0.5 else (dx, 0) if dx else (1, 0)
        paint(x, y, copper, 0.6, 2)  # a pad at the end
    # Chips: dark packages with pins.
    for _ in range(5):
        w, h = rng.randrange(24, 56), rng.randrange(20, 44)
        cx, cy = rng.randrange(0, size), rng.randrange(0, size)
        for oy in range(h):
            for ox in range(w):
                i = ((cy + oy) % size) * size + (cx + ox) % size
                edge = min(ox, oy, w - 1 - ox, h - 1 - oy)
                colors[i] = (24, 24, 28) if edge > 1 else (40, 40, 46)
                heights[i] = 1.0 if edge > 1 else 0.8
        for ox in range(2, w - 2, 4):
            for side in (-3, h + 1):
                for k in range(2):
                    i = ((cy + side + k) % size) * size + (cx + ox) % size
                    colors[i] = (200, 200, 205)
                    heights[i] = 0.7
    # Solder points.
    for _ in range(90):
        px, py = rng.randrange(size), rng.randrange(size)
        paint(px, py, (214, 214, 206), 0.65, 1)
    return [rgb(c) for c in colors], heights


def brushed_metal(size):
    heights, pixels = [], []
    for x, y, u, v in grid(size):
        streak = fractal(200, u * 0.25, v, 4, 16)  # long along u, fine across v
        fine = _noise(210, 128).at(u * 0.5, v)
        h = streak * 0.7 + fine * 0.3
        heights.append(h)
        g = 150 + 60 * h
        pixels.append(rgb((g, g + 2, g + 6)))
    return pixels, heights


def plastic_grain(size):
    heights, pixels = [], []
    for x, y, u, v in grid(size):
        h = fractal(300, u, v, 3, 32)
        heights.append(h)
        g = 178 + 40 * h  # light grey: materials tint it
        pixels.append(rgb((g, g, g + 3)))
    return pixels, heights


def keyboard(size):
    # Four rows of twelve keys, a long space bar on the last row; light legends on dark caps.
    rng = random.Random(5)
    heights, pixels = [0.0] * (size * size), [None] * (size * size)
    base, cap, legend = (30, 31, 35), (58, 60, 66), (200, 204, 212)
    for x, y, u, v in grid(size):
        pixels[y * size + x] = base
    rows, cols = 5, 12
    pitch_x, pitch_y = size / cols, size / rows
    for row in range(rows):
        keys = [(c, 1) for c in range(cols)] if row < rows - 1 else [(0, 2), (2, 7), (9, 3)]
        for start, span in keys:
            x0, y0 = int(start * pitch_x) + 2, int(row * pitch_y) + 3
            x1, y1 = int((start + span) * pitch_x) - 2, int((row + 1) * pitch_y) - 3
            glyph = [(rng.randrange(x0 + 6, max(x0 + 7, x1 - 8)), rng.randrange(y0 + 6, max(y0 + 7, y1 - 12)))]
            for py in range(y0, y1):
                for px in range(x0, x1):
                    edge = min(px - x0, py - y0, x1 - 1 - px, y1 - 1 - py)
                    shade = min(edge / 4.0, 1.0)
                    top = 1.0 - 0.25 * (py - y0) / max(1, y1 - y0)  # lit from above
                    pixels[py * size + px] = mix(base, tuple(c * top for c in cap), shade)
                    heights[py * size + px] = shade
            if span == 1:  # a short legend stroke
                gx, gy = glyph[0]
                for py in range(gy, gy + 6):
                    for px in range(gx, gx + 3 if (py - gy) % 5 else gx + 6):
                        if 0 <= px < size and 0 <= py < size:
                            pixels[py * size + px] = legend
    return [rgb(c) for c in pixels], heights


def screen_glow(size):
    # A bright terminal-blue screen with a few text lines, a soft vignette and scan lines.
    rng = random.Random(9)
    lines = [(rng.randrange(8, 40), rng.randrange(60, 200)) for _ in range(14)]
    pixels = []
    for x, y, u, v in grid(size):
        d = math.hypot(u - 0.5, v - 0.5)
        glow = 1.0 - min(1.0, d * 1.4) ** 2
        c = mix((6, 20, 40), (40, 130, 210), glow)
        row = y // 16
        if row < len(lines) and y % 16 in (6, 7, 8, 9):
            start, length = lines[row]
            if start <= x < start + length and (x // 5) % 4 != 3:
                c = mix(c, (190, 240, 255), 0.85)
        if y % 3 == 0:
            c = tuple(k * 0.86 for k in c)
        pixels.append(rgb(c))
    return pixels, None


def bench_wood(size):
    heights, pixels = [], []
    light, dark = (176, 122, 74), (112, 70, 40)
    for x, y, u, v in grid(size):
        plank = int(v * 4)
        warp = fractal(400 + plank, u, v, 3, 4) * 3.0
        rings = 0.5 + 0.5 * math.sin((v * 4 - plank) * 18 + warp * 6 + plank * 1.7)
        grain = _noise(450 + plank, 64).at(u * 0.25, v * 4) * 0.35
        t = min(1.0, rings * 0.65 + grain)
        seam = abs((v * 4) - round(v * 4)) < 0.012
        c = (60, 38, 22) if seam else mix(light, dark, t)
        heights.append(0.0 if seam else 0.6 + 0.4 * (1 - t))
        pixels.append(rgb(c))
    return pixels, heights


# name: (maker, normal strength or None, material)
TEXTURE_SET = {
    "circuit_board": (circuit_board, 2.5, {
        "floats": {"_Metallic": 0.1, "_Roughness": 0.45}, "colors": {"_Color": "#ffffff"}}),
    "brushed_metal": (brushed_metal, 1.2, {
        "floats": {"_Metallic": 0.9, "_Roughness": 0.35}, "colors": {"_Color": "#ffffff"}}),
    "plastic_grain": (plastic_grain, 1.0, {
        "floats": {"_Metallic": 0.0, "_Roughness": 0.7, "_TileX": 2, "_TileY": 2}, "colors": {"_Color": "#4a4e58"}}),
    "keyboard": (keyboard, 3.0, {
        "floats": {"_Metallic": 0.0, "_Roughness": 0.6}, "colors": {"_Color": "#ffffff"}}),
    "screen_glow": (screen_glow, None, {
        "floats": {"_Metallic": 0.0, "_Roughness": 0.15}, "colors": {"_Color": "#202428", "_EmissionColor": "#ffffff"}}),
    "bench_wood": (bench_wood, 1.5, {
        "floats": {"_Metallic": 0.0, "_Roughness": 0.65}, "colors": {"_Color": "#ffffff"}}),
}

MATERIAL_NAMES = {
    "circuit_board": "CircuitBoard", "brushed_metal": "BrushedMetal", "plastic_grain": "Plastic",
    "keyboard": "Keyboard", "screen_glow": "Screen", "bench_wood": "BenchWood",
}


# Further materials on the same pictures: name: (picture, properties).
VARIANTS = {
    # The wall fills most of the screen: a plain colour, which a software rasteriser can afford.
    "Pegboard": (None, {"floats": {"_Roughness": 0.85}, "colors": {"_Color": "#55606e"}}),
    "CaseShell": ("plastic_grain", {"floats": {"_Roughness": 0.55}, "colors": {"_Color": "#d8dce2"}}),
}


def main():
    for variant, (picture, material) in VARIANTS.items():
        data = dict(material)
        if picture:
            data["textures"] = {"_MainTex": f"textures/{picture}.png", "_BumpMap": f"textures/{picture}_normal.png"}
        MATERIALS.mkdir(parents=True, exist_ok=True)
        (MATERIALS / f"{variant}.json").write_text(json.dumps(data, indent=2, sort_keys=True) + "\n")
    for name, (maker, strength, material) in TEXTURE_SET.items():
        pixels, heights = maker(SIZE)
        write_png(TEXTURES / f"{name}.png", SIZE, pixels)
        textures = {"_MainTex": f"textures/{name}.png"}
        if name == "screen_glow":
            textures = {"_EmissionMap": f"textures/{name}.png"}
        if strength is not None and heights is not None:
            write_png(TEXTURES / f"{name}_normal.png", SIZE, normal_map(heights, SIZE, strength), NORMAL_COLOURS)
            textures["_BumpMap"] = f"textures/{name}_normal.png"
        data = dict(material)
        data["textures"] = textures
        MATERIALS.mkdir(parents=True, exist_ok=True)
        (MATERIALS / f"{MATERIAL_NAMES[name]}.json").write_text(json.dumps(data, indent=2, sort_keys=True) + "\n")
        print(f"wrote textures/{name}.png and materials/{MATERIAL_NAMES[name]}.json")


if __name__ == "__main__":
    main()
