"""Writes the pattern puzzles: 6 (press the options in order) and 44 (a
5 x 5 nonogram). Written by `python3 -m levels` (run in scripts/).
"""

from .lib import *  # noqa: F401,F403

GREY = "#909090"  # a cleared box: the controller's grey, 144 144 144


def puzzle6():
    shown = [("Tomato", "🍅"), ("Carrot", "🥕"), ("Potato", "🥔"), ("Broccoli", "🥦"), ("Onion", "🧅")]
    options = []
    for i, (name, glyph) in enumerate(shown):
        options.append(node(name, rect((0, 380 - i * 175), (620, 140)), [
            image("#EDEBFF", "roundrect", radius=50),
            select_button(name),
        ], [
            node("Icon", rect((-220, 0), (110, 110)), [emoji_image(glyph)]),
            node("Name", rect((60, 0), (380, 110)), [label(name, 58, INDIGO, bold=True, align="left")]),
        ]))
    check = text_button("CheckButton", "Check", (0, -620), (420, 150), [bind("CheckArrangement", "/", "CheckButton")],
                        color=MINT, font=60)
    check["components"].append({"type": "Properties", "StringValue": "BroccoliCarrotOnionPotato"})
    return card(6, "Tap every vegetable in A-to-Z order, then press Check.", [
        node("Options", rect((0, 0), (700, 1000)), [], options),
        node("Tip", rect((0, -470), (900, 80)), [label("A wrong check starts you over.", 40, MUTED)]),
    ], {"AllObjects": [f"Options/{name}" for name, _ in shown]}, indication=(330, -620), tail=[check])


def puzzle44():
    solution = ["01010", "11111", "11111", "01110", "00100"]
    rows = ["1 1", "5", "5", "3", "1"]
    cols = ["2", "4", "4", "4", "2"]
    size, gap = 118, 8
    step = size + gap
    x0, y0 = 70 - 2 * step, 40 + 2 * step  # centre of the top-left box
    boxes = []
    for r in range(5):
        for c in range(5):
            filled = solution[r][c] == "1"
            boxes.append(node(f"Box{r}{c}", rect((x0 + c * step, y0 - r * step), (size, size)), [
                image(GREY, "roundrect", radius=14),
                button_comp(bind("BoxSelect"), name=f"Box {r + 1}-{c + 1}"),
                {"type": "Properties", "TrueColor": "#000000" if filled else GREY},
            ]))
    clues = []
    for r, text in enumerate(rows):
        clues.append(node(f"Row{r}", rect((x0 - step - 60, y0 - r * step), (220, size)),
                          [label(text, 50, INDIGO, bold=True, align="right")]))
    for c, text in enumerate(cols):
        clues.append(node(f"Col{c}", rect((x0 + c * step, y0 + step), (size, size)),
                          [label(text, 50, INDIGO, bold=True, valign="bottom")]))
    return card(44, "Blacken boxes so each row and column has the runs its numbers say.", [
        node("Clues", None, [], clues),
        node("Boxes", None, [], boxes),
        node("Tip", rect((0, -420), (900, 140)), [label(
            "Tap a box to blacken it, tap again to clear it. Two numbers mean two runs with a gap between.", 38, MUTED)]),
    ], indication=(330, -620), tail=[
        text_button("CheckButton", "Check", (0, -620), (420, 150), [bind("CheckBoxes", "/", "Boxes")], color=MINT, font=60),
    ])


def templates():
    return [("LEVELS/P6.json", puzzle6), ("LEVELS/P44.json", puzzle44)]
