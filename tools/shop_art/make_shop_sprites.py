#!/usr/bin/env python3
"""Draws the skin shop's sprites (assets/Resources/Textures/UI/Shop) as
anti-aliased PNGs: white shapes that the shop's images tint, and a few coloured
icons.

    python3 tools/shop_art/make_shop_sprites.py

Shapes are signed distances sampled 4 x 4 per pixel; only the Python standard
library is used. Rerun after changing a shape and commit the PNGs."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui_art"))
from sprite_png import fill, render as render_png, sd_circle, sd_round_rect  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Textures", "UI", "Shop")


def render(name, w, h, shade, samples=4):
    render_png(os.path.join(OUT, name + ".png"), w, h, shade, samples)


def sd_segment(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def sd_triangle(x, y, pts):
    # Negative inside a convex counter-clockwise (in y-down pixels: clockwise) triangle.
    d = min(sd_segment(x, y, *pts[i], *pts[(i + 1) % 3]) for i in range(3))
    inside = True
    for i in range(3):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % 3]
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            inside = False
    return -d if inside else d


WHITE = (1.0, 1.0, 1.0)


def white(a):
    return (1.0, 1.0, 1.0, a)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Rounded panels for nine-slicing (border 40 px).
    render("Panel", 96, 96, lambda x, y: white(fill(sd_round_rect(x, y, 48, 48, 47, 47, 36))))
    render("Frame", 96, 96, lambda x, y: white(fill(abs(sd_round_rect(x, y, 48, 48, 42, 42, 32)) - 5)))

    # Round shapes.
    render("Disc", 128, 128, lambda x, y: white(fill(sd_circle(x, y, 64, 64, 62))))
    render("Ring", 128, 128, lambda x, y: white(fill(abs(sd_circle(x, y, 64, 64, 56)) - 6)))

    def glow(x, y):
        t = max(0.0, 1.0 - math.hypot(x - 128, y - 128) / 126)
        return white(t * t * (3 - 2 * t))
    render("Glow", 256, 256, glow, samples=1)

    # The shop's backdrop: a vertical gradient, stretched over the screen.
    top, bottom = (0.33, 0.24, 0.62), (0.12, 0.13, 0.32)

    def backdrop(x, y):
        t = y / 256
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,)
    render("Backdrop", 4, 256, backdrop, samples=1)

    # Coin: a gold disc with a darker rim, a raised inner ring and a shine.
    def coin(x, y):
        d = sd_circle(x, y, 48, 48, 44)
        if d > 0:
            return (0, 0, 0, 0)
        rim = sd_circle(x, y, 48, 48, 36)
        inner = abs(sd_circle(x, y, 48, 48, 26)) - 3
        if rim > 0:
            col = (0.86, 0.55, 0.08)
        elif inner <= 0:
            col = (0.93, 0.66, 0.12)
        else:
            col = (1.0, 0.80, 0.22)
        shine = sd_circle(x, y, 36, 34, 9)
        if shine <= 0:
            col = (1.0, 0.95, 0.70)
        return col + (1.0,)
    render("Coin", 96, 96, coin)

    # Padlock: a shackle above a rounded body with a keyhole.
    def lock(x, y):
        body = sd_round_rect(x, y, 48, 60, 30, 24, 8)
        shackle = abs(sd_round_rect(x, y, 48, 38, 18, 22, 18)) - 6
        if y > 52:
            shackle = 1
        key = min(sd_circle(x, y, 48, 56, 6), sd_round_rect(x, y, 48, 66, 3, 8, 2))
        if body <= 0:
            return white(0.0 if key <= 0 else 1.0)
        return white(fill(shackle))
    render("Lock", 96, 96, lock)

    # Play: a film card with a triangle, the mark of a video.
    def play(x, y):
        card = sd_round_rect(x, y, 48, 48, 42, 32, 10)
        tri = sd_triangle(x, y, [(38, 30), (64, 48), (38, 66)])
        if card <= 0:
            return white(0.0 if tri <= 0 else 1.0)
        return white(0.0)
    render("Video", 96, 96, play)

    # Back: a chevron pointing left.
    render("Back", 96, 96, lambda x, y: white(fill(min(sd_segment(x, y, 58, 20, 30, 48), sd_segment(x, y, 30, 48, 58, 76)) - 8)))

    # Dice with five pips: the random draw.
    def dice(x, y):
        body = sd_round_rect(x, y, 48, 48, 40, 40, 12)
        if body > 0:
            return white(0.0)
        for cx, cy in ((30, 30), (66, 30), (48, 48), (30, 66), (66, 66)):
            if sd_circle(x, y, cx, cy, 7) <= 0:
                return white(0.0)
        return white(1.0)
    render("Dice", 96, 96, dice)

    # Palette: a new colour.
    def palette(x, y):
        body = sd_circle(x, y, 48, 48, 42)
        hole = sd_circle(x, y, 62, 64, 9)
        if body > 0 or hole <= 0:
            return white(0.0)
        for cx, cy, col in ((30, 38, (0.93, 0.30, 0.30)), (48, 26, (1.0, 0.80, 0.20)),
                            (66, 38, (0.30, 0.75, 0.95)), (32, 60, (0.45, 0.85, 0.40))):
            if sd_circle(x, y, cx, cy, 8) <= 0:
                return col + (1.0,)
        return white(1.0)
    render("Palette", 96, 96, palette)


if __name__ == "__main__":
    main()
