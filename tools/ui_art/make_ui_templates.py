#!/usr/bin/env python3
"""Writes the game windows' UI templates (assets/Resources/UI/Prefab/*.json) from
the layout below, in canvas units of the 1080 x 1920 reference screen (portrait;
taller screens add height, so elements anchor to the top or the bottom edge).

    python3 tools/ui_art/make_ui_templates.py

Node names and paths are the contract with the code (GameUI, ContinuePanel,
GuideUI, EvaluateUI, AwardView and the desktop adverts); labels named "@key" are
localised from the strings table when a window opens."""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "UI", "Prefab")
UI = 5  # the UI layer

# Palette.
WHITE = [1, 1, 1, 1]
INK = [0.13, 0.15, 0.22, 1]
SHADE = [0, 0, 0, 0.28]
DIM = [0.02, 0.03, 0.08, 0.72]
ORANGE = [1.0, 0.56, 0.16, 1]
GREEN = [0.22, 0.78, 0.38, 1]
DARK_GREEN = [0.09, 0.42, 0.2, 1]
YELLOW = [1.0, 0.86, 0.2, 1]
RED = [0.95, 0.3, 0.26, 1]
PURPLE = [0.55, 0.33, 0.92, 1]
SKY_CARD = [0.97, 0.98, 1.0, 1]
GREY = [0.62, 0.66, 0.74, 1]
GOLD = [1.0, 0.8, 0.18, 1]
CYAN = [0.35, 0.9, 1.0, 1]
CARD_DARK = [0.04, 0.06, 0.14, 0.82]
CARD_SOLID = [0.05, 0.07, 0.16, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return r


def stretch(inset=(0, 0, 0, 0)):
    left, bottom, right, top = inset
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [left, bottom], "offsetMax": [-right, -top]}


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "layer": UI, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"asset": "Textures/UI/" + sprite}
    c.update(extra)
    return c


def panel(color, ppu=1, raycast=False):
    """A rounded rectangle, sliced so its corners keep their radius."""
    return {"type": "Image", "color": color, "raycastTarget": raycast, "sprite": {"asset": "Textures/UI/RoundRect"},
            "type@": 1, "border": [56, 56, 56, 56], "pixelsPerUnit": ppu}


def text(value, size, color=WHITE, align=4, bold=True, wrap=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": 1 if bold else 0, "horizontalOverflow": 0 if wrap else 1, "verticalOverflow": 1,
            "raycastTarget": False}


def label(name, value, r, size, color=WHITE, align=4, bold=True, wrap=False, active=True, extra=None):
    comps = [text(value, size, color, align, bold, wrap)]
    if extra:
        comps += extra
    return node(name, r, comps, active=active)


def button(color=WHITE):
    return {"type": "Button", "transition": 1,
            "colors": {"normalColor": color, "highlightedColor": [0.95, 0.95, 0.95, 1],
                       "pressedColor": [0.8, 0.8, 0.8, 1], "selectedColor": [1, 1, 1, 1],
                       "disabledColor": [0.7, 0.7, 0.7, 0.6], "colorMultiplier": 1}}


def big_button(name, r, color, key, value, size=72, icon=None, children=None):
    kids = []
    if icon:
        kids.append(node("Icon", rect((0, 0.5), (90, 0), (84, 84)), [image(WHITE, icon)]))
    kids.append(label(key, value, stretch((60 if icon else 0, 0, 0, 0)), size))
    kids += children or []
    return node(name, r, [panel(color, 1, True), button()], kids)


def fix_types(obj):
    """Image types are written as "type@" above; a template's "type" names the
    component's class, so the image type goes under "imageType"."""
    if isinstance(obj, dict):
        if obj.get("type") == "Image" and ("type@" in obj or "imageType" in obj):
            kind = obj.pop("type@", obj.pop("imageType", None))
            obj["imageType"] = kind
        for v in obj.values():
            fix_types(v)
    elif isinstance(obj, list):
        for v in obj:
            fix_types(v)
    return obj


def write(name, tree):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(fix_types(tree), f, indent=1, ensure_ascii=False)
        f.write("\n")


def popup(name, value, size, color, y, active=False):
    return node(name, rect((0.5, 0.5), (0, y), (900, 200)),
                [text(value, size, color), {"type": "PopupRise", "rise": 140, "life": 1.6, "fade": 0.5}],
                active=active)


def game_ui():
    top = node("Top", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                       "sizeDelta": [0, 560]}, None, [
        # Reaches above the window, under a notch the tall-screen adjustment clears,
        # and down only as far as the white labels (the best score): the view above
        # the ball stays clear.
        node("Shade", stretch((0, 180, 0, -120)), [image([0, 0, 0, 0.18], "FadeDown")]),
        # Coins, top left; the group fades the counter during play.
        node("money", rect((0, 1), (40, -50), (300, 100), pivot=(0, 1)),
             [panel(SHADE, 2), {"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False}], [
                 node("Icon", rect((0, 0.5), (50, 0), (84, 84)), [image(WHITE, "Coin")]),
                 label("Text", "0", rect((1, 0.5), (-30, 0), (180, 90), pivot=(1, 0.5)), 60, align=5),
             ]),
        # The skin shop, top right.
        node("StoreBtn", rect((1, 1), (-40, -40), (136, 136), pivot=(1, 1)),
             [image(WHITE, "Circle", True), button()], [
                 node("Icon", rect((0.5, 0.5), (0, 4), (80, 80)), [image(PURPLE, "Bag")]),
             ]),
        # The settings panel, on the right under the level numbers.
        node("SettingsBtn", rect((1, 1), (-46, -330), (124, 124), pivot=(1, 1)),
             [image(SHADE, "Comfort/Round", True), button(), {"type": "SettingsButton"}], [
                 node("Icon", rect((0.5, 0.5), (0, 0), (80, 80)), [image([1, 1, 1, 0.95], "Comfort/Gear")]),
             ]),
        # Progress towards the finish between the two level numbers.
        node("barBg", rect((0.5, 1), (0, -238), (600, 44)), [panel(SHADE, 2.6)]),
        node("bar", rect((0.5, 1), (0, -238), (588, 32)),
             [{"type": "Image", "color": [0.36, 0.92, 0.5, 1], "raycastTarget": False,
               "sprite": {"asset": "Textures/UI/Pill"}, "type@": 3, "fillMethod": 0, "fillOrigin": 0,
               "fillAmount": 0}]),
        node("level1Bg", rect((0.5, 1), (-340, -238), (120, 120)), [image(ORANGE, "Circle")]),
        label("level1", "1", rect((0.5, 1), (-340, -238), (120, 120)), 60),
        node("level2Bg", rect((0.5, 1), (340, -238), (120, 120)), [image(WHITE, "Circle")]),
        label("level2", "2", rect((0.5, 1), (340, -238), (120, 120)), 60, INK),
        # Best score under the bar.
        label("@Best", "BEST", rect((0.5, 1), (-12, -330), (300, 60), pivot=(1, 0.5)), 42, [1, 1, 1, 0.8], align=5),
        label("BestScore", "0", rect((0.5, 1), (12, -330), (300, 60), pivot=(0, 0.5)), 42, WHITE, align=3),
        # The score (height + points) over a soft backdrop that keeps it readable on
        # any scenery; "Text" is the new-best badge.
        node("ScoreShade", rect((0.5, 1), (0, -432), (360, 170)), [panel([0, 0, 0, 0.1], 1.4)]),
        # The badge takes the best-score line's place while the score beats it (the
        # score is lowered then), not a place under the digits: nothing of the HUD
        # hangs lower than the score into the view above the ball.
        node("Score", rect((0.5, 1), (0, -400), (900, 170), pivot=(0.5, 0.5)), [text("0", 140, WHITE)], [
            node("Text", rect((0.5, 0.5), (0, 105), (300, 64)), [panel(RED, 2)], [
                label("@NewBest", "NEW BEST!", stretch(), 40),
            ], active=False),
        ]),
    ])
    text_list = node("TextList", rect((0.5, 0.5), (0, 260), (900, 200)), None, [
        popup("Ring1", "@Perfect", 120, YELLOW, 0),
        popup("Ring2", "@Great", 104, CYAN, 0),
        popup("Ring3", "@Good", 92, WHITE, 0),
    ])
    # Names beginning with "@" are localised, so the ring texts carry their key
    # as a child label instead of their own name.
    for child, (key, value) in zip(text_list["children"], [("@Perfect", "PERFECT!"), ("@Great", "GREAT!"),
                                                           ("@Good", "GOOD!")]):
        child["components"][0]["text"] = value
        child["name"] = key
    score_list = node("ScoreList", rect((0.5, 0.5), (0, 90), (900, 160)), None, [
        popup("Score1", "+100", 76, WHITE, 0),
        popup("Score2", "+200", 88, CYAN, 0),
        popup("Score3", "+300", 100, YELLOW, 0),
    ])
    fever = node("FeverVideo", rect((0, 0), (170, 330), (220, 220)), [image(RED, "Circle", True), button()], [
        # Child 0: the video badge (shown when no free fever is left).
        node("Video", rect((1, 1), (-6, -6), (84, 84), pivot=(0.5, 0.5)), [image(PURPLE, "Circle")], [
            node("Icon", rect((0.5, 0.5), (4, 0), (46, 46)), [image(WHITE, "Play")]),
        ], active=False),
        node("Icon", rect((0.5, 0.5), (0, 22), (110, 110)), [image(YELLOW, "Bolt")]),
        label("@Fever", "FEVER", rect((0.5, 0), (0, 46), (220, 60)), 44),
    ])
    game_over = end_panel()
    # The coin that flies from the chest to the counter when a win pays (cloned).
    coin_fly = node("CoinFly", rect((0.5, 0.5), (0, 0), (84, 84)), [image(WHITE, "Coin")], active=False)
    # The badge and skip of a replay, in the top row between the coins and the shop.
    replay_bar = node("ReplayBar", stretch(), [{"type": "ReplayBar"}], [
        node("Badge", rect((0.5, 1), (80, -90), (400, 88)), None, [
            node("Tag", rect((0, 0.5), (0, 0), (214, 80), pivot=(0, 0.5)), [panel(RED, 2.6)], [
                node("Dot", rect((0, 0.5), (34, 0), (22, 22)), [image(WHITE, "Circle")]),
                label("@ReplayBadge", "REPLAY", rect((0, 0.5), (56, 0), (150, 70), pivot=(0, 0.5)), 36, align=3),
            ]),
            node("Skip", rect((1, 0.5), (0, 0), (174, 80), pivot=(1, 0.5)), [panel([1, 1, 1, 0.92], 2.6, True),
                                                                               button()], [
                label("@ReplaySkip", "SKIP", rect((0.5, 0.5), (-16, 0), (130, 70)), 36, INK),
                node("Icon", rect((1, 0.5), (-30, 0), (30, 30)), [image(INK, "Play")]),
            ]),
        ], active=False),
    ])
    write("GameUI", node("GameUI", stretch(), [{"type": "GameUI"}], [
        top, text_list, score_list, fever, replay_bar, game_over, coin_fly]))


def stat(name, key, caption, r, value="0", extra=None):
    """A number with its caption in a soft box (the end panel's score, best, reach)."""
    return node(name, r, [panel([1, 1, 1, 0.1], 2)], [
        label(key, caption, rect((0.5, 1), (0, -34), (380, 50)), 36, [1, 1, 1, 0.7]),
        label("Value", value, rect((0.5, 0.5), (0, -18), (380, 100)), 76),
        *(extra or []),
    ])


def end_panel():
    """The end of a game, won or lost, in one card style. The card stands in the
    upper half so the level shows below it (the opened chest, or where the ball
    fell); its button is at the centre of "Success" and of "Restart", where a tap
    on those nodes lands."""
    centre = (0.5, 0.55)
    size = (1000, 1000)

    def card(title_key, title, title_color):
        return [node("Card", rect((0.5, 0.5), (0, 190), (1000, 840)), [panel(CARD_SOLID, 1)]),
                label(title_key, title, rect((0.5, 0.5), (0, 505), (960, 130)), 92, title_color)]

    fail = node("Fail", rect(centre, (0, 0), size), None, [
        *card("@LevelFailed", "LEVEL FAILED", [1.0, 0.5, 0.45, 1]),
        node("Reach", rect((0.5, 0.5), (0, 290), (700, 250)), None, [
            label("Value", "0%", rect((0.5, 1), (0, -60), (700, 130)), 120, YELLOW),
            label("@ReachCaption", "OF THE WAY UP", rect((0.5, 1), (0, -150), (700, 60)), 40, [1, 1, 1, 0.75]),
            node("BarBg", rect((0.5, 0), (0, 36), (640, 40)), [panel(SHADE, 2.6)]),
            node("Bar", rect((0.5, 0), (0, 36), (628, 28)),
                 [{"type": "Image", "color": YELLOW, "raycastTarget": False, "sprite": {"asset": "Textures/UI/Pill"},
                   "type@": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 0}]),
        ]),
        node("Score", rect((0.5, 0.5), (0, -160), (460, 110)), [panel([1, 1, 1, 0.1], 2)], [
            label("@ScoreLabel", "SCORE", rect((0, 0.5), (40, 0), (200, 60), pivot=(0, 0.5)), 40, [1, 1, 1, 0.7],
                  align=3),
            label("Value", "0", rect((1, 0.5), (-40, 0), (220, 80), pivot=(1, 0.5)), 64, align=5),
        ]),
    ])
    success = node("Success", rect(centre, (0, 0), size), None, [
        *card("@LevelComplete", "LEVEL COMPLETE!", YELLOW),
        stat("Score", "@ScoreLabel", "SCORE", rect((0.5, 0.5), (-225, 320), (420, 180))),
        stat("Best", "@Best", "BEST", rect((0.5, 0.5), (225, 320), (420, 180)), extra=[
            node("New", rect((0.5, 0), (0, 0), (220, 56)), [panel(RED, 3)], [
                label("@NewBest", "NEW BEST!", stretch(), 32),
            ], active=False),
        ]),
        node("Reward", rect((0.5, 0.5), (0, 160), (600, 100)), None, [
            node("Paid", stretch(), None, [
                node("Icon", rect((0.5, 0.5), (-90, 0), (90, 90)), [image(WHITE, "Coin")]),
                label("Amount", "+15", rect((0.5, 0.5), (-30, 0), (260, 100), pivot=(0, 0.5)), 76, GOLD, align=3),
            ]),
            node("NoCoins", stretch(), None, [
                label("@NoCoins", "REPLAY: NO COINS", stretch(), 44, [1, 1, 1, 0.7]),
            ], active=False),
        ]),
        big_button("NextBtn", rect((0.5, 0.5), (0, 0), (640, 170)), GREEN, "@Next", "NEXT LEVEL", 72),
        # Plays the win just made again (ReplayButton); nothing is awarded.
        node("ReplayBtn", rect((0.5, 0.5), (0, -160), (420, 110)), [panel(PURPLE, 1, True), button(),
                                                                     {"type": "ReplayButton"}], [
            label("@Replay", "REPLAY", stretch(), 56),
        ]),
    ])
    return node("GameOver", stretch(), [image([0.02, 0.03, 0.08, 0.38], raycast=True), {"type": "EndPanel"}], [
        fail,
        big_button("Restart", rect(centre, (0, 0), (600, 170)), ORANGE, "@Restart", "RESTART", 72),
        success,
    ], active=False)


def continue_panel():
    write("ContinuePanel", node("ContinuePanel", stretch(), [{"type": "ContinuePanel"}, image(DIM, raycast=True)], [
        label("@ContinueTitle", "CONTINUE?", rect((0.5, 0.5), (0, 420), (1000, 150)), 112),
        label("@ContinueHint", "Watch a short video to keep your score", rect((0.5, 0.5), (0, 310), (960, 80)), 46,
              [1, 1, 1, 0.85], bold=False),
        node("Track", rect((0.5, 0.5), (0, 0), (360, 360)), [image([0, 0, 0, 0.35], "Circle")]),
        node("ContinueBtn", rect((0.5, 0.5), (0, 0), (360, 360)),
             [{"type": "Image", "color": GREEN, "raycastTarget": True, "sprite": {"asset": "Textures/UI/Circle"},
               "type@": 3, "fillMethod": 4, "fillOrigin": 2, "fillClockwise": False, "fillAmount": 1},
              button()], [
                 node("Inner", rect((0.5, 0.5), (0, 0), (292, 292)), [image(DARK_GREEN, "Circle")]),
                 node("Icon", rect((0.5, 0.5), (12, 18), (130, 130)), [image(WHITE, "Play")]),
                 label("@Continue", "CONTINUE", rect((0.5, 0.5), (0, -80), (292, 60)), 44),
             ]),
        node("abandonBtn", rect((0.5, 0.5), (0, -420), (520, 110)),
             [image([1, 1, 1, 0.001], raycast=True), button()], [
                 label("@NoThanks", "No, thanks", stretch(), 54, [1, 1, 1, 0.75], bold=False),
             ]),
    ]))


def guide_ui():
    # The ball rests at about 30 % of the screen height: the finger starts on it.
    shot = node("Shot", stretch(), None, [
        node("Arrow", rect((0.5, 0.3), (0, -250), (110, 110)), [image([1, 1, 1, 0.7], "ArrowDown")]),
        node("Finger", rect((0.5, 0.3), (0, 0), (200, 200)),
             [image(WHITE, "Finger"), {"type": "LoopMove", "offset": [0, -230, 0], "period": 1.2}]),
        node("Board", rect((0.5, 0.44), (0, 0), (980, 190)), [panel(SHADE, 2)], [
            label("@GuideShot", "HOLD, PULL DOWN AND LET GO!", rect((0.5, 0.5), (0, 30), (940, 80)), 52),
            label("@GuideShotMore", "The further you pull, the higher you fly", rect((0.5, 0.5), (0, -40), (940, 60)),
                  40, [1, 1, 1, 0.85], bold=False),
        ]),
    ])
    # The dim lets touches through: a pull still launches the ball (and ends the guide).
    fever = node("Fever", stretch(), [image(DIM)], [
        node("Arrow", rect((0, 0), (170, 600), (120, 120)),
             [image(YELLOW, "ArrowDown"), {"type": "LoopMove", "offset": [0, -40, 0], "period": 0.6}]),
        label("@GuideFever", "TAP FEVER FOR A SUPER SHOT!", rect((0.5, 0.5), (0, 200), (1000, 100)), 54, YELLOW),
        label("@GuideFeverMore", "It flies through everything on its way up", rect((0.5, 0.5), (0, 110), (980, 70)),
              44, WHITE, bold=False),
        big_button("Btn", rect((0.5, 0.5), (0, -120), (480, 150)), GREEN, "@GotIt", "GOT IT", 64),
    ])
    write("GuideUI", node("GuideUI", stretch(), [{"type": "GuideUI"}], [shot, fever]))


def tip_guide():
    """The first-encounter tips: a card above the ball with an icon, a title and a
    line, and a "Skip" pill on its top edge. Only the pill takes touches, and it
    stands clear of the ball, so the tips never get in the way of a press."""
    def tip(name, title_key, title, more_key, more, icon):
        return node(name, stretch(), None, [
            node("Card", rect((0.5, 0.615), (0, 0), (1000, 240)), [panel(CARD_DARK, 2)], [
                node("IconBg", rect((0, 0.5), (140, 0), (180, 180)), [image([1, 1, 1, 0.14], "Circle")], icon),
                label(title_key, title, rect((0, 0.5), (260, 44), (700, 80), pivot=(0, 0.5)), 54, YELLOW, align=3),
                label(more_key, more, rect((0, 0.5), (260, -40), (700, 110), pivot=(0, 0.5)), 40,
                      [1, 1, 1, 0.9], align=3, bold=False, wrap=True),
            ]),
            node("Skip", rect((0.5, 0.615), (400, 140), (180, 76)), [panel([1, 1, 1, 0.9], 2.8, True), button()], [
                label("@TipSkip", "SKIP", stretch(), 40, INK),
            ]),
        ], active=False)

    bounce = {"type": "LoopMove", "offset": [0, -22, 0], "period": 0.55}
    write("TipGuide", node("TipGuide", stretch(), [{"type": "TipGuide"}], [
        tip("Pin", "@TipPin", "TAP TO STICK!", "@TipPinMore", "Press as it flies to pin it again", [
            node("Ring", rect((0.5, 0.5), (0, -8), (132, 132)), [image([1, 1, 1, 0.55], "Ring")]),
            node("Finger", rect((0.5, 0.5), (0, 14), (150, 150)), [image(WHITE, "Finger"), dict(bounce)]),
        ]),
        tip("Glass", "@TipGlass", "MIND THE GLASS!", "@TipGlassMore",
            "It breaks, but the ball drops: pin it again", [
                node("Icon", rect((0.5, 0.5), (0, 0), (130, 130)), [image(WHITE, "Glass")]),
            ]),
        tip("Boxes", "@TipBoxes", "BURST THE BOXES", "@TipBoxesMore",
            "Press over a box as you fly: the finish comes down", [
                node("Icon", rect((0.5, 0.5), (0, 0), (124, 124)), [image(WHITE, "Crate")]),
            ]),
        tip("Finish", "@TipFinish", "FINISH LOWERED!", "@TipFinishMore", "Each box you burst brings it closer", [
            node("Icon", rect((0.5, 0.5), (-14, -10), (120, 120)), [image(WHITE, "Chest")]),
            node("Arrow", rect((0.5, 0.5), (56, 30), (60, 60)), [image(GREEN, "ArrowDown"), dict(bounce)]),
        ]),
    ]))


def quick_hint():
    """The toasts: a rounded dark card per line ("Board", cloned), its text in
    "Lb_description"; the view stacks them in "content"."""
    board = node("Board", rect((0.5, 0.5), (0, 0), (900, 110)),
                 [panel([0.06, 0.07, 0.13, 0.9], 2.2),
                  {"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False}], [
                     label("Lb_description", "", stretch((40, 0, 40, 0)), 42, bold=True, wrap=True),
                 ], active=False)
    write("QuickHint", node("QuickHint", stretch(), [{"type": "QuickHint"}], [
        node("content", {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [0, 20],
                         "sizeDelta": [0, 0]}, None, [board]),
    ]))


def evaluate_ui():
    stars = [node("Star%d" % i, rect((0.5, 0.5), (-240 + 120 * i, 60), (104, 104)), [image(YELLOW, "Star")])
             for i in range(5)]
    write("EvaluateUI", node("EvaluateUI", stretch(), [{"type": "EvaluateUI"}, image(DIM, raycast=True)], [
        node("Content", rect((0.5, 0.5), (0, 0), (880, 820)), [panel(SKY_CARD, 1, True)], [
            label("@RateTitle", "ENJOYING THE GAME?", rect((0.5, 1), (0, -110), (840, 100)), 64, INK),
            label("@RateText", "Give us five stars, it helps a lot!", rect((0.5, 1), (0, -200), (840, 70)), 44,
                  GREY, bold=False),
            *stars,
            big_button("GotoBtn", rect((0.5, 0), (0, 230), (600, 160)), GREEN, "@RateNow", "RATE NOW", 66),
            node("CloseBtn", rect((0.5, 0), (0, 90), (400, 100)), [image([1, 1, 1, 0.001], raycast=True), button()], [
                label("@Later", "LATER", stretch(), 48, GREY),
            ]),
        ]),
    ]))


def award_view():
    write("AwardView", node("AwardView", stretch(), [{"type": "AwardView", "coinTransPrefab": {"path": "Coin"}}], [
        {"name": "Coin", "active": False, "transform": {"position": [0, 0, 0], "rotation": [90, 0, 0],
                                                          "scale": [1, 1, 1]},
         "children": [{"name": "Model", "transform": {"scale": [0.8, 0.06, 0.8]},
                       "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                                      {"type": "MeshRenderer", "materials": ["Materials/World/Gold"]}]}]},
    ]))


def advert_card(extra):
    """The body of a full-screen advert: a labelled card with a house advert."""
    return [
        node("Backdrop", stretch(), [image([0.03, 0.04, 0.07, 0.97], raycast=True)]),
        label("@AdLabel", "ADVERTISEMENT", rect((0.5, 1), (0, -110), (800, 70)), 40, GREY),
        node("Card", rect((0.5, 0.5), (0, 60), (900, 1100)), [panel([0.2, 0.45, 0.95, 1], 1)], [
            node("Sun", rect((0.5, 1), (0, -300), (360, 360)), [image(YELLOW, "Circle")]),
            node("Ball", rect((0.5, 1), (0, -300), (150, 150)), [image(RED, "Circle")]),
            label("@AdTitle", "TOWER POP", rect((0.5, 0.5), (0, -40), (860, 130)), 108),
            label("@AdSlogan", "Pop your way to the top!", rect((0.5, 0.5), (0, -150), (860, 80)), 52,
                  [1, 1, 1, 0.9], bold=False),
            node("Install", rect((0.5, 0), (0, 130), (560, 150)), [panel(GREEN, 1)], [
                label("@AdInstall", "PLAY FREE", stretch(), 64),
            ]),
        ]),
        *extra,
    ]


def adverts():
    canvas = {"type": "Canvas", "overrideSorting": True, "sortingOrder": 500}
    write("InterstitialAdView", node("InterstitialAdView", stretch(), [{"type": "InterstitialAdView"}, canvas],
        advert_card([
            node("Countdown", rect((1, 1), (-60, -60), (120, 120), pivot=(1, 1)), [image(SHADE, "Circle")], [
                label("Text", "5", stretch(), 56),
            ]),
            node("CloseBtn", rect((1, 1), (-60, -60), (120, 120), pivot=(1, 1)),
                 [image([1, 1, 1, 0.9], "Circle", True), button()], [
                     node("Icon", rect((0.5, 0.5), (0, 0), (60, 60)), [image(INK, "Cross")]),
                 ], active=False),
        ])))
    write("RewardedAdView", node("RewardedAdView", stretch(), [{"type": "RewardedAdView"}, canvas], advert_card([
        label("@AdRewarded", "REWARDED VIDEO", rect((0.5, 1), (0, -170), (800, 60)), 40, YELLOW),
        node("ProgressBg", rect((0.5, 0), (0, 240), (900, 36)), [panel(SHADE, 3)]),
        node("Progress", rect((0.5, 0), (0, 240), (900, 36)),
             [{"type": "Image", "color": YELLOW, "raycastTarget": False, "sprite": {"asset": "Textures/UI/Pill"},
               "type@": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 0}]),
        label("Remaining", "", rect((0.5, 0), (0, 320), (900, 70)), 44, WHITE, bold=False),
        node("SkipBtn", rect((1, 1), (-60, -60), (220, 100), pivot=(1, 1)), [panel(SHADE, 2, True), button()], [
            label("@AdSkip", "SKIP", stretch(), 44),
        ]),
    ])))
    write("BannerAdView", node("BannerAdView", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 120]},
        [{"type": "BannerAdView"}, {"type": "Canvas", "overrideSorting": True, "sortingOrder": 400},
         image([0.07, 0.09, 0.16, 0.96], raycast=True)], [
            label("@AdTag", "AD", rect((0, 0.5), (70, 0), (90, 56)), 34, YELLOW),
            label("@AdBanner", "TOWER POP  -  pop your way to the top!", rect((0.5, 0.5), (20, 0), (860, 80)), 42,
                  WHITE, bold=False),
        ]))
    write("ConsentDialogView", node("ConsentDialogView", stretch(),
        [{"type": "ConsentDialogView"}, {"type": "Canvas", "overrideSorting": True, "sortingOrder": 600},
         image(DIM, raycast=True)], [
            node("Content", rect((0.5, 0.5), (0, 0), (900, 900)), [panel(SKY_CARD, 1, True)], [
                label("@ConsentTitle", "YOUR PRIVACY", rect((0.5, 1), (0, -110), (840, 100)), 66, INK),
                label("@ConsentText", "We show adverts to keep the game free. May our partners use data about "
                      "your device to make them more relevant to you?", rect((0.5, 1), (0, -330), (780, 300)), 44,
                      INK, bold=False, wrap=True),
                big_button("AcceptBtn", rect((0.5, 0), (0, 250), (600, 150)), GREEN, "@ConsentAccept", "YES, ACCEPT",
                           60),
                node("DeclineBtn", rect((0.5, 0), (0, 100), (600, 110)),
                     [image([1, 1, 1, 0.001], raycast=True), button()], [
                         label("@ConsentDecline", "No, show me less relevant ads", stretch(), 42, GREY,
                               bold=False),
                     ]),
            ]),
        ]))


def main():
    game_ui()
    continue_panel()
    guide_ui()
    tip_guide()
    quick_hint()
    evaluate_ui()
    award_view()
    adverts()


if __name__ == "__main__":
    main()
