#!/usr/bin/env python3
"""Draws the sprites of the settings panel, the pause overlay and the gear button
(assets/Resources/Textures/UI/Comfort) as anti-aliased PNGs: white shapes that the
images tint, drawn at the aspect they are shown at so that plain (unsliced)
images keep round corners round.

    python3 tools/ui_art/make_comfort_sprites.py

Shapes are signed distances sampled 3 x 3 per pixel; only the Python standard
library is used. Rerun after changing a shape and commit the PNGs."""

import math
import os

from sprite_png import render as render_png

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Textures", "UI", "Comfort")


def render(name, w, h, inside, samples=3):
    """inside(x, y) -> coverage 0..1 at a point in pixel units (y down); drawn white."""
    render_png(os.path.join(OUT, name + ".png"), w, h, lambda x, y: (1, 1, 1, inside(x, y)), samples)


def round_rect(w, h, r):
    def inside(x, y):
        qx = abs(x - w / 2) - (w / 2 - r)
        qy = abs(y - h / 2) - (h / 2 - r)
        d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
        return 1.0 if d <= -0.5 else 0.0 if d >= 0.5 else 0.5 - d
    return inside


def circle(size, margin=1):
    rad = size / 2 - margin

    def inside(x, y):
        d = math.hypot(x - size / 2, y - size / 2) - rad
        return 1.0 if d <= -0.5 else 0.0 if d >= 0.5 else 0.5 - d
    return inside


def gear(size):
    c = size / 2
    teeth = 8
    outer, root, hole = size * 0.46, size * 0.36, size * 0.15

    def inside(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        # Teeth: a rounded square wave around the rim.
        phase = (a * teeth / (2 * math.pi)) % 1.0
        tooth = 1.0 if 0.22 < phase < 0.78 else 0.0
        edge = root + (outer - root) * tooth
        if r < hole or r > edge:
            return 0.0
        return 1.0
    return inside


def pause_bars(size):
    bar_w, bar_h, gap = size * 0.16, size * 0.56, size * 0.14
    left = round_rect(int(bar_w), int(bar_h), bar_w / 2)

    def inside(x, y):
        top = (size - bar_h) / 2
        for x0 in (size / 2 - gap / 2 - bar_w, size / 2 + gap / 2):
            if x0 <= x < x0 + bar_w and top <= y < top + bar_h:
                return left(x - x0, y - top)
        return 0.0
    return inside


def ring(size, width):
    rad = size / 2 - 1

    def inside(x, y):
        d = abs(math.hypot(x - size / 2, y - size / 2) - (rad - width / 2)) - width / 2
        return 1.0 if d <= -0.5 else 0.0 if d >= 0.5 else 0.5 - d
    return inside


def main():
    os.makedirs(OUT, exist_ok=True)
    render("Card", 440, 560, round_rect(440, 560, 34))
    render("Row", 400, 64, round_rect(400, 64, 18))
    render("Track", 120, 64, round_rect(120, 64, 32))
    render("Knob", 64, 64, circle(64, 4))
    render("Button", 240, 64, round_rect(240, 64, 32))
    render("Round", 96, 96, circle(96))
    render("Gear", 96, 96, gear(96))
    render("Pause", 128, 128, pause_bars(128))
    render("Ring", 160, 160, ring(160, 10))


if __name__ == "__main__":
    main()
