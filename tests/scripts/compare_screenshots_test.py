#!/usr/bin/env python3
"""scripts/compare_screenshots.py, which decides whether the arm64 run drew
what the native one did: its PNG reading under every row filter, and its
verdicts on pictures the same, inside the range, outside it, or missing."""

import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "compare_screenshots.py")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered_row(kind, line, prev, bpp):
    """One row written with PNG filter `kind`, as an encoder would."""
    out = bytearray([kind])
    for i, x in enumerate(line):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][kind]
        out.append((x - pred) & 0xFF)
    return bytes(out)


def write_png(path, width, height, pixels, filters=(0,), colour=2):
    """pixels: a list of rows, each a bytes of width * channels; row y uses
    filters[y % len(filters)]."""
    bpp = {0: 1, 2: 3, 6: 4}[colour]
    raw, prev = b"", bytes(width * bpp)
    for y, line in enumerate(pixels):
        raw += filtered_row(filters[y % len(filters)], line, prev, bpp)
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture(width, height, shift=0):
    """A busy RGB picture, every channel moved by `shift` (kept inside 0..255
    by drawing the pattern between 10 and 240)."""
    return [bytes((10 + (x * 7 + y * 13 + k * 31) % 230 + shift) for x in range(width) for k in range(3))
            for y in range(height)]


def noise(width, height):
    """Seeded random RGB rows, with flat runs: the predictors' ties and
    wrap-arounds all occur."""
    rng = random.Random(26)
    return [bytes(rng.choice([0, 64, 128, 192, rng.randrange(256)]) for _ in range(width * 3)) for _ in range(height)]


class CompareScreenshots(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.ref = os.path.join(self.tmp.name, "ref")
        self.other = os.path.join(self.tmp.name, "other")
        os.mkdir(self.ref)
        os.mkdir(self.other)

    def tearDown(self):
        self.tmp.cleanup()

    def run_script(self, *args):
        done = subprocess.run([sys.executable, SCRIPT, self.ref, self.other, *args],
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_every_row_filter_reads_as_the_same_pixels(self):
        # The same pixels written unfiltered and with each filter (and all of
        # them mixed) must compare exactly the same.
        pixels = noise(16, 16)
        write_png(os.path.join(self.ref, "plain.png"), 16, 16, pixels, filters=(0,))
        names = []
        for name, filters in [("sub", (1,)), ("up", (2,)), ("average", (3,)), ("paeth", (4,)),
                              ("mixed", (4, 0, 3, 1, 2))]:
            write_png(os.path.join(self.other, name + ".png"), 16, 16, pixels, filters=filters)
            os.link(os.path.join(self.ref, "plain.png"), os.path.join(self.ref, name + ".png"))
            names.append(name)
        code, out = self.run_script(*names)
        self.assertEqual(code, 0, out)
        self.assertEqual(out.count("same   "), len(names), out)

    def test_verdicts_against_the_range(self):
        cases = [
            # (name, shift of the other picture, range, passes)
            ("identical", 0, "0:0", True),
            ("brighter_inside", 6, "0:6", True),
            ("brighter_outside", 7, "0:6", False),
            ("darker_by_one", -1, "0:6", False),
            ("darker_allowed", -2, "-2:2", True),
            ("any_change_when_exact", 1, "0:0", False),
        ]
        for name, shift, allowed, passes in cases:
            with self.subTest(name):
                write_png(os.path.join(self.ref, name + ".png"), 6, 5, picture(6, 5), filters=(4,))
                write_png(os.path.join(self.other, name + ".png"), 6, 5, picture(6, 5, shift), filters=(1,))
                code, out = self.run_script(f"--range={allowed}", name)
                self.assertEqual(code == 0, passes, out)
                self.assertIn(f"{'same  ' if shift == 0 else 'within' if passes else 'FAILED'} {name}", out)

    def test_one_pixel_out_of_range_fails_the_picture_and_is_named(self):
        pixels = picture(8, 8)
        changed = [bytearray(r) for r in pixels]
        changed[5][3 * 3 + 1] -= 1  # one channel of the pixel at 3,5, one step darker
        write_png(os.path.join(self.ref, "one.png"), 8, 8, pixels)
        write_png(os.path.join(self.other, "one.png"), 8, 8, [bytes(r) for r in changed], filters=(2,))
        code, out = self.run_script("--range", "0:6", "one")
        self.assertEqual(code, 1, out)
        self.assertIn("FAILED one: 1 pixels differ, by -1..0 (range 0:6), the first at 3,5", out)

    def test_a_missing_or_differently_sized_picture_fails(self):
        write_png(os.path.join(self.ref, "gone.png"), 4, 4, picture(4, 4))
        write_png(os.path.join(self.ref, "size.png"), 4, 4, picture(4, 4))
        write_png(os.path.join(self.other, "size.png"), 4, 5, picture(4, 5))
        write_png(os.path.join(self.ref, "fine.png"), 4, 4, picture(4, 4))
        write_png(os.path.join(self.other, "fine.png"), 4, 4, picture(4, 4))
        code, out = self.run_script("gone", "size", "fine")
        self.assertEqual(code, 1, out)
        self.assertIn("FAILED gone:", out)
        self.assertIn("FAILED size: sizes differ: 4x4x3 against 4x5x3", out)
        self.assertIn("screenshots: 1 passed, 2 failed", out)

    def test_a_range_that_is_not_two_numbers_is_refused(self):
        for bad in ["6", "a:b", "3:1"]:
            with self.subTest(bad):
                code, _ = self.run_script("--range", bad, "x")
                self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
