#!/usr/bin/env python3
"""Holds the screenshots one build's playthroughs took against another's.

    compare_screenshots.py REFERENCE_DIR OTHER_DIR [--range LOW:HIGH] NAME...

Each NAME is a screenshot (without .png) that both folders must hold, of the
same size. A picture passes when every channel of OTHER minus the same
channel of REFERENCE lies within LOW..HIGH (default 0:0: exact); a range
such as 0:6 allows the other picture to be brighter only, never darker.
Prints one line a picture and exits 1 when any picture is missing or out of
the range.
scripts/test-arm64.sh uses it to hold the arm64 build against the native one.
Standard library only (PNG decoding through zlib), so it runs wherever the
game's tests do.
"""

import argparse
import os
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # PNG colour type -> samples a pixel


def read_png_raw(path):
    """(width, height, channels, the filtered rows as one string) of an 8-bit,
    non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, header = 8, [], None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError(f"{path}: only 8-bit non-interlaced grey, RGB or RGBA PNGs are read "
                         f"(depth {depth}, colour type {colour}, interlace {interlace})")
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: pixel data is {len(raw)} bytes, not {height * (stride + 1)}")
    return width, height, bpp, raw


def unfilter(path, width, height, bpp, raw):
    """The picture's rows as bytes, PNG's row filters undone."""
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: row {y} has unknown filter {kind}")
        rows.append(bytes(line))
        prev = line
    return rows


def compare(reference, other):
    """(lowest and highest channel difference other minus reference, pixels
    that differ, first differing pixel or None)."""
    w1, h1, c1, rows1 = reference
    w2, h2, c2, rows2 = other
    if (w1, h1, c1) != (w2, h2, c2):
        raise ValueError(f"sizes differ: {w1}x{h1}x{c1} against {w2}x{h2}x{c2}")
    low, high, differing, first = 0, 0, 0, None
    for y, (a, b) in enumerate(zip(rows1, rows2)):
        if a == b:
            continue
        for x in range(w1):
            pa, pb = a[x * c1:(x + 1) * c1], b[x * c1:(x + 1) * c1]
            if pa != pb:
                differing += 1
                for i, j in zip(pa, pb):
                    low, high = min(low, j - i), max(high, j - i)
                if first is None:
                    first = (x, y)
    return low, high, differing, first


def parse_range(text):
    try:
        low, high = (int(v) for v in text.split(":"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"range {text!r}: two whole numbers LOW:HIGH, say 0:6")
    if low > high:
        raise argparse.ArgumentTypeError(f"range {text!r}: LOW is above HIGH")
    return low, high


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("reference")
    parser.add_argument("other")
    parser.add_argument("names", nargs="+")
    parser.add_argument("--range", type=parse_range, default=(0, 0), metavar="LOW:HIGH",
                        help="what a channel of OTHER may differ from REFERENCE by (0:0: exact)")
    args = parser.parse_args()
    low_bound, high_bound = args.range
    failed = 0
    for name in args.names:
        paths = [os.path.join(folder, name + ".png") for folder in (args.reference, args.other)]
        try:
            pictures = [read_png_raw(path) for path in paths]
            if pictures[0] == pictures[1]:
                # The same filtered bytes are the same pixels; unfiltering in
                # Python is slow, so only pictures that differ pay for it.
                low, high, differing, first = 0, 0, 0, None
            else:
                low, high, differing, first = compare(
                    *[(w, h, c, unfilter(path, w, h, c, raw)) for path, (w, h, c, raw) in zip(paths, pictures)])
        except (OSError, ValueError) as e:
            print(f"FAILED {name}: {e}")
            failed += 1
            continue
        if differing == 0:
            print(f"same   {name}")
        else:
            inside = low_bound <= low and high <= high_bound
            print(f"{'within' if inside else 'FAILED'} {name}: {differing} pixels differ, "
                  f"by {low}..{high} (range {low_bound}:{high_bound}), the first at {first[0]},{first[1]}")
            if not inside:
                failed += 1
    print(f"screenshots: {len(args.names) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
