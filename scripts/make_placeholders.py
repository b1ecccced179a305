#!/usr/bin/env python3
"""Writes a stand-in template for every puzzle that has no real one yet.

A stand-in says on screen that it is a placeholder and completes through its
"Solve" button. Real puzzles are written by hand and are never overwritten.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_lib import *  # noqa: E402,F401,F403

LEVELS = os.path.join(os.path.dirname(__file__), "..", "assets", "LEVELS")


def placeholder(n):
    return node(f"P{n}", rect((0, 0), (1000, 1670)), [
        image(CARD, "roundrect", radius=60, raycast=False),
        {"type": "PlaceholderPuzzle", "number": n, "IndicationAppearingPlace": "IndicationPlace"},
    ], [
        node("Title", rect((0, 560), (900, 140)), [label(f"Puzzle {n}", 80, INDIGO, bold=True)]),
        node("Note", rect((0, 250), (860, 360)), [label(
            "This is a placeholder: the real puzzle is still being made. Press Solve to go on.", 50, INK)]),
        node("Art", rect((0, -60), (220, 220)), [emoji_image("🚧")]),
        node("IndicationPlace", rect((0, -60), (10, 10))),
        text_button("SolveButton", "Solve", (0, -420), (460, 160), [bind("Solve")], color=MINT, font=64),
    ], comment="placeholder")


if __name__ == "__main__":
    os.makedirs(LEVELS, exist_ok=True)
    for n in range(1, 79):
        path = os.path.join(LEVELS, f"P{n}.json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if json.load(f).get("comment") != "placeholder":
                    continue
        write(path, placeholder(n))
