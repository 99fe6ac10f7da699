#!/usr/bin/env bash
# Takes the PC levels' pictures in the window under Xvfb, each played by its input script on the
# real clock: the screenshot of docs/screenshots/levels/pcN.png (1280x720, mid-repair), the
# selection screen's preview content/sprites/selection/pc_N.png (the same moment at 320x200) and
# the frame figures of each run (--stats) in $STATS (default /tmp/pc-level-stats).
# On a shared machine run it under the display lock: flock /tmp/gm-xvfb.lock tools/levels/pc_pictures.sh
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
game="${GAME:-$repo/build/debug/src/app/gearmonger}"
stats="${STATS:-/tmp/pc-level-stats}"
mkdir -p "$repo/docs/screenshots/levels" "$stats"
moments=(15 7.2 9.2 5.8 10.2)  # seconds into each level: a moment in the middle of the repair
for n in 1 2 3 4 5; do
  at="${moments[$((n - 1))]}"
  for size in 1280x720 320x200; do
    data="$(mktemp -d)"
    if [ "$size" = 1280x720 ]; then shot="$repo/docs/screenshots/levels/pc$n.png"; else shot="$repo/content/sprites/selection/pc_$n.png"; fi
    xvfb-run -a -s "-screen 0 1280x720x24" env ASAN_OPTIONS=detect_leaks=0 "$game" --data-dir "$data" \
      --scene Gameplay --set-int Mode=0 --set-int "Activity0=$((n - 1))" --set-int "UnlockedLevels0=$((n - 1))" \
      --script "$repo/tests/levels/scripts/pc$n.txt" --window-size "$size" \
      --screenshot "$shot" --at "$at" --stats "$stats/pc${n}_$size.json" >/dev/null
    rm -rf "$data"
  done
done
