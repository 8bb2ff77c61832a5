#!/usr/bin/env python3
"""Draws the country flag pictures of src/foundation/flags/ from plain colour
geometry and writes them as PNG files (40 x 40 and 30 x 20 pixels), named by their
flag index. Run once after changing a flag; the pictures are committed."""
import math
import os
import struct
import sys
import zlib


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


WHITE = hexrgb("FFFFFF")


def horizontal(*bands):
    """Bands of (colour, share) from top to bottom."""
    total = sum(share for _, share in bands)

    def paint(x, y, w, h):
        v = (y + 0.5) / h * total
        for colour, share in bands:
            if v < share:
                return colour
            v -= share
        return bands[-1][0]
    return paint


def vertical(*colours):
    def paint(x, y, w, h):
        return colours[min(int((x + 0.5) / w * len(colours)), len(colours) - 1)]
    return paint


def nordic(field, cross, inner=None):
    """A cross whose upright stands left of centre; an optional narrower inner cross."""
    def paint(x, y, w, h):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        du, dv = abs(u - 0.36), abs(v - 0.5)
        if inner is not None and (du < 0.045 or dv < 0.07):
            return inner
        if du < 0.085 or dv < 0.13:
            return cross
        return field
    return paint


def union(x, y, w, h):
    blue, red = hexrgb("012169"), hexrgb("C8102E")
    px, py = x + 0.5, y + 0.5
    diag = math.hypot(w, h)
    d1 = abs(h * px - w * py) / diag
    d2 = abs(h * (w - px) - w * py) / diag
    du, dv = abs(px - w / 2), abs(py - h / 2)
    unit = h / 30.0
    if du < 3 * unit or dv < 3 * unit:
        return red
    if du < 5 * unit or dv < 5 * unit:
        return WHITE
    if min(d1, d2) < 2 * unit:
        return red
    if min(d1, d2) < 6 * unit:
        return WHITE
    return blue


def czech(x, y, w, h):
    u, v = (x + 0.5) / w, (y + 0.5) / h
    if u < 0.5 - abs(v - 0.5):
        return hexrgb("11457E")
    return WHITE if v < 0.5 else hexrgb("D7141A")


FLAGS = {
    0: horizontal((hexrgb("AE1C28"), 1), (WHITE, 1), (hexrgb("21468B"), 1)),   # Netherlands
    1: vertical(hexrgb("0055A4"), WHITE, hexrgb("EF4135")),                   # France
    2: horizontal((hexrgb("AA151B"), 1), (hexrgb("F1BF00"), 2), (hexrgb("AA151B"), 1)),  # Spain
    3: union,                                                                 # United Kingdom
    4: nordic(hexrgb("C8102E"), WHITE),                                       # Denmark
    5: nordic(hexrgb("006AA7"), hexrgb("FECC02")),                            # Sweden
    6: nordic(hexrgb("BA0C2F"), WHITE, hexrgb("00205B")),                     # Norway
    7: horizontal((hexrgb("000000"), 1), (hexrgb("DD0000"), 1), (hexrgb("FFCE00"), 1)),  # Germany
    9: nordic(WHITE, hexrgb("002F6C")),                                       # Finland
    10: horizontal((hexrgb("CE2939"), 1), (WHITE, 1), (hexrgb("477050"), 1)),  # Hungary
    11: horizontal((WHITE, 1), (hexrgb("DC143C"), 1)),                         # Poland
    12: czech,                                                                # Czech Republic
}


def png(width, height, paint):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(paint(x, y, width, height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "foundation", "flags")
    for folder, (w, h) in (("40", (40, 40)), ("20", (30, 20))):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for index, paint in FLAGS.items():
            with open(os.path.join(root, folder, "%02d.png" % index), "wb") as f:
                f.write(png(w, h, paint))


if __name__ == "__main__":
    main()
