#!/usr/bin/env python3
"""Draws the app icons (a door ajar with warm light behind it) and writes them as PNG.

Shapes are signed-distance functions on a 512-unit canvas, so every size is
drawn directly with smooth edges; no image library is needed.
"""
import math
import struct
import sys
import zlib

WALL_TOP = (243, 217, 177)
WALL_BOTTOM = (226, 183, 126)
FLOOR = (138, 90, 59)
FRAME = (90, 58, 34)
LIGHT = (255, 231, 160)
LEAF = (178, 106, 62)
LEAF_EDGE = (120, 70, 40)
KNOB = (246, 178, 107)


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def arch(x, y, left, right, top, bottom):
    """A door opening: a rectangle with a half-circle on top."""
    cx, r = (left + right) / 2, (right - left) / 2
    spring = top + r
    box = rounded_box(x, y, cx, (spring + bottom) / 2, r, (bottom - spring) / 2, 0)
    return min(box, math.hypot(x - cx, y - spring) - r) if y < spring + 1 else box


def convex(x, y, pts):
    """Distance to a convex polygon given clockwise (on screen), from its edges' half-planes."""
    d = -1e9
    for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
        ex, ey = x2 - x1, y2 - y1
        n = math.hypot(ex, ey)
        d = max(d, ((x - x1) * ey - (y - y1) * ex) / n)
    return d


LEAF_PTS = [(176, 118), (300, 146), (300, 402), (176, 418)]


def colour_at(x, y, px, rounded):
    def cover(d):
        return min(1.0, max(0.0, 0.5 - d / px))

    def mix(c, a, under):
        return tuple(u + (v - u) * a for u, v in zip(under, c))

    t = y / 512
    c = tuple(a + (b - a) * t for a, b in zip(WALL_TOP, WALL_BOTTOM))
    c = mix(FLOOR, cover(398 - y), c)
    c = mix(FRAME, cover(arch(x, y, 150, 362, 84, 430)), c)
    c = mix(LIGHT, cover(arch(x, y, 168, 344, 102, 418)), c)
    c = mix(LEAF_EDGE, cover(convex(x, y, LEAF_PTS) - 5), c)
    c = mix(LEAF, cover(convex(x, y, LEAF_PTS) + 3), c)
    c = mix(KNOB, cover(math.hypot(x - 280, y - 282) - 12), c)
    alpha = cover(rounded_box(x, y, 256, 256, 256, 256, 96)) if rounded else 1.0
    return c, alpha


def render(size, rounded, inset):
    """Rows of RGBA bytes; `inset` shrinks the picture towards the centre (maskable safe zone)."""
    scale = 512 / size
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter type: none
        for i in range(size):
            x, y = (i + 0.5) * scale, (j + 0.5) * scale
            if inset:
                x, y = 256 + (x - 256) / inset, 256 + (y - 256) / inset
            (r, g, b), a = colour_at(x, y, scale / (inset or 1), rounded)
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTPUT_DIR")
    out = sys.argv[1]
    for name, size, rounded, inset in [("icon-512.png", 512, True, 0), ("icon-192.png", 192, True, 0),
                                       ("icon-180.png", 180, False, 0), ("icon-maskable-512.png", 512, False, 0.8)]:
        write_png(f"{out}/{name}", size, render(size, rounded, inset))


if __name__ == "__main__":
    main()
