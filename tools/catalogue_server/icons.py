"""Flat icons for the catalogue, drawn procedurally and written as PNG.

Each motif is a signed distance function (negative inside, in pixels), so
one evaluation per pixel gives a smooth, anti-aliased edge."""

import math
import struct
import zlib

SIZE = 100


def _png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# --- distance primitives (centre-relative coordinates) ----------------------

def _circle(x, y, r):
    return math.hypot(x, y) - r


def _box(x, y, hw, hh, radius=0.0):
    qx = abs(x) - hw + radius
    qy = abs(y) - hh + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def _polygon(x, y, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def _star_points(points, outer, inner):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


_STAR = _star_points(5, 32, 14)
_TRIANGLE = [(0, -30), (30, 24), (-30, 24)]
_DIAMOND = [(0, -32), (26, 0), (0, 32), (-26, 0)]
_DRESS = [(-8, -30), (8, -30), (17, -21), (10, -6), (30, 30), (-30, 30), (-10, -6), (-17, -21)]
_HAT_CROWN = [(-18, 8), (-14, -22), (14, -22), (18, 8)]
_KEYHOLE_FOOT = [(-6, 0), (6, 0), (12, 28), (-12, 28)]


def _rotated(x, y, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return x * c + y * s, -x * s + y * c


MOTIFS = {
    "circle": lambda x, y: _circle(x, y, 28),
    "ring": lambda x, y: abs(_circle(x, y, 24)) - 7,
    "star": lambda x, y: _polygon(x, y, _STAR),
    "triangle": lambda x, y: _polygon(x, y, _TRIANGLE) - 3,
    "diamond": lambda x, y: _polygon(x, y, _DIAMOND),
    "moon": lambda x, y: max(_circle(x, y, 28), -_circle(x - 14, y - 8, 24)),
    "heart": lambda x, y: min(_circle(x + 12, y + 8, 17), _circle(x - 12, y + 8, 17),
                              _box(*_rotated(x, y - 6, 45), 19, 19, 3)),
    "key": lambda x, y: min(abs(_circle(x + 16, y, 12)) - 5, _box(x - 10, y, 20, 4.5, 2),
                            _box(x - 22, y + 8, 3.5, 6), _box(x - 12, y + 7, 3.5, 5)),
    "keyhole": lambda x, y: min(_circle(x, y + 6, 13), _polygon(x, y + 6, _KEYHOLE_FOOT)),
    "door": lambda x, y: max(min(_box(x, y - 8, 20, 24, 2), _circle(x, y + 14, 20)),
                             -_circle(x - 11, y - 6, 3.5)),
    "lens": lambda x, y: min(abs(_circle(x + 6, y + 6, 17)) - 5,
                             _box(*_rotated(x - 17, y - 17, 45), 4.5, 13, 3)),
    "dress": lambda x, y: _polygon(x, y, _DRESS) - 2,
    "hat": lambda x, y: min(_polygon(x, y, _HAT_CROWN) - 2, _box(x, y - 10, 32, 5, 4)),
}


def _coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def _mix(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def icon_png(motif, background, colour):
    """A 100 x 100 icon: a rounded tile with a soft top-to-bottom light, the
    motif with a small drop shadow, and a transparent margin."""
    shape = MOTIFS[motif]
    light = tuple(min(255, c + 40) for c in background)
    shadow = tuple(c * 0.55 for c in background)
    half = SIZE / 2.0
    rows = []
    for py in range(SIZE):
        y = py + 0.5 - half
        tile_colour = _mix(light, background, (py / (SIZE - 1)) ** 0.8)
        row = bytearray()
        for px in range(SIZE):
            x = px + 0.5 - half
            tile = _coverage(_box(x, y, 47, 47, 16))
            if tile <= 0.0:
                row += b"\x00\x00\x00\x00"
                continue
            c = _mix(tile_colour, shadow, _coverage(shape(x - 2, y - 3)) * 0.6)
            c = _mix(c, colour, _coverage(shape(x, y)))
            row += bytes((int(c[0] + 0.5), int(c[1] + 0.5), int(c[2] + 0.5), int(tile * 255 + 0.5)))
        rows.append(bytes(row))
    return _png(SIZE, SIZE, rows)
