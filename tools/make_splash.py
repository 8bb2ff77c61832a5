#!/usr/bin/env python3
"""Draws the stand-in server's splash picture (805 x 584, RGB) from plain geometry:
a pale sky, rolling green hills, a sun and a light meadow where the splash window's
labels sit. Writes server/data/resources/general/splash/splash.png; run once after a
change, the picture is committed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "data", "resources",
                   "general", "splash", "splash.png")
W, H = 805, 584


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


SKY_TOP = (186, 214, 235)
SKY_LOW = (246, 243, 228)
HILL_FAR = (140, 178, 120)
HILL_NEAR = (86, 138, 78)
MEADOW = (238, 242, 222)
SUN = (252, 226, 140)


def far_hill(x):
    return 250 + 26 * math.sin(x / 120.0) + 14 * math.sin(x / 47.0 + 1.3)


def near_hill(x):
    return 300 + 22 * math.sin(x / 90.0 + 2.0) + 10 * math.sin(x / 33.0)


def paint(x, y):
    if y > 352:
        # the meadow under the hills, fading to near white at the foot
        return mix(MEADOW, (252, 252, 246), (y - 352) / 232.0)
    if y >= near_hill(x):
        return mix(HILL_NEAR, (120, 160, 100), (y - near_hill(x)) / 60.0)
    if y >= far_hill(x):
        return mix(HILL_FAR, HILL_NEAR, (y - far_hill(x)) / 80.0)
    d = math.hypot(x - 640, y - 150)
    if d < 46:
        return SUN
    if d < 70:
        return mix(SUN, mix(SKY_TOP, SKY_LOW, y / 300.0), (d - 46) / 24.0)
    return mix(SKY_TOP, SKY_LOW, y / 300.0)


def main():
    rows = bytearray()
    for y in range(H):
        rows += b"\x00"
        for x in range(W):
            rows += bytes(paint(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
