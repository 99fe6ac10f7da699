#!/usr/bin/env bash
# Frames per second, frame time and peak memory of a scene (default the gameplay
# scene) drawn in the game's window, under a virtual display with software GL (Xvfb + Mesa).
#   bench/render_bench.sh [SECONDS [SCENE [SCRIPT]]]   (default 10 s; builds the release preset first)
# An input script keeps the scene busy, e.g. the technician walking in WalkSandbox:
#   bench/render_bench.sh 10 WalkSandbox bench/walk_sandbox_walk.txt
# Two runs: at the frame cap (what a player gets) and uncapped (what a frame costs).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
scene="${2:-Gameplay}"
script=()
if [ -n "${3:-}" ]; then script=(--script "$(realpath "$3")"); fi
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
game=build/release/src/app/gearmonger
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # NAME EXTRA-OPTIONS...
  local name="$1"; shift
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data-$name" --scene "$scene" \
    --seconds "$seconds" --window-size 1280x720 --stats "$work/$name.json" "${script[@]}" "$@" >/dev/null 2>&1
  python3 - "$name" "$work/$name.json" "$seconds" <<'PY'
import json, sys
name, path, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
s = json.load(open(path))
print(f"{name:9} {s['frames'] / seconds:8.1f} fps  frame {s['mean_frame_ms']:6.2f} ms mean "
      f"{s['median_frame_ms']:6.2f} median {s['p95_frame_ms']:6.2f} p95 {s['max_frame_ms']:7.2f} max  "
      f"peak RSS {s['peak_rss_kib'] / 1024:6.1f} MiB")
PY
}

echo "$scene scene, 1280x720 window, ${seconds} s each (frame: game + drawing + swap, without the wait)"
run capped
run uncapped --no-frame-cap
