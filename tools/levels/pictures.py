#!/usr/bin/env python3
"""Takes the pictures of levels from the game itself, in its window under Xvfb: the screenshot
docs/screenshots/levels/<level>.png (1280 x 720) and the selection screen's preview
content/sprites/selection/<mode>_<n>.png (320 x 200, a 1280 x 800 window shrunk four times, taken
without the HUD's buttons).

Each level's input script plays it, and its line `# picture: SECONDS` says which moment to show.
Run it from the repository root under the shared display lock:
    flock /tmp/gm-xvfb.lock python3 tools/levels/pictures.py ph1 ph2
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
SCRIPTS = REPO / "tests" / "levels" / "scripts"
MODES = {"pc": (0, "pc"), "lap": (1, "laptop"), "ph": (2, "phone")}  # prefix: mode number, preview name
MOMENT = re.compile(r"^#\s*picture:\s*([0-9.]+)\s*$", re.M)


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    data = Path(path).read_bytes()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures are read")
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw, stride = zlib.decompress(idat), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(row[x * step:x * step + 3]) for x in range(width)])
        previous = row
    return width, height, rows


def shrink(rows, factor):
    """Each factor x factor block becomes its mean colour."""
    out = []
    for y in range(0, len(rows) - factor + 1, factor):
        block_rows = rows[y:y + factor]
        line = []
        for x in range(0, len(rows[0]) - factor + 1, factor):
            total = [0, 0, 0]
            for r in block_rows:
                for p in r[x:x + factor]:
                    total[0] += p[0]
                    total[1] += p[1]
                    total[2] += p[2]
            n = factor * factor
            line.append((total[0] // n, total[1] // n, total[2] // n))
        out.append(line)
    return out


def write_png(path, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                           chunk(b"IEND", b""))


def without_hud(folder):
    """A content folder that is the repository's, but for a gameplay scene whose HUD (Skip, Pause,
    the help panel) is switched off: a preview shows the level, not the buttons around it."""
    content = REPO / "content"
    folder.mkdir()
    for entry in content.iterdir():
        if entry.name != "scenes":
            (folder / entry.name).symlink_to(entry)
    (folder / "scenes").mkdir()
    for scene in (content / "scenes").iterdir():
        if scene.name != "Gameplay.json":
            (folder / "scenes" / scene.name).symlink_to(scene)
    gameplay = json.loads((content / "scenes" / "Gameplay.json").read_text())
    for o in gameplay["objects"]:
        if o.get("id") == "hud":
            o["active"] = False
    (folder / "scenes" / "Gameplay.json").write_text(json.dumps(gameplay))
    return folder


def shoot(game, level, size, seconds, out, hud=True):
    prefix, n = re.match(r"([a-z]+)(\d)$", level).groups()
    mode = MODES[prefix][0]
    with tempfile.TemporaryDirectory(prefix=f"gm-picture-{level}-") as tmp:
        content = [] if hud else ["--content", str(without_hud(Path(tmp) / "content"))]
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {size}x24", str(game), *content, "--data-dir", str(Path(tmp) / "data"),
                   "--scene", "Gameplay", "--set-int", f"Mode={mode}", "--set-int", f"Activity{mode}={int(n) - 1}",
                   "--set-int", f"UnlockedLevels{mode}={int(n) - 1}", "--script", str(SCRIPTS / f"{level}.txt"),
                   "--window-size", size, "--frame-time", "0.0166667", "--screenshot", str(out), "--at", str(seconds)]
        env = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0"}
        run = subprocess.run(command, capture_output=True, text=True, env=env, timeout=600)
        if run.returncode != 0 or not Path(out).exists():
            sys.exit(f"{level}: the window run failed ({run.returncode}): {run.stderr.strip()[-400:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="+", help="levels, e.g. ph1 ph2")
    parser.add_argument("--game", default=str(REPO / "build" / "debug" / "src" / "app" / "gearmonger"))
    args = parser.parse_args()
    for level in args.levels:
        found = MOMENT.search((SCRIPTS / f"{level}.txt").read_text())
        if not found:
            sys.exit(f"{level}: its script has no '# picture: SECONDS' line")
        seconds = float(found.group(1))
        shoot(args.game, level, "1280x720", seconds, REPO / "docs" / "screenshots" / "levels" / f"{level}.png")
        with tempfile.TemporaryDirectory() as tmp:
            big = Path(tmp) / "preview.png"
            shoot(args.game, level, "1280x800", seconds, big, hud=False)
            _, _, rows = read_png(big)
        prefix, n = re.match(r"([a-z]+)(\d)$", level).groups()
        write_png(REPO / "content" / "sprites" / "selection" / f"{MODES[prefix][1]}_{n}.png", shrink(rows, 4))
        print(f"{level}: the picture at {seconds} s", flush=True)


if __name__ == "__main__":
    main()
