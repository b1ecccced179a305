"""Small builders for the game's JSON templates (scene nodes, widgets, bindings).

Every generator in this package builds on these, so every screen shares one
palette and one set of widget shapes, and every puzzle template one card:
card() makes it, the families add only their drawing and answer widgets.
"""
import json
import math

# One palette for the whole game.
INK = "#2E2A4F"          # text on light surfaces
INDIGO = "#3D3B8E"       # bars and panel bodies
INDIGO_DARK = "#2A2870"
CREAM = "#FFF6E9"        # game background
CARD = "#FFFFFF"         # puzzle card
MINT = "#1B7F4A"         # positive buttons
AMBER = "#FFB84D"        # secondary buttons
CORAL = "#C83737"        # wrong / danger
SKY = "#2369C8"
OPTION = "#EEF0FB"       # tiles of things to choose
MUTED = "#5F5B99"
WHITE = "#FFFFFF"

# The puzzle card, as every puzzle template draws it, and where the main
# scene's puzzle holder puts its centre (y up from the screen's middle): its
# foot ends where the banner's 100-pixel strip at the screen's foot begins.
CARD_SIZE = (1000, 1650)
CARD_RADIUS = 60
HOLDER_Y = -35
# The card's foot in screen pixels from the top of the 1920-high screen.
CARD_BOTTOM = 1920 // 2 - HOLDER_Y + CARD_SIZE[1] // 2


def rect(pos=(0, 0), size=(100, 100), anchor=None, anchor_min=None, anchor_max=None,
         pivot=None, scale=None, rot=None, stretch=False):
    r = {}
    if stretch:
        r["stretch"] = True
    if anchor is not None:
        r["anchor"] = list(anchor)
    if anchor_min is not None:
        r["anchorMin"] = list(anchor_min)
    if anchor_max is not None:
        r["anchorMax"] = list(anchor_max)
    if pivot is not None:
        r["pivot"] = list(pivot)
    if not stretch or pos != (0, 0):
        r["pos"] = list(pos)
    if not stretch or size != (100, 100):
        r["size"] = list(size) if not stretch or size != (100, 100) else [0, 0]
    if scale is not None:
        r["scale"] = [scale, scale, scale] if isinstance(scale, (int, float)) else list(scale)
    if rot is not None:
        r["rot"] = rot
    return r


def node(name, r=None, comps=(), children=(), active=True, **extra):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r:
        n["rect"] = r
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    n.update(extra)
    return n


def image(color=WHITE, shape="rect", raycast=True, **sprite):
    s = {"shape": shape}
    s.update(sprite)
    c = {"type": "Image", "color": color, "sprite": s}
    if not raycast:
        c["raycastTarget"] = False
    return c


def emoji_image(glyph, raycast=False):
    return {"type": "Image", "sprite": {"shape": "emoji", "emoji": glyph}, "raycastTarget": raycast}


def is_picture(text):
    """A label is a picture, not text to read, when no two letters stand
    together in it: a digit on a clock, a sign in a drawn sum, a single
    letter tile, an emoji object. Pictures keep their size at every text
    size, so the drawing they belong to stays whole."""
    run = 0
    for ch in text:
        run = run + 1 if ch.isalpha() else 0
        if run >= 2:
            return False
    return bool(text)


def classify(c, picture=None, room=None, size_group=None):
    """Adds the text-size marks to a Label component: `picture` (None: by
    is_picture, unless the label shrinks to fit, as a number display does),
    `room` (reference pixels its box may grow by) and `size_group`."""
    if picture is None:
        picture = not c.get("shrinkToFit") and is_picture(c["text"])
    if picture:
        c["picture"] = True
    if room:
        c["room"] = room
    if size_group:
        c["sizeGroup"] = size_group
    return c


def label(text, size=48, color=INK, align="center", valign="middle", bold=False, wrap=True, shrink_to=None,
          picture=None, room=None, size_group=None, hit=False):
    """A text label; shrink_to: the smallest font size a text too big for the
    label may shrink to (a line that does not wrap then shows its end); hit:
    presses land on it (a word that is itself an answer); for picture, room
    and size_group see classify()."""
    c = {"type": "Label", "text": text, "fontSize": size, "color": color}
    if hit:
        c["raycastTarget"] = True
    if align != "center":
        c["align"] = align
    if valign != "middle":
        c["valign"] = valign
    if bold:
        c["bold"] = True
    if not wrap:
        c["wrap"] = False
    if shrink_to is not None:
        c["shrinkToFit"] = True
        c["minFontSize"] = shrink_to
    return classify(c, picture, room, size_group)


def bind(method, target="/", arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button_comp(*bindings, name=None, interactable=True, cancel=False):
    c = {"type": "Button", "onClick": list(bindings)}
    if name:
        c["accessibleName"] = name
    if not interactable:
        c["interactable"] = False
    if cancel:
        c["cancel"] = True  # Escape and the Back key press it
    return c


def text_button(name, text, pos, size, bindings, color=MINT, text_color=WHITE, font=56, r=None, access=None,
                cancel=False):
    """A rounded button with a centred caption."""
    return node(name, r or rect(pos, size), [
        image(color, "roundrect", radius=min(size) * 0.3),
        button_comp(*bindings, name=access, cancel=cancel),
    ], [node("Text", rect(stretch=True), [label(text, font, text_color, bold=True)])])


def select_button(access):
    """The button of a thing to choose: a press hands it to the controller's
    SelectOption."""
    return button_comp(bind("SelectOption"), name=access)


def choice(name, pos, size, look, right=False, access=None, children=None):
    """A thing to choose: its look (image or label components), its button
    (named `access`, else `name`) and whether the answer needs it chosen."""
    needs = {"type": "Properties", "NeedsToBeSelected": right}
    return at(name, pos, size, list(look) + [select_button(access or name), needs], children)


def option_tile(color=OPTION):
    """The rounded tile a thing to choose stands on."""
    return image(color, "roundrect", radius=36)


def continue_prefab(y=None, h=130, name=None):
    """The Continue button a puzzle shows once solved (PREFABS/ContinueButton):
    where the prefab stands, or centred at `y` and `h` high."""
    b = {"template": "PREFABS/ContinueButton"}
    if name:
        b["name"] = name
    if y is not None:
        b["rect"] = {"pos": [0, y], "size": [520, h]}
    return b


def ngon(k, rot=0):
    """The corners of a regular k-gon in the unit square, the first at `rot`
    degrees from the right."""
    return [[round(0.5 + 0.5 * math.cos(math.radians(rot + 360 * i / k)), 4),
             round(0.5 + 0.5 * math.sin(math.radians(rot + 360 * i / k)), 4)] for i in range(k)]


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def at(name, pos, size, comps=None, children=None, scale=None):
    """A node placed by its position and size alone."""
    return node(name, rect(pos, size, scale=scale), comps or (), children or ())


def num(v):
    """Whole numbers stay integers so the templates read cleanly."""
    v = round(v, 4)
    return int(v) if v == int(v) else v


def pt(p):
    return [num(p[0]), num(p[1])]


def box(name, pos, size, color, shape="rect", rot=None, active=True, children=(), **sprite):
    """A shape drawn in one colour that presses pass through; `sprite`: the
    shape's own settings (radius, points, outline, lineWidth, ...)."""
    return node(name, rect(pt(pos), pt(size), rot=rot), [image(color, shape, raycast=False, **sprite)], children,
                active=active)


def text(name, pos, size, words, font=48, color=INK, bold=False, rot=None, scale=None, enabled=True, **kw):
    """A node that shows one label; `kw` go to label() (align, wrap,
    shrink_to, hit, ...)."""
    comp = label(words, font, color, bold=bold, **kw)
    if not enabled:
        comp["enabled"] = False
    return node(name, rect(pt(pos), pt(size), rot=rot, scale=scale), [comp])


def emoji(name, pos, size, glyph, rot=None, mirror=False, active=True):
    """A picture of one emoji; `size` is one number for a square or a pair."""
    s = size if isinstance(size, (list, tuple)) else (size, size)
    return node(name, rect(pt(pos), pt(s), rot=rot, scale=[-1, 1, 1] if mirror else None), [emoji_image(glyph)],
                active=active)


def emoji_look(glyph, color=WHITE, hit=False):
    """The image of an emoji kept at its own aspect, tinted by `color`; `hit`:
    presses land on it."""
    return {"type": "Image", "color": color, "sprite": {"shape": "emoji", "emoji": glyph},
            "raycastTarget": hit, "preserveAspect": True}


# Questions read alike from puzzle to puzzle: two sizes by length, a short
# question (up to SHORT_QUESTION characters) large, a longer one a little
# smaller so that it keeps to three or four lines; the very longest (over
# LONG_QUESTION characters, a paragraph of a riddle) smaller again, so it
# still keeps to four.
SHORT_QUESTION, LONG_QUESTION = 60, 100
QUESTION_SIZES = (58, 52, 48)


def question_size(text):
    n = len(text)
    return QUESTION_SIZES[0] if n <= SHORT_QUESTION else QUESTION_SIZES[1] if n <= LONG_QUESTION else QUESTION_SIZES[2]


# Screen y (from the top of the 1920-high screen) below which the panels
# over a puzzle begin: under the lowest question box of the 78 puzzles, so a
# question shows whole above a panel, never cut through a line.
SCREEN_H = 1920
PANEL_TOP = 640
# The same line in the card's space (y up from its centre).
CARD_PANEL_Y = SCREEN_H // 2 - HOLDER_Y - PANEL_TOP
# Reference pixels kept between a grown text and what stands below it.
ROOM_GAP = 16


def _placed(n, parent_box, outer):
    """(x0, y0, x1, y1) of node `n` in the card's space, from its parent's
    box (x0, y0, x1, y1 of the parent's own rectangle) and its parent's
    transform `outer` (a function of a point in the parent's local space)."""
    r = n.get("rect", {})
    pw, ph = parent_box[2] - parent_box[0], parent_box[3] - parent_box[1]
    if r.get("stretch"):
        amin, amax = (0, 0), (1, 1)
    else:
        amin = r.get("anchorMin", r.get("anchor", (0.5, 0.5)))
        amax = r.get("anchorMax", r.get("anchor", (0.5, 0.5)))
    pivot = r.get("pivot", (0.5, 0.5))
    size = r.get("size", (0, 0) if r.get("stretch") else (100, 100))
    w, h = (amax[0] - amin[0]) * pw + size[0], (amax[1] - amin[1]) * ph + size[1]
    pos = r.get("pos", (0, 0))
    # The pivot's place in the parent's local space, as the engine puts it.
    ax = amin[0] + (amax[0] - amin[0]) * pivot[0]
    ay = amin[1] + (amax[1] - amin[1]) * pivot[1]
    px, py = parent_box[0] + ax * pw + pos[0], parent_box[1] + ay * ph + pos[1]
    sc = r.get("scale", (1, 1, 1))
    sx, sy = (sc[0] or 1), (sc[1] or 1)  # a body at zero scale counts at its full size
    rot = math.radians(r.get("rot", 0))
    cs, sn = math.cos(rot), math.sin(rot)

    def inner(p):
        x, y = p[0] * sx, p[1] * sy
        return outer((px + cs * x - sn * y, py + sn * x + cs * y))
    own = (-pivot[0] * w, -pivot[1] * h, (1 - pivot[0]) * w, (1 - pivot[1]) * h)
    corners = [inner((own[0], own[1])), inner((own[2], own[1])), inner((own[0], own[3])), inner((own[2], own[3]))]
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return (min(xs), min(ys), max(xs), max(ys)), own, inner


def _shows(n):
    """Whether anything of the node itself is drawn: an image that is not
    wholly transparent, a text (or the place of one), a field, or a prefab's
    contents."""
    if "template" in n or "prefab" in n:
        return True
    for c in n.get("components", ()):
        kind = c.get("type")
        if kind == "Image" and not (len(c.get("color", "")) == 9 and c["color"].endswith("00")):
            return True
        if kind in ("Label", "InputField"):  # an empty text is filled in later
            return True
    return False


def _boxes(n, parent_box, outer, out):
    """Every box that shows something, in the card's space, of `n` and all
    below it, shown now or later (a hidden piece may appear there)."""
    box, own, inner = _placed(n, parent_box, outer)
    if _shows(n):
        out.append((n, box))
    for c in n.get("children", ()):
        _boxes(c, own, inner, out)


# What a line of text takes, roughly, as a share of its font size: a letter's
# width (a little over the fonts' average, so a guess errs on the wide side)
# and the step from one line to the next.
EM_WIDTH = {True: 0.64, False: 0.58}
LINE_STEP = 1.17
LARGEST = 1.4  # the largest text size


def grown_height(lab, width):
    """A generous guess at the height a label's text takes at the largest
    text size in a box `width` wide, wrapped at spaces."""
    size = lab.get("fontSize", 48) * LARGEST
    per_line = max(1, int(width / (size * EM_WIDTH[bool(lab.get("bold"))])))
    lines = 0
    for para in (lab.get("text") or "").split("\n"):
        line = 0
        lines += 1
        for word in para.split():
            if line and line + 1 + len(word) > per_line:
                lines += 1
                line = len(word)
            else:
                line += (1 if line else 0) + len(word)
    return lines * size * LINE_STEP


def give_room(holder, keep_above=None):
    """Gives each text that stands on `holder` by itself (a question, a tip
    under a drawing, a panel's message) the free height below it to grow
    into at a larger text size: down to what stands under it across its
    width, or the holder's foot, and for a text wholly above `keep_above`
    (a y in the holder's space), that line; and no more than it could take
    at the largest text size, so the room is not kept from a mark for
    nothing. Captions of buttons, pictures,
    lines that never wrap and bottom-aligned texts get none."""
    w, h = holder["rect"]["size"]
    half = (-w / 2, -h / 2, w / 2, h / 2)
    boxes = []
    for c in holder.get("children", ()):
        _boxes(c, half, lambda p: p, boxes)
    for c in holder.get("children", ()):
        comps = c.get("components", ())
        lab = next((x for x in comps if x.get("type") == "Label"), None)
        if not lab or any(x.get("type") == "Button" for x in comps) or lab.get("picture") or \
                lab.get("wrap") is False or lab.get("valign") == "bottom":
            continue
        box = _placed(c, half, lambda p: p)[0]
        floor = -h / 2 + ROOM_GAP
        if keep_above is not None and box[1] >= keep_above:
            floor = max(floor, keep_above)
        for n, b in boxes:
            if n is c or b[2] <= box[0] or b[0] >= box[2] or b[1] >= box[1]:
                continue  # beside it, or wholly above its foot
            if b[0] <= box[0] and b[2] >= box[2] and b[3] >= box[3] and b[1] <= -h / 2 + ROOM_GAP:
                continue  # a backdrop or frame it stands on, down to the foot
            floor = max(floor, min(b[3], box[1]) + ROOM_GAP)
        # No more than the text could take at the largest size (an empty text,
        # filled in later, may take its own height again).
        need = box[3] - box[1] if not lab.get("text") else grown_height(lab, box[2] - box[0]) - (box[3] - box[1])
        room = int(min(box[1] - floor, box[3] - box[1], need + ROOM_GAP))
        if room > 0:
            lab["room"] = room
        else:
            lab.pop("room", None)
    return holder


def puzzle_texts(card):
    """A puzzle card's texts as every puzzle has them: its question sized by
    question_size(), and its texts given room to grow, a question keeping
    above the panels that open over the puzzle."""
    for c in card.get("children", ()):
        lab = next((x for x in c.get("components", ()) if x.get("type") == "Label"), None)
        if c.get("name") == "Question" and lab:
            lab["fontSize"] = question_size(lab["text"])
    return give_room(card, CARD_PANEL_Y)


def question_node(text, y=590, h=220, name="Question"):
    """A puzzle's question across the card's width, at `y` (its centre) and
    `h` high; puzzle_texts() sets its size once the card is whole."""
    return node(name, rect((0, num(y)), (900, num(h))), [label(text, question_size(text), INK, bold=True)])


def card(n, question, children, fields=None, appear_at=None, indication=None, tail=(), q_y=590, q_h=220):
    """The card every puzzle template draws: node P<n> with the card's image and
    its Puzzle<n>Controller, the "Puzzle <n>" caption, the question, then
    `children` (the drawing and widgets), the "IndicationPlace" when
    `indication` gives its point, and `tail` (what stands over all of it: an
    answer bar, a check button).

    `question`: its text, placed by q_y and q_h; None where the family draws
    a question of its own among `children` (a question to press or to drag).
    The controller gets `fields` (the reveal's links and the family's options)
    after "IndicationAppearingPlace": `appear_at`, or the indication place when
    there is one, or none at all."""
    controller = {"type": f"Puzzle{n}Controller"}
    if appear_at is None and indication is not None:
        appear_at = "IndicationPlace"
    if appear_at is not None:
        controller["IndicationAppearingPlace"] = appear_at
    controller.update(fields or {})
    kids = [node("Number", rect((0, 740), (900, 80)), [label(f"Puzzle {n}", 40, MUTED, bold=True)])]
    if question is not None:
        kids.append(question_node(question, q_y, q_h))
    kids.extend(children)
    if indication is not None:
        kids.append(node("IndicationPlace", rect(pt(indication), (10, 10))))
    kids.extend(tail)
    return node(f"P{n}", rect((0, 0), CARD_SIZE),
                [image(CARD, "roundrect", raycast=False, radius=CARD_RADIUS), controller], kids)
