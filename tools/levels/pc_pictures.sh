#!/usr/bin/env bash
# Takes the PC levels' pictures in the window under Xvfb, each played by its input script on the
# real clock: the screenshot of docs/screenshots/levels/pcN.png (1280x720, mid-repair), the
# selection screen's preview content/sprites/selection/pc_N.png (the same moment at 320x200, then
# paletted by tools/palette_png.py: a third of the bytes) and
# the frame figures of each run (--stats) in $STATS (default /tmp/pc-level-stats).
# The pictures show the level, not the HUD: they are taken from a copy of the content whose
# gameplay scene has the HUD's Pause and Skip buttons switched off.
# Levels by number as arguments (default all five): tools/levels/pc_pictures.sh 2 4
# On a shared machine run it under the display lock: flock /tmp/gm-xvfb.lock tools/levels/pc_pictures.sh
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
game="${GAME:-$repo/build/debug/src/app/gearmonger}"
stats="${STATS:-/tmp/pc-level-stats}"
mkdir -p "$repo/docs/screenshots/levels" "$stats"
content="$(mktemp -d)"
trap 'rm -rf "$content"' EXIT
python3 - "$repo/content" "$content" <<'PY'
import json, os, sys
from pathlib import Path
source, copy = Path(sys.argv[1]), Path(sys.argv[2])
for entry in source.iterdir():  # everything but the scenes is the real content
    if entry.name != "scenes":
        os.symlink(entry, copy / entry.name)
(copy / "scenes").mkdir()
for scene in (source / "scenes").iterdir():
    if scene.name != "Gameplay.json":
        os.symlink(scene, copy / "scenes" / scene.name)
gameplay = json.loads((source / "scenes" / "Gameplay.json").read_text())
def hide(o):
    if o.get("id") in ("pauseButton", "skipButton"):
        o["active"] = False
    for child in o.get("children", []):
        hide(child)
for o in gameplay["objects"]:
    hide(o)
(copy / "scenes" / "Gameplay.json").write_text(json.dumps(gameplay))
PY
moments=(15 16.4 9.2 5.8 10.2)  # seconds into each level: a moment in the middle of the repair
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 2 3 4 5)
for n in "${levels[@]}"; do
  at="${moments[$((n - 1))]}"
  for size in 1280x720 320x200; do
    data="$(mktemp -d)"
    if [ "$size" = 1280x720 ]; then shot="$repo/docs/screenshots/levels/pc$n.png"; else shot="$repo/content/sprites/selection/pc_$n.png"; fi
    xvfb-run -a -s "-screen 0 1280x720x24" env ASAN_OPTIONS=detect_leaks=0 "$game" --data-dir "$data" \
      --content "$content" \
      --scene Gameplay --set-int Mode=0 --set-int "Activity0=$((n - 1))" --set-int "UnlockedLevels0=$((n - 1))" \
      --script "$repo/tests/levels/scripts/pc$n.txt" --window-size "$size" \
      --screenshot "$shot" --at "$at" --stats "$stats/pc${n}_$size.json" >/dev/null
    rm -rf "$data"
    if [ "$size" = 320x200 ]; then python3 "$repo/tools/palette_png.py" "$shot" >/dev/null; fi
  done
done
