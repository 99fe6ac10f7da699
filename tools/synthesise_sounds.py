#!/usr/bin/env python3
"""Writes the game's short sound effects and the level music loop as WAV files
in content/sounds/: a button click, a success jingle, footsteps, a repair's
ratchet, air puff, snap and step chime, a wrong-drop buzz, and a music loop that
repeats without a seam. Everything is synthesised here; run it again after a
change, then tools/encode_sounds (the Ogg Vorbis twins the game reads), and
commit both."""

import math
import pathlib
import random
import struct
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "sounds"
RATE = 22050


def write(name, samples):
    """Mono 16-bit PCM; samples are floats in -1..1."""
    ROOT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(ROOT / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def click():
    """A short wooden tick: a damped high tone over a burst of noise."""
    noise = random.Random(7)
    out = []
    for i in range(int(0.06 * RATE)):
        t = i / RATE
        env = math.exp(-t * 90)
        out.append(0.6 * env * (0.7 * math.sin(2 * math.pi * 1800 * t) + 0.3 * (noise.random() * 2 - 1)))
    return out


def note(freq, seconds, volume=0.35, decay=3.0):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t * 300) * math.exp(-t * decay)
        tone = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * tone)
    return out


def success():
    """A rising major arpeggio ending on a held octave: the repair is done."""
    c5 = 523.25
    out = []
    for semitone, length in [(0, 0.12), (4, 0.12), (7, 0.12), (12, 0.6)]:
        out += note(c5 * 2 ** (semitone / 12), length, decay=4.0 if length < 0.5 else 2.5)
    return out


def wrong():
    """A short low double buzz: that is not where the part goes."""
    out = []
    for i in range(int(0.32 * RATE)):
        t = i / RATE
        gate = 1.0 if (t % 0.16) < 0.11 else 0.0
        out.append(0.25 * gate * math.exp(-(t % 0.16) * 12) * (1 if math.sin(2 * math.pi * 140 * t) > 0 else -1))
    return out


def step(seed, pitch):
    """A soft footfall: a low thump over a short scuff of noise."""
    noise = random.Random(seed)
    out = []
    for i in range(int(0.12 * RATE)):
        t = i / RATE
        thump = math.exp(-t * 45) * math.sin(2 * math.pi * pitch * t)
        scuff = math.exp(-t * 70) * (noise.random() * 2 - 1)
        out.append(0.5 * thump + 0.18 * scuff)
    return out


def ratchet():
    """A screw turning out: four quick metal ticks."""
    noise = random.Random(21)
    out = []
    for k in range(4):
        for i in range(int(0.05 * RATE)):
            t = i / RATE
            env = math.exp(-t * 160)
            out.append(0.45 * env * (0.6 * math.sin(2 * math.pi * (2600 + 150 * k) * t) + 0.4 * (noise.random() * 2 - 1)))
    return out


def puff():
    """A burst of compressed air: noise that swells and fades, brightest at the start."""
    noise = random.Random(22)
    out, low = [], 0.0
    length = int(0.35 * RATE)
    for i in range(length):
        t = i / RATE
        env = min(1.0, t * 60) * math.exp(-t * 9)
        low += 0.35 * ((noise.random() * 2 - 1) - low)
        out.append(0.5 * env * low)
    return out


def snap():
    """A part clicking into place: a sharp tick and a short low knock."""
    out = []
    for i in range(int(0.1 * RATE)):
        t = i / RATE
        out.append(0.5 * math.exp(-t * 120) * math.sin(2 * math.pi * 1400 * t) +
                   0.4 * math.exp(-t * 40) * math.sin(2 * math.pi * 180 * t))
    return out


def step_done():
    """A step of a repair is done: two bright rising notes."""
    e5 = 659.25
    return note(e5, 0.1, 0.3, 6.0) + note(e5 * 1.5, 0.3, 0.3, 5.0)


def level_music():
    """Eight seconds of a calm workshop groove in D minor that loops cleanly:
    every note and the bass line start and end at zero within the loop."""
    beat = 0.25
    melody = [0, 3, 7, 10, 7, 3, 0, 3, 5, 8, 12, 8, 5, 3, 2, 3,
              0, 3, 7, 10, 12, 10, 7, 3, -2, 2, 5, 9, 5, 2, -2, 0]
    bass_line = [0] * 8 + [5] * 8 + [0] * 8 + [-2] * 8
    root = 293.66  # D4
    out = []
    for n, (semitone, bass) in enumerate(zip(melody, bass_line)):
        freq = root * 2 ** (semitone / 12)
        low = root / 4 * 2 ** (bass / 12)
        for i in range(int(beat * RATE)):
            t = i / RATE
            env = math.sin(math.pi * i / (beat * RATE)) ** 0.5 * math.exp(-t * 5)
            tone = math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(6 * math.pi * freq * t)
            # The bass follows the loop's own clock so it joins up at the seam.
            bass_env = math.sin(math.pi * i / (beat * RATE))
            out.append(0.22 * env * tone + 0.18 * bass_env * math.sin(2 * math.pi * low * t))
    return out


if __name__ == "__main__":
    write("click.wav", click())
    write("success.wav", success())
    write("level_music.wav", level_music())
    write("ratchet.wav", ratchet())
    write("puff.wav", puff())
    write("snap.wav", snap())
    write("step_done.wav", step_done())
    write("wrong.wav", wrong())
    for n, (seed, pitch) in enumerate([(11, 90), (12, 104), (13, 82)], start=1):
        write(f"step{n}.wav", step(seed, pitch))
