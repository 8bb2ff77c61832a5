#!/usr/bin/env python3
"""Draws the small sample logos of the stand-in server's invented organisations (and
the maker's report logo) from plain geometry, as PNG files under
server/data/resources/. Run once after changing a logo; the pictures are committed."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "data", "resources")


def png(path, width, height, paint):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(paint(x, y, width, height)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


WHITE = (255, 255, 255)


def horseshoe(colour):
    def paint(x, y, w, h):
        cx, cy = w / 2, h * 0.45
        r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        ring = h * 0.22 <= r <= h * 0.36
        open_bottom = y + 0.5 > cy + h * 0.12 and abs(x + 0.5 - cx) < h * 0.2
        return colour if ring and not open_bottom else WHITE
    return paint


def waves(top, bottom):
    def paint(x, y, w, h):
        line = h * 0.5 + math.sin(x / w * 4 * math.pi) * h * 0.12
        return top if y < line else bottom
    return paint


def blocks(*colours):
    def paint(x, y, w, h):
        i = min(int(x / w * len(colours)), len(colours) - 1)
        inset = h * 0.2 <= y < h * 0.8 and (x % (w // len(colours))) > 3
        return colours[i] if inset else WHITE
    return paint


def leaf(colour):
    def paint(x, y, w, h):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        inside = (u / 0.45) ** 2 + (v / 0.25) ** 2 <= 1 and abs(v - u * 0.3) > 0.02
        return colour if inside else WHITE
    return paint


def horse_badge(colour):
    # The mobile horse page's icon: a horseshoe on a round light badge.
    shoe = horseshoe(colour)

    def paint(x, y, w, h):
        u, v = x + 0.5 - w / 2, y + 0.5 - h / 2
        if math.hypot(u, v) > w / 2:
            return WHITE
        drawn = shoe(x, y, w, h)
        return drawn if drawn != WHITE else (246, 231, 211)
    return paint


def stable_badge(roof, wall):
    # The mobile stable page's icon: a stable with a roof and a door.
    def paint(x, y, w, h):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        if 0.15 <= v < 0.45 and abs(u - 0.5) <= (v - 0.15) * 1.4:
            return roof
        if 0.45 <= v < 0.88 and 0.2 <= u <= 0.8:
            door = 0.4 <= u <= 0.6 and v >= 0.6
            return WHITE if door else wall
        return WHITE
    return paint


def main():
    png(os.path.join(ROOT, "organisations", "501", "fjordheim-horseshoe.png"), 96, 48, horseshoe((20, 60, 120)))
    png(os.path.join(ROOT, "organisations", "501", "fjordheim-waves.png"), 96, 48, waves((30, 90, 160), (220, 235, 245)))
    png(os.path.join(ROOT, "organisations", "501", "fjordheim-blocks.png"), 96, 48,
        blocks((20, 60, 120), (200, 40, 40), (240, 200, 40)))
    png(os.path.join(ROOT, "organisations", "502", "greenmeadow-leaf.png"), 96, 48, leaf((40, 130, 60)))
    png(os.path.join(ROOT, "logos", "LNV-SCIENCE.png"), 180, 60, blocks((90, 60, 30), (150, 110, 60), (60, 110, 60)))
    # A feed brand's logo (named by the brand's name in lower case) and the generic
    # logo of brands without one.
    png(os.path.join(ROOT, "logos", "tindervale mills.png"), 120, 48, waves((120, 80, 30), (240, 225, 190)))
    png(os.path.join(ROOT, "logos", "url.png"), 120, 48, blocks((120, 120, 120), (170, 170, 170)))
    # The icons in the headers of the mobile ration pages.
    png(os.path.join(ROOT, "general", "MobileHorse.png"), 64, 64, horse_badge((139, 69, 19)))
    png(os.path.join(ROOT, "general", "MobileStable.png"), 64, 64, stable_badge((160, 40, 30), (205, 133, 63)))


if __name__ == "__main__":
    main()
