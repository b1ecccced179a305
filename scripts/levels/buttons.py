"""Writes the puzzles answered with on-screen buttons: the spinner puzzles, the
clock (36) and the number-pad puzzles (42, 43, 68), with their shared widgets
PREFABS/Spinner and PREFABS/NumberPad. Run it after changing a drawing:
  python3 -m levels            (in scripts/)
"""
import math

from .lib import *  # noqa: F401,F403


SCREEN = "#F3F1FF"     # light face of displays and key caps
KEYCAP = "#ECEAFB"
PAPER = "#FFFDF5"
WOOD = "#A86B3C"
LEAF = "#4FAE5B"
GRASS = "#8FD17A"
PINK = "#FF3D7F"       # rings that point things out on green and blue

# Where the answer widgets sit on the 1000 x 1650 card (y up, centre origin).
SPINNER_Y = -520
PAD_Y = -550
# The tick of a right answer stays up during a reveal: it stands beside the
# screen of the widget that shows the answer, so it hides neither that nor the
# solution. Only a puzzle without such a widget gives the tick a place.
ANSWER_SCREENS = {"PREFABS/Spinner": "Spinner/Screen", "PREFABS/NumberPad": "NumberPad/Screen"}
CONTINUE_UNDER_SPINNER = -755
CONTINUE_ABOVE_PAD = -200


# ---------------------------------------------------------------------------
# Drawing helpers: positions are in the parent's reference pixels.
# ---------------------------------------------------------------------------

def _frame(points, pad):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    x0, x1, y0, y1 = min(xs) - pad, max(xs) + pad, min(ys) - pad, max(ys) + pad
    w, h = x1 - x0, y1 - y0
    unit = [[num((x - x0) / w), num((y - y0) / h)] for x, y in points]
    return ((x0 + x1) / 2, (y0 + y1) / 2), (w, h), unit


def line(name, points, color, width, closed=False, active=True):
    """A stroke through points given in the parent's space."""
    pos, size, unit = _frame(points, width)
    extra = {"closed": True} if closed else {}
    return box(name, pos, size, color, "line", points=unit, lineWidth=width, active=active, **extra)


def polygon(name, points, color, outline=False, width=8, active=True, children=()):
    pos, size, unit = _frame(points, width if outline else 0)
    extra = {"outline": True, "lineWidth": width} if outline else {}
    return box(name, pos, size, color, "polygon", points=unit, active=active, children=children, **extra)


def unit_polygon(name, pos, size, unit, color, rot=None, outline=False, width=8):
    extra = {"outline": True, "lineWidth": width} if outline else {}
    return box(name, pos, size, color, "polygon", rot=rot, points=[pt(p) for p in unit], **extra)


def dashes(name, a, b, color, width=8, dash=26, gap=18, active=True):
    """A dashed straight line from a to b, one short stroke per dash."""
    length = math.dist(a, b)
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    kids, t, i = [], 0.0, 0
    while t < length:
        e = min(t + dash, length)
        kids.append(line(f"Dash{i}", [(a[0] + ux * t, a[1] + uy * t), (a[0] + ux * e, a[1] + uy * e)], color, width))
        t, i = e + gap, i + 1
    return node(name, rect((0, 0), (0, 0)), children=kids, active=active)


def heart_points(n=48):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        pts.append((16 * math.sin(t) ** 3, 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)))
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return [((x - min(xs)) / (max(xs) - min(xs)), (y - min(ys)) / (max(ys) - min(ys))) for x, y in pts]


def ring(name, pos, d, color=PINK, width=8, badge=None, active=True):
    """A circle drawn round something, with an optional number badge."""
    kids = []
    if badge is not None:
        off = d * 0.36
        kids.append(box("Badge", (off, off), (56, 56), INDIGO, "circle",
                        children=[text("Number", (0, 0), (56, 56), str(badge), 32, WHITE, bold=True)]))
    return box(name, pos, (d, d), color, "circle", outline=True, lineWidth=width, active=active, children=kids)


def clock_face(name, pos, d, hour, minute, rim=INDIGO, face=PAPER, hand=INK, extra=(), scale=None):
    """An analogue clock with the twelve numbers and both hands."""
    r = d / 2
    kids = [box("Face", (0, 0), (d, d), face, "circle"),
            box("Rim", (0, 0), (d, d), rim, "circle", outline=True, lineWidth=max(10, d * 0.035))]
    for k in range(60):
        a = math.radians(90 - 6 * k)
        inner = r * (0.86 if k % 5 == 0 else 0.9)
        kids.append(line(f"Tick{k}", [(inner * math.cos(a), inner * math.sin(a)),
                                      (r * 0.93 * math.cos(a), r * 0.93 * math.sin(a))],
                         MUTED, 5 if k % 5 == 0 else 2))
    for k in range(1, 13):
        a = math.radians(90 - 30 * k)
        kids.append(text(f"N{k}", (r * 0.72 * math.cos(a), r * 0.72 * math.sin(a)), (d * 0.2, d * 0.16), str(k),
                         d * 0.1, INK, bold=True))
    ha = math.radians(90 - 30 * (hour + minute / 60))
    ma = math.radians(90 - 6 * minute)
    kids.append(line("HourHand", [(0, 0), (r * 0.4 * math.cos(ha), r * 0.4 * math.sin(ha))], hand, d * 0.04))
    kids.append(line("MinuteHand", [(0, 0), (r * 0.54 * math.cos(ma), r * 0.54 * math.sin(ma))], hand, d * 0.025))
    kids.append(box("Pin", (0, 0), (d * 0.07, d * 0.07), CORAL, "circle"))
    kids.extend(extra)
    return node(name, rect(pt(pos), (num(d), num(d)), scale=scale), children=kids)


# ---------------------------------------------------------------------------
# The card and its shared parts
# ---------------------------------------------------------------------------

def puzzle(n, question, children, fields=None, indication=(0, 100), qy=590, qh=220):
    """A puzzle card whose tick appears on its answer screen (the spinner's or
    the pad's value) when it has one, else at `indication`."""
    screens = [ANSWER_SCREENS[c["template"]] for c in children if c.get("template") in ANSWER_SCREENS]
    if screens:
        return card(n, question, children, fields, appear_at=screens[0], q_y=qy, q_h=qh)
    return card(n, question, children, fields, indication=indication, q_y=qy, q_h=qh)


# The number a spinner shows before the player steps it.
SPINNER_START = 0


def spinner(answer):
    """A spinner whose answer is `answer`. It never starts on its answer, so
    the number first on show is never the solution given away: a puzzle whose
    answer is the spinner's usual start begins one above it."""
    overrides = [{"path": "Screen/Value", "type": "Properties", "IntegerValue": answer}]
    if answer == SPINNER_START:
        overrides.append({"path": "Screen/Value", "type": "Label", "text": str(SPINNER_START + 1)})
    return {"template": "PREFABS/Spinner", "overrides": overrides}


def spinner_prefab():
    """The number spinner: the value between a left and a right button, with
    Clear and Check below, all working on the value's label."""
    value = "Screen/Value"

    def arrow(name, x, tip):
        back = 1 - tip
        tri = [[back, 0.2], [back, 0.8], [tip, 0.5]]
        return node(name, rect((x, 90), (170, 170)), [
            image(INDIGO, "circle"),
            button_comp(bind("On" + name, "/", value), name=name),
        ], [box("Arrow", (-6 if tip < 0.5 else 6, 0), (110, 110), WHITE, "polygon", points=tri)])

    screen = node("Screen", rect((0, 90), (380, 170)), [image(SCREEN, "roundrect", raycast=False, radius=50)], [
        box("Frame", (0, 0), (380, 170), INDIGO, "roundrect", radius=50, outline=True, lineWidth=8),
        # Long values shrink, then scroll to their latest digits, inside the frame.
        node("Value", rect((0, 0), (340, 170)), [label(str(SPINNER_START), 120, INK, bold=True, wrap=False,
                                                       shrink_to=64), {"type": "Properties"}]),
    ])
    clear = text_button("Clear", "Clear", (-200, -90), (340, 140), [bind("OnClear", "/", value)], color=AMBER,
                        text_color=INK, font=56)
    check = text_button("Check", "Check", (200, -90), (340, 140), [bind("CheckText", "/", value)], color=MINT,
                        font=56)
    return node("Spinner", rect((0, SPINNER_Y), (940, 360)), [],
                [arrow("Left", -300, 0.26), screen, arrow("Right", 300, 0.74), clear, check])


# The key grid shared by the number pad and the clock: digits in two rows of
# five, a command row below (Clear on the left, the wide right slot for Check).
KEY_XS = (-370, -185, 0, 185, 370)
KEY_ROWS = (80, -55)
COMMAND_Y = -190
CLEAR_SLOT = ((-277.5, COMMAND_Y), (355, 120))
CHECK_SLOT = ((185, COMMAND_Y), (540, 120))


def digit_keys(bindings_for):
    keys = []
    for row, digits in zip(KEY_ROWS, ("12345", "67890")):
        for x, d in zip(KEY_XS, digits):
            keys.append(text_button(d, d, (x, row), (170, 120), bindings_for(d), color=KEYCAP, text_color=INK, font=66))
    return keys


def clear_key(bindings):
    return text_button("Clear", "Clear", CLEAR_SLOT[0], CLEAR_SLOT[1], bindings, color=AMBER, text_color=INK, font=54)


def check_key(bindings):
    return text_button("Check", "Check", CHECK_SLOT[0], CHECK_SLOT[1], bindings, color=MINT, font=54)


def number_pad_prefab():
    """The number pad: a display label and the ten digit keys (each named after
    its digit) with Clear. The puzzle adds its own Check key, or none."""
    display = "Screen/Display"
    screen = node("Screen", rect((0, 215), (640, 130)), [image(INDIGO_DARK, "roundrect", raycast=False, radius=36)], [
        # Past ten digits the number shrinks, then scrolls to the latest ones.
        node("Display", rect((0, 0), (600, 130)), [label("0", 84, WHITE, bold=True, wrap=False, shrink_to=52),
                                                  {"type": "Properties"}]),
    ])
    keys = digit_keys(lambda d: [bind("SelectNumber", "/", display)])
    return node("NumberPad", rect((0, PAD_Y), (940, 560)), [],
                [screen] + keys + [clear_key([bind("ClearNumber", "/", display)])])


def number_pad(overrides, children=()):
    inc = {"template": "PREFABS/NumberPad", "overrides": overrides}
    if children:
        inc["children"] = list(children)
    return inc


# ---------------------------------------------------------------------------
# Spinner puzzles
# ---------------------------------------------------------------------------

def p12():
    heart = heart_points()
    # The paper and the steps keep above the spinner the room the tick takes
    # while the reveal shows.
    paper = node("Paper", rect((0, 290), (780, 340)), children=[
        box("Shadow", (10, -12), (780, 340), "#2E2A4F22", "roundrect", radius=18),
        box("Sheet", (0, 0), (780, 340), PAPER, "roundrect", radius=18),
        box("Edge", (0, 0), (780, 340), "#D9D4C7", "roundrect", radius=18, outline=True, lineWidth=6),
        unit_polygon("LeftHeart", (-195, 0), (230, 210), heart, CORAL, outline=True, width=9),
        unit_polygon("RightHeart", (195, 0), (230, 210), heart, CORAL, outline=True, width=9),
        emoji("Scissors", (330, 130), 100, "✂️", rot=-20),
    ])
    fold = dashes("FoldLine", (0, 450), (0, 130), SKY, width=8, active=False)
    # The rule the player needs; the reveal lays its steps over it.
    rule = text("Rule", (0, -35), (860, 130), "A cut is one go with the scissors, along a line of any shape.", 40,
                MUTED, bold=True)

    def step(name, x, caption, art):
        return node(name, rect((x, 0), (285, 234)), [image(SCREEN, "roundrect", raycast=False, radius=30)],
                    art + [text("Caption", (0, -82), (270, 56), caption, 34, INDIGO, bold=True)], active=False)

    half = [box("Half", (0, 25), (110, 150), PAPER, "rect"),
            box("HalfEdge", (0, 25), (110, 150), "#C9C3B3", "rect", outline=True, lineWidth=4),
            line("Crease", [(-55, 100), (-55, -50)], SKY, 6)]
    steps = [
        step("Fold", -310, "1. Fold in half", half + [
            unit_polygon("Heart", (0, 25), (90, 82), heart, CORAL, outline=True, width=5),
            emoji("Arrow", (90, 75), 60, "↩️")]),
        step("Cut", 0, "2. Cut once", half + [
            unit_polygon("Heart", (0, 25), (90, 82), heart, CORAL, outline=True, width=5),
            emoji("Scissors", (70, 70), 70, "✂️", rot=-30)]),
        step("Done", 310, "3. Two hearts", [
            emoji("Heart1", (-50, 30), 100, "❤️", rot=-12), emoji("Heart2", (50, 30), 100, "❤️", rot=12)]),
    ]
    # The steps lie on a sheet of the card's colour, which hides the rule first.
    shown = node("Steps", rect((0, -35), (940, 250)), [image(CARD, "rect", raycast=False)], steps, active=False)
    return puzzle(12, "What is the smallest number of cuts needed to cut out both hearts?",
                  [paper, fold, rule, shown, spinner(1), continue_prefab(CONTINUE_UNDER_SPINNER)],
                  {"ContinueButton": "ContinueButton",
                   "Results": ["FoldLine", "Steps", "Steps/Fold", "Steps/Cut", "Steps/Done"]})


# The thirteen animals of puzzle 13, in the picture's own space (900 x 760).
ANIMALS_13 = [
    ("Owl", "🦉", (-290, 185), 72),
    ("Squirrel", "🐿️", (-250, 20), 70),
    ("Bird", "🐦", (70, 300), 58),
    ("Deer", "🦌", (130, 10), 130),
    ("Bear", "🐻", (-95, -95), 130),
    ("Fox", "🦊", (345, -60), 100),
    ("Hedgehog", "🦔", (-380, -120), 62),
    ("Rabbit", "🐰", (-360, -285), 84),
    ("Snake", "🐍", (-190, -255), 78),
    ("Turtle", "🐢", (-20, -300), 70),
    ("Mouse", "🐭", (90, -185), 50),
    ("Duck", "🦆", (230, -262), 80),
    ("Frog", "🐸", (375, -300), 56),
]


def tree(name, x, y, scale=1.0):
    s = scale
    return node(name, rect((x, y), (0, 0)), children=[
        box("Trunk", (0, -80 * s), (46 * s, 200 * s), "#9C6B3F", "roundrect", radius=14),
        box("Crown1", (-55 * s, 40 * s), (150 * s, 150 * s), "#3F9E4D", "circle"),
        box("Crown2", (55 * s, 45 * s), (150 * s, 150 * s), "#3F9E4D", "circle"),
        box("Crown3", (0, 95 * s), (170 * s, 170 * s), LEAF, "circle"),
    ])


def p13():
    sky = [
        box("Sky", (0, 0), (900, 760), "#BFE3FF", "roundrect", radius=40),
        box("Sun", (320, 290), (120, 120), "#FFD86B", "circle"),
        box("Cloud1", (-90, 300), (150, 60), WHITE, "roundrect", radius=30),
        box("Cloud2", (-60, 325), (90, 70), WHITE, "circle"),
        box("HillBack", (-200, -50), (500, 220), "#B5E39A", "circle"),
        box("HillBack2", (220, -60), (460, 200), "#A6DC8B", "circle"),
        box("Ground", (0, -215), (900, 330), GRASS, "roundrect", radius=40),
        box("GroundTop", (0, -90), (900, 80), GRASS, "rect"),
        tree("TreeLeft", -290, 90),
        tree("TreeRight", 230, 120, 0.8),
        box("Pond", (235, -285), (300, 110), "#6EC3F0", "circle"),
        box("PondShine", (190, -265), (90, 20), "#BDE6FA", "roundrect", radius=10),
        box("Rock", (110, -205), (120, 80), "#A9A9B8", "circle"),
    ]
    animals = node("Animals", rect((0, 0), (0, 0)),
                   children=[emoji(nm, p, s, g, mirror=(nm in ("Fox", "Duck"))) for nm, g, p, s in ANIMALS_13])
    # What hides the animals: leaves, bushes, grass, the rock's front.
    cover = node("Cover", rect((0, 0), (0, 0)), children=[
        box("Leaves", (-300, 150), (110, 70), LEAF, "circle"),
        box("Leaves2", (-250, 170), (60, 50), "#3F9E4D", "circle"),
        box("Bush1", (-150, -160), (170, 110), "#5DBB63", "circle"),
        box("Bush2", (-40, -150), (150, 100), "#4FAE5B", "circle"),
        box("Bush3", (392, -110), (110, 90), "#5DBB63", "circle"),
        box("HillFront", (180, -70), (300, 90), "#8FD17A", "circle"),
        box("Grass1", (-210, -280), (150, 40), "#6CC070", "roundrect", radius=20),
        box("Grass2", (-400, -320), (110, 40), "#6CC070", "roundrect", radius=20),
        box("RockFront", (118, -222), (100, 56), "#9797A8", "circle"),
        box("Reed", (400, -290), (16, 80), "#3F9E4D", "roundrect", radius=8),
        box("Reed2", (352, -300), (14, 60), "#3F9E4D", "roundrect", radius=7),
        box("Leaves3", (200, 140), (90, 60), LEAF, "circle"),
    ])
    found = node("Found", rect((0, 0), (0, 0)), active=False, children=[
        ring(nm, p, s * 1.3 + 10, badge=i + 1) for i, (nm, g, p, s) in enumerate(ANIMALS_13)])
    # A little smaller than the card's width, its top where it was, so the
    # tick finds room between the ringed animals and the spinner.
    scene = node("Picture", rect((0, 145), (900, 760), scale=0.83), children=sky + [animals, cover, found])
    return puzzle(13, "How many animals are hiding in this picture?",
                  [scene, spinner(13), continue_prefab(CONTINUE_UNDER_SPINNER)],
                  {"ContinueButton": "ContinueButton", "ObjectsToClose": ["Picture/Cover"], "Result": "Picture/Found"})


def p17():
    pipe, width = "#8E9AAF", 26
    glasses_x = (-380, -190, 0, 190, 380)
    runs = [
        ("Feed", [(0, 370), (0, 290)]),
        ("Manifold", [(-380, 290), (380, 290)]),
        ("ToGlass1", [(-380, 290), (-380, -30)]),
        ("ToGlass2", [(-190, 290), (-190, 170), (-280, 170), (-280, 50), (-190, 50), (-190, -30)]),
        ("ToGlass3", [(0, 290), (0, -30)]),
        ("ToGlass4", [(380, 290), (380, 170), (280, 170), (280, 40), (190, 40), (190, -30)]),
        ("ToGlass5", [(380, 170), (380, -30)]),
    ]
    # Stoppers: every way down is shut except the one to glass 4.
    stoppers = [((-380, 235), False), ((-280, 110), False), ((0, 60), True), ((380, 110), False)]
    kids = [line(nm, pts, pipe, width) for nm, pts in runs]
    kids += [box(f"Joint{i}", p, (40, 40), "#7A869C", "circle")
             for i, p in enumerate([(-380, 290), (-190, 290), (0, 290), (380, 290), (380, 170)])]
    for i, (p, _) in enumerate(stoppers):
        kids.append(box(f"Stopper{i}", p, (58, 24), "#C94C4C", "roundrect", radius=6,
                        children=[box("Line", (0, 0), (58, 24), INK, "roundrect", radius=6, outline=True,
                                      lineWidth=4)]))
    tank = node("Tank", rect((0, 425), (260, 110)), children=[
        box("Body", (0, 0), (260, 110), "#CFE8FF", "roundrect", radius=24),
        box("Water", (0, -15), (240, 70), "#5AA9FF", "roundrect", radius=18),
        box("Rim", (0, 0), (260, 110), INDIGO, "roundrect", radius=24, outline=True, lineWidth=6),
        emoji("Drop", (0, -10), 56, "💧"),
    ])
    glasses = []
    for i, x in enumerate(glasses_x):
        cup = [[0, 1], [1, 1], [0.86, 0], [0.14, 0]]
        glasses.append(node(f"Glass{i + 1}", rect((x, -155), (150, 190)), children=[
            box("Inside", (0, 0), (150, 190), "#EAF5FF", "polygon", points=cup),
            box("Outline", (0, 0), (150, 190), "#6F8FC9", "polygon", points=cup, outline=True, lineWidth=8),
            text("Number", (0, -130), (80, 60), str(i + 1), 50, INDIGO, bold=True),
        ]))
    return puzzle(17, "Water pours into the tank. Which glass will fill up?",
                  [tank] + kids + glasses + [spinner(4)], qy=605, qh=180)


def p22():
    crack = "#8C89B8"
    cracks = [
        line("Crack1", [(150, 230), (95, 150), (120, 95), (60, 20), (80, -40)], crack, 5),
        line("Crack2", [(95, 150), (160, 110), (200, 120)], crack, 4),
        line("Crack3", [(60, 20), (0, -10)], crack, 4),
    ]
    clock = clock_face("Clock", (0, 160), 560, 9, 0, extra=cracks)
    return puzzle(22, "The hour hand points at 9. Where will the hour hand point in 3 hours?",
                  [clock,
                   emoji("Web", (-280, 400), 130, "🕸️"),
                   emoji("Spider", (-320, 330), 50, "🕷️"),
                   box("Floor", (0, -270), (900, 24), "#E6DDF5", "roundrect", radius=12),
                   emoji("Battery", (300, -222), 120, "🪫", rot=-86),
                   spinner(9)])


def p29():
    house = [[0, 0], [1, 0], [1, 0.6], [0.5, 1], [0, 0.6]]
    shapes = [
        unit_polygon("Pentagon1", (-290, 320), (180, 180), house, CORAL),
        unit_polygon("Hexagon", (0, 320), (200, 180),
                     [[0.25, 0], [0.75, 0], [1, 0.5], [0.75, 1], [0.25, 1], [0, 0.5]], SKY),
        unit_polygon("Pentagon2", (290, 320), (180, 180), house, MINT, rot=90),
        unit_polygon("Trapezoid", (-290, 70), (220, 150), [[0, 0], [1, 0], [0.75, 1], [0.25, 1]], AMBER),
        unit_polygon("Pentagon3", (0, 70), (180, 180), house, "#9B7BFF", rot=200),
        unit_polygon("Arrow", (290, 70), (220, 160),
                     [[0, 0.3], [0.55, 0.3], [0.55, 0], [1, 0.5], [0.55, 1], [0.55, 0.7], [0, 0.7]], CORAL),
        unit_polygon("Triangle", (-290, -175), (200, 180), [[0, 0], [1, 0], [0.2, 1]], "#9B7BFF"),
        unit_polygon("Parallelogram", (0, -175), (230, 150), [[0, 0], [0.7, 0], [1, 1], [0.3, 1]], SKY),
        unit_polygon("Pentagon4", (290, -175), (180, 180), house, AMBER, rot=305),
    ]
    return puzzle(29, "How many pentagons can you find here?", shapes + [spinner(4)])


def p31():
    mirror = node("Mirror", rect((0, 100), (620, 660)), children=[
        box("Frame", (0, 0), (620, 660), "#E8B04B", "circle"),
        box("Glass", (0, 0), (560, 600), "#DDF1FF", "circle"),
        clock_face("Reflection", (0, 0), 440, 8, 0, scale=[-1, 1, 1]),
        line("Shine1", [(-200, 130), (-110, 230)], "#FFFFFFB0", 16),
        line("Shine2", [(-215, 60), (-170, 110)], "#FFFFFFB0", 10),
        box("Hook", (0, 345), (60, 40), "#B98A2E", "roundrect", radius=10),
    ])
    return puzzle(31, "This is a wall clock seen in a mirror. What hour does it really show?",
                  [mirror, spinner(8)])


def p32():
    # Letters and digits take turns; the question mark hides the sixth digit.
    seq = ["A", "1", "B", "2", "C", "3", "D", "4", "E", "5", "F", "?"]
    colors = [CORAL, SKY, AMBER, MINT, "#9B7BFF", CORAL, MINT, AMBER, SKY, "#9B7BFF", AMBER, INDIGO]
    kids = []
    for i, (s, c) in enumerate(zip(seq, colors)):
        # The rows keep above the spinner the room the tick takes while the
        # reveal's captions show.
        x, y = (-300, -100, 100, 300)[i % 4], (350, 155, -40)[i // 4]
        is_digit = i % 2 == 1
        kids.append(node(f"Block{i + 1}", rect((x, y), (150, 150)), children=[
            box("Shade", (7, -9), (150, 150), "#2E2A4F33", "roundrect", radius=24),
            box("Face", (0, 0), (150, 150), c, "roundrect", radius=24),
            box("Shine", (0, 0), (124, 124), "#FFFFFF40", "roundrect", radius=18, outline=True, lineWidth=6),
            text("Mark", (0, 0), (150, 150), s, 90, INK if c == AMBER else WHITE, bold=True),
            text("Kind", (0, -101), (200, 46), "digit" if is_digit else "letter", 32,
                 "#1E9A5A" if is_digit else "#2F7FD8", bold=True, enabled=False),
        ]))
    blocks = node("Blocks", rect((0, 0), (0, 0)), children=kids)
    kinds = [f"Blocks/Block{i + 1}/Kind" for i in range(12)]
    return puzzle(32, "What number goes in place of the question mark?",
                  [blocks, spinner(6), continue_prefab(CONTINUE_UNDER_SPINNER)],
                  {"ContinueButton": "ContinueButton", "Results": kinds, "NeedsToChange": "Blocks/Block12/Mark"})


def p35():
    # The children stand under the panels' top, so a panel covers them whole.
    kids = [emoji(f"Child{i + 1}", (-350 + i * 140, 295), 110, g)
            for i, g in enumerate(["🧒", "👧", "👦", "🧒", "👧", "👦"])]
    mat = node("Mat", rect((0, 0), (820, 380)), children=[
        box("Rug", (0, 0), (820, 380), "#C98F5E", "roundrect", radius=40),
        box("Border", (0, 0), (780, 340), "#E6B98C", "roundrect", radius=30, outline=True, lineWidth=10),
        text("Welcome", (0, -135), (600, 60), "WELCOME", 44, "#4A2A12", bold=True),
    ])
    pairs = [("Sneaker", "👟", -250), ("Shoe", "👞", 0), ("Boot", "🥾", 250)]
    shoes = []
    for nm, g, x in pairs:
        shoes.append(emoji(f"{nm}Left", (x - 52, 40), 120, g, mirror=True, rot=8))
        shoes.append(emoji(f"{nm}Right", (x + 52, 30), 120, g, rot=8))
    return puzzle(35, "Six children left all the shoes they wore at the door. How many were barefoot?",
                  kids + [mat] + shoes + [spinner(3)], qy=590, qh=220)


def p37():
    board = node("Board", rect((0, 110), (860, 600)), children=[
        box("Frame", (0, 0), (860, 600), WOOD, "roundrect", radius=30),
        box("Slate", (0, 0), (800, 540), "#2F5D50", "roundrect", radius=18),
        text("Line1", (0, 150), (740, 100), "7 × 3 × 12 × 5", 72, WHITE, bold=True),
        text("Line2", (0, 40), (740, 100), "× 9 × 4 × 0 × 8", 72, WHITE, bold=True),
        text("Line3", (0, -70), (740, 100), "× 6 × 11 = ?", 72, WHITE, bold=True),
        box("Chalk", (260, -235), (90, 18), WHITE, "roundrect", radius=8),
        box("Duster", (-250, -232), (130, 34), "#7A869C", "roundrect", radius=8),
    ])
    return puzzle(37, "Quick! Work it out in your head.", [board, spinner(0)])


def racket(name, pos, rot):
    """A tennis racket, its strings stopping at the inside of the frame."""
    cy, a, b = 60, 92, 117  # the head's centre and inner half-axes
    strings = []
    for i, x in enumerate((-60, -30, 0, 30, 60)):
        h = b * math.sqrt(1 - (x / a) ** 2)
        strings.append(line(f"V{i}", [(x, cy - h), (x, cy + h)], "#C9C6E8", 3))
    for i, y in enumerate((-60, -30, 0, 30, 60)):
        w = a * math.sqrt(1 - (y / b) ** 2)
        strings.append(line(f"H{i}", [(-w, cy + y), (w, cy + y)], "#C9C6E8", 3))
    return node(name, rect(pt(pos), (0, 0), rot=rot), children=[
        box("Handle", (0, -190), (44, 190), INK, "roundrect", radius=16),
        box("Throat", (0, -80), (26, 60), "#5A5C7A", "rect"),
        box("Strings", (0, cy), (200, 250), WHITE, "circle"),
        *strings,
        box("Head", (0, cy), (200, 250), CORAL, "circle", outline=True, lineWidth=16),
    ])


def tennis_ball(name, pos, d):
    """A felt ball with its two curved seams, drawn as arcs kept inside the ball."""
    r = d / 2

    def seam(cx):
        pts = []
        for k in range(73):
            t = 2 * math.pi * k / 72
            x, y = cx + 0.5 * r * math.cos(t), 0.95 * r * math.sin(t)
            if math.hypot(x, y) < r - 6:
                pts.append((x, y))
        pts.sort(key=lambda p: p[1])
        return pts

    return node(name, rect(pt(pos), (d, d)), children=[
        box("Felt", (0, 0), (d, d), "#D7F04A", "circle"),
        line("Seam1", seam(-1.2 * r), WHITE, 6),
        line("Seam2", seam(1.2 * r), WHITE, 6),
        box("Edge", (0, 0), (d, d), "#B9CF2E", "circle", outline=True, lineWidth=4),
    ])


def price_tag(name, pos, caption, width=330, rot=0):
    return node(name, rect(pt(pos), (width, 110), rot=rot), children=[
        box("Tag", (0, 0), (width, 110), "#FFE8A3", "roundrect", radius=24),
        box("Hole", (-width / 2 + 30, 0), (22, 22), WHITE, "circle"),
        text("Text", (15, 0), (width - 40, 100), caption, 40, INK, bold=True),
    ])


def p38():
    return puzzle(38, "A racket and a ball cost $1.10 together. The racket costs $1.00 more than the ball. "
                      "How many cents does the ball cost?",
                  [racket("Racket", (-200, 150), -25),
                   tennis_ball("Ball", (200, 90), 150),
                   price_tag("Together", (190, 330), "together: $1.10", width=430, rot=6),
                   price_tag("More", (90, -190), "racket = ball + $1.00", width=560),
                   spinner(5)], qy=580, qh=260)


def p40():
    cells = []
    for i in range(100):
        r, c = divmod(i, 10)
        x, y = -378 + c * 84, 279 - r * 62
        cells.append(text(f"N{i + 1}", (x, y), (84, 62), str(i + 1), 34, INK, bold=(i + 1) % 10 == 0))
    # The sheet's top stands under the panels' top, so a panel covers it whole.
    sheet = node("Sheet", rect((0, 25), (880, 660)), children=[
        box("Paper", (0, 0), (880, 660), "#F7F5FF", "roundrect", radius=24),
        *[box(f"Band{r}", (0, 217 - r * 124), (860, 62), "#ECEAFB", "rect") for r in range(5)],
        node("Numbers", rect((0, 0), (0, 0)), children=cells),
    ])
    return puzzle(40, "If you write the numbers 1 to 100, how many times do you write the digit 9?",
                  [sheet, spinner(20)])


def p46():
    tray = [box("Tray", (0, -235), (720, 90), "#E9D8BF", "roundrect", radius=30)]
    tray += [box(f"Cup{i + 1}", (-280 + i * 140, -225), (110, 50), "#D8C2A2", "circle") for i in range(5)]
    eggs = tray + [emoji(f"Egg{i + 1}", (-280 + i * 140, -185), 100, "🥚", rot=(-10, 6, -4, 12, -8)[i])
                   for i in range(5)]
    return puzzle(46, "How many eggs can you put into an empty basket?",
                  [box("Shadow", (0, 15), (420, 56), "#2E2A4F18", "circle"),
                   emoji("Basket", (0, 150), 380, "🧺"),
                   text("Tag", (250, 300), (240, 60), "empty!", 44, CORAL, bold=True, rot=-10)] + eggs +
                  [spinner(1)])


def birthday_cake():
    """A cake with a 1 and a 2 candle, so it says 12 as the banner does."""
    def candle(name, x, digit, color):
        return node(name, rect(pt((x, 95)), (90, 130)), children=[
            text("Digit", (0, 0), (90, 130), digit, 120, color, bold=True),
            box("Wick", (0, 68), (6, 16), INK),
            box("Flame", (0, 88), (26, 36), AMBER, "circle")])
    return node("Cake", rect((0, 140), (420, 300)), children=[
        box("Plate", (0, -95), (440, 26), "#D9D6EE", "roundrect", radius=13),
        box("Sponge", (0, -35), (360, 110), "#F2B880", "roundrect", radius=22),
        box("Filling", (0, -40), (360, 14), CORAL),
        box("Icing", (0, 22), (370, 44), "#FFF1F6", "roundrect", radius=22),
        candle("Candle1", -48, "1", SKY), candle("Candle2", 48, "2", CORAL)])


def p52():
    def moment(name, x, glyph, caption):
        return node(name, rect((x, -150), (360, 250)), [image(SCREEN, "roundrect", raycast=False, radius=30)], [
            emoji("Who", (0, 30), 130, glyph),
            text("Caption", (0, -85), (340, 60), caption, 28, INDIGO, bold=True)])

    return puzzle(52, "Johnny turns 12 today. How many birth days has he had?",
                  [box("Banner", (0, 400), (480, 80), CORAL, "roundrect", radius=30, children=[
                      text("Text", (0, 0), (500, 80), "12 today!", 48, WHITE, bold=True)]),
                   emoji("Balloon1", (-340, 255), 170, "🎈", rot=10),
                   emoji("Balloon2", (340, 255), 170, "🎈", rot=-10),
                   birthday_cake(),
                   moment("Then", -230, "👶", "the day he was born"),
                   text("Arrow", (0, -150), (100, 100), "→", 80, MUTED, bold=True),
                   moment("Now", 230, "🧒", "today, 12 years on"),
                   spinner(1)])


def teapot(name, x, body_h, color, tip_y, table_y):
    """A teapot standing on the table, its spout tip at tip_y."""
    w = 230
    bottom = table_y
    top = bottom + body_h
    right = x + w / 2
    spout = [(right - 20, bottom + 30), (right + 78, tip_y - 34), (right + 112, tip_y - 4), (right + 88, tip_y + 14),
             (right - 20, bottom + 170)]
    return node(name, rect((0, 0), (0, 0)), children=[
        box("Handle", (x - w / 2 - 20, (bottom + top) / 2), (110, min(body_h * 0.6, 200)), color, "circle",
            outline=True, lineWidth=22),
        polygon("Spout", spout, color),
        box("Body", (x, (bottom + top) / 2), (w, body_h), color, "roundrect", radius=60),
        box("Band", (x, (bottom + top) / 2 - body_h * 0.12), (w, 26), "#FFFFFF55", "rect"),
        box("Lid", (x, top + 6), (150, 34), color, "roundrect", radius=16),
        box("Knob", (x, top + 34), (42, 42), color, "circle"),
    ])


def p56():
    table_y = -230
    return puzzle(56, "The tall teapot looks bigger. How many more cups does it hold than the short one?",
                  [box("Table", (0, table_y - 25), (900, 50), WOOD, "roundrect", radius=20),
                   teapot("TallTeapot", -260, 470, CORAL, 110, table_y),
                   teapot("ShortTeapot", 170, 330, SKY, 110, table_y),
                   emoji("Cup1", (-60, table_y + 45), 90, "☕"),
                   emoji("Cup2", (395, table_y + 45), 90, "☕"),
                   spinner(0)])


def grid_lines(name, pos, size, cells, color=INK, width=10):
    half, reach = size / 2, size / 2 + width / 2  # lines run on so the corners close
    kids = []
    for k in range(cells + 1):
        c = -half + size * k / cells
        kids.append(line(f"V{k}", [(c, -reach), (c, reach)], color, width))
        kids.append(line(f"H{k}", [(-reach, c), (reach, c)], color, width))
    return node(name, rect(pt(pos), (size, size)), children=kids)


def p62():
    small, big = 260, 390
    f1, f2 = (-255, 160), (205, 160)
    squares, step, k = [], big / 3, 1
    for n in (1, 2, 3):  # every square of n x n cells in the 3 x 3 figure
        for r in range(4 - n):
            for c in range(4 - n):
                cx = -big / 2 + step * (c + n / 2)
                cy = big / 2 - step * (r + n / 2)
                squares.append(box(f"Square{k}", (cx, cy), (step * n, step * n), "#00FF00", "rect", outline=True,
                                   lineWidth=18, active=False, children=[
                                       box("Badge", (0, 0), (64, 64), INDIGO, "circle", children=[
                                           text("Number", (0, 0), (64, 64), str(k), 34, WHITE, bold=True)])]))
                k += 1
    panel = lambda name, x, w, caption: node(name, rect((x, 110), (w, 560)),
                                             [image(SCREEN, "roundrect", raycast=False, radius=36)],
                                             [text("Caption", (0, -235), (w - 20, 60), caption, 40, INDIGO, bold=True)])
    return puzzle(62, "Figure 1 has 5 squares. How many squares does figure 2 have?",
                  [panel("Panel1", f1[0], 370, "Figure 1: 5"), panel("Panel2", f2[0], 510, "Figure 2: ?"),
                   grid_lines("Figure1", f1, small, 2), grid_lines("Figure2", f2, big, 3),
                   node("Squares", rect(pt(f2), (big, big)), children=squares),
                   spinner(14), continue_prefab(CONTINUE_UNDER_SPINNER)],
                  {"ContinueButton": "ContinueButton", "Result": "Squares"})


def letter_tile(name, pos, s, color):
    return box(name, pos, (90, 90), color, "roundrect", radius=20,
               children=[text("Letter", (0, 0), (90, 90), s, 60, WHITE, bold=True)])


def p64():
    rows = [("Row1", 340, [("A", CORAL), " + ", ("A", CORAL), " = 100"]),
            ("Row2", 130, [("A", CORAL), " − ", ("B", SKY), " = 40"]),
            ("Row3", -100, [("A", CORAL), " ÷ ", ("B", SKY), " = ?"])]
    kids = []
    for nm, y, parts in rows:
        items, x = [], -330
        for i, part in enumerate(parts):
            if isinstance(part, tuple):
                items.append(letter_tile(f"Tile{i}", (x, 0), part[0], part[1]))
                x += 110
            else:
                w = 60 + 44 * len(part.strip())
                items.append(text(f"Text{i}", (x - 55 + w / 2, 0), (w, 90), part.strip(), 68, INK, bold=True))
                x += w + 10
        kids.append(node(nm, rect((0, y), (800, 150)), [image(SCREEN, "roundrect", raycast=False, radius=36)],
                         [node("Items", rect((60, 0), (0, 0)), children=items)]))
    return puzzle(64, "Find the value of the question mark.", kids + [spinner(5)])


def p67():
    # The wolves stand under the panels' top, so a panel covers them whole.
    wolves = [emoji(f"Wolf{i + 1}", (-350 + i * 140, 295), 110, "🐺") for i in range(6)]
    sheep = [emoji(f"Sheep{i + 1}", (-350 + i * 140, 165), 100, "🐑") for i in range(6)]
    return puzzle(67, "6 wolves catch 6 sheep in 6 minutes. How many wolves catch 60 sheep in 60 minutes?",
                  wolves + sheep + [
                      node("Timer", rect((0, 40), (420, 100)), [image("#FFE8A3", "roundrect", raycast=False, radius=30)],
                           [emoji("Watch", (-140, 0), 70, "⏱️"), text("Time", (40, 0), (280, 90), "6 minutes", 48,
                                                                       INK, bold=True)]),
                      node("Now", rect((0, -150), (820, 170)), [image(SCREEN, "roundrect", raycast=False, radius=36)], [
                          text("Task", (0, 0), (800, 160), "60 🐑 in 60 min = ? 🐺", 60, INDIGO, bold=True)]),
                      spinner(6)])


def p69():
    top, h = 330, 480  # the track's top edge and height
    lane_y = (top - 80, top - 240, top - 400)
    track = [box("Track", (0, top - h / 2), (900, h), "#E8795A", "roundrect", radius=30)]
    track += [line(f"Lane{i}", [(-430, y), (430, y)], WHITE, 6) for i, y in enumerate((top - 160, top - 320))]
    track += [box("FinishLine", (380, top - h / 2), (30, h), WHITE, "rect")]
    track += [box(f"Check{i}", (380, top - 15 - i * 30), (30, 30), INK if i % 2 == 0 else WHITE, "rect")
              for i in range(16)]
    runners = [
        ("Leader", 200, lane_y[0], "1st", AMBER),
        ("Second", -20, lane_y[1], "2nd", SKY),
        ("You", -110, lane_y[2], "you", MINT),
    ]
    kids = list(track)
    for nm, x, y, bib, c in runners:
        kids.append(emoji(nm, (x, y), 130, "🏃", mirror=True))
        kids.append(box(f"{nm}Bib", (x - 100, y + 30), (90, 56), c, "roundrect", radius=18,
                        children=[text("Text", (0, 0), (90, 56), bib, 34, WHITE if c != AMBER else INK, bold=True)]))
    # Your way past the runner in second place.
    ax, ay = 40, lane_y[2] + 20
    path = [(ax + 120 * t, ay + 150 * (t ** 0.6)) for t in (i / 10 for i in range(11))]
    kids.append(line("Overtake", path, WHITE, 12))
    tip, before = path[-1], path[-3]
    d = math.dist(tip, before)
    ux, uy = (tip[0] - before[0]) / d, (tip[1] - before[1]) / d
    kids.append(polygon("OvertakeHead", [(tip[0] + ux * 30, tip[1] + uy * 30),
                                         (tip[0] - uy * 26, tip[1] + ux * 26),
                                         (tip[0] + uy * 26, tip[1] - ux * 26)], WHITE))
    kids.append(emoji("Flag", (380, top + 45), 100, "🏁"))
    return puzzle(69, "In a race, you overtake the runner in 2nd place. What place are you in now?",
                  kids + [spinner(2)])


def p72():
    months = [("JAN", 31), ("FEB", 28), ("MAR", 31), ("APR", 30), ("MAY", 31), ("JUN", 30),
              ("JUL", 31), ("AUG", 31), ("SEP", 30), ("OCT", 31), ("NOV", 30), ("DEC", 31)]
    kids = []
    for i, (m, d) in enumerate(months):
        x, y = -300 + (i % 4) * 200, 330 - (i // 4) * 230
        kids.append(node(m, rect((x, y), (170, 200)), children=[
            box("Page", (0, -10), (170, 180), WHITE, "roundrect", radius=18),
            box("Edge", (0, -10), (170, 180), "#C9C6E8", "roundrect", radius=18, outline=True, lineWidth=4),
            box("Top", (0, 65), (170, 60), CORAL, "roundrect", radius=18),
            text("Month", (0, 65), (170, 60), m, 36, WHITE, bold=True),
            text("Days", (0, -25), (170, 110), str(d), 70, INK, bold=True),
            box("Ring1", (-45, 95), (16, 30), INK, "roundrect", radius=8),
            box("Ring2", (45, 95), (16, 30), INK, "roundrect", radius=8),
        ]))
    return puzzle(72, "How many months of the year have 28 days?", kids + [spinner(12)])


def scenery(name, pos):
    """The picture shown twice in puzzle 73, the same in every detail."""
    return node(name, rect(pt(pos), (820, 330)), children=[
        box("Sky", (0, 0), (820, 330), "#CFEAFF", "roundrect", radius=28),
        box("Ground", (0, -115), (820, 100), GRASS, "roundrect", radius=28),
        box("GroundTop", (0, -80), (820, 30), GRASS, "rect"),
        emoji("Sun", (320, 95), 90, "☀️"),
        emoji("Cloud", (-250, 100), 110, "☁️"),
        emoji("Cloud2", (80, 115), 80, "☁️"),
        emoji("House", (-230, -30), 170, "🏠"),
        emoji("Tree", (-40, -20), 170, "🌳"),
        emoji("Car", (170, -95), 110, "🚗"),
        emoji("Tulip", (330, -95), 70, "🌷"),
        emoji("Tulip2", (375, -110), 60, "🌷"),
        emoji("Bird", (-60, 120), 50, "🐦"),
        emoji("Dog", (40, -110), 80, "🐕"),
    ])


def p73():
    return puzzle(73, "How many differences are there between these two pictures?",
                  [scenery("Top", (0, 280)), scenery("Bottom", (0, -80)), spinner(0)])


# ---------------------------------------------------------------------------
# The clock (36) and the number-pad puzzles
# ---------------------------------------------------------------------------

def p36():
    digits = ["HourTens", "HourUnits", "MinuteTens", "MinuteUnits"]
    xs = (-245, -100, 100, 245)
    display = node("Display", rect((0, -215), (700, 250)), [image(INDIGO_DARK, "roundrect", raycast=False, radius=40)],
                   [box(f"{d}Box", (x, 18), (128, 170), "#1F1D55", "roundrect", radius=20) for d, x in zip(digits, xs)] +
                   [text(d, (x, 18), (128, 170), "0", 116, WHITE, bold=True) for d, x in zip(digits, xs)] +
                   [text("Colon", (0, 25), (60, 170), ":", 110, AMBER, bold=True),
                    text("HoursCaption", (-172, -95), (260, 40), "hours", 28, "#CFCDF5"),
                    text("MinutesCaption", (172, -95), (260, 40), "minutes", 28, "#CFCDF5")])
    keys = digit_keys(lambda d: [bind("OnButtonClick")])
    keys.append(clear_key([bind("OnClear")]))
    keys.append(check_key([bind("CheckText")]))
    pad = node("Keys", rect((0, PAD_Y), (940, 560)), children=keys)
    # Any time but the headless clock's 10:10; its top under the panels' top,
    # so a panel covers the clock whole.
    wrong = clock_face("WallClock", (-170, 165), 380, 4, 50)
    return puzzle(36, "This wall clock is wrong. What is the right time?",
                  [wrong,
                   node("Note", rect((250, 200), (300, 220)), [image("#FFE8A3", "roundrect", raycast=False, radius=24)], [
                       text("Text", (0, 0), (270, 200), "type the hours and minutes", 38, INK, bold=True)]),
                   display, pad],
                  {"texts": [f"Display/{d}" for d in digits]}, indication=(0, 190))


def die(name, pos, n, size=170):
    spots = {1: [(0, 0)], 2: [(-1, 1), (1, -1)], 3: [(-1, 1), (0, 0), (1, -1)],
             4: [(-1, 1), (1, 1), (-1, -1), (1, -1)], 5: [(-1, 1), (1, 1), (0, 0), (-1, -1), (1, -1)],
             6: [(-1, 1), (1, 1), (-1, 0), (1, 0), (-1, -1), (1, -1)]}[n]
    g = size * 0.27
    return node(name, rect(pt(pos), (size, size)), children=[
        box("Shade", (8, -10), (size, size), "#2E2A4F33", "roundrect", radius=size * 0.18),
        box("Face", (0, 0), (size, size), WHITE, "roundrect", radius=size * 0.18),
        box("Edge", (0, 0), (size, size), INK, "roundrect", radius=size * 0.18, outline=True, lineWidth=6),
        *[box(f"Pip{i}", (x * g, y * g), (size * 0.17, size * 0.17), INK, "circle") for i, (x, y) in enumerate(spots)],
    ])


def p42():
    # The dice stand under the panels' top, so a panel covers them whole.
    dice = [die("Die6", (-280, 255), 6, 190), die("Die5", (0, 255), 5, 190), die("Die4", (280, 255), 4, 190)]
    cards = []
    for x, v in ((-280, 8), (0, 7), (280, 9)):
        cards.append(node(f"Card{v}", rect((x, -10), (170, 230)), [image("#FFE8A3", "roundrect", raycast=False, radius=26)],
                          [box("Edge", (0, 0), (170, 230), INK, "roundrect", radius=26, outline=True, lineWidth=6),
                           text("Value", (0, 0), (170, 230), str(v), 130, INK, bold=True)]))
    check = check_key([bind("CheckText", "/", "NumberPad/Screen/Display")])
    return puzzle(42, "What is the largest number you can make from the numbers in this picture?",
                  dice + cards + [number_pad([{"path": "Screen/Display", "type": "Properties", "IntegerValue": 987}],
                                             [check])],
                  {"Results": ["Card9", "Card8", "Card7"]})


# Puzzle 43: the six sheep that stayed in the pen, and the eleven that ran.
STAYED_43 = [(-370, 260), (-250, 300), (-330, 140), (-200, 170), (-360, 10), (-220, 40)]
RAN_43 = [(-20, 120), (60, 280), (110, 40), (180, 200), (240, 340), (260, 80), (320, 230), (370, -20),
          (395, 130), (400, 330), (190, -40)]


def p43():
    meadow = [box("Meadow", (0, 165), (920, 570), "#CDEFB5", "roundrect", radius=36)]
    fence = "#9C6B3F"
    posts = [(-440, y) for y in (-70, 10, 90, 170, 250, 330)] + [(-140, y) for y in (-70, 10, 250, 330)]
    meadow += [line("RailTop", [(-440, 360), (-140, 360)], fence, 14),
               line("RailBottom", [(-440, -100), (-140, -100)], fence, 14),
               line("RailLeft", [(-440, 360), (-440, -100)], fence, 14),
               line("RailRight1", [(-140, 360), (-140, 210)], fence, 14),
               line("RailRight2", [(-140, 50), (-140, -100)], fence, 14),
               line("BrokenRail", [(-140, 200), (-100, 130)], fence, 12)]
    meadow += [box(f"Post{i}", p, (24, 44), "#7A4E2A", "roundrect", radius=6) for i, p in enumerate(posts)]
    stayed = [emoji(f"Stayed{i + 1}", p, 100, "🐑") for i, p in enumerate(STAYED_43)]
    ran = [emoji(f"Ran{i + 1}", p, 92, "🐑", mirror=True, rot=-8) for i, p in enumerate(RAN_43)]
    rings = [ring(f"Count{i + 1}", p, 128, color=MINT, width=9, badge=i + 1, active=False)
             for i, p in enumerate(STAYED_43)]
    check = check_key([bind("CheckText", "/", "NumberPad/Screen/Display")])
    return puzzle(43, "A farmer had 17 sheep. All but 6 ran away. How many sheep does he have now?",
                  meadow + stayed + ran + rings +
                  [number_pad([{"path": "Screen/Display", "type": "Properties", "IntegerValue": 6}], [check]),
                   continue_prefab(CONTINUE_ABOVE_PAD)],
                  {"ContinueButton": "ContinueButton", "Results": [f"Count{i + 1}" for i in range(6)]})


def p68():
    phone = node("Phone", rect((-170, 150), (260, 460)), children=[
        box("Case", (0, 0), (260, 460), INDIGO_DARK, "roundrect", radius=44),
        box("Glass", (0, 0), (224, 400), "#DDF1FF", "roundrect", radius=26),
        box("Camera", (0, 208), (60, 12), "#1F1D55", "roundrect", radius=6),
        emoji("Face", (0, 30), 150, "🙂"),
        emoji("Wave", (55, -120), 90, "👋"),
    ])
    bubble = node("Bubble", rect((200, 250), (330, 200)), [image(WHITE, "roundrect", raycast=False, radius=50)], [
        box("Outline", (0, 0), (330, 200), INDIGO, "roundrect", radius=50, outline=True, lineWidth=6),
        polygon("Tail", [(-163, 10), (-163, -60), (-240, -80)], INDIGO),
        text("Words", (0, 0), (300, 180), "Say hello!", 50, INDIGO, bold=True),
        # The reveal: the word 07734 spells, turned to read right the way the
        # phone is held when it shows.
        node("Hello", rect((0, 0), (300, 180), rot=180), [label("hELLO!", 72, CORAL, bold=True)], active=False),
    ])
    tile = node("TurnTile", rect(*CHECK_SLOT), [image("#FFE8A3", "roundrect", raycast=False, radius=36)], [
        emoji("Flip", (-205, 0), 80, "🙃"),
        text("Text", (45, 0), (400, 110), "Any way up is fine", 36, INK, bold=True)])
    return puzzle(68, "Greet the phone with the number pad. You may turn the phone any way you like!",
                  [phone, bubble,
                   number_pad([{"path": "Screen/Display", "type": "Label", "text": ""},
                               {"path": "Screen/Display", "type": "Properties", "StringValue": "07734"}], [tile]),
                   continue_prefab(CONTINUE_ABOVE_PAD)],
                  {"ContinueButton": "ContinueButton", "text": "NumberPad/Screen/Display",
                   "ObjectsToClose": ["Bubble/Words"], "Result": "Bubble/Hello"},)


PUZZLES = [p12, p13, p17, p22, p29, p31, p32, p35, p36, p37, p38, p40, p42, p43, p46, p52, p56, p62, p64, p67, p68,
           p69, p72, p73]


def templates():
    made = [("PREFABS/Spinner.json", spinner_prefab), ("PREFABS/NumberPad.json", number_pad_prefab)]
    return made + [(f"LEVELS/P{make.__name__[1:]}.json", make) for make in PUZZLES]
