#!/usr/bin/env python3
"""Draws the textures of the level objects that must read at a glance from the
follow camera (assets/Resources/Textures/World):

- Glass.png: a frosted pane with a dark outer line and a bright edge (so it
  shows against pale sky and white clouds alike) and two slanted highlights;
  laid over the pane's front face (4 x 0.6 units in the shipped levels).
- Ring.png: the ring's tube, wrapped around it: bright and dark stripes around
  the ring so its roundness and opening read even when it is seen nearly
  edge-on, and a darker inner side of the tube.

    python3 tools/world_art/make_world_textures.py

Only the Python standard library is used. Rerun after a change and commit the PNGs."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui_art"))
from sprite_png import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Textures", "World")


def hash_noise(x, y, seed):
    """A repeatable value in 0..1 for an integer lattice point."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def smooth_noise(x, y, cell, seed):
    """Value noise: lattice values every `cell` pixels, blended smoothly."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash_noise(x0, y0, seed)
    b = hash_noise(x0 + 1, y0, seed)
    c = hash_noise(x0, y0 + 1, seed)
    d = hash_noise(x0 + 1, y0 + 1, seed)
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def over(under, top):
    """`top` (r, g, b, a) composited over `under`."""
    ta = top[3]
    a = ta + under[3] * (1 - ta)
    if a <= 0:
        return (1, 1, 1, 0)
    return tuple((top[i] * ta + under[i] * under[3] * (1 - ta)) / a for i in range(3)) + (a,)


def band(d, half, soft):
    """1 inside |d| < half, fading to 0 over `soft` pixels."""
    return max(0.0, min(1.0, (half + soft - abs(d)) / soft)) if soft > 0 else float(abs(d) < half)


def glass(w=320, h=48):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            edge = min(px, py, w - px, h - py)  # pixels to the nearest side
            frost = 0.5 * smooth_noise(px, py, 6, 1) + 0.5 * smooth_noise(px, py, 2.5, 2)
            # Frosted body: pale ice, a little brighter at the top.
            c = (0.78 + 0.1 * frost, 0.93 + 0.05 * frost, 1.0, 0.36 + 0.12 * frost + 0.10 * (1 - py / h))
            # Two slanted highlights.
            slant = px - py * 0.9
            for centre, half, strength in ((58, 7, 0.55), (80, 2.5, 0.45), (236, 4, 0.35)):
                k = band(slant - centre, half, 2.0)
                if k > 0:
                    c = over(c, (1, 1, 1, strength * k))
            # The bright edge, then the dark outer line.
            if edge < 6:
                c = over(c, (1, 1, 1, 0.92 * band(edge - 3.5, 1.5, 1.0)))
            if edge < 2.5:
                c = over(c, (0.12, 0.42, 0.58, 0.9 * band(edge - 1.0, 1.0, 0.6)))
            row.append(c)
        rows.append(row)
    write_png(os.path.join(OUT, "Glass.png"), w, h, rows)


def ring(w=128, h=32):
    """u (x) runs around the ring, v (y) around the tube: v = 0.5 is the inside."""
    rows = []
    stripes = 12
    for y in range(h):
        v = (y + 0.5) / h
        inner = 0.5 + 0.5 * math.cos(2 * math.pi * (v - 0.5))  # 1 on the tube's inner side
        row = []
        for x in range(w):
            u = (x + 0.5) / w
            s = 0.5 + 0.5 * math.cos(2 * math.pi * stripes * u)
            k = max(0.0, min(1.0, (s - 0.5) * 6 + 0.5))  # crisp stripes, anti-aliased
            light = (0.98, 0.99, 1.0)
            teal = (0.08, 0.72, 0.86)
            col = tuple(light[i] * k + teal[i] * (1 - k) for i in range(3))
            shade = 1 - 0.45 * inner
            row.append((col[0] * shade, col[1] * shade, col[2] * shade, 1))
        rows.append(row)
    write_png(os.path.join(OUT, "Ring.png"), w, h, rows)


if __name__ == "__main__":
    glass()
    ring()
