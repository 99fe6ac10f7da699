#!/usr/bin/env bash
# Plays a fresh install in the game window under a virtual display and writes
# a screenshot of each screen to docs/screenshots/ (and one of the 3D shapes).
#   tools/take_screenshots.sh            (builds the release preset first)
#   GM_PRESET=debug tools/take_screenshots.sh   (uses the debug build instead: one build tree)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${GM_PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 4 >/dev/null
game="$PWD/build/$preset/src/app/gearmonger"
# The sanitizers of a debug build would fail a run on the GL driver's own leaks at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
out="$PWD/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# At high quality (shadows, multisampling): a software rasteriser would otherwise draw them at low.
window() { xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window-size 1280x720 --frame-time 0.0166667 --quality high "$@" >/dev/null; }

# The whole way from the splash to a finished level (docs/examples/fresh-install.txt).
window --data-dir "$work/data" --script docs/examples/fresh-install.txt \
  --screenshot "$out/splash.png" --at 3 \
  --screenshot "$out/language.png" --at 8.8 \
  --screenshot "$out/login.png" --at 10.8 \
  --screenshot "$out/main-menu.png" --at 11.8 \
  --screenshot "$out/level-selection.png" --at 16.8 \
  --screenshot "$out/level.png" --at 29.2 \
  --screenshot "$out/mission-complete.png" --at 39.2

# The paused level: tap the pause button.
echo "at 1.5 tap @HUD/Pause" > "$work/pause.txt"
window --data-dir "$work/data2" --scene Gameplay --script "$work/pause.txt" --screenshot "$out/paused.png" --at 2.2

# Skip asks before it costs a video.
echo "at 1.5 tap @HUD/Skip" > "$work/skip.txt"
window --data-dir "$work/data4" --scene Gameplay --script "$work/skip.txt" --screenshot "$out/skip.png" --at 2.2

# Back on the main menu asks before the app ends.
echo "at 1 key Escape" > "$work/quit.txt"
window --data-dir "$work/data5" --scene MainMenu --set-int login=1 --set-int Language=1 --set-string name=Ada \
  --set-int Coins=450 --script "$work/quit.txt" --screenshot "$out/quit.png" --at 1.6

# The selection on a 4:3 screen with two levels done and the third chosen.
printf 'at 0.5 tap @Canvas/Laptop\nat 1 tap @"Canvas/Laptop Levels/Level 3"\n' > "$work/pick.txt"
xvfb-run -a -s "-screen 0 960x720x24" "$game" --window-size 960x720 --frame-time 0.0166667 --data-dir "$work/data6" \
  --scene LevelSelection --set-int UnlockedLevels1=2 --set-int Coins=250 --script "$work/pick.txt" \
  --screenshot "$out/level-selection-4x3.png" --at 1.6 >/dev/null

# The interactions sandbox with the fan fitted and the screwdriver held over the HUD.
printf 'at 0.5 drag @Workbench/Fan @Workbench/FanSlot 1.0\nat 2.5 press @Workbench/Screwdriver\nat 2.7 move @HUD/TapButton\n' \
  > "$work/sandbox.txt"
window --data-dir "$work/data7" --scene Sandbox --script "$work/sandbox.txt" --screenshot "$out/sandbox.png" --at 3.5

# The main menu's Selection style setting, turned four times to the carousel.
printf 'at 1.0 tap @"Canvas/Menu/Selection Style/Next"\n' > "$work/style.txt"
for t in 1.3 1.6 1.9; do printf 'at %s tap @"Canvas/Menu/Selection Style/Next"\n' "$t" >> "$work/style.txt"; done
signed_in=(--scene MainMenu --set-int Language=1 --set-int login=1 --set-string name=Ada)
window --data-dir "$work/data4" "${signed_in[@]}" --script "$work/style.txt" \
  --screenshot "$out/main-menu-selection-style.png" --at 2.6 --seconds 3

# Each other selection screen, reached with Play and used with the pointer.
selection() {  # style, unlocked key, script from 4.5 s, screenshot time, file name
  printf 'at 0.5 tap @Canvas/Menu/Play\n%b' "$3" > "$work/selection.txt"
  window --data-dir "$work/data-$5" "${signed_in[@]}" --set-int SelectionStyle="$1" --set-int "$2" \
    --script "$work/selection.txt" --screenshot "$out/$5.png" --at "$4"
}
selection 1 UnlockedLevels2=3 'at 4.5 tap @"Canvas/Level 3"\n' 5.2 selection-list
selection 2 UnlockedLevels1=3 'at 4.5 tap @"Canvas/Level 2"\n' 5.2 selection-laptop-list
selection 3 UnlockedLevels0=2 'at 4.5 tap @"Canvas/Level 3"\n' 5.2 selection-grid
selection 4 UnlockedLevels2=2 'at 4.5 swipe 900 360 400 360 1.5\n' 7.3 selection-carousel
selection 5 UnlockedLevels0=2 'at 4.5 tap @Canvas/Next\n' 5.8 selection-pages

# Each mode's room with the technician on the way to the bench, and the cut-away to the laptop.
for room in 0:pc-workshop 1:laptop-office 2:phone-counter; do
  window --data-dir "$work/room-${room#*:}" --scene Gameplay --set-int "Mode=${room%%:*}" \
    --script docs/examples/walk-to-the-bench.txt --screenshot "$out/room-${room#*:}.png" --at 2.2
done
window --data-dir "$work/cut-away" --scene Gameplay --set-int Mode=1 \
  --script docs/examples/walk-to-the-bench.txt --screenshot "$out/cut-away.png" --at 3.6

# The 3D primitives with a camera and a light.
mkdir -p "$work/content/scenes"
ln -s "$PWD/content/fonts" "$work/content/fonts"
echo '{"scenes": ["Shapes"]}' > "$work/content/build.json"
cat > "$work/content/scenes/Shapes.json" <<'JSON'
{
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 1, -7], "rotation": [8, 0, 0] },
      "components": [ { "type": "Camera", "fields": { "backgroundColor": "#1d2430" } } ] },
    { "name": "Sun", "transform": { "rotation": [50, 30, 0] }, "components": [ { "type": "Light" } ] },
    { "name": "Floor", "transform": { "position": [0, -1, 3] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 4, "color": "#5a6372" } } ] },
    { "name": "Box", "transform": { "position": [-3, -0.5, 0], "rotation": [0, 30, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 0, "color": "#f0a030" } } ] },
    { "name": "Sphere", "transform": { "position": [-1.5, -0.5, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 1, "color": "#e05050" } } ] },
    { "name": "Cylinder", "transform": { "position": [0, -0.5, 0], "scale": [1, 0.5, 1] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 2, "color": "#50a0e0" } } ] },
    { "name": "Capsule", "transform": { "position": [1.5, 0, 0] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 3, "color": "#60d090" } } ] },
    { "name": "Label", "transform": { "position": [0, 1.8, 0] },
      "components": [ { "type": "WorldText", "fields": { "text": "Meshes, a ribbon and particles", "characterSize": 0.45, "color": "#f4f1ea" } } ] },
    { "name": "Ribbon", "components": [ { "type": "LineRenderer", "fields": {
        "positions": [[-3.5, -0.95, -1.2], [-1, -0.95, -1.6], [1, -0.95, -1.2], [3.5, -0.95, -1.6]],
        "startWidth": 0.25, "endWidth": 0.1,
        "colorGradient": { "colorKeys": [ { "color": "#f0a030", "time": 0 }, { "color": "#50a0e0", "time": 1 } ] } } } ] },
    { "name": "Sparks", "transform": { "position": [-1.5, 0.1, 0], "rotation": [-90, 0, 0] },
      "components": [ { "type": "ParticleSystem", "fields": {
        "startSpeed": 1.0, "startLifetime": 1.0, "startSize": 0.12, "rateOverTime": 30, "startColor": "#ffe080c0" } } ] },
    { "name": "Glass", "transform": { "position": [3, 0, -0.5], "rotation": [0, -20, 0], "scale": [1.2, 2, 1] },
      "components": [ { "type": "MeshRenderer", "fields": { "mesh": 5, "color": "#ffffff60" } } ] }
  ]
}
JSON
window --content "$work/content" --data-dir "$work/data3" --screenshot "$out/3d-primitives.png" --at 1.5

# The camera sandbox: the player camera, then the cut-away blending in, on, and blending out.
window --scene CameraSandbox --data-dir "$work/data4" --script docs/examples/camera-sandbox.txt \
  --screenshot "$out/camera-sandbox-player.png" --at 1.4 \
  --screenshot "$out/camera-sandbox-blend-in.png" --at 2.3 \
  --screenshot "$out/camera-sandbox-focus.png" --at 3.4 \
  --screenshot "$out/camera-sandbox-blend-out.png" --at 4.9

# The camera sandbox's cut-scene on its timeline: the wide shot while the laptop opens, then the bench.
window --scene CameraSandbox --data-dir "$work/data5" --script docs/examples/camera-sandbox-cutscene.txt \
  --screenshot "$out/cutscene-wide.png" --at 2.2 \
  --screenshot "$out/cutscene-bench.png" --at 5.5
# The walking sandbox: the technician walking, climbing the stairs, running and jumping.
window --scene WalkSandbox --data-dir "$work/data5" --script docs/examples/walk-sandbox.txt \
  --screenshot "$out/walk-sandbox-walk.png" --at 1.9 \
  --screenshot "$out/walk-sandbox-stairs.png" --at 7.7
window --scene WalkSandbox --data-dir "$work/data6" --script docs/examples/walk-sandbox-run.txt \
  --screenshot "$out/walk-sandbox-run.png" --at 1.05 \
  --screenshot "$out/walk-sandbox-jump.png" --at 1.45
ls "$out"
