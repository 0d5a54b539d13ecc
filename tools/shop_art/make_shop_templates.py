#!/usr/bin/env python3
"""Writes the skin shop's templates: the view "UI/Prefab/SkinPanel" (with its
cell template "Item") and the preview stage "Prefabs/SkinRender".

    python3 tools/shop_art/make_shop_templates.py

Layout units are the UI canvas's reference pixels (1080 wide, portrait): the
title row hangs from the top edge; the buy buttons (above the advert banner's
strip), the skin grid (exactly three rows of cells), the new-colour button and the
swatches stand on the bottom edge; the preview floats between them. Rerun after a change and commit the JSON."""

import json
import os
import re

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources")
SPRITES = "Textures/UI/Shop/"
UI_LAYER = 5
PREVIEW_LAYER = 11

WHITE = [1, 1, 1, 1]
GOLD_TEXT = [1.0, 0.88, 0.35, 1]
CARD = [0.96, 0.95, 1.0, 1]
CARD_LOCKED = [0.29, 0.26, 0.50, 1]
FRAME = [1.0, 0.80, 0.18, 1]
ORANGE = [1.0, 0.62, 0.13, 1]
GREEN = [0.20, 0.74, 0.44, 1]
SWATCH_DISABLED = [0.85, 0.85, 0.88, 0.5]


def node(name, rect, components=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER, "rect": rect}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def stretch(left=0, bottom=0, right=0, top=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [left, bottom], "offsetMax": [-right, -top]}


def at(anchor, pos, size, pivot=None):
    r = {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


TOP = [0.5, 1]
BOTTOM = [0.5, 0]
CENTRE = [0.5, 0.5]


def img(sprite, color=WHITE, raycast=False, opaque=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = SPRITES + sprite
    if opaque:
        c["opaque"] = True
    return c


def panel(sprite, color, raycast=True):
    # type 1: sliced; the rounded corners keep their size however large the panel.
    return {"type": "Image", "sprite": SPRITES + sprite, "color": color, "raycastTarget": raycast,
            "border": [40, 40, 40, 40], "imageType": 1}


def text(value, size, color=WHITE, bold=True, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": align,
            "horizontalOverflow": 1, "color": color, "raycastTarget": False}


def button(transition=1, disabled=None):
    b = {"type": "Button", "transition": transition}
    if disabled:
        b["colors"] = {"disabledColor": disabled}
    return b


def cell_template():
    return node("Item", at([0, 1], [0, 0], [200, 200]), [panel("Panel", CARD)], [
        node("Select", stretch(-10, -10, -10, -10), [panel("Frame", FRAME, raycast=False)], active=False),
        node("LockBg", stretch(), [panel("Panel", CARD_LOCKED, raycast=False)]),
        node("Icon", at(CENTRE, [0, 0], [200, 200]), [
            {"type": "RawImage", "color": WHITE, "raycastTarget": True},
            button(),
        ]),
        node("Lock", stretch(), [panel("Panel", [0.10, 0.07, 0.22, 0.30]), button(transition=0)], [
            node("Badge", at([1, 0], [-36, 36], [60, 60]), [img("Disc", [0.16, 0.12, 0.32, 0.92])], [
                node("Padlock", at(CENTRE, [0, 2], [38, 38]), [img("Lock", [1, 0.86, 0.4, 1])]),
            ]),
        ]),
    ], active=False)


def buy_button(name, color, icon, label_key, label, value_name, value, pos):
    return node(name, at(BOTTOM, pos, [450, 150]), [panel("Panel", color), button()], [
        node("Shade", stretch(0, 0, 0, 112), [panel("Panel", [0, 0, 0, 0.12], raycast=False)]),
        node("Icon", at(CENTRE, [-158, 4], [80, 80]), [img(icon)]),
        node(label_key, at(CENTRE, [40, 30], [320, 56]), [text(label, 36)]),
        node("Coin", at(CENTRE, [-34, -30], [50, 50]), [img("Coin")]),
        node(value_name, at(CENTRE, [64, -30], [130, 60]), [text(value, 46, align=3)]),
    ])


def swatch(index):
    # "Lock" covers a colour not owned: it takes the tap the disabled swatch cannot.
    return node(str(index), at(CENTRE, [0, 0], [100, 100]), [
        img("Disc", WHITE, raycast=True),
        button(disabled=SWATCH_DISABLED),
    ], [
        node("Ring", at(CENTRE, [0, 0], [124, 124]), [img("Ring", [1, 1, 1, 0.95])]),
        node("Lock", at(CENTRE, [0, 0], [100, 100]), [img("Disc", [0.10, 0.07, 0.22, 0.45], raycast=True),
                                                      button(transition=0)], [
            node("Padlock", at(CENTRE, [0, 2], [46, 46]), [img("Lock", [1, 0.86, 0.4, 1])]),
        ], active=False),
    ])


def skin_panel():
    return node("SkinPanel", stretch(), [{"type": "SkinPanel"}], [
        # Over the whole screen, the notch strip of a tall phone included (the
        # view's top edge moves down there), and it keeps every touch from the game.
        # Its sprite has no transparent pixel, so what lies under it is not drawn.
        node("Backdrop", {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 88]},
             [img("Backdrop", WHITE, raycast=True, opaque=True)]),
        node("@SkinShopTitle", at(TOP, [0, -110], [600, 100]), [text("SKINS", 76)]),
        node("BackBtn", at([0, 1], [100, -110], [120, 120]), [img("Disc", [1, 1, 1, 0.16], raycast=True), button()], [
            node("Icon", at(CENTRE, [-4, 0], [62, 62]), [img("Back")]),
        ]),
        node("money", at([1, 1], [-190, -110], [300, 96]), [panel("Panel", [0, 0, 0, 0.30], raycast=False)], [
            node("Coin", at(CENTRE, [-104, 0], [74, 74]), [img("Coin")]),
            node("Text", at(CENTRE, [34, 0], [190, 80]), [text("0", 52, GOLD_TEXT)]),
        ]),
        # The preview floats midway between the title and the colours: taller
        # screens give it air above and below.
        node("Glow", at(CENTRE, [0, 551], [720, 720]), [img("Glow", [0.80, 0.62, 1.0, 0.50])]),
        node("RawImage", at(CENTRE, [0, 551], [460, 460]), [{"type": "RawImage", "color": WHITE, "raycastTarget": False}]),
        node("SelectColor", at(BOTTOM, [0, 1220], [600, 104]), [
            {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [46, 0], "constraintCount": 3,
             "padding": [0, 0, 2, 0], "fitHeight": False},
        ], [swatch(i) for i in range(3)]),
        node("NewColorBtn", at(BOTTOM, [0, 1108], [460, 96]), [panel("Panel", [0.93, 0.36, 0.58, 1]), button()], [
            node("Icon", at(CENTRE, [-172, 0], [60, 60]), [img("Palette")]),
            node("@SkinShopNewColor", at(CENTRE, [6, 0], [260, 60]), [text("NEW COLOR", 36)]),
            node("Video", at(CENTRE, [180, 0], [52, 52]), [img("Video", [1, 1, 1, 0.9])]),
        ]),
        node("ScrollView", {"anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [40, 368], "offsetMax": [-40, 1036]}, [
            panel("Panel", [1, 1, 1, 0.08]),
            {"type": "ScrollRect", "content": {"path": "ScrollView/Viewport/Content"},
             "viewport": {"path": "ScrollView/Viewport"}, "horizontal": False, "vertical": True,
             "movementType": 1},
        ], [
            node("Viewport", stretch(), [img(None, WHITE, raycast=True), {"type": "Mask", "showMaskGraphic": False}], [
                node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 668]}, [
                    {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [24, 20], "constraintCount": 3,
                     "padding": [0, 0, 14, 14], "fitHeight": True},
                ], [cell_template()]),
            ]),
        ]),
        buy_button("GoldBuy", ORANGE, "Dice", "@SkinShopRandom", "RANDOM SKIN", "Price", "200", [-245, 250]),
        buy_button("VideoBuy", GREEN, "Video", "@SkinShopFreeCoins", "FREE COINS", "Amount", "+50", [245, 250]),
        # A draw's win: a ribbon over the preview for a moment.
        node("NewSkin", at(CENTRE, [0, 551], [720, 720]), None, [
            node("Burst", at(CENTRE, [0, 0], [720, 720]), [img("Glow", [1.0, 0.86, 0.35, 0.85])]),
            node("Ribbon", at(CENTRE, [0, -250], [560, 130]), [panel("Panel", [0.93, 0.36, 0.58, 1], raycast=False)], [
                node("@NewSkin", stretch(), [text("NEW SKIN!", 64)]),
            ]),
        ], active=False),
        node("Mask", stretch(), [img(None, [0, 0, 0, 0], raycast=True)], active=False),
    ])


def skin_render():
    return {
        "name": "SkinRender",
        "layer": PREVIEW_LAYER,
        "children": [
            {"name": "Camera", "layer": PREVIEW_LAYER,
             "transform": {"position": [0, 0.3, -2.9], "rotation": [6, 0, 0]},
             "components": [{"type": "Camera", "orthographic": False, "fieldOfView": 30, "nearClipPlane": 0.3,
                             "farClipPlane": 20, "clearFlags": 2, "backgroundColor": [0, 0, 0, 0],
                             "cullingMask": 1 << PREVIEW_LAYER, "depth": -10}]},
            {"name": "Pos", "layer": PREVIEW_LAYER, "transform": {"position": [0, 0, 0]}},
            {"name": "Pedestal", "layer": PREVIEW_LAYER,
             "transform": {"position": [0, -0.58, 0], "scale": [1.2, 0.06, 1.2]},
             "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                            {"type": "MeshRenderer", "materials": ["Materials/Skins/ShopPedestal"]}]},
        ],
    }


def write(path, tree):
    text = json.dumps(tree, indent=1)
    # Number lists (positions, sizes, colours) on one line each.
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(text + "\n")


def main():
    write("UI/Prefab/SkinPanel.json", skin_panel())
    write("Prefabs/SkinRender.json", skin_render())


if __name__ == "__main__":
    main()
