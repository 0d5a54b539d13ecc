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
import struct
import sys
import zlib

CROP = (180, 840, 720)  # left, top, side in the 1080x1920 picture


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlace."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[k] for x in range(width) for k in (x * channels, x * channels + 1, x * channels + 2)))
        prev = line
    return width, height, rows


def write_png(path, size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scaled(rows, left, top, side, size):
    """The square (left, top, side) averaged down to size x size, RGB bytes."""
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
                        total[k] += row[xx * 3 + k]
            out += bytes((t + n // 2) // n for t in total)
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icons.py PICTURE.png FOLDER")
    width, height, rows = read_png(sys.argv[1])
    left, top, side = CROP
    if (width, height) != (1080, 1920):
        sys.exit("make_icons: expected a 1080x1920 picture, got %dx%d" % (width, height))
    for name, size in (("icon-512.png", 512), ("icon-192.png", 192), ("favicon-48.png", 48)):
        write_png("%s/%s" % (sys.argv[2], name), size, scaled(rows, left, top, side, size))


if __name__ == "__main__":
    main()
