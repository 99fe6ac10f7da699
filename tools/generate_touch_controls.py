#!/usr/bin/env python3
"""Writes the on-screen touch-controls rig: a canvas template with the
joystick (bottom left), the Jump and Run buttons (bottom right) and the
TouchControlsRig that reads them, plus the round pictures they are drawn with.

    content/templates/TouchControls.json
    content/sprites/touch_ring.png, touch_disc.png

Put an instance under the HUD's controls group (the CanvasGroup that the HUD
focus fades out) of a level with a walking player. Run it from the
repository root after changing it:
    python3 tools/generate_touch_controls.py
"""
import struct
import zlib

from scene_kit import DARK, LIGHT, ROOT, full_screen, rect, text, widget, write

SIZE = 128


def png(path, alpha_at):
    """A white RGBA picture whose alpha is alpha_at(distance from the centre in pixels)."""
    rows = bytearray()
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            rows += bytes((255, 255, 255, max(0, min(255, round(alpha_at(d) * 255)))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def edge(d, radius):
    """1 inside the radius, 0 outside, with a pixel of smoothing."""
    return max(0.0, min(1.0, radius - d + 0.5))


def disc(d):
    return edge(d, SIZE / 2 - 1)


def ring(d):
    outer = SIZE / 2 - 1
    # A faint filled face inside a bold rim.
    return max(edge(d, outer) - edge(d, outer - 7), 0.35 * edge(d, outer - 7))


def sprite_image(picture, color, raycast=True):
    return {"type": "Image", "fields": {"sprite": {"asset": f"sprites/{picture}"}, "color": color,
                                        "raycastTarget": raycast}}


def round_button(name, caption, pos, obj_id):
    return widget(name, rect((1, 0), pos, (150, 150)), sprite_image("touch_disc.png", "#f0a030d0"), obj_id=obj_id,
                  children=[widget("Label", full_screen(), text(caption, 32, DARK))])


def template():
    knob = widget("Knob", rect((0.5, 0.5), (0, 0), (110, 110)), sprite_image("touch_disc.png", "#f4f1eacc", False),
                  obj_id="knob")
    stick = widget("Joystick", rect((0, 0), (190, 190), (260, 260)), sprite_image("touch_ring.png", "#f4f1ea99"),
                   obj_id="joystick", children=[knob])
    hint = widget("Hint", rect((0.5, 0), (0, 34), (760, 36)),
                  text("Stick or WASD to walk, drag to look, Shift runs, Space jumps", 22, LIGHT))
    root = widget("TouchControls", full_screen(),
                  {"type": "TouchControlsRig", "fields": {
                      "joystick": {"ref": "joystick", "component": "RectTransform"},
                      "knob": {"ref": "knob", "component": "RectTransform"},
                      "jumpButton": {"ref": "jump", "component": "RectTransform"},
                      "runButton": {"ref": "run", "component": "RectTransform"}}},
                  obj_id="rig",
                  children=[stick, round_button("Jump", "Jump", (-130, 150), "jump"),
                            round_button("Run", "Run", (-300, 110), "run"), hint])
    return {"objects": [root]}


def main():
    png(ROOT / "sprites" / "touch_disc.png", disc)
    png(ROOT / "sprites" / "touch_ring.png", ring)
    write(ROOT / "templates" / "TouchControls.json", template())


if __name__ == "__main__":
    main()
