#!/usr/bin/env python3
"""The page's icons (the home-screen icon, the loading screen's title art and the
favicon), cut from a picture the game draws of itself: the test level's first
climb, without the HUD, a moment after the launch.

    build/bin/corvelle --headless --window 1080x1920 --play-doc web/test/climb_coins.json \\
        --input tests/fixtures/player/pull_and_pin.txt --frames 100 --screenshot climb.png
    web/make_icons.py climb.png web/icons

writes icon-512.png, icon-192.png and favicon-48.png: a square around the ball,
the pin and the coin above it, scaled down by area averaging. Standard library only.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import read_png, write_png  # noqa: E402

CROP = (180, 840, 720)  # left, top, side in the 1080x1920 picture


def scaled(rows, channels, left, top, side, size):
    """The square (left, top, side) of rows with channels bytes a pixel, averaged down to
    size x size, RGB bytes."""
    out = bytearray()
    for y in range(size):
        y0, y1 = top + y * side // size, top + (y + 1) * side // size
        for x in range(size):
            x0, x1 = left + x * side // size, left + (x + 1) * side // size
            total, n = [0, 0, 0], (y1 - y0) * (x1 - x0)
            for yy in range(y0, y1):
                row = rows[yy]
                for xx in range(x0, x1):
                    for k in range(3):
                        total[k] += row[xx * channels + k]
            out += bytes((t + n // 2) // n for t in total)
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icons.py PICTURE.png FOLDER")
    with open(sys.argv[1], "rb") as f:
        width, height, channels, rows = read_png(f.read())
    left, top, side = CROP
    if (width, height) != (1080, 1920):
        sys.exit("make_icons: expected a 1080x1920 picture, got %dx%d" % (width, height))
    for name, size in (("icon-512.png", 512), ("icon-192.png", 192), ("favicon-48.png", 48)):
        write_png("%s/%s" % (sys.argv[2], name), size, size, scaled(rows, channels, left, top, side, size))


if __name__ == "__main__":
    main()
