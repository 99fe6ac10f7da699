#!/usr/bin/env python3
"""Plays the levels' input scripts headless and reports how each went.

Each script in tests/levels/scripts/ is named after its level: pc1.txt, lap3.txt, ph5.txt.
The game starts in that level, the script plays it, and the run's dump tells whether the
mission was completed, when, after how many logged steps, and whether anything went wrong.

    python3 tools/run_levels.py [--game BINARY] [LEVEL ...]     (e.g. pc1 lap3; none: all)

With --window SECONDS each level's script plays instead in the game's 1280 x 720 window under a
virtual display (xvfb-run) for that long, at the frame cap, and the table shows frames per
second and frame times (the game's own --stats: game, drawing and swap, without the wait):
fps over the whole run, steady fps after the first frame (the scene's load, shown on its own
as "first"), and the range the 3D scene's scale moved in (dynamic resolution).

Exit status 0 when every level played passed, 1 otherwise, 2 for bad arguments.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SCRIPTS = REPO / "tests" / "levels" / "scripts"
PREFIXES = {"pc": 0, "lap": 1, "ph": 2}
NAME = re.compile(r"^(pc|lap|ph)([1-5])$")
STEP = "step: "
TIMEOUT = 600  # wall-clock seconds for one level, sanitizers included


def default_game():
    for preset in ("release", "debug"):
        binary = REPO / "build" / preset / "src" / "app" / "gearmonger"
        if binary.exists():
            return binary
    return None


def level_arguments(level, data):
    prefix, number = NAME.match(level).groups()
    mode, n = PREFIXES[prefix], int(number)
    return ["--data-dir", str(data), "--scene", "Gameplay", "--set-int", f"Mode={mode}",
            "--set-int", f"Activity{mode}={n - 1}", "--set-int", f"UnlockedLevels{mode}={n - 1}",
            "--script", str(SCRIPTS / f"{level}.txt")]


# Window runs leave the GL driver's own small leaks behind: the game's are checked headless.
ENV = {**os.environ, "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=0")}


def play(game, level):
    """Runs one level's script; returns (steps, seconds or None, result text)."""
    n = int(NAME.match(level)[2])
    with tempfile.TemporaryDirectory(prefix=f"gm-level-{level}-") as tmp:
        dump = Path(tmp) / "dump.json"
        command = [str(game), "--headless", *level_arguments(level, Path(tmp) / "data"), "--dump", str(dump)]
        env = ENV
        try:
            run = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return 0, None, f"no end after {TIMEOUT} s"
        if run.returncode != 0 or not dump.exists():
            tail = (run.stderr or run.stdout).strip().splitlines()[-3:]
            return 0, None, f"exit {run.returncode}: " + " | ".join(tail)
        return judge(json.loads(dump.read_text()), n)


def judge(dump, n):
    log = dump.get("log", [])
    steps = sum(1 for line in log if line["text"].startswith(STEP))
    done = next((line.get("time") for line in log if line["text"] == f"Level {n} Activity Completed"), None)
    problems = [f'{line["level"]}: {line["text"]}' for line in log if line["level"] in ("warning", "error")]
    if problems:
        return steps, done, "; ".join(problems[:3]) + (f" (+{len(problems) - 3} more)" if len(problems) > 3 else "")
    if done is None:
        return steps, None, "not completed"
    return steps, done, "passed"


def frame_rate(game, level, seconds):
    """Plays one level's script in the window; returns the table's columns after the level's name."""
    with tempfile.TemporaryDirectory(prefix=f"gm-window-{level}-") as tmp:
        stats = Path(tmp) / "stats.json"
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(game),
                   *level_arguments(level, Path(tmp) / "data"), "--window-size", "1280x720",
                   "--seconds", str(seconds), "--stats", str(stats)]
        run = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, env=ENV)
        if not stats.exists():
            return f"no figures (exit {run.returncode})"
        s = json.loads(stats.read_text())
        # An older game's figures lack the later columns: shown as "-".
        def figure(key, width, digits):
            return f"{s[key]:{width}.{digits}f}" if key in s else f"{'-':>{width}}"
        scale = f"{s['scene_scale_min']:.2f}-{s['scene_scale_max']:.2f}" if "scene_scale_min" in s else "-"
        return (f"{s['frames'] / seconds:6.1f} {figure('steady_fps', 7, 1)} {s['mean_frame_ms']:8.2f} "
                f"{s['median_frame_ms']:8.2f} {s['p99_frame_ms']:8.2f} {s['max_frame_ms']:8.2f} "
                f"{figure('first_frame_ms', 8, 1)} {scale:>10}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", type=Path, help="the gearmonger binary (default: the release build, else debug)")
    parser.add_argument("--window", type=float, metavar="SECONDS",
                        help="frame figures of each level in the window under xvfb-run, SECONDS each")
    parser.add_argument("levels", nargs="*", help="levels to play, e.g. pc1 lap3 (default: every script)")
    args = parser.parse_args()
    levels = args.levels or sorted((p.stem for p in SCRIPTS.glob("*.txt") if NAME.match(p.stem)),
                                   key=lambda s: (PREFIXES[NAME.match(s)[1]], s))
    bad = [lv for lv in levels if not NAME.match(lv) or not (SCRIPTS / f"{lv}.txt").exists()]
    game = args.game or default_game()
    if bad:
        parser.error("no level script for " + ", ".join(bad) + f" in {SCRIPTS.relative_to(REPO)}")
    if not game or not Path(game).exists():
        parser.error("no game binary: build it first, or name it with --game")
    if args.window:
        print(f"{'level':<7}{'fps':>6} {'steady':>7} {'mean ms':>8} {'median':>8} {'p99':>8} {'max':>8} "
              f"{'first':>8} {'scale':>10}", flush=True)
        for level in levels:
            print(f"{level:<7}{frame_rate(game, level, args.window)}", flush=True)
        return 0
    print(f"{'level':<7}{'steps':>6}{'seconds':>9}  result", flush=True)
    failed = 0
    for level in levels:
        steps, seconds, result = play(game, level)
        failed += result != "passed"
        shown = f"{seconds:.1f}" if seconds is not None else "-"
        print(f"{level:<7}{steps:>6}{shown:>9}  {result}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
