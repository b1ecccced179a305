"""Writes the templates of the outside services: assets/PREFABS/DialogBox.json.

The dialog's root carries the DialogBox component and a light veil that keeps
presses off the game while the dialog is up; its "Dialog" child is the panel
that pops in and slides out. The description and the positive button sit so
that x = 0 centres them (the dialog moves them there when it has no picture or
no second button); the panel rests at anchored y = 0.
"""

from .lib import *  # noqa: F401,F403



def dialog_box():
    panel = node("Dialog", rect((0, 0), (920, 760)), [image(WHITE, "roundrect", radius=60)], [
        node("Heading", rect((0, 260), (820, 120)), [label("", 66, INDIGO, bold=True)]),
        node("DisplayImage", rect((-300, 30), (180, 180)), [
            {"type": "Image", "sprite": {"shape": "emoji", "emoji": "⭐"}, "raycastTarget": False}]),
        node("Description", rect((120, 30), (640, 300)), [label("", 48, INK)]),
        text_button("PositiveButton", "", (-200, -250), (360, 150), [], color=MINT, font=58),
        text_button("NegativeButton", "", (200, -250), (360, 150), [], color=CORAL, font=58),
        node("Frame", rect((0, 0), (920, 760)), [
            image(INDIGO, "roundrect", raycast=False, radius=60, outline=True, lineWidth=8)]),
    ])
    box = {
        "type": "DialogBox",
        "heading": "/Dialog/Heading",
        "description": "/Dialog/Description",
        "displayImage": "/Dialog/DisplayImage",
        "positiveButton": "/Dialog/PositiveButton",
        "negativeButton": "/Dialog/NegativeButton",
        "showDisplayImage": True,
        "autoDestruct": False,
        "destructTime": 2,
        "dialog": "/Dialog",
    }
    return node("DialogBox", rect(stretch=True), [image("#2E2A4F55", "rect"), box], [panel])


def templates():
    return [("PREFABS/DialogBox.json", dialog_box)]
