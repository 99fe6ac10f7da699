#!/usr/bin/env python3
"""tools/palette_png.py: what a paletted picture keeps, how close a quantized one stays."""

import os
import random
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import palette_png as p  # noqa: E402


def png(width, height, colour, samples, filter_kind=0):
    """A PNG of colour type `colour` from flat 8-bit samples, every row with `filter_kind`
    (0 or 1: the sub filter, to check the reader undoes it)."""
    step = p.CHANNELS[colour]
    raw = b""
    for y in range(height):
        row = bytearray(samples[y * width * step:(y + 1) * width * step])
        if filter_kind == 1:
            row = bytearray((row[i] - (row[i - step] if i >= step else 0)) & 255 for i in range(len(row)))
        raw += bytes([filter_kind]) + bytes(row)
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    return p.SIGNATURE + p._chunk(b"IHDR", header) + p._chunk(b"IDAT", zlib.compress(raw)) + p._chunk(b"IEND", b"")


def gradient(width=64, height=48):
    """A smooth picture with far more than 256 colours, and a little noise."""
    rng = random.Random(3)
    return [[(x * 255 // (width - 1), y * 255 // (height - 1), min(255, (x + y) * 2 + rng.randrange(8)), 255)
             for x in range(width)] for y in range(height)]


class ReadPng(unittest.TestCase):
    def test_every_8_bit_colour_type_reads_as_rgba(self):
        cases = [  # colour type, samples of a 2 x 1 picture, the pixels read
            (0, [10, 200], [(10, 10, 10, 255), (200, 200, 200, 255)]),
            (2, [1, 2, 3, 4, 5, 6], [(1, 2, 3, 255), (4, 5, 6, 255)]),
            (4, [7, 128, 9, 0], [(7, 7, 7, 128), (9, 9, 9, 0)]),
            (6, [1, 2, 3, 4, 250, 251, 252, 253], [(1, 2, 3, 4), (250, 251, 252, 253)]),
        ]
        for colour, samples, want in cases:
            for filter_kind in (0, 1):
                width, height, rows = p.read_png(png(2, 1, colour, samples, filter_kind))
                self.assertEqual((2, 1, [want]), (width, height, rows), (colour, filter_kind))

    def test_broken_pictures_are_errors(self):
        good = png(2, 2, 2, list(range(12)))
        sixteen_bit = good[:24] + b"\x10" + good[25:]
        for data in (b"", b"not a png at all", sixteen_bit, p.SIGNATURE):
            with self.assertRaises(p.PngError, msg=data[:30]):
                p.read_png(data)


class Paletted(unittest.TestCase):
    def test_few_colours_and_their_alpha_are_kept_exactly(self):
        rows = [[(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 128)], [(9, 9, 9, 255), (255, 0, 0, 255), (0, 0, 0, 0)]]
        data = p.paletted_png(3, 2, rows)
        self.assertEqual(3, data[25], "colour type 3: paletted")
        self.assertEqual((3, 2, rows), p.read_png(data))
        self.assertEqual(data, p.convert(data), "a second run changes nothing")

    def test_many_colours_stay_close_within_the_palette(self):
        rows = gradient()
        for colours, dither, worst_mean in ((256, True, 4.0), (256, False, 4.0), (16, True, 20.0)):
            palette, indices = p.quantize(rows, colours, dither)
            self.assertLessEqual(len(palette), colours)
            got = [[palette[i] for i in line] for line in indices]
            error = sum(abs(a - b) for r0, r1 in zip(rows, got) for q0, q1 in zip(r0, r1) for a, b in zip(q0, q1))
            self.assertLess(error / (len(rows) * len(rows[0]) * 3), worst_mean, (colours, dither))
            # Dithering keeps each region's average colour: the picture's mean barely moves.
            if dither:
                for k in range(3):
                    mean = sum(q[k] for r in rows for q in r) / (len(rows) * len(rows[0]))
                    self.assertAlmostEqual(mean, sum(q[k] for r in got for q in r) / (len(rows) * len(rows[0])), delta=1.0)

    def test_the_output_depends_only_on_the_input(self):
        data = png(64, 48, 6, [v for r in gradient() for q in r for v in q])
        once = p.convert(data)
        self.assertEqual(once, p.convert(data))
        self.assertLess(len(once), len(data))
        self.assertEqual(once, p.convert(once), "a paletted picture is kept as it is")


if __name__ == "__main__":
    unittest.main()
