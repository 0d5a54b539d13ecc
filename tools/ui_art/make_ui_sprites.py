#!/usr/bin/env python3
"""Draws the UI sprites of assets/Resources/Textures/UI (white shapes tinted by the
images that show them, plus a few coloured icons) as anti-aliased PNGs.

    python3 tools/ui_art/make_ui_sprites.py

Shapes are signed-distance functions sampled 4 x 4 per pixel; only the Python
standard library is used. Rerun after changing a shape and commit the PNGs."""

import math
import os

from sprite_png import fill, render as render_png, sd_circle, sd_round_rect

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Textures", "UI")


def render(name, w, h, shade, samples=4):
    render_png(os.path.join(OUT, name + ".png"), w, h, shade, samples)


def sd_polygon(x, y, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


WHITE = (1, 1, 1)


def solid(d, color=WHITE):
    return (*color, fill(d))


def star_points(cx, cy, outer, inner, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def main():
    os.makedirs(OUT, exist_ok=True)
    # Sliced panels and buttons: 128 px with a 48 px corner radius (border 56).
    render("RoundRect", 128, 128, lambda x, y: solid(sd_round_rect(x, y, 64, 64, 63, 63, 48)))
    # A pill edge for thin bars: radius 32 in a 64 px tall sprite.
    render("Pill", 128, 64, lambda x, y: solid(sd_round_rect(x, y, 64, 32, 63, 31, 31)))
    render("Circle", 128, 128, lambda x, y: solid(sd_circle(x, y, 64, 64, 63)))
    # A ring outline (badges, the countdown track).
    render("Ring", 128, 128, lambda x, y: solid(abs(sd_circle(x, y, 64, 64, 56)) - 7))

    # Coin: gold disc, darker rim, a light star in the middle.
    gold = (1.0, 0.78, 0.16)
    rim = (0.86, 0.55, 0.05)
    shine = (1.0, 0.93, 0.55)
    star = star_points(64, 66, 30, 13)

    def coin(x, y):
        d = sd_circle(x, y, 64, 64, 62)
        if d > 0:
            return (1, 1, 1, 0)
        if sd_polygon(x, y, star) <= 0:
            return (*shine, 1)
        if sd_circle(x, y, 64, 64, 50) > 0:
            return (*rim, 1)
        return (*gold, 1)

    render("Coin", 128, 128, coin)

    # Play triangle (video adverts), white.
    render("Play", 128, 128, lambda x, y: solid(sd_polygon(x, y, [(40, 24), (40, 104), (108, 64)]) - 6))
    # Lightning bolt (fever), white.
    bolt = [(74, 6), (28, 72), (60, 72), (48, 122), (100, 50), (68, 50), (84, 6)]
    render("Bolt", 128, 128, lambda x, y: solid(sd_polygon(x, y, bolt) - 2))
    # Five-point star (rating), white.
    render("Star", 128, 128, lambda x, y: solid(sd_polygon(x, y, star_points(64, 68, 62, 26)) - 2))

    # Shop bag: body with a handle arc, white.
    def bag(x, y):
        body = sd_round_rect(x, y, 64, 80, 46, 40, 12)
        handle = abs(sd_circle(x, y, 64, 44, 24)) - 6
        if y > 44:
            handle = max(handle, 1.0)
        return solid(min(body, handle))

    render("Bag", 128, 128, bag)

    # Down arrow (the shot guide: pull down), white.
    arrow = [(48, 8), (80, 8), (80, 70), (108, 70), (64, 120), (20, 70), (48, 70)]
    render("ArrowDown", 128, 128, lambda x, y: solid(sd_polygon(x, y, arrow) - 3))
    # Fingertip: a filled dot with a soft halo (where to press).
    def finger(x, y):
        d = sd_circle(x, y, 64, 64, 26)
        if d <= 0:
            return (1, 1, 1, 1)
        halo = max(0.0, 1.0 - (d / 36.0))
        return (1, 1, 1, 0.45 * halo * halo)

    render("Finger", 128, 128, finger)
    # Cross (close), white.
    def cross(x, y):
        u, v = (x - 64) * 0.7071 + (y - 64) * 0.7071, (x - 64) * 0.7071 - (y - 64) * 0.7071
        return solid(min(sd_round_rect(u, v, 0, 0, 46, 9, 9), sd_round_rect(u, v, 0, 0, 9, 46, 9)))

    render("Cross", 128, 128, cross)
    # The first-encounter tips' icons, in their own colours.
    # Glass: a pale pane with a bright rim, two shine streaks and a crack.
    def glass(x, y):
        d = sd_round_rect(x, y, 64, 64, 54, 54, 10)
        if d > 0:
            return (1, 1, 1, 0)
        if d > -7:
            return (0.93, 0.98, 1.0, 1)
        u = x + y
        if 70 < u < 80 or 88 < u < 93:
            return (1, 1, 1, 0.95)
        crack = [(64, 64), (92, 40), (98, 30), (64, 64), (100, 76), (64, 64), (44, 100), (64, 64), (30, 58)]
        for (ax, ay), (bx, by) in zip(crack[::2], crack[1::2]):
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            if math.hypot(x - ax - ex * t, y - ay - ey * t) < 2.2:
                return (1, 1, 1, 1)
        return (0.55, 0.85, 1.0, 0.72)

    render("Glass", 128, 128, glass)

    # Crate: a wooden box, planks framed by darker boards and a diagonal brace.
    def crate(x, y):
        d = sd_round_rect(x, y, 64, 64, 56, 56, 8)
        if d > 0:
            return (1, 1, 1, 0)
        dark = (0.48, 0.27, 0.11)
        if d > -12:
            return (*dark, 1)
        if abs((x - 64) - (y - 64)) < 8:
            return (*dark, 1)
        plank = (0.84, 0.56, 0.28) if int((y - 20) // 22) % 2 == 0 else (0.78, 0.5, 0.24)
        return (*plank, 1)

    render("Crate", 128, 128, crate)

    # Chest: the finish, a gold-trimmed box with a rounded lid and a lock.
    def chest(x, y):
        wood = (0.74, 0.4, 0.16)
        trim = (1.0, 0.8, 0.2)
        body = sd_round_rect(x, y, 64, 84, 54, 30, 6)
        lid = sd_round_rect(x, y, 64, 46, 54, 24, 20)
        if y > 54:
            lid = max(lid, 1.0)
        if min(body, lid) > 0:
            return (1, 1, 1, 0)
        if sd_round_rect(x, y, 64, 66, 12, 15, 4) <= 0:
            return (*trim, 1)
        if abs(y - 56) < 4 or min(body, lid) > -5 or abs(x - 30) < 4 or abs(x - 98) < 4:
            return (*trim, 1)
        return (*wood, 1)

    render("Chest", 128, 128, chest)
    # Vertical gradient, white to transparent (shades behind the HUD's top).
    render("FadeDown", 4, 64, lambda x, y: (1, 1, 1, (1 - y / 64.0) ** 1.5), samples=1)


if __name__ == "__main__":
    main()
