"""The drag-and-select puzzles (10, 14, 15, 19, 20, 21, 39): pieces to move
out of the way, and what lies under them to select; one function a puzzle.
Written by `python3 -m levels` (run in scripts/).
"""
import math

from .lib import (INK, MINT, at, bind, button_comp, card, choice, emoji_look, image, label, ngon, option_tile,
                  question_node, question_size)

BLACK = "#000000"

def piece(name, pos, size, look, extra_props=None, children=None):
    """A piece the finger moves: it hides what lies under it from presses."""
    props = {"type": "Properties", "Draggable": True}
    props.update(extra_props or {})
    return at(name, pos, size, look + [{"type": "BoxCollider2D"}, props], children)
def done_button(expected, y=-690):
    return at("Done", (0, y), (420, 140), [
        image(MINT, "roundrect", radius=48),
        button_comp(bind("CheckSelection", arg="Done"), name="Done"),
        {"type": "Properties", "StringValue": expected}],
        [at("Text", (0, 0), (400, 120), [label("Done", 60, "#FFFFFF", bold=True)])])
def tile(e, size):
    """An option's look: a soft tile with a picture."""
    return [option_tile()], [at("Picture", (0, 0), (size, size), [emoji_look(e)])]


def splash(lobes=7, steps=56):
    """A splat of spilt ink: a round blob with uneven rounded lobes, so it reads
    as ink and not as a disc."""
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        lobe = abs(math.cos(lobes * a / 2)) ** 3
        r = 0.34 + (0.1 + 0.05 * math.sin(3 * a)) * lobe
        pts.append([round(0.5 + r * math.cos(a), 4), round(0.5 + r * math.sin(a), 4)])
    return pts
def ink_drops():
    return [at("Drop%d" % i, pos, (d, d), [image(BLACK, "circle", raycast=False)])
            for i, (pos, d) in enumerate([((88, 70), 26), ((-92, -58), 20), ((70, -92), 16)])]


# 10: every black thing, including the question written in black ink and the
# two black things hidden under the cloud and the parcel.
def p10():
    ask = "Select every black thing, then press Done."
    ch = [choice("Question", (0, 575), (900, 250), [label(ask, question_size(ask), BLACK, hit=True, bold=True)])]
    visible = [("Ink", (-300, 250), image(BLACK, "polygon", points=splash())), ("Apple", (0, 250), emoji_look("🍎", hit=True)),
               ("Leaf", (300, 250), emoji_look("🍃", hit=True)), ("Sun", (-300, -100), emoji_look("☀️", hit=True)),
               ("Sky", (0, -100), image("#4FB0E8", "roundrect", radius=30))]
    for nm, pos, look in visible:
        ch.append(choice(nm, pos, (200, 200), [look], children=ink_drops() if nm == "Ink" else None))
    ch.append(choice("Hat", (300, -100), (190, 190), [emoji_look("🎩", hit=True)]))
    ch.append(choice("Spade", (-150, -420), (170, 170), [emoji_look("♠️", hit=True)]))
    ch.append(piece("Cloud", (300, -100), (300, 260), [emoji_look("☁️", hit=True)]))
    ch.append(piece("Parcel", (-150, -420), (280, 280), [emoji_look("📦", hit=True)]))
    ch += [done_button("Question,Ink,Hat,Spade")]
    # The tick stands beside Done, clear of the things just chosen.
    return card(10, None, ch, {"AllObjects": ["Question", "Ink", "Apple", "Leaf", "Sun", "Sky", "Hat", "Spade"]},
                appear_at="Done")


# 14: the big "8" is only two rings stacked; the digit 8 lies under it.
def p14():
    ch = []
    digits = [("Three", "3", (-300, 250)), ("Six", "6", (0, 250)), ("Nine", "9", (300, 250)),
              ("LetterB", "B", (-300, -200)), ("Zero", "0", (300, -200)), ("Eight", "8", (0, -200))]
    for nm, d, pos in digits:
        ch.append(choice(nm, pos, (200, 200), [option_tile()], access="Digit " + d,
                         children=[at("Text", (0, 0), (180, 180), [label(d, 130, BLACK, bold=True)])]))
    # Behind the rings only their own outline is filled, wide enough to hide
    # the 8 tile at rest; dragged over another tile it covers no more than the
    # rings themselves do.
    rings = piece("Rings", (0, -200), (240, 450), [image("#FFFFFF00", "rect")], children=[
        at("Face", (0, 0), (220, 440), [image("#FFFFFF", "roundrect", raycast=False, radius=110)]),
        at("Top", (0, 110), (220, 220), [image("#F6C343", "circle", raycast=False, outline=True, lineWidth=36)]),
        at("Bottom", (0, -110), (220, 220), [image("#F6C343", "circle", raycast=False, outline=True, lineWidth=36)])])
    ch += [rings, done_button("Eight")]
    return card(14, "Select the digit 8, then press Done.", ch,
                {"AllObjects": ["Three", "Six", "Nine", "LetterB", "Zero", "Eight"]}, appear_at="Done")


# 15: everything goes into the box, the question's own text too.
def p15():
    slot = {"HasTargetPosition": True, "Target": "Box/Slot"}
    ch = [piece("Question", (0, 585), (820, 150), [label("Put everything in the box.", 58, hit=True, bold=True)], slot),
          at("Box", (0, -430), (560, 420), [image("#C68B59", "roundrect", radius=30), {"type": "BoxCollider2D"},
                                              {"type": "Properties", "StringValue": "Question,Apple,Ball,Books"}],
               [at("Slot", (0, 40), (10, 10)), at("Word", (0, -150), (400, 80), [label("BOX", 60, "#3A2210", bold=True)])])]
    for nm, e, pos in [("Apple", "🍎", (-300, 200)), ("Ball", "⚽", (0, 250)), ("Books", "📚", (300, 200))]:
        ch.append(piece(nm, pos, (200, 200), [emoji_look(e, hit=True)], slot))
    return card(15, None, ch, {"SurfaceArea": "Box"}, indication=(0, 0))


# 19: all the food can be eaten; the plate under the pile cannot.
def p19():
    ch = []
    for i, (nm, e) in enumerate([("Banana", "🍌"), ("Cheese", "🧀"), ("Carrot", "🥕"), ("Bread", "🍞")]):
        look, kids = tile(e, 170)
        ch.append(choice(nm, (-360 + 240 * i, 300), (210, 210), look, children=kids))
    ch.append(choice("Plate", (0, -250), (420, 420), [emoji_look("🍽️", hit=True)], True))
    for nm, e, pos, s in [("Spaghetti", "🍝", (-60, -200), 300), ("Salad", "🥗", (90, -300), 280),
                          ("Chicken", "🍗", (-40, -330), 240)]:
        ch.append(piece(nm, pos, (s, s), [emoji_look(e, hit=True)]))
    return card(19, "Which one can't you eat?", ch)


# 20: the round shapes are an oval, a many-sided polygon and a rounded square;
# the only true circle is the letter o of "out".
def p20():
    ch = []
    for i, ch_ in enumerate("out?"):
        look = [label(ch_, 110, INK, hit=ch_ == "o", bold=True)]
        if ch_ == "o":
            ch.append(choice("LetterO", (-70 + 70 * i, 490), (70, 110), look, True, "o"))
        else:
            ch.append(at("Letter%d" % i, (-70 + 70 * i, 490), (70, 110), look))
    shapes = [("Oval", (-250, 150), (300, 200), image("#F6C343", "circle")),
              ("Polygon", (250, 150), (240, 240), image("#4FB0E8", "polygon", points=ngon(14))),
              ("RoundSquare", (-250, -250), (240, 240), image("#FF8A5B", "roundrect", radius=90)),
              ("Nonagon", (250, -250), (240, 240), image("#9B7BE0", "polygon", points=ngon(9)))]
    for nm, pos, size, look in shapes:
        ch.append(choice(nm, pos, size, [look]))
    # A set square to push about: nothing else on the card may be round.
    ch.append(piece("SetSquare", (0, -560), (220, 220), [emoji_look("📐", hit=True)]))
    return card(20, "Tap the circle. Is it in, or", ch, q_y=610, q_h=130)


# 21: the green things are decoys; the word "green" is the answer.
def p21():
    ch = [choice("Word", (0, 480), (560, 150), [label("green", 100, "#E23B3B", hit=True, bold=True)], True, "green")]
    for nm, pos, look in [("Frog", (-250, 100), emoji_look("🐸", hit=True)), ("Clover", (250, 100), emoji_look("🍀", hit=True)),
                          ("Box", (-250, -300), image(MINT, "roundrect", radius=30)),
                          ("GreenApple", (250, -300), emoji_look("🍏", hit=True))]:
        ch.append(choice(nm, pos, (240, 240), [look]))
    ch.append(piece("Leaf", (0, -80), (220, 220), [emoji_look("🍃", hit=True)]))
    return card(21, "Tap on", ch, q_y=620, q_h=100)


# 39: nothing in the picture is wrong; "misteak" in the question is.
def p39():
    ch = [choice("Misteak", (0, 560), (380, 110), [label("misteak", 58, INK, hit=True, bold=True)], True, "misteak"),
          question_node("in this picture.", 460, 100, name="QuestionEnd")]
    for nm, e, pos in [("House", "🏠", (-250, 150)), ("Tree", "🌳", (250, 150)),
                       ("Dog", "🐶", (-250, -250)), ("Sun", "🌞", (250, -250))]:
        look, kids = tile(e, 200)
        ch.append(choice(nm, pos, (260, 260), look, children=kids))
    ch.append(piece("Cloud", (0, -560), (260, 200), [emoji_look("☁️", hit=True)]))
    return card(39, "Spot the", ch, q_y=660, q_h=100)


def templates():
    return [(f"LEVELS/P{n}.json", make) for n, make in
            [(10, p10), (14, p14), (15, p15), (19, p19), (20, p20), (21, p21), (39, p39)]]
