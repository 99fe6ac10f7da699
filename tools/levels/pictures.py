#!/usr/bin/env python3
"""Takes the pictures of levels from the game itself, in its window under Xvfb: the screenshot
docs/screenshots/levels/<level>.png (1280 x 720) and the selection screen's preview
content/sprites/selection/<mode>_<n>.png (320 x 200, a 1280 x 800 window shrunk four times, taken
without the HUD's buttons; paletted, 256 colours dithered, a third of the bytes of RGB).

Each level's input script plays it, and its line `# picture: SECONDS` says which moment to show.
Run it from the repository root under the shared display lock:
    flock /tmp/gm-xvfb.lock python3 tools/levels/pictures.py ph1 ph2
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(REPO / "tools"))
from palette_png import paletted_png, read_png  # noqa: E402

SCRIPTS = REPO / "tests" / "levels" / "scripts"
MODES = {"pc": (0, "pc"), "lap": (1, "laptop"), "ph": (2, "phone")}  # prefix: mode number, preview name
MOMENT = re.compile(r"^#\s*picture:\s*([0-9.]+)\s*$", re.M)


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
            line.append((total[0] // n, total[1] // n, total[2] // n, 255))
        out.append(line)
    return out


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
    parser.add_argument("--previews-only", action="store_true", help="retake the selection previews alone")
    args = parser.parse_args()
    for level in args.levels:
        found = MOMENT.search((SCRIPTS / f"{level}.txt").read_text())
        if not found:
            sys.exit(f"{level}: its script has no '# picture: SECONDS' line")
        seconds = float(found.group(1))
        if not args.previews_only:
            shoot(args.game, level, "1280x720", seconds, REPO / "docs" / "screenshots" / "levels" / f"{level}.png")
        with tempfile.TemporaryDirectory() as tmp:
            big = Path(tmp) / "preview.png"
            shoot(args.game, level, "1280x800", seconds, big, hud=False)
            _, _, rows = read_png(big.read_bytes())
        prefix, n = re.match(r"([a-z]+)(\d)$", level).groups()
        small = shrink(rows, 4)
        preview = REPO / "content" / "sprites" / "selection" / f"{MODES[prefix][1]}_{n}.png"
        preview.write_bytes(paletted_png(len(small[0]), len(small), small))
        print(f"{level}: the picture at {seconds} s", flush=True)


if __name__ == "__main__":
    main()
