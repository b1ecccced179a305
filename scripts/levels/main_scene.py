"""Writes the main scene (assets/scenes/main.json) and the shared prefabs.

The scene's child order matters to the game manager: the completion panel's
first child is its body and the body's second child its text; a modal panel's
first child is its body; the hint panel's body's first child is the hint
text; the gallery's first child's first child holds one entry per puzzle,
each entry with its number label first and its status holder second.
"""

import os
import re

from .lib import *  # noqa: F401,F403

GM = "/Managers/GameManager"
# Where Close sits in the gallery's and the menu's headers: the same place in both.
PANEL_CLOSE_POS = (370, -90)
SM = "/Managers/SoundManager"
EM = "/Managers/ExternalManager"
PS_ = "/Managers/PlayerSettings"
CE = "/Managers/CodeEntry"
ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def puzzle_count():
    """How many puzzles the game has: its templates LEVELS/P<N>.json, those the
    other generators write and those written by hand under assets/. They run
    from 1 without a gap, as the catalogue's rows do."""
    from . import buttons, options, patterns, select, typed
    paths = {entry[0] for module in (typed, buttons, options, patterns, select) for entry in module.templates()}
    paths.update("LEVELS/" + name for name in os.listdir(os.path.join(ASSETS, "LEVELS")))
    numbers = sorted(int(m.group(1)) for m in (re.fullmatch(r"LEVELS/P([0-9]+)\.json", p) for p in paths) if m)
    if numbers != list(range(1, len(numbers) + 1)):
        missing = sorted(set(range(1, max(numbers, default=0) + 1)) - set(numbers))
        raise SystemExit("the puzzle templates must run from P1.json without a gap; missing: %s" %
                         ", ".join("P%d.json" % n for n in missing))
    return len(numbers)


def top_button(name, icon, x, method, access):
    return node(name, rect((x, -20), (150, 170), anchor=(0.5, 1), pivot=(0.5, 1)), [
        image(INDIGO_DARK, "roundrect", radius=36),
        button_comp(bind(method, GM), name=access),
    ], [
        node("Icon", rect((0, 18), (90, 90)), [label(icon, 76, WHITE, bold=True)]),
        node("Caption", rect((0, -55), (150, 44)), [label(access, 30, "#CFCDF5")]),
    ])


def top_bar():
    # Centred in the gap between the Menu and Hint buttons.
    counter = node("KeyDisplay", rect((-80, -20), (200, 170), anchor=(0.5, 1), pivot=(0.5, 1)), [
        image("#FFE8A3", "roundrect", radius=40, raycast=False),
    ], [
        # The count keeps to its own side of the bulb; three digits and more shrink.
        node("Count", rect((42, 0), (108, 100)), [label("2", 72, INK, bold=True, wrap=False, shrink_to=36)]),
        node("Bulb", rect((-56, 0), (80, 80)), [emoji_image("💡")]),
    ])
    return node("TopBar", rect((0, 0), (0, 210), anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), [
        image(INDIGO, "rect"),
    ], [
        top_button("LevelsButton", "▦", -450, "OnGallery", "Levels"),
        top_button("MenuButton", "☰", -290, "OnMenu", "Menu"),
        counter,
        top_button("HintButton", "?", 130, "OnHint", "Hint"),
        top_button("SkipButton", "»", 290, "OnSkip", "Skip"),
        top_button("ReloadButton", "↻", 450, "OnReload", "Reload"),
    ])


# A sheet's pivot: its top edge, so that its pop, which overshoots a little,
# grows down from under the question and never over it.
TOP_EDGE = (0.5, 1)
SHEET_Y = SCREEN_H // 2 - PANEL_TOP


# Every panel over a puzzle is a sheet over the card from under the question
# to its foot, as wide as the card: the answer bars and the spinners' rows
# stand at different heights in different puzzles, and a shorter panel would
# cut one or the other in two, half of it showing as if it could be used.
SHEET_HEIGHT = CARD_BOTTOM - PANEL_TOP


def modal(name, body_children):
    """A full-screen backdrop (its alpha animated) with a body that pops in.
    The backdrop is a light white veil, so the white body carries a frame
    (its last child, after the children the game manager finds by index)."""
    size = (CARD_SIZE[0], SHEET_HEIGHT)
    frame = node("Frame", rect((0, 0), size), [
        image(INDIGO, "roundrect", raycast=False, radius=CARD_RADIUS, outline=True, lineWidth=8)])
    body = node("Body", rect((0, SHEET_Y), size, pivot=TOP_EDGE, scale=0), [
        image(WHITE, "roundrect", radius=CARD_RADIUS),
    ], list(body_children) + [frame])
    give_room(body)
    return node(name, rect(stretch=True), [image("#FFFFFF00", "rect")], [body], active=False)


def close_button(method, y):
    return text_button("CloseButton", "Close", (0, y), (360, 140), [bind(method, GM)], color=INDIGO, access="Close",
                       cancel=True)


def watch_video_button(y):
    # Wide enough for its caption to grow on one line at the largest text size.
    return text_button("WatchVideoButton", "▶  Watch video", (0, y), (760, 150), [bind("WatchVideo", GM)],
                       color=MINT, access="Watch video")


def hint_panel():
    # The text's box lies between the title and Close; the longest hint (26)
    # fits it at full size, and a longer one would shrink rather than spill.
    # Close stands where the completion panel's Next does.
    return modal("HintShowPanel", [
        node("HintText", rect((0, 180), (820, 540)), [label("", 54, INK, shrink_to=40)]),
        node("Title", rect((0, 515), (800, 100)), [label("💡 Hint", 64, INDIGO, bold=True)]),
        close_button("OnHintShowPanelClose", -210),
    ])


def fail_panel(name, title, text, close_method):
    return modal(name, [
        # As wide as the sheet less its frame's margin, so a grown title keeps clear of its sides.
        node("Title", rect((0, 500), (920, 110)), [label(title, 62, CORAL, bold=True)]),
        node("Message", rect((0, 330), (800, 220)), [label(text, 46, INK)]),
        # High enough to leave the sheet's foot to the "No video" notice.
        watch_video_button(120),
        close_button(close_method, -60),
    ])


def completion_panel():
    # The body covers the card from under the question to its foot, so the
    # question stays in view and the right mark, wherever it stands below,
    # is hidden whole; it has the card's width and corners.
    height = SHEET_HEIGHT
    body = node("Body", rect((0, SHEET_Y), (CARD_SIZE[0], height), pivot=TOP_EDGE, scale=0), [
        image(INDIGO, "roundrect", radius=CARD_RADIUS),
    ], [
        node("Title", rect((0, 390), (860, 140)), [label("🎉 Solved!", 84, WHITE, bold=True)]),
        node("CompletionText", rect((0, 150), (840, 260)), [label("", 56, "#FFE8A3")]),
        # The buttons stand low enough to leave the text room for four lines
        # at the largest text size.
        text_button("NextButton", "Next  ▶", (0, -210), (560, 170), [bind("OnNext", GM)], color=MINT, font=64,
                    access="Next"),
        text_button("ReplayButton", "↺  Replay", (0, -420), (420, 140), [bind("OnReplay", GM)], color=AMBER,
                    text_color=INK, font=52, access="Replay"),
    ])
    give_room(body)
    return node("CompletionPanel", rect(stretch=True), [image("#FFFFFF00", "rect")], [body], active=False)


def panel_header(title, close_method, children=()):
    """The bar across the top of a full-screen panel (the gallery, the menu):
    its title level with Close, which Escape and the Back key press too."""
    return node("Header", rect((0, 0), (0, 260), anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), [
        image(INDIGO, "rect"),
    ], [
        node("Title", rect((-180, PANEL_CLOSE_POS[1]), (560, 120), anchor=(0.5, 1)),
             [label(title, 72, WHITE, bold=True, align="left")]),
        text_button("CloseButton", "Close", PANEL_CLOSE_POS, (260, 130), [bind(close_method, GM)],
                    color=INDIGO_DARK, access="Close", r=rect(PANEL_CLOSE_POS, (260, 130), anchor=(0.5, 1)),
                    cancel=True),
    ] + list(children))


def gallery_entry(n):
    return node(f"Entry{n}", rect((0, 0), (180, 200), anchor=(0, 1), pivot=(0, 1)), [
        image("#EDEBFF", "roundrect", radius=40),
        dict(button_comp(bind("OnLevel", GM)), onRefused=[bind("OnLockedLevel", GM)]),
        {"type": "GalleryEntry", "number": n,
         "NumberLabel": f"/Canvas/GalleryPanel/Viewport/Entries/Entry{n}/Number",
         "StatusImage": f"/Canvas/GalleryPanel/Viewport/Entries/Entry{n}/Status/Image",
         "RecordLabel": f"/Canvas/GalleryPanel/Viewport/Entries/Entry{n}/Record"},
    ], [
        # The number is read, not a picture: it grows with the text size.
        node("Number", rect((0, 45), (170, 90)), [label(str(n), 60, INDIGO, bold=True, picture=False)]),
        node("Status", rect((0, -25), (60, 60)), [], [node("Image", rect((0, 0), (60, 60)), [emoji_image("🔒")])]),
        # When the puzzle was first solved and with how many hints; the game
        # writes it. All the height under the status, to grow with the text size.
        node("Record", rect((0, -77), (176, 44)), [label("", 26, INDIGO, wrap=False, shrink_to=18)]),
    ])


def gallery():
    cols, w, h, gap = 5, 180, 200, 20
    entries = []
    puzzles = puzzle_count()
    for i in range(puzzles):
        e = gallery_entry(i + 1)
        e["rect"]["pos"] = [(i % cols) * (w + gap), -(i // cols) * (h + gap)]
        entries.append(e)
    rows = (puzzles + cols - 1) // cols
    content_h = rows * (h + gap) - gap + 40
    container = node("Entries", rect((50, 0), (980, content_h), anchor=(0, 1), pivot=(0, 1)), [], entries)
    # The list ends above the foot of the panel, where the notice shows.
    viewport = node("Viewport", rect((0, -25), (1080, 1370)), [
        image("#00000000", "rect"),
        {"type": "ScrollRect", "content": "/Canvas/GalleryPanel/Viewport/Entries"},
    ], [container])
    header = panel_header("Levels", "OnGalleryPanelClose", [
        node("Legend", rect((0, -215), (1000, 60), anchor=(0.5, 1)),
             [label("🔒 locked    🧩 under way    ✅ solved", 36, "#CFCDF5")]),
    ])
    # At the foot of the panel, below the list and above the banner's strip, so it hides no entry.
    notice = node("AllPlayedNotice", rect((0, -782), (980, 124)), [image(MINT, "roundrect", radius=50, raycast=False)], [
        node("Text", rect(stretch=True), [label("🏆 You have played every puzzle! Pick any to play again.", 44, WHITE,
                                                 bold=True)]),
    ])
    # The same strip says why a locked entry does not open.
    locked = node("LockedNotice", rect((0, -782), (980, 124)), [image(INDIGO, "roundrect", radius=50, raycast=False)], [
        node("Text", rect(stretch=True), [label("", 44, WHITE, bold=True)]),
    ], active=False)
    return node("GalleryPanel", rect((0, 0), (1080, 0), anchor_min=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5)), [
        image(CREAM, "rect"),
    ], [viewport, header, notice, locked])


def switch(name, icon, y, method, container, target=SM, caption=None):
    """A menu row: an icon (crossed out while its switch is off) and a caption."""
    access = caption or name.replace("Button", "")
    # As wide as the pairs of buttons below, so the caption has its room after the icon's gap.
    return node(name, rect((0, y), (780, 150)), [
        image("#EDEBFF", "roundrect", radius=50),
        button_comp(bind(method, target), name=access),
    ], [
        node(container, rect((-305, 0), (110, 110)), [emoji_image(icon)], [
            node("OffMark", rect((0, 0), (130, 130)), [
                image(CORAL, "line", raycast=False, points=[[0.12, 0.12], [0.88, 0.88]], lineWidth=16)],
                 active=False),
        ]),
        # One column, one size: every row's caption grows only as far as the
        # longest one can. Its first letter keeps a gap from the icon.
        node("Caption", rect((66, 0), (580, 120)), [label(access, 52, INDIGO, bold=True, align="left",
                                                          size_group="MenuRows")]),
    ])


def menu():
    header = panel_header("Menu", "OnMenuPanelClose")
    body = node("Switches", rect((0, 275), (800, 830)), [], [
        switch("SoundButton", "🔊", 330, "OnSoundClick", "SoundIcon"),
        switch("MusicButton", "🎵", 165, "OnMusicClick", "MusicIcon"),
        switch("VibrationButton", "📳", 0, "OnVibrationClick", "VibrationIcon"),
        # The captions say the setting; the game writes them at start.
        switch("TextSizeButton", "🔠", -165, "OnTextSize", "TextSizeIcon", target=PS_, caption="Text size"),
        switch("ReduceMotionButton", "🌀", -330, "OnReduceMotion", "ReduceMotionIcon", target=PS_,
               caption="Reduce motion"),
    ])
    progress = node("ProgressButtons", rect((0, -245), (800, 150)), [], [
        text_button("MoveProgressButton", "Move progress", (-200, 0), (380, 150), [bind("OnMoveProgress", PS_)],
                    color=INDIGO, font=42, access="Move progress"),
        text_button("EnterCodeButton", "Enter a code", (200, 0), (380, 150), [bind("OnEnterCode", CE)],
                    color=INDIGO, font=42, access="Enter a code"),
    ])
    # The buttons that lead out of the game, two by two.
    external = node("ExternalButtons", rect((0, -520), (800, 340)), [], [
        text_button("ShareButton", "📤  Share", (-200, 85), (380, 150), [bind("OnShare", EM)], color=SKY,
                    font=50, access="Share"),
        text_button("RateButton", "⭐  Rate", (200, 85), (380, 150), [bind("OnRateUs", EM)], color=AMBER,
                    text_color=INK, font=50, access="Rate"),
        text_button("RateUsButton", "💬  Rate us", (-200, -85), (380, 150), [bind("OnRateUsPanel", EM)],
                    color=MINT, font=50, access="Rate us"),
        text_button("PrivacyButton", "🔏  Privacy", (200, -85), (380, 150), [bind("OnPrivacyPolicy", EM)],
                    color=INDIGO, font=50, access="Privacy"),
    ])
    # Above the banner's strip at the foot of the screen.
    footer = node("Footer", rect((0, -770), (900, 80)), [label("Quizzlewick · %d trick puzzles" % puzzle_count(), 36, MUTED)])
    return node("MenuPanel", rect((0, 0), (1080, 0), anchor_min=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5)), [
        image(CREAM, "rect"),
    ], [header, body, progress, external, footer])


def code_panel():
    """Menu, Enter a code: a field for a transfer code, a message that asks
    for one, says why one was refused or asks to confirm, the typed code read
    back whole in groups, and its buttons. It covers the menu while it is open."""
    P = "/Canvas/CodePanel/Body/"
    field = node("Field", rect((0, 430), (880, 150)), [
        image("#F3F1FF", "roundrect", radius=40),
        {"type": "InputField", "placeholder": "Transfer code", "fontSize": 46, "textColor": INK,
         "characterLimit": 4000, "accessibleName": "Transfer code", "onSubmit": [bind("OnCodeOk", CE)]},
    ], [node("Frame", rect((0, 0), (880, 150)), [image(INDIGO, "roundrect", raycast=False, radius=40,
                                                         outline=True, lineWidth=6)])])
    # What was typed, in the code's own groups and lines, so a long code can be
    # read back against the other phone's screen.
    preview = node("Preview", rect((0, -100), (880, 890)), [image("#F3F1FF", "roundrect", radius=30)], [
        node("Text", rect((0, 0), (840, 860)), [label("", 30, INK, valign="top")])])
    # From near the screen's top to 20 px above the banner's strip at its foot.
    body = node("Body", rect((0, 30), (980, 1740)), [image(WHITE, "roundrect", radius=60)], [
        node("Title", rect((0, 805), (880, 110)), [label("Enter a code", 62, INDIGO, bold=True)]),
        node("Message", rect((0, 630), (880, 220)), [label("", 38, INK)]),
        field,
        preview,
        text_button("PasteButton", "📋  Paste", (-210, -625), (380, 130), [bind("OnCodePaste", CE)], color=SKY,
                    font=46, access="Paste"),
        text_button("UndoButton", "↩  Undo", (210, -625), (380, 130), [bind("OnCodeUndo", CE)], color=AMBER,
                    text_color=INK, font=46, access="Undo"),
        text_button("OkButton", "OK", (-210, -775), (380, 140), [bind("OnCodeOk", CE)], color=MINT, font=54),
        text_button("CancelButton", "Cancel", (210, -775), (380, 140), [bind("OnCodeCancel", CE)], color=CORAL,
                    font=54, cancel=True),
        node("Frame", rect((0, 0), (980, 1740)), [image(INDIGO, "roundrect", raycast=False, radius=60,
                                                        outline=True, lineWidth=8)]),
    ])
    panel = node("CodePanel", rect(stretch=True), [image("#2E2A4F99", "rect")], [body], active=False)
    entry = {"type": "CodeEntry", "Panel": "/Canvas/CodePanel", "Field": P + "Field", "Message": P + "Message",
             "OkButton": P + "OkButton", "CancelButton": P + "CancelButton", "PasteButton": P + "PasteButton",
             "UndoButton": P + "UndoButton", "Preview": P + "Preview/Text", "Settings": PS_, "Progress": GM,
             "Hints": GM, "Gallery": GM, "Notice": "/Managers/SaveNotice"}
    return panel, entry


def progress_panel():
    """Menu, Move progress: the whole transfer code in groups of four, six to
    a line, where it went, and OK. It covers the menu while it is open."""
    body = node("Body", rect((0, 0), (980, 1720)), [image(WHITE, "roundrect", radius=60)], [
        node("Title", rect((0, 780), (880, 110)), [label("Move progress", 62, INDIGO, bold=True)]),
        node("CodeBox", rect((0, 90), (900, 1220)), [image("#F3F1FF", "roundrect", radius=30)], [
            node("Code", rect((0, 0), (860, 1180)), [label("", 40, INK, valign="top")])]),
        node("Where", rect((0, -600), (880, 140)), [label("", 40, INK)]),
        text_button("OkButton", "OK", (0, -760), (380, 150), [bind("OnMoveProgressClose", PS_)], color=MINT,
                    font=54, cancel=True),
        node("Frame", rect((0, 0), (980, 1720)), [image(INDIGO, "roundrect", raycast=False, radius=60,
                                                        outline=True, lineWidth=8)]),
    ])
    return node("ProgressPanel", rect(stretch=True), [image("#2E2A4F99", "rect")], [body], active=False)


def not_available():
    # On the fail panels' sheets, below their buttons, which ask for the video.
    return node("VideoNotAvailable", rect((0, -560), (960, 150), scale=0), [
        image(INK, "roundrect", radius=60, raycast=False),
    ], [node("Text", rect((0, 0), (860, 150)), [label("No video is ready yet. Try again soon.", 42, WHITE)])])


def save_notice():
    # Over the top bar, so the puzzle's number and question stay in view, and
    # under every panel, so none of them is hidden by it; for its few seconds
    # a tap puts it away and gives the top bar back.
    return node("SaveNotice", rect((0, SCREEN_H // 2 - 105), (1064, 204)), [
        image(INK, "roundrect", radius=30),
        button_comp(bind("OnDismiss", "/Managers/SaveNotice"), name="Save notice"),
    ], [node("Text", rect((0, 0), (960, 180)), [label("", 40, WHITE, shrink_to=30)])], active=False)


def managers():
    sources = ["Music", "Click", "Select", "Deselect", "SmallWork", "ValueChange", "Clear", "Slide",
               "Completion", "Failure"]
    source_nodes = [node(f"{s}Source", None, [{"type": "AudioSource", "clip": s, **(
        {"loop": True, "playOnAwake": True} if s == "Music" else {})}]) for s in sources]
    field = {"Music": "MusicSource", "Click": "ClickSoundSource",
             "Select": "SelectSoundSource", "Deselect": "DeselectSoundSource", "SmallWork": "SmallWorkSoundSource",
             "ValueChange": "ValueChangeSoundSource", "Clear": "ClearSoundSource", "Slide": "SlideSoundSource",
             "Completion": "CompletionSoundSource", "Failure": "FailureSoundSource"}
    sm = {"type": "SoundManager"}
    for s in sources:
        sm[field[s]] = f"/Managers/SoundManager/{s}Source"
    sm["SoundIconContainer"] = "/Canvas/MenuPanel/Switches/SoundButton/SoundIcon"
    sm["MusicIconContainer"] = "/Canvas/MenuPanel/Switches/MusicButton/MusicIcon"
    sm["VibrationIconContainer"] = "/Canvas/MenuPanel/Switches/VibrationButton/VibrationIcon"
    # The game manager's parts sit on one object, so every binding to it reaches
    # whichever part holds the method; each part names the others it talks to.
    gm = {
        "type": "GameManager",
        "PuzzleHolder": "/Canvas/PuzzleHolder",
        "canvas": "/Canvas",
        "PS": "/Canvas/Celebration",
        "RightIndication": "PREFABS/RightIndication",
        "WrongIndication": "PREFABS/WrongIndication",
        "HintLabel": "/Canvas/HintShowPanel/Body/HintText",
        "CompletionLabel": "/Canvas/CompletionPanel/Body/CompletionText",
        "FireCracker": "/Canvas/FireCracker",
        "Modals": GM,
        # Inert from a right answer until its completion panel is up.
        "TopBar": "/Canvas/TopBar",
    }
    modals = {
        "type": "ModalPanels",
        "Panel": "/Canvas/CompletionPanel",
        "SkipFailPanel": "/Canvas/SkipFailPanel",
        "HintShowPanel": "/Canvas/HintShowPanel",
        "HintFailPanel": "/Canvas/HintFailPanel",
    }
    hints = {
        "type": "HintEconomy",
        "KeyDisplay": "/Canvas/TopBar/KeyDisplay",
        "videoNotAvailableText": "/Canvas/VideoNotAvailable",
        "Progress": GM,
        "Modals": GM,
    }
    gallery = {
        "type": "GalleryMenu",
        "GalleryPanel": "/Canvas/GalleryPanel",
        "MenuPanel": "/Canvas/MenuPanel",
        "Locked": {"shape": "emoji", "emoji": "🔒"},
        "Underway": {"shape": "emoji", "emoji": "🧩"},
        "Completed": {"shape": "emoji", "emoji": "✅"},
        "AllPlayedNotice": "/Canvas/GalleryPanel/AllPlayedNotice",
        "LockedNotice": "/Canvas/GalleryPanel/LockedNotice/Text",
        "CurrentEntryColor": "#FFE8A3",
        "Progress": GM,
    }
    return node("Managers", None, [], [
        node("SoundManager", None, [sm], source_nodes),
        node("GameManager", None, [gm, modals, hints, gallery]),
        node("PlayerSettings", None, [{"type": "PlayerSettings",
                                       "TextSizeCaption": "/Canvas/MenuPanel/Switches/TextSizeButton/Caption",
                                       "ReduceMotionCaption": "/Canvas/MenuPanel/Switches/ReduceMotionButton/Caption",
                                       "ProgressPanel": "/Canvas/ProgressPanel",
                                       "ProgressCode": "/Canvas/ProgressPanel/Body/CodeBox/Code",
                                       "ProgressWhere": "/Canvas/ProgressPanel/Body/Where"}]),
        node("CodeEntry", None, [code_panel()[1]]),
        # The ads and analytics facade; its ad units and test mode come from assets/settings.json.
        node("AdsManager", None, [{"type": "AdsManager", "dialogBox": "PREFABS/DialogBox", "canvas": "/Canvas"}]),
        node("ExternalManager", None, [{"type": "ShareUpdated"}, {"type": "ExternalManager"}]),
        node("InputController", None, [{"type": "InputController"}]),
        node("SaveNotice", None, [{"type": "SaveNotice", "Notice": "/Canvas/SaveNotice",
                                   "Text": "/Canvas/SaveNotice/Text"}]),
        node("OffsetSetter", None, [{"type": "OffsetSetter", "Point1": "/Canvas/SnapPoint1",
                                     "Point2": "/Canvas/SnapPoint2"}]),
    ])


def main_scene():
    # Stretched over the screen (as the scene's root is): on a screen longer or
    # wider than 9:16 the background and the bars reach its edges around the
    # 1080 x 1920 design.
    canvas = node("Canvas", rect(stretch=True), [
        {"type": "Canvas", "sortingOrder": 0},
        image(CREAM, "rect", raycast=False),
    ], [
        # Raised so that the puzzle card clears the banner strip at the foot of the
        # screen; its plain top edge tucks under the top bar.
        node("PuzzleHolder", rect((0, HOLDER_Y), CARD_SIZE)),
        top_bar(),
        save_notice(),
        # Two points one snap radius apart: how near a dropped piece must land.
        node("SnapPoint1", rect((0, 0), (1, 1))),
        node("SnapPoint2", rect((110, 0), (1, 1))),
        completion_panel(),
        # Two bursts, so the confetti has mostly fallen when the card pops up at 3.2 s.
        node("Celebration", rect((0, 380), (10, 10)), [{"type": "ParticleEffect", "duration": 1.5}]),
        # At rest just outside the bottom-left corner; it flies in to the celebration.
        node("FireCracker", rect((-640, -1060), (170, 170)), [emoji_image("🎉")]),
        hint_panel(),
        fail_panel("HintFailPanel", "Out of hints", "Watch a short video to earn a hint, then try again.",
                   "OnHintFailPanelClose"),
        fail_panel("SkipFailPanel", "Not enough hints", "Skipping a puzzle costs 2 hints. Watch a video to earn one.",
                   "OnSkipFailPanelClose"),
        not_available(),
        node("GalleryPanel", None),  # replaced below
        node("MenuPanel", None),
    ])
    kids = canvas["children"]
    kids[kids.index(next(k for k in kids if k["name"] == "GalleryPanel"))] = gallery()
    kids[kids.index(next(k for k in kids if k["name"] == "MenuPanel"))] = menu()
    kids.append(code_panel()[0])
    kids.append(progress_panel())
    return node("Main", rect(stretch=True), [], [canvas, managers()])


def indication(name, glyph, color):
    return node(name, rect((0, 0), (230, 230), scale=0), [image(color, "circle", raycast=False)], [
        # The ring reaches a little past the disc, so the disc's soft edge lies under it.
        node("Ring", rect((0, 0), (236, 236)), [image(WHITE, "circle", raycast=False, outline=True, lineWidth=14)]),
        node("Mark", rect((0, 6), (200, 200)), [label(glyph, 150, WHITE, bold=True)]),
    ])


def answer_bar():
    """The typed-answer widgets: a text field and a Submit button, both
    submitting to the puzzle's CheckText; Enter submits too."""
    field = node("Field", rect((-130, 0), (620, 150)), [
        image("#F3F1FF", "roundrect", radius=40),
        {"type": "InputField", "placeholder": "Type your answer", "fontSize": 60, "textColor": INK,
         "onSubmit": [bind("CheckText", "/", "Field")]},
        {"type": "Properties"},
    ], [node("Frame", rect((0, 0), (620, 150)), [image(INDIGO, "roundrect", raycast=False, radius=40,
                                                         outline=True, lineWidth=6)])])
    submit = text_button("Submit", "Submit", (340, 0), (280, 150), [bind("CheckText", "/", "Field")], color=MINT,
                         font=54)
    return node("AnswerBar", rect((0, -560), (940, 160)), [], [field, submit])


def continue_button():
    """Hidden at scale zero until the puzzle's reveal pops it up."""
    b = text_button("ContinueButton", "Continue", (0, -720), (520, 150), [bind("DelayedCall")], color=INDIGO,
                    font=58)
    b["rect"]["scale"] = [0, 0, 0]
    return b


# The marks' discs are darker than the buttons' mint and coral, so that the
# white tick and cross stand out from them at 3:1 and more.
RIGHT_DISC = "#1B7F4A"
WRONG_DISC = "#D63B3B"


def templates():
    return [("scenes/main.json", main_scene),
            ("PREFABS/RightIndication.json", indication, ("RightIndication", "✓", RIGHT_DISC)),
            ("PREFABS/WrongIndication.json", indication, ("WrongIndication", "✗", WRONG_DISC)),
            ("PREFABS/AnswerBar.json", answer_bar),
            ("PREFABS/ContinueButton.json", continue_button)]
