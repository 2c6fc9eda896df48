#!/usr/bin/env python3
"""Draws the three parts of the activity strip's background (left end, stretched middle, right
end) into resources/: a light bar, 36 pixels high, with rounded lower corners, a faint border and a
soft shadow line along the bottom. Run from the checkout's top."""
import struct
import zlib

OUT = "resources"
HEIGHT = 36
END = 12
RADIUS = 8


def png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width] for v in p) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def colour(y):
    """The bar's fill from top to bottom: a gentle light gradient."""
    t = y / (HEIGHT - 1)
    level = int(246 - 22 * t)
    return (level, level, min(255, level + 3))


def inside(x, y, width, left):
    """Coverage (0..1) of the rounded lower corner at the bar's outer end."""
    cx = RADIUS if left else width - RADIUS
    cy = HEIGHT - RADIUS
    dx = (cx - x - 0.5) if left else (x + 0.5 - cx)
    dy = y + 0.5 - cy
    if dx <= 0 or dy <= 0:
        return 1.0
    d = (dx * dx + dy * dy) ** 0.5
    return max(0.0, min(1.0, RADIUS - d + 0.5))


def end_part(left):
    pixels = []
    for y in range(HEIGHT):
        for x in range(END):
            cover = inside(x, y, END, left)
            r, g, b = colour(y)
            edge = (x == 0 if left else x == END - 1) or y == HEIGHT - 1
            if edge:
                r, g, b = r - 60, g - 60, b - 60
            pixels.append((r, g, b, int(255 * cover)))
    return pixels


def middle():
    pixels = []
    for y in range(HEIGHT):
        r, g, b = colour(y)
        if y == HEIGHT - 1:
            r, g, b = r - 60, g - 60, b - 60
        pixels.append((r, g, b, 255))
    return pixels


png(f"{OUT}/SettingsBackgroundLeft.png", END, HEIGHT, end_part(True))
png(f"{OUT}/SettingsBackgroundMid.png", 1, HEIGHT, middle())
png(f"{OUT}/SettingsBackgroundRight.png", END, HEIGHT, end_part(False))
