#!/usr/bin/env bash
# Frames per second, frame time and peak memory of scenes drawn in the game's
# window, under a virtual display with software GL (Xvfb + Mesa).
#   bench/render_bench.sh [SECONDS [SCENES [SCRIPT]]]
#     SECONDS  each run's length (default 10)
#     SCENES   comma-separated (default MainMenu,Sandbox,Gameplay)
#     SCRIPT   an input script that keeps the scene busy, e.g. the technician walking:
#              bench/render_bench.sh 10 WalkSandbox bench/walk_sandbox_walk.txt
# Builds the release preset first. Per scene three runs: at the frame cap (what
# a player gets, the 3D scene's scale following the load), uncapped (what a
# frame costs at the quality's own scale), and uncapped at --quality high
# (shadows and multisampling, which a software rasteriser does not get by default).
# "steady" counts the frames after the first (the scene's load, "first").
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
IFS=, read -r -a scenes <<< "${2:-MainMenu,Sandbox,Gameplay}"
script=()
if [ -n "${3:-}" ]; then script=(--script "$(realpath "$3")"); fi
cmake --preset release >/dev/null
cmake --build --preset release -j 4 >/dev/null
game=build/release/src/app/gearmonger
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # SCENE NAME EXTRA-OPTIONS...
  local scene="$1" name="$2"; shift 2
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data-$scene-$name" --scene "$scene" \
    --seconds "$seconds" --window-size 1280x720 --stats "$work/$scene-$name.json" "${script[@]}" "$@" >/dev/null 2>&1
  python3 - "$scene" "$name" "$work/$scene-$name.json" "$seconds" <<'PY'
import json, sys
scene, name, path, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
s = json.load(open(path))
print(f"{scene:10} {name:14} {s['frames'] / seconds:7.1f} fps  frame {s['mean_frame_ms']:6.2f} ms mean "
      f"{s['median_frame_ms']:6.2f} median {s['p95_frame_ms']:6.2f} p95 {s['p99_frame_ms']:6.2f} p99 "
      f"{s['max_frame_ms']:7.2f} max  peak RSS {s['peak_rss_kib'] / 1024:6.1f} MiB  "
      f"steady {s['steady_fps']:6.1f} fps  first {s['first_frame_ms']:6.1f} ms  "
      f"scale {s['scene_scale_min']:.2f}-{s['scene_scale_max']:.2f}")
PY
}

echo "1280x720 window, ${seconds} s each (frame: game + drawing + swap, without the wait)"
for scene in "${scenes[@]}"; do
  run "$scene" capped
  run "$scene" uncapped --no-frame-cap
  run "$scene" uncapped-high --no-frame-cap --quality high
done
