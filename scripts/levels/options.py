"""The option-choice and hidden-object puzzles (2, 3, 8, 9, 41, 49, 51, 53,
57, 58, 59, 70, 75): one function a puzzle. Written by `python3 -m levels`
(run in scripts/).
"""
from .lib import (INDIGO, INK, MUTED, OPTION, at, card, choice, continue_prefab, emoji_look, image, label, ngon,
                  node, option_tile, rect, select_button)

def option(name, pos, size, right, access, children, bg=OPTION):
    return choice(name, pos, size, [option_tile(bg)], right, access, children)
def hidden(name, pos, size, e, tint, access, ref=None):
    comps = [emoji_look(e, tint, hit=True), select_button(access)]
    if ref: comps.append({"type": "Properties", "Reference": ref})
    return at(name, pos, size, comps)
# The top row starts just under the panels' top edge, so a panel over the
# puzzle covers its tiles whole rather than leaving their tops showing.
GRID = [(-220, 145), (220, 145), (-220, -305), (220, -305)]
LETTERS = "ABCD"

def picture_options(n, question, items, right):
    # items: (name, emoji, drawn size)
    ch = []
    for i, (nm, e, sz) in enumerate(items):
        ch.append(option(nm, GRID[i], (420, 420), nm == right, nm, [
            at("Picture", (0, 30), (sz, sz), [emoji_look(e)]),
            at("Name", (0, -165), (400, 70), [label(nm, 46, INK, bold=True)])]))
    return card(n, question, ch)

# 2: the real watermelon is the biggest, whatever size it is drawn.
def p2():
    return picture_options(2, "Which one is the biggest?",
         [("Apple", "🍎", 300), ("Grapes", "🍇", 250), ("Cherries", "🍒", 200), ("Watermelon", "🍉", 110)], "Watermelon")
# 3: the sun, drawn tiny, is the tallest of all.
def p3():
    return picture_options(3, "Which one is the tallest?",
         [("Giraffe", "🦒", 300), ("Sun", "☀️", 100), ("Tower", "🏢", 260), ("Tree", "🌳", 230)], "Sun")

# 8: the circle has the most sides: infinitely many.
def p8():
    shapes = [("Triangle", image("#FF8A5B", "polygon", raycast=False, points=ngon(3, 90)), 260),
              ("Hexagon", image("#4FB0E8", "polygon", raycast=False, points=ngon(6, 90)), 280),
              ("Circle", image("#F6C343", "circle", raycast=False), 200),
              ("Decagon", image("#9B7BE0", "polygon", raycast=False, points=ngon(10, 90)), 290)]
    ch = []
    for i, (nm, im, sz) in enumerate(shapes):
        ch.append(option(nm, GRID[i], (420, 420), nm == "Circle", nm, [
            at("Shape", (0, 20), (sz, sz), [im]),
            at("Letter", (-160, 160), (70, 70), [label(LETTERS[i], 46, MUTED, bold=True)])]))
    return card(8, "Which shape has the most sides?", ch)

# 9: the emoji rebus lion + crown is The Lion King.
def p9():
    ch = [at("Lion", (-150, 310), (240, 240), [emoji_look("🦁")]), at("Plus", (0, 310), (80, 80), [label("+", 90, MUTED, bold=True)]),
           at("Crown", (150, 310), (240, 240), [emoji_look("👑")])]
    films = ["King Kong", "Lion King", "The Jungle Book", "Madagascar"]
    for i, f in enumerate(films):
        # In the card's middle, narrower than it by room for the tick beside
        # the right film.
        ch.append(option(f.replace(" ", ""), (0, 60 - 190 * i), (640, 160), f == "Lion King", f,
                         [at("Text", (0, 0), (610, 140), [label(f.upper(), 56, INK, bold=True)])]))
    return card(9, "These two pictures name a film. Which one?", ch)

# 41 and 59: the Earth has lived far longer than any creature on it.
def p41():
    LIVED = [("Tortoise", "🐢"), ("Dinosaur", "🦖"), ("Whale", "🐋"), ("Earth", "🌍")]
    ch = []
    for i, (nm, e) in enumerate(LIVED):
        ch.append(option(nm, GRID[i], (420, 420), nm == "Earth", nm, [
            at("Name", (0, -150), (400, 80), [label(nm, 50, INK, bold=True)]),
            at("Picture", (0, 40), (230, 230), [emoji_look(e)])]))
    return card(41, "Which of these has lived the longest?", ch)

def p59():
    ch = []
    # The first row starts under the panels' top, so a panel covers it whole.
    rows = [265, 65, -135, -335]
    # The options with the dot they are joined to stand in the card's middle.
    x = 152
    # Other long lives than 41's, so the pair shares its hint but not its drawing.
    order = [("Oak tree", "🌳"), ("Elephant", "🐘"), ("Crocodile", "🐊"), ("Earth", "🌍")]
    for (nm, e), y in zip(order, rows):
        ch.append(option(nm.replace(" ", ""), (x, y), (560, 170), nm == "Earth", nm, [
            at("Picture", (-190, 0), (130, 130), [emoji_look(e)]),
            at("Name", (60, 0), (340, 110), [label(nm, 54, INK, bold=True)])]))
    # From the dot to the Earth's left edge; nothing of it shows until it draws itself.
    ch.append(at("Line", (x - 415, -185), (270, 300), [dict(image("#34C27A", "line", raycast=False, points=[[0, 1], [1, 0]], lineWidth=14), fillAmount=0)]))
    # The line a drag from the dot draws to the finger; the controller lays it out.
    ch.append(node("JoinLine", rect((x - 550, -35), (1, 1)), [image(INDIGO, "line", raycast=False, points=[[0, 0], [1, 1]],
                                                              lineWidth=12)], active=False))
    ch.append(at("Dot", (x - 550, -35), (70, 70), [image(INDIGO, "circle", raycast=False)]))
    ch.append(continue_prefab(-690, 140))
    return card(59, "Join the dot to the one that has lived the longest.", ch,
                {"ContinueButton": "ContinueButton", "Line": "Line", "JoinFrom": "Dot", "JoinLine": "JoinLine"})

# 58 and 75: each figure is a digit touching its own mirror image: 1, 2, 3, 4, so 5 comes next.
def cell(name, pos, d, font=120, mirrored=True, bg="#F4F4FA", ink=INK):
    kids = []
    if mirrored:
        kids.append(at("Mirror", (-32, 0), (64, 150), [label(d, font, ink, bold=True)], scale=(-1, 1, 1)))
        kids.append(at("Digit", (32, 0), (64, 150), [label(d, font, ink, bold=True)]))
    else:
        kids.append(at("Digit", (-32, 0), (64, 150), [label(d, font, ink, bold=True)]))
        kids.append(at("Digit2", (32, 0), (64, 150), [label(d, font, ink, bold=True)]))
    return at(name, pos, (170, 190), [image(bg, "roundrect", raycast=False, radius=24)], kids)
def mirror_puzzle(n, run, choices, bg, ink, opt_bg, fields, lift=0, after=()):
    """`run`: the four digits shown; `choices`: (letter, digit, mirrored) with C
    right; `fields`: the controller's reveal; `after`: what stands over the options."""
    ch = []
    xs = [-360, -180, 0, 180]
    pat = [cell("C%d" % (i + 1), (x, 340), d, bg=bg, ink=ink) for i, (x, d) in enumerate(zip(xs, run))]
    pat.append(at("Next", (360, 340), (170, 190), [image(bg, "roundrect", raycast=False, radius=24)],
                    [at("Mark", (0, 0), (150, 150), [label("?", 120, "#E0504F", bold=True)])]))
    ch.append(at("Pattern", (0, 0), (0, 0), None, pat))
    pos = [(-220, -10 + lift), (220, -10 + lift), (-220, -370 + lift), (220, -370 + lift)]
    for (L, d, m), p in zip(choices, pos):
        ch.append(option("Option" + L, p, (400, 320), L == "C", "Option " + L, [
            at("Letter", (-150, 115), (70, 70), [label(L, 48, MUTED, bold=True)]),
            cell("Figure", (0, -10), d, mirrored=m, bg=bg, ink=ink)], bg=opt_bg))
    return card(n, "Which figure comes next?", ch + list(after), fields)
def p58():
    return mirror_puzzle(58, "1234", [("A", "6", True), ("B", "5", False), ("C", "5", True), ("D", "7", True)],
                         "#F4F4FA", INK, OPTION, {"ObjectsToClose": ["Pattern/C%d/Mirror" % i for i in range(1, 5)]})
# 75 runs on from where 58 stopped, in its own colours: 5, 6, 7, 8, so 9.
def p75():
    # The continue button lower than 59's, with the options lifted, to leave the tick room under C.
    return mirror_puzzle(75, "5678", [("A", "8", True), ("B", "9", False), ("C", "9", True), ("D", "0", True)],
                         "#FFF4E2", "#7A3E12", "#FFE7C7",
                         {"ObjectsToReverse": ["Pattern/C%d" % i for i in range(1, 5)], "ContinueButton": "ContinueButton"},
                         lift=60, after=[continue_prefab(-730, 140)])

# Hidden objects: a picture with decoys, the hidden ones tinted to blend in.
def scenery(bg, blobs):
    kids = [at("Ground", (0, 0), (900, 1000), [image(bg, "roundrect", raycast=False, radius=40)])]
    for i, (x, y, w, h, col, shape) in enumerate(blobs):
        kids.append(at("Blob%d" % i, (x, y), (w, h), [image(col, shape, raycast=False)]))
    return kids
def decoys(items):
    return [at("Decoy%d" % i, (x, y), (s, s), [emoji_look(e, c)]) for i, (e, x, y, s, c) in enumerate(items)]

# 49: three creatures in the garden; the checklist shows a question mark until each is found.
def p49():
    bush = "#3E7A32"
    blobs = [(-300, 320, 300, 200, bush, "circle"), (250, 300, 340, 220, bush, "circle"), (0, 60, 360, 240, "#4A8A3A", "circle"),
             (-280, -200, 320, 240, bush, "circle"), (270, -260, 300, 220, "#4A8A3A", "circle"), (0, -380, 360, 160, bush, "circle")]
    garden = scenery("#6DB84F", blobs)
    garden += decoys([("🌼", -120, 380, 90, "#FFFFFF"), ("🌷", 380, 60, 100, "#FFFFFF"), ("🌿", -380, 40, 110, "#FFFFFF"),
                      ("🌼", 120, -120, 80, "#FFFFFF"), ("🌸", -60, -290, 90, "#FFFFFF"), ("🍄", 380, -420, 90, "#FFFFFF"),
                      ("🌿", 150, 400, 100, "#FFFFFF"), ("🌷", -380, -420, 90, "#FFFFFF")])
    tint = "#2F6A2AB0"
    garden += [hidden("Ladybird", (-300, -210), (140, 140), "🐞", tint, "Ladybird", "Checklist/Slot1/Cover"),
               hidden("Butterfly", (260, 310), (150, 150), "🦋", tint, "Butterfly", "Checklist/Slot2/Cover"),
               hidden("Snail", (20, 50), (140, 140), "🐌", tint, "Snail", "Checklist/Slot3/Cover")]
    slots = []
    for i, (e, x) in enumerate([("🐞", -200), ("🦋", 0), ("🐌", 200)]):
        slots.append(at("Slot%d" % (i + 1), (x, 0), (150, 150), [image("#F4F4FA", "roundrect", raycast=False, radius=30)], [
            at("Icon", (0, 0), (110, 110), [emoji_look(e)]),
            at("Cover", (0, 0), (150, 150), [image("#C9C7DD", "roundrect", raycast=False, radius=30)],
                 [at("Mark", (0, 0), (120, 120), [label("?", 90, INK, bold=True)])])]))
    return card(49, "Three little creatures hide in this garden. Find them all!",
                [at("Checklist", (0, 380), (700, 170), None, slots), at("Garden", (0, -310), (900, 1000), None, garden)],
                {"AllObjects": ["Garden/Ladybird", "Garden/Butterfly", "Garden/Snail"]})

def one_hidden(n, question, bg, blobs, decoy_items, found, front=()):
    pic = scenery(bg, blobs) + decoys(decoy_items) + [found] + [
        dict(d, name="Front%d" % i) for i, d in enumerate(decoys(list(front)))]
    return card(n, question, [at("Picture", (0, -150), (900, 1000), None, pic)])

def p51():
    rock = "#8E8E96"; rock2 = "#7A7A84"
    return one_hidden(51, "A panda is hiding among the rocks. Can you spot it?", "#C9CCD6",
               [(-300, 330, 260, 200, rock, "circle"), (40, 340, 300, 220, rock2, "circle"), (320, 300, 220, 180, rock, "circle"),
                (-330, 40, 220, 200, rock2, "circle"), (0, 20, 260, 240, rock, "circle"), (310, 0, 260, 220, rock2, "circle"),
                (-280, -280, 300, 240, rock, "circle"), (80, -300, 240, 200, rock2, "circle"), (330, -340, 200, 180, rock, "circle")],
               [("🪨", -120, 200, 130, "#FFFFFF"), ("🪨", 180, -150, 120, "#FFFFFF"), ("🪨", -200, -420, 110, "#FFFFFF")],
               hidden("Panda", (310, 0), (160, 160), "🐼", "#7A7A8470", "Panda"))
def p53():
    mud = "#6B4423"; mud2 = "#7C5230"
    return one_hidden(53, "A pig has been rolling in the mud. Find the pig!", "#A77B4F",
               [(-280, 300, 300, 200, mud, "circle"), (220, 320, 340, 210, mud2, "circle"), (-40, 40, 380, 250, mud, "circle"),
                (300, -120, 280, 220, mud2, "circle"), (-300, -220, 300, 230, mud2, "circle"), (100, -380, 360, 180, mud, "circle")],
               [("🪵", -330, 60, 130, "#FFFFFF"), ("🌾", 380, 420, 100, "#FFFFFF"), ("🪵", 60, -200, 120, "#FFFFFF")],
               hidden("Pig", (-300, -220), (170, 170), "🐖", "#6E4526", "Pig"))
def p57():
    return one_hidden(57, "A boy is playing hide and seek in the forest. Where is he?", "#7CC062",
               [(-320, 380, 200, 160, "#3E7A32", "circle"), (300, -400, 240, 160, "#3E7A32", "circle")],
               [("🌳", -300, 300, 220, "#FFFFFF"), ("🌲", 0, 330, 230, "#FFFFFF"), ("🌳", 300, 300, 220, "#FFFFFF"),
                ("🌲", -320, 20, 230, "#FFFFFF"), ("🌳", 0, 20, 230, "#FFFFFF"),
                ("🌳", -260, -290, 230, "#FFFFFF"), ("🌲", 40, -300, 240, "#FFFFFF"), ("🌳", 320, -300, 220, "#FFFFFF")],
               hidden("Boy", (255, 30), (150, 150), "👦", "#3A7A30B0", "Boy"), [("🌳", 330, 20, 230, "#FFFFFF")])
def p70():
    apples = []
    k = 0
    for r in range(5):
        for c in range(5):
            if (r, c) == (3, 1): continue
            apples.append(("🍎", -340 + 170 * c, 340 - 170 * r, 140, "#C0504D"))
    return one_hidden(70, "Everything here is the same... except one thing. Find the unusual thing!", "#FFF4E0", [], apples,
               hidden("Tomato", (-340 + 170 * 1, 340 - 170 * 3), (150, 150), "🍅", "#C0504D", "Unusual thing"))


def templates():
    return [(f"LEVELS/P{n}.json", make) for n, make in
            [(2, p2), (3, p3), (8, p8), (9, p9), (41, p41), (49, p49), (51, p51), (53, p53), (57, p57), (58, p58),
             (59, p59), (70, p70), (75, p75)]]
