"""Writes the typed-answer puzzle templates (assets/LEVELS/P<n>.json).

Each puzzle is one function below: its question, its drawing, the expected
answer on the answer bar and, where the puzzle reveals its solution, the
objects the controller closes, grows, turns or moves. Run it after editing:
  python3 -m levels            (in scripts/)
"""

from .lib import *  # noqa: F401,F403


# Light tints of the palette, for panels behind the drawings.
LILAC = "#F3F1FF"
SKY_LIGHT = "#E4F1FF"
AMBER_LIGHT = "#FFF1D9"
MINT_LIGHT = "#DDF5E8"
CORAL_LIGHT = "#FFE3E3"
ASPHALT = "#4A4766"


# ---------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------

def panel(name, pos, size, color=LILAC, radius=40, children=(), active=True):
    return box(name, pos, size, color, "roundrect", active=active, children=children, radius=radius)


def outline(name, pos, size, color=INDIGO, shape="roundrect", width=8, radius=40, **extra):
    sprite = {"outline": True, "lineWidth": width}
    if shape == "roundrect":
        sprite["radius"] = radius
    return node(name, rect(pos, size, **extra), [image(color, shape, raycast=False, **sprite)])


def line(name, pos, size, points, color=INDIGO, width=14, closed=False):
    sprite = {"points": points, "lineWidth": width}
    if closed:
        sprite["closed"] = True
    return node(name, rect(pos, size), [image(color, "line", raycast=False, **sprite)])


def tile(name, pos, size, words, color=INDIGO, text_color=WHITE, font=72, radius=24, **extra):
    return node(name, rect(pos, size, **extra), [image(color, "roundrect", raycast=False, radius=radius)],
                [text("Text", (0, 0), size, words, font, text_color, bold=True)])


def answer_bar(integer=None, string=None):
    if integer is not None:
        overrides = [{"path": "Field", "type": "Properties", "IntegerValue": integer},
                     {"path": "Field", "type": "InputField", "contentType": "integer"}]
    else:
        assert string == string.upper(), "exact and contained answers are compared in capitals"
        overrides = [{"path": "Field", "type": "Properties", "StringValue": string}]
    return {"template": "PREFABS/AnswerBar", "name": "AnswerBar", "overrides": overrides}


def puzzle(n, question, drawing, answer, indication=(0, 80), q_height=220, q_y=None, **links):
    """A card with its answer bar over the drawing, the question's top at the
    same height whatever its box; links are the controller's reveal fields
    (ObjectsToClose, Result, Results, ContinueButton)."""
    if q_y is None:
        q_y = 680 - q_height / 2
    tail = [answer] + ([continue_prefab(name="ContinueButton")] if "ContinueButton" in links else [])
    return card(n, question, drawing, links, indication=indication, tail=tail, q_y=q_y, q_h=q_height)


def equation_board(name, pos, rows, font=84, row_h=124, width=640, color=LILAC, text_color=INDIGO, shift=0):
    """A panel of equations, one a line, left and right of "=" lined up; shift
    moves the "=" column right when the left sides are the longer ones."""
    h = row_h * len(rows) + 60
    kids = []
    top = h / 2 - 30 - row_h / 2
    for i, (left, right) in enumerate(rows):
        y = top - i * row_h
        kids.append(node(f"Row{i + 1}", rect((shift, y), (width, row_h)), children=[
            node("Left", rect((-width / 4 - 50, 0), (width / 2, row_h)), [label(left, font, text_color, "right", bold=True)]),
            node("Equals", rect((0, 0), (70, row_h)), [label("=", font, MUTED, bold=True)]),
            node("Right", rect((width / 4 + 50, 0), (width / 2, row_h)),
                 [label(right, font, CORAL if right == "?" else text_color, "left", bold=True)]),
        ]))
    return panel(name, pos, (width + 80, h), color, 48, kids)


def reveal_card(name, pos, size, glyph, word, note, color=MINT_LIGHT, glyph_size=260, word_font=96):
    """The solution of a riddle: a big drawing, the answer word and a line under it.
    Starts at scale zero; the controller grows it."""
    w, h = size
    return node(name, rect(pos, size, scale=0), [image(color, "roundrect", raycast=False, radius=60)], [
        # One glyph is a sprite; a row of them is drawn as emoji text.
        emoji("Art", (0, h / 2 - 40 - glyph_size / 2), glyph_size, glyph) if len(glyph) <= 2 else
        text("Art", (0, h / 2 - 40 - glyph_size / 2), (w - 60, glyph_size), glyph, int(glyph_size * 0.6)),
        text("Word", (0, h / 2 - 80 - glyph_size - word_font * 0.6), (w - 60, word_font * 1.3), word, word_font, MINT, bold=True),
        text("Note", (0, -h / 2 + 75), (w - 80, 110), note, 44, INK),
    ])


def letter_slots(name, pos, count, size=90, gap=18, letters=None, color=INDIGO):
    w = count * size + (count - 1) * gap
    kids = []
    for i in range(count):
        x = -w / 2 + size / 2 + i * (size + gap)
        ch = letters[i] if letters else ""
        if ch and ch != "_":
            kids.append(tile(f"Slot{i + 1}", (x, 0), (size, size), ch, color, WHITE, int(size * 0.66)))
        else:
            kids.append(outline(f"Slot{i + 1}", (x, 0), (size, size), MUTED, width=6, radius=20))
    return node(name, rect(pos, (w, size)), children=kids)


# ---------------------------------------------------------------------------
# Number answers
# ---------------------------------------------------------------------------

def p5():
    # The board's top stands under the panels' top, so a panel covers it whole.
    board = equation_board("Board", (0, 15), [("1", "5"), ("2", "10"), ("3", "15"), ("4", "20"), ("5", "?")])
    return puzzle(5, "Look at the list carefully. What does 5 equal?", [board], answer_bar(integer=1),
                  indication=(330, 15))


def p16():
    # 1 + 2 + 34 + 5 + 67 + 8: two digits on one tile read as one number.
    groups = ["1", "2", "34", "5", "67", "8"]
    t, plus = 78, 46
    width = sum(len(g) for g in groups) * t + (len(groups) - 1) * plus
    kids, x = [], -width / 2
    for gi, g in enumerate(groups):
        w = len(g) * t - 6
        kids.append(tile(f"Tile{g}", (x + len(g) * t / 2, 0), (w, 120), g, INDIGO, WHITE, 68, 22))
        x += len(g) * t
        if gi < len(groups) - 1:
            kids.append(text(f"Plus{gi + 1}", (x + plus / 2, 0), (plus, 120), "+", 66, CORAL, bold=True))
            x += plus
    row = node("Tiles", rect((0, 260), (width, 130)), children=kids)
    note = text("Rule", (0, 100), (860, 80), "Digits on one tile make one number.", 44, MUTED)
    unknown = text("Unknown", (0, -110), (600, 160), "= ?", 110, CORAL, bold=True)
    result = panel("Result", (0, -110), (900, 230), MINT_LIGHT, 48, [
        text("Sum", (0, 45), (860, 110), "1 + 2 + 34 + 5 + 67 + 8", 62, INDIGO, bold=True),
        text("Total", (0, -50), (860, 100), "= 117", 80, MINT, bold=True),
    ], active=False)
    return puzzle(16, "Some plus signs fell off. What is the total now?",
                  [row, note, unknown, result], answer_bar(integer=117), indication=(380, -350),
                  ObjectsToClose=["Unknown"], Result="Result", ContinueButton="ContinueButton")


def p25():
    # The board's top stands under the panels' top, so a panel covers it whole.
    board = equation_board("Board", (0, 100), [("A + A", "6"), ("A × B", "21"), ("B", "?")], font=88, row_h=150,
                           width=700, shift=70)
    tip = text("Tip", (0, -230), (860, 90), "Each letter stands for a number.", 44, MUTED)
    return puzzle(25, "What number is B?", [board, tip], answer_bar(integer=7), q_height=140,
                  indication=(360, 100))


def clock_face(name, pos, diameter, hour_angle, minute_angle):
    """A round clock; angles in degrees clockwise from twelve."""
    import math
    kids = [
        node("Face", rect((0, 0), (diameter, diameter)), [image(WHITE, "circle", raycast=False)]),
        node("Rim", rect((0, 0), (diameter, diameter)), [image(INDIGO, "circle", raycast=False, outline=True,
                                                               lineWidth=16)]),
    ]
    r = diameter / 2 - 50
    for h in range(1, 13):
        a = math.radians(h * 30)
        kids.append(text(f"H{h}", (round(r * math.sin(a)), round(r * math.cos(a))), (70, 60), str(h),
                         36 if h % 3 else 46, INK, bold=h % 3 == 0))

    def hand(nm, angle, length, width, color):
        a = math.radians(angle)
        x, y = length * math.sin(a), length * math.cos(a)
        box = max(abs(x), abs(y), 1) * 2
        return line(nm, (0, 0), (box, box), [[0.5, 0.5], [0.5 + x / box, 0.5 + y / box]], color, width)

    kids.append(hand("HourHand", hour_angle, diameter * 0.23, 16, INDIGO))
    kids.append(hand("MinuteHand", minute_angle, diameter * 0.27, 10, CORAL))
    kids.append(node("Pin", rect((0, 0), (30, 30)), [image(INDIGO, "circle", raycast=False)]))
    return node(name, rect(pos, (diameter, diameter)), children=kids)


def p34():
    board = equation_board("Board", (0, 270), [("9 + 5", "2"), ("8 + 7", "3"), ("10 + 6", "4"), ("6 + 7", "?")],
                           font=68, row_h=92, width=640, shift=50)
    clock = clock_face("Clock", (0, -205), 350, 30 * 10 + 15, 90)
    return puzzle(34, "All of these sums are right. So what is 6 + 7?", [board, clock], answer_bar(integer=1),
                  q_height=160, indication=(350, -205))


def p45():
    # A square, both diagonals and both middle lines: 8 small triangles,
    # 4 made of two small ones (a quarter cut by a diagonal), 4 halves: 16.
    s = 600
    c = "#3D3B8E"
    # The diagonals stop short of the corners and the square is drawn over
    # their ends, so no line end pokes out past a corner.
    e = 0.02
    fig = node("Figure", rect((0, 50), (s, s)), children=[
        line("Diagonal1", (0, 0), (s, s), [[e, e], [1 - e, 1 - e]], c),
        line("Diagonal2", (0, 0), (s, s), [[e, 1 - e], [1 - e, e]], c),
        line("Across", (0, 0), (s, s), [[0, 0.5], [1, 0.5]], c),
        line("Down", (0, 0), (s, s), [[0.5, 0], [0.5, 1]], c),
        node("Square", rect((0, 0), (s, s)), [image(c, "rect", raycast=False, outline=True, lineWidth=14)]),
    ])
    return puzzle(45, "Count carefully: how many triangles are there?", [fig], answer_bar(integer=16),
                  indication=(0, 50))


def p74():
    # The board's top stands under the panels' top, so a panel covers it whole.
    board = equation_board("Board", (0, 25), [("2 + 3", "10"), ("7 + 2", "63"), ("6 + 5", "66"), ("8 + 4", "96"),
                                               ("8 + 1", "?")], font=76, row_h=118, width=660, shift=40)
    return puzzle(74, "What is the answer to the last sum?", [board],
                  answer_bar(integer=9), indication=(350, 25))


# ---------------------------------------------------------------------------
# Text answers
# ---------------------------------------------------------------------------

def p7():
    scroll = panel("Number", (0, 110), (880, 400), AMBER_LIGHT, 48, [
        text("Digits", (0, 50), (820, 220), "999 999 999 999 999 999 999 999 …", 66, INDIGO, bold=True),
        text("More", (0, -130), (820, 80), "…and it keeps on going…", 44, MUTED),
    ])
    think = emoji("Thinker", (0, -250), 190, "🤔")
    return puzzle(7, "Can you write the biggest number in the whole world in the box below?", [scroll, think],
                  answer_bar(string="NO"), q_height=260, indication=(340, -250))


def p11():
    bubble = panel("Bubble", (0, 170), (760, 260), SKY_LIGHT, 60, [
        text("Words", (0, 0), (700, 200), "Write whatever you like. Truly, anything!", 50, INDIGO, bold=True),
    ])
    tail = node("Tail", rect((0, 15), (110, 80)), [image(SKY_LIGHT, "polygon", raycast=False,
                                                           points=[[0, 1], [1, 1], [0.5, 0]])])
    keyboard = emoji("Keyboard", (0, -200), 260, "⌨️")
    return puzzle(11, "Type anything in the box below and press Submit.", [tail, bubble, keyboard],
                  answer_bar(string="ANYTHING"), indication=(340, -200))


def p24():
    mirror = node("Mirror", rect((0, 210), (700, 380)), children=[
        node("Frame", rect((0, 0), (700, 380)), [image(AMBER, "roundrect", raycast=False, radius=70)]),
        node("Glass", rect((0, 0), (640, 320)), [image(SKY_LIGHT, "roundrect", raycast=False, radius=50)]),
        line("Shine1", (-255, 105), (80, 80), [[0, 0], [1, 1]], WHITE, 12),
        line("Shine2", (-220, 105), (50, 50), [[0, 0], [1, 1]], WHITE, 8),
        # What the mirror shows: the painted code, left and right swapped.
        text("Reflection", (0, -10), (560, 200), "70773", 150, INK, bold=True, scale=[-1, 1, 1]),
    ])
    safe = node("Safe", rect((0, -200), (360, 320)), children=[
        node("Body", rect((0, 0), (340, 300)), [image(INDIGO, "roundrect", raycast=False, radius=40)]),
        node("Door", rect((0, 0), (270, 230)), [image("#5C5AB0", "roundrect", raycast=False, radius=28)]),
        emoji("Lock", (0, 0), 150, "🔒"),
    ])
    result = node("Result", rect((-60, -200), (540, 300)), [image(MINT_LIGHT, "roundrect", raycast=False, radius=50)], [
        emoji("Open", (-165, 0), 150, "🔓"),
        text("Code", (75, 30), (350, 150), "70773", 96, MINT, bold=True),
        text("Note", (75, -80), (350, 60), "the real code", 38, INK),
    ], active=False)
    return puzzle(24, "The safe's code is on the wall behind you. This mirror shows it. What is the code?",
                  [mirror, safe, result], answer_bar(string="70773"), q_height=230, indication=(360, -200),
                  ObjectsToClose=["Safe"], Result="Result", ContinueButton="ContinueButton")


def p27():
    names = ["Pip", "Pep", "Pop", "Pup", "?"]
    kids = []
    for i, nm in enumerate(names):
        x = -360 + i * 180
        kids.append(node(f"Girl{i + 1}", rect((x, 0), (170, 300)), children=[
            emoji("Face", (0, 50), 140, "👧"),
            tile("Tag", (0, -90), (150, 80), nm, CORAL if nm == "?" else INDIGO, WHITE, 44, 24),
        ]))
    family = node("Daughters", rect((0, -150), (900, 300)), children=kids)
    mum = emoji("Mum", (0, 170), 200, "👩")
    return puzzle(27, "Lucy's mum has five daughters: Pip, Pep, Pop, Pup and… what is the fifth one called?",
                  [mum, family], answer_bar(string="LUCY"), q_height=260, indication=(380, 170))


def p30():
    # The car park is drawn the way it looks with the phone turned round: the
    # whole lot sits upside down inside Result, and the reveal's half turn sets
    # it right. Read the right way up the bays go 76, 77, 78, (car), 80, 81.
    bays = [76, 77, 78, 79, 80, 81]
    bw, lot_w, lot_h = 140, 900, 620
    kids = [node("Asphalt", rect((0, 0), (lot_w, lot_h)), [image(ASPHALT, "roundrect", raycast=False, radius=40)])]
    left = -bw * len(bays) / 2
    for i in range(len(bays) + 1):
        kids.append(node(f"Line{i + 1}", rect((left + i * bw, 90), (10, 300)), [image(WHITE, "rect", raycast=False)]))
    kids.append(node("Kerb", rect((0, 245), (bw * len(bays) + 10, 10)), [image(WHITE, "rect", raycast=False)]))
    for i, b in enumerate(bays):
        x = left + bw / 2 + i * bw
        if b == 79:
            kids.append(emoji("Car", (x, 60), 138, "🚗"))
        else:
            kids.append(text(f"Bay{b}", (x, 20), (bw - 16, 90), str(b), 64, WHITE, bold=True))
    kids.append(text("Exit", (-250, -210), (300, 90), "EXIT ➜", 52, AMBER, bold=True))
    kids.append(tile("Sign", (300, -200), (110, 110), "P", SKY, WHITE, 80, 24))
    upside_down = node("Lot", rect((0, 0), (lot_w, lot_h), rot=180), children=kids)
    # The lot's top stands under the panels' top, so a panel covers it whole.
    result = node("Result", rect((0, 45), (lot_w, lot_h)), children=[upside_down])
    # Seen upside down the car sits left of centre; a ring picks it out. A
    # ring reads the same with the phone turned, where a "?" would read "¿".
    ask = outline("Ask", (-70, -1), (180, 180), CORAL, "circle", width=12)
    return puzzle(30, "In which parking space is the car parked?", [result, ask], answer_bar(string="79"),
                  indication=(380, -350), ObjectsToClose=["Ask"], Result="Result", ContinueButton="ContinueButton")


def p48():
    word = "TRIANGLE"
    size, gap = 96, 14
    w = len(word) * size + (len(word) - 1) * gap
    slots = node("Slots", rect((0, -330), (w, size)), children=[
        outline(f"Slot{i + 1}", (-w / 2 + size / 2 + i * (size + gap), 0), (size, size), MUTED, width=6, radius=22)
        for i in range(len(word))])
    # Hidden behind the mirror's glass until the mirror goes: the shape itself.
    shape = line("Shape", (0, 130), (440, 380), [[0.5, 1], [1, 0], [0, 0]], MINT, 16, closed=True)
    mirror = node("Mirror", rect((0, 150), (860, 560)), children=[
        node("Frame", rect((0, 0), (860, 560)), [image(AMBER, "roundrect", raycast=False, radius=80)]),
        node("Glass", rect((0, 0), (800, 500)), [image(SKY_LIGHT, "roundrect", raycast=False, radius=60)]),
        line("Shine1", (-300, 170), (110, 110), [[0, 0], [1, 1]], WHITE, 14),
        line("Shine2", (-255, 160), (70, 70), [[0, 0], [1, 1]], WHITE, 10),
    ])
    # Scattered places in the mirror, each letter drawn as the mirror shows it.
    scatter = [(180, 310), (-250, 20), (40, 230), (-150, 290), (260, 60), (-40, 40), (300, 260), (120, 0)]
    letters = []
    for i, ch in enumerate(word):
        letters.append(node(f"Letter{i + 1}", rect(scatter[i], (size, size)), [
            image(INDIGO, "roundrect", raycast=False, radius=22),
            {"type": "Properties", "HasTargetPosition": True, "Target": f"Slots/Slot{i + 1}"},
        ], [node("Glyph", rect((0, 0), (size, size), scale=[-1, 1, 1]), [label(ch, 66, WHITE, bold=True)])]))
    return puzzle(48, "A mirror jumbled the letters of a shape's name. Which shape is it?",
                  [shape, mirror, slots] + letters, answer_bar(string="TRIANGLE"), indication=(380, -160),
                  ObjectsToClose=["Mirror"], Results=[f"Letter{i + 1}" for i in range(len(word))],
                  ContinueButton="ContinueButton")


def p55():
    # The book's top stands under the panels' top, so a panel covers it whole.
    book = node("Dictionary", rect((0, 50), (470, 600)), children=[
        node("Cover", rect((0, 0), (470, 600)), [image(INDIGO, "roundrect", raycast=False, radius=36)]),
        node("Spine", rect((-200, 0), (50, 600)), [image(INDIGO_DARK, "roundrect", raycast=False, radius=24)]),
        node("Band", rect((25, 120), (380, 120)), [image(AMBER, "roundrect", raycast=False, radius=24)]),
        node("Title", rect((25, 120), (370, 110)), [label("DICTIONARY", 44, INK, bold=True, wrap=False)]),
        text("AZ", (25, -40), (350, 90), "A – Z", 60, WHITE, bold=True),
        text("Words", (25, -150), (350, 70), "every word", 38, "#CFCDF5"),
    ])
    glass = emoji("Glass", (230, -200), 190, "🔍")
    return puzzle(55, "Which word does every dictionary in the world spell incorrectly?", [book, glass],
                  answer_bar(string="INCORRECTLY"), indication=(-330, -260))


def key_row(name, pos, keys, highlight=(), key=92, gap=8, blank=()):
    w = len(keys) * key + (len(keys) - 1) * gap
    kids = []
    for i, k in enumerate(keys):
        x = -w / 2 + key / 2 + i * (key + gap)
        if i in blank:
            kids.append(outline(f"Key{i + 1}", (x, 0), (key, key), CORAL, width=6, radius=18))
            kids.append(text(f"Mark{i + 1}", (x, 0), (key, key), "?", 56, CORAL, bold=True))
        else:
            kids.append(tile(f"Key{i + 1}", (x, 0), (key, key), k, MINT if i in highlight else INDIGO, WHITE, 52, 18))
    return node(name, rect(pos, (w, key)), children=kids)


def p61():
    question = key_row("Sequence", (0, 180), list("ASD???JKL"), blank=(3, 4, 5), key=94)
    result = node("Result", rect((0, 100), (960, 420), scale=0), [image(LILAC, "roundrect", raycast=False, radius=48)], [
        key_row("Top", (0, 110), list("QWERTYUIOP"), key=84),
        key_row("Middle", (0, 10), list("ASDFGHJKL"), highlight=(3, 4, 5), key=84),
        key_row("Bottom", (0, -90), list("ZXCVBNM"), key=84),
        text("Note", (0, -170), (900, 60), "the middle row of a keyboard", 38, INK),
    ])
    nudge = node("Nudge", rect((0, -170), (900, 300)), children=[
        text("Words", (0, 80), (860, 120), "They are not in ABC order. Where have you seen them?", 44, MUTED),
        emoji("Think", (0, -70), 150, "🤔")])
    return puzzle(61, "Which three letters are missing?", [question, nudge, result], answer_bar(string="FGH"),
                  q_height=160, indication=(380, -300),
                  ObjectsToClose=["Sequence", "Nudge"], Result="Result", ContinueButton="ContinueButton")


def p65():
    def sign(name, pos, who, glyph, word):
        return node(name, rect(pos, (900, 260)), children=[
            node("Board", rect((100, 0), (660, 230)), [image(SKY, "roundrect", raycast=False, radius=44)]),
            tile("P", (-130, 0), (150, 150), "P", WHITE, SKY, 120, 30),
            node("Word", rect((185, 0), (440, 150)), [label(word, 66, WHITE, bold=True, wrap=False)]),
            emoji(who, (-360, 0), 170, glyph),
        ])
    king = sign("KingSign", (0, 300), "King", "🤴", "PAR-KING")
    queen = sign("QueenSign", (0, 20), "Queen", "👸", "PAR - ?")
    # The reveal: the queen's word lands on her sign and her car parks below.
    badge = node("Answer", rect((185, 20), (460, 180)), [image(MINT, "roundrect", raycast=False, radius=40)], [
        node("Word", rect((0, 0), (440, 150)), [label("PARQUEEN", 62, WHITE, bold=True, wrap=False)])], active=False)
    car = node("Car", rect((-60, -240), (640, 170)), [image(MINT_LIGHT, "roundrect", raycast=False, radius=50)], [
        emoji("Auto", (-210, 0), 130, "🚗"),
        node("Note", rect((70, 0), (420, 120)), [label("Parked royally!", 46, INK, bold=True, wrap=False)])],
        active=False)
    return puzzle(65, "The king parks at the PAR-KING. Where does the queen park? (One word)",
                  [king, queen, badge, car], answer_bar(string="PARQUEEN"), q_height=220,
                  indication=(380, -350), Results=["Answer", "Car"])


def p78():
    clues = [("649", "One digit is right and in the right place."),
             ("270", "Two digits are right, but both in the wrong place."),
             ("514", "One digit is right, but in the wrong place."),
             ("738", "No digit is right.")]
    rows = []
    for i, (digits, words) in enumerate(clues):
        # The first row ends on the panels' top edge: a panel over the puzzle
        # leaves that clue whole above it and covers the others whole.
        y = 405 - i * 150
        cells = [tile(f"D{j + 1}", (-390 + j * 90, 0), (80, 100), d, INDIGO, WHITE, 60, 18) for j, d in enumerate(digits)]
        rows.append(node(f"Clue{i + 1}", rect((0, y), (900, 100)), children=cells + [
            node("Words", rect((150, 0), (520, 100)), [label(words, 38, INK, "left")])]))
    def lock(name, glyph, code, color, caption=None, active=True):
        kids = [emoji("Lock", (-300, 0), 150, glyph),
                node("Dials", rect((60, 0), (380, 130)), children=[
                    tile(f"Dial{j + 1}", (-125 + j * 125, 0), (105, 120), d, color, INK if color == AMBER else WHITE, 64, 20)
                    for j, d in enumerate(code)])]
        if caption:
            kids.append(text("Caption", (-300, -110), (220, 60), caption, 40, MINT, bold=True))
        return node(name, rect((0, -250), (900, 160)), children=kids, active=active)
    # Opened, the lock shows the combination that opened it.
    closed = lock("Closed", "🔒", "???", AMBER)
    opened = lock("Opened", "🔓", "042", MINT, caption="Open!", active=False)
    return puzzle(78, "Crack the three-digit code of the lock.", rows + [closed, opened], answer_bar(string="042"),
                  q_height=150, indication=(380, -250), ObjectsToClose=["Closed"], Result="Opened")


# ---------------------------------------------------------------------------
# Riddles: the question art closes and the answer grows in its place
# ---------------------------------------------------------------------------

def riddle(n, question, art, glyph, word, note, q_height=280):
    art_node = node("Art", rect((0, 40), (900, 700)), children=art)
    result = reveal_card("Result", (0, 60), (820, 620), glyph, word, note)
    return puzzle(n, question, [art_node, result], answer_bar(string=word), q_height=q_height,
                  indication=(380, -360), ObjectsToClose=["Art"], Result="Result")


def p33():
    art = [letter_slots("Letters", (0, 180), 6, 110, 20, "T____T"),
           emoji("Think", (0, -150), 220, "🤔")]
    return riddle(33, "I begin and end with T, and I'm full of T. What am I?", art, "🫖", "TEAPOT",
                  "It starts and ends with T, and it holds tea!")


def p47():
    art = [letter_slots("Letters", (0, 180), 8, 96, 12, "E______E"),
           emoji("Postbox", (0, -150), 220, "📮")]
    return riddle(47, "I begin with E and end with E, yet I carry only one letter. What am I?", art, "✉️",
                  "ENVELOPE", "One letter fits inside!")


def p50():
    kids = [letter_slots("Letters", (0, 180), 5, 120, 22)]
    for i in range(1, 5):
        x = -(5 * 120 + 4 * 22) / 2 + 60 + i * 142
        kids.append(line(f"Cross{i}", (x, 180), (70, 70), [[0, 0], [1, 1]], CORAL, 12))
        kids.append(line(f"Cross{i}b", (x, 180), (70, 70), [[0, 1], [1, 0]], CORAL, 12))
    kids.append(text("Sound", (0, -40), (800, 90), "…but it still sounds the same!", 46, MUTED))
    kids.append(emoji("Ear", (0, -220), 180, "👂"))
    return riddle(50, "Take away four of my five letters and I still sound just the same. What word am I?", kids,
                  "🧍🧍🧍", "QUEUE", "Take away U, E, U, E: Q still sounds the same!")


def p60():
    art = [emoji("Bank", (-150, 120), 240, "🏦"),
           emoji("Money", (150, 120), 170, "💰"),
           line("No1", (150, 120), (190, 190), [[0, 0], [1, 1]], CORAL, 16),
           line("No2", (150, 120), (190, 190), [[0, 1], [1, 0]], CORAL, 16),
           emoji("Water", (0, -180), 180, "💧")]
    return riddle(60, "Which bank has plenty of water but no money at all? Type it as one word.", art, "🏞️",
                  "RIVERBANK", "The bank of a river!")


def seated_man(name, seat):
    """A whole man sitting on the chair at `seat`, facing the door: head, body, arms and legs."""
    sx, sy = seat
    def part(nm, pos, size, color, radius):
        return node(nm, rect((pos[0] - sx, pos[1] - sy), size), [image(color, "roundrect", raycast=False, radius=radius)])
    shirt, trousers, shoe = "#4F7BD9", "#3A3F63", "#2B2B2B"
    return node(name, rect(seat, (0, 0)), children=[
        part("Torso", (sx - 8, sy + 65), (96, 130), shirt, 40),
        part("Thigh", (sx + 38, sy + 12), (120, 42), trousers, 20),
        part("Shin", (sx + 84, sy - 42), (40, 110), trousers, 18),
        part("Shoe", (sx + 100, sy - 98), (70, 28), shoe, 14),
        part("Arm", (sx + 26, sy + 60), (90, 32), shirt, 16),
        part("Hand", (sx + 74, sy + 60), (30, 30), "#F2C39A", 15),
        emoji("Head", (-4, 175), 120, "👨"),
    ])


def p63():
    art = [panel("Room", (0, 0), (860, 600), AMBER_LIGHT, 56, [
        node("Floor", rect((0, -230), (860, 140)), [image("#F6DDB4", "roundrect", raycast=False, radius=56)]),
        emoji("Door", (200, 20), 340, "🚪"),
        emoji("Chair", (-220, -150), 170, "🪑"),
        seated_man("Man", (-220, -150)),
        panel("Knock", (170, 225), (470, 100), WHITE, 50, [
            node("Words", rect((0, 0), (450, 90)), [label("Knock, knock!", 46, CORAL, bold=True, wrap=False)])]),
    ])]
    return riddle(63, "The last man on Earth sits alone in his room. Then someone knocks on his door. Who is it?",
                  art, "👩", "WOMAN", "All the men are gone, so it must be a woman!", q_height=300)


def p66():
    art = [emoji("Hammer", (0, 120), 260, "🔨"),
           text("Ask", (0, -160), (300, 200), "?", 180, CORAL, bold=True)]
    return riddle(66, "What has to be broken before anyone can use it?", art, "🍳", "EGG",
                  "Crack it first, then cook it!")


def p71():
    months = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
              "NOVEMBER", "DECEMBER"]
    cells = []
    for i, m in enumerate(months):
        col, row = i % 3, i // 3
        cells.append(tile(f"Month{i + 1}", (-280 + col * 280, 200 - row * 130), (260, 105), m, INDIGO, WHITE, 34, 22))
    art = [panel("Calendar", (0, 5), (880, 560), LILAC, 48, cells)]
    return riddle(71, "Which month of the year is the shortest?", art, "🌷", "MAY",
                  "Only three letters!", q_height=180)


PUZZLES = {5: p5, 7: p7, 11: p11, 16: p16, 24: p24, 25: p25, 27: p27, 30: p30, 33: p33, 34: p34, 45: p45, 47: p47,
           48: p48, 50: p50, 55: p55, 60: p60, 61: p61, 63: p63, 65: p65, 66: p66, 71: p71, 74: p74, 78: p78}


def templates():
    return [(f"LEVELS/P{n}.json", PUZZLES[n]) for n in sorted(PUZZLES)]
