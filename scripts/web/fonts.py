#!/usr/bin/env python3
"""The page's fonts, cut to what the game shows.

  fonts.py subset OUT_DIR [--source ROOT]      write the three cut fonts, then check them
  fonts.py check FONT_DIR [--source ROOT] [--also FILE]...   check cut fonts only

The colour emoji font keeps the emoji that the assets (every text of every
template) and the code (its string literals) use; the text fonts keep every
Latin letter, digit, punctuation mark and symbol a keyboard types, plus the
rest of what is shown. The check fails, naming each character and where it
is used, when something shown that the whole fonts draw is missing from the
cut ones, or when no font draws it at all. --also adds files to the sources
(a text file is read as shown text, line by line).
Needs fontTools (Debian: python3-fonttools)."""

import argparse
import json
import os
import re
import sys
from pathlib import Path

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = {
    "DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "NotoColorEmoji.ttf": "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
}
EMOJI = "NotoColorEmoji.ttf"
# What a keyboard types in Latin script: Basic Latin, Latin-1, Latin
# Extended-A, -B and Additional, spacing marks, combining accents, general
# punctuation, currency, letterlike symbols, number forms, arrows, maths,
# technical symbols, boxes, geometric shapes, symbols and dingbats.
TEXT_RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x2B0, 0x36F), (0x1E00, 0x1EFF), (0x2000, 0x206F),
               (0x20A0, 0x20CF), (0x2100, 0x218F), (0x2190, 0x23FF), (0x2500, 0x27BF), (0xFB00, 0xFB06)]
# Never drawn on their own: joiners, variation selectors, keycap, tags, line breaks.
ZWJ, VS15, VS16, KEYCAP = 0x200D, 0xFE0E, 0xFE0F, 0x20E3
FORMAT = {ZWJ, VS15, VS16, KEYCAP, 0x200B, 0x200C, 0x2060, 0xFEFF}
SKIN = range(0x1F3FB, 0x1F400)
TAGS = range(0xE0020, 0xE0080)
REGIONAL = range(0x1F1E6, 0x1F200)


# -- the texts the game shows --------------------------------------------------

def json_texts(path, rel):
    """(text, where) for every string value of a JSON template."""
    lines = path.read_text(encoding="utf-8").splitlines()
    out = []

    def walk(v):
        if isinstance(v, str):
            if any(ord(c) > 0x7E for c in v):
                # The line of the first appearance, for the message.
                needle = json.dumps(v, ensure_ascii=False)[1:-1][:40]
                line = next((i + 1 for i, l in enumerate(lines) if needle in l), 0)
                out.append((v, f"{rel}:{line}" if line else rel))
        elif isinstance(v, dict):
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    walk(json.loads(path.read_text(encoding="utf-8")))
    return out


ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "a": "\a", "b": "\b",
           "f": "\f", "v": "\v", "?": "?"}


def unescape(body):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = body[i + 1] if i + 1 < len(body) else ""
        if n == "u":
            out.append(chr(int(body[i + 2:i + 6], 16)))
            i += 6
        elif n == "U":
            out.append(chr(int(body[i + 2:i + 10], 16)))
            i += 10
        elif n == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)) if m else "x")  # a UTF-8 byte escape: not shown as such
            i += 2 + (len(m.group(0)) if m else 0)
        else:
            out.append(ESCAPES.get(n, n))
            i += 2
    return "".join(out)


def cpp_texts(path, rel):
    """(text, where) for every string literal of a C++ file (comments left out)."""
    src = path.read_text(encoding="utf-8")
    out, i, line = [], 0, 1
    while i < len(src):
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = len(src) if j < 0 else j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = len(src) if j < 0 else j + 2
            line += src.count("\n", i, j)
            i = j
        elif c == "R" and src.startswith('R"', i) and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")) \
                or (c in "uUL8" and re.match(r'(u8|u|U|L)R"', src[i:i + 4])):
            m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', src[i:])
            end = src.find(")" + m.group(1) + '"', i + m.end())
            body = src[i + m.end():end]
            out.append((body, f"{rel}:{line}"))
            line += body.count("\n")
            i = end + len(m.group(1)) + 2
        elif c == '"':
            j = i + 1
            while j < len(src) and src[j] != '"':
                j += 2 if src[j] == "\\" else 1
            out.append((unescape(src[i + 1:j]), f"{rel}:{line}"))
            i = j + 1
        elif c == "'" and not (i > 0 and src[i - 1].isalnum()):  # a char literal, not a digit separator
            j = i + 1
            while j < len(src) and src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            i = j + 1
        else:
            if c == "\n":
                line += 1
            i += 1
    return [(t, w) for t, w in out if any(ord(ch) > 0x7E for ch in t)]


def shown_texts(root, also=()):
    root = Path(root)
    texts = []
    for p in sorted((root / "assets").rglob("*.json")):
        texts += json_texts(p, p.relative_to(root).as_posix())
    for p in sorted((root / "src").rglob("*")):
        if p.suffix in (".cpp", ".h"):
            texts += cpp_texts(p, p.relative_to(root).as_posix())
    for f in also:
        p = Path(f)
        if p.suffix == ".json":
            texts += json_texts(p, str(p))
        else:
            texts += [(l, f"{p}:{n}") for n, l in enumerate(p.read_text(encoding="utf-8").splitlines(), 1)]
    return texts


# -- what a font draws -----------------------------------------------------------

def sequences(text):
    """The emoji sequences and single characters of a text, as tuples of code points."""
    cps = [ord(c) for c in text]
    out, i = [], 0
    while i < len(cps):
        seq = [cps[i]]
        i += 1
        if seq[0] in REGIONAL and i < len(cps) and cps[i] in REGIONAL:
            seq.append(cps[i])
            i += 1
        while i < len(cps):
            c = cps[i]
            if c in (VS15, VS16, KEYCAP) or c in SKIN or c in TAGS:
                seq.append(c)
                i += 1
            elif c == ZWJ and i + 1 < len(cps):
                seq += [c, cps[i + 1]]
                i += 2
            else:
                break
        out.append(tuple(seq))
    return out


class Font:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.ligatures = set()
        if "GSUB" in self.font:
            for lookup in self.font["GSUB"].table.LookupList.Lookup:
                for st in lookup.SubTable:
                    st = getattr(st, "ExtSubTable", st)
                    for first, ligs in getattr(st, "ligatures", {}).items():
                        for lig in ligs:
                            self.ligatures.add((first, *lig.Component))

    def draws(self, seq):
        """Whether every character of `seq` is in the font and, for a
        sequence of several, the glyphs join as the font's own ligature."""
        drawn = [c for c in seq if c not in (VS15, VS16)]
        if not all(c in self.cmap for c in drawn):
            return False
        if len(drawn) == 1:
            return True
        glyphs = tuple(self.cmap[c] for c in drawn)
        with_vs = tuple(self.cmap[c] for c in seq if c in self.cmap)
        return glyphs in self.ligatures or with_vs in self.ligatures


def name(seq):
    return "".join(chr(c) for c in seq) + " (" + " ".join(f"U+{c:04X}" for c in seq) + ")"


def check(font_dir, texts, whole=None):
    """Messages for each shown sequence that the cut fonts miss."""
    whole = whole or {n: Font(p) for n, p in FONTS.items()}
    cut = {n: Font(Path(font_dir) / n) for n in FONTS}
    problems, told = [], set()
    for text, where in texts:
        for seq in sequences(text):
            if seq[0] <= 0x7E or seq[0] in FORMAT:
                continue
            key = (seq, where)
            if key in told:
                continue
            told.add(key)
            drawn_by = [n for n, f in whole.items() if f.draws(seq)]
            if not drawn_by:
                problems.append(f"{where}: {name(seq)} is shown but no font of the game draws it")
                continue
            for n in drawn_by:
                if not cut[n].draws(seq):
                    problems.append(f"{where}: {name(seq)} is shown but missing from the page's {n}")
    return problems


def make(out_dir, texts):
    out_dir = Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    used = {ord(c) for t, _ in texts for c in t}
    keyboard = {c for a, b in TEXT_RANGES for c in range(a, b + 1)}
    for n, src in FONTS.items():
        if n == EMOJI:
            # The emoji, their joiners and selectors, and the keycaps' bases.
            keep = {c for c in used if c > 0x7E} | {ZWJ, VS16, KEYCAP} | set(map(ord, "0123456789#*"))
        else:
            keep = keyboard | used
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.glyph_names = False
        font = TTFont(src)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=sorted(keep & set(font.getBestCmap())))
        sub.subset(font)
        font.save(out_dir / n)


def main():
    # fontTools tells of tables it drops (FFTM, a font editor's timestamp).
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["subset", "check"])
    ap.add_argument("dir")
    ap.add_argument("--source", default=str(Path(__file__).resolve().parents[2]))
    ap.add_argument("--also", action="append", default=[])
    a = ap.parse_args()
    texts = shown_texts(a.source, a.also)
    if a.what == "subset":
        make(a.dir, texts)
    problems = check(a.dir, texts)
    for p in problems:
        print(f"fonts: {p}", file=sys.stderr)
    if problems:
        print(f"fonts: {len(problems)} shown character(s) would be blank in the browser; "
              "add them to what the page's fonts keep (scripts/web/fonts.py)", file=sys.stderr)
        return 1
    if a.what == "subset":
        sizes = ", ".join(f"{n} {os.path.getsize(Path(a.dir) / n) // 1024} KiB" for n in FONTS)
        print(f"fonts: cut to what the game shows ({sizes})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
