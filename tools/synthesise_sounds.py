#!/usr/bin/env python3
"""Writes the game's short sound effects and the level music loop as WAV files
in content/sounds/: a button click, a success jingle, a step-done chime and a wrong-drop buzz, footsteps and a music loop that
repeats without a seam. Everything is synthesised here; run it again after a
change and commit the WAVs."""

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


def part_done():
    """Two quick bright notes: one repair step is done."""
    e6 = 1318.5
    return note(e6, 0.09, volume=0.3, decay=9.0) + note(e6 * 2 ** (5 / 12), 0.3, volume=0.3, decay=7.0)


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
    write("part_done.wav", part_done())
    write("wrong.wav", wrong())
    for n, (seed, pitch) in enumerate([(11, 90), (12, 104), (13, 82)], start=1):
        write(f"step{n}.wav", step(seed, pitch))
