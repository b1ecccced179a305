"""Small builders for the game's JSON templates (scene nodes, widgets, bindings).

Every generator in this package builds on these, so every screen shares one
palette and one set of widget shapes.
"""
import json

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
          picture=None, room=None, size_group=None):
    """A text label; shrink_to: the smallest font size a text too big for the
    label may shrink to (a line that does not wrap then shows its end); for
    picture, room and size_group see classify()."""
    c = {"type": "Label", "text": text, "fontSize": size, "color": color}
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
