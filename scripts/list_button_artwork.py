#!/usr/bin/env python3
"""Draws the button folders of the animated list's entries and rows into resources/: "Remove"
(a round cross), "SmallWhite" (a small white capsule in left, middle and right pieces) and the
mark button's "DefaultStyle" (a hollow ring) and "DefaultStyleActive" (a filled accent dot), each
state with a dark variant, as uncompressed RGBA TIFF files. Run from the checkout's top."""
import os
import struct

OUT = "resources"
STATES = ("Normal", "Hover", "Down")


def tiff(path, width, height, pixels):
    """Baseline little-endian TIFF, one strip, 8-bit RGBA with unassociated alpha."""
    data = bytes(v for p in pixels for v in p)
    entries = [
        (256, 3, 1, width), (257, 3, 1, height), (258, 3, 4, None), (259, 3, 1, 1), (262, 3, 1, 2),
        (273, 4, 1, None), (277, 3, 1, 4), (278, 3, 1, height), (279, 4, 1, len(data)), (284, 3, 1, 1),
        (338, 3, 1, 2),
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = ifd_offset + ifd_size
    strip_offset = bits_offset + 8
    out = bytearray(b"II*\0" + struct.pack("<I", ifd_offset))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_offset
        elif tag == 273:
            value = strip_offset
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<4H", 8, 8, 8, 8)
    out += data
    with open(path, "wb") as f:
        f.write(out)


def render(width, height, paint, samples=4):
    """paint(x, y) answers an (r, g, b, a) colour or None at a point; corners are averaged."""
    pixels = []
    for y in range(height):
        for x in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = paint(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    if c:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                pixels.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


def remove_symbol(state, dark):
    grey = {"Normal": 150, "Hover": 110, "Down": 70}[state]
    if dark:
        grey = 255 - grey + 40
    ring = (grey, grey, grey, 255)
    cross = (255, 255, 255, 255) if not dark else (40, 40, 40, 255)

    def paint(x, y):
        dx, dy = x - 5.5, y - 5.5
        if dx * dx + dy * dy > 5.5 * 5.5:
            return None
        if (abs(dx - dy) < 0.9 or abs(dx + dy) < 0.9) and abs(dx) < 2.8 and abs(dy) < 2.8:
            return cross
        return ring
    return render(11, 11, paint)


def capsule_piece(piece, state, dark, cap=6, height=18, radius=6):
    """One piece of a capsule button cap points wide (the middle one point), light or dark."""
    fill = {"Normal": 250, "Hover": 240, "Down": 222, "Disabled": 250}[state]
    edge = {"Normal": 190, "Hover": 160, "Down": 140, "Disabled": 215}[state]
    if dark:
        fill, edge = 255 - fill + 60, 255 - edge + 30
    width = 1 if piece == "Mid" else cap

    def paint(x, y):
        # The capsule as a whole: the left piece's left edge and the right piece's right edge round.
        if piece == "Left":
            cx = max(x, radius)
        elif piece == "Right":
            cx = min(x, width - radius)
        else:
            cx = x
        cy = min(max(y, radius), height - radius)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > radius:
            return None
        return (edge, edge, edge, 255) if d > radius - 1 or y < 1 or y > height - 1 else (fill, fill, fill, 255)
    return width, height, render(width, height, paint)


def mark_symbol(active, state, dark):
    accent = (36, 129, 255)
    grey = {"Normal": 150, "Hover": 110, "Down": 80}[state]
    if dark:
        grey = 255 - grey + 40

    def paint(x, y):
        d = ((x - 9) ** 2 + (y - 14) ** 2) ** 0.5
        if active:
            shade = {"Normal": 1.0, "Hover": 0.9, "Down": 0.75}[state]
            return (*(round(c * shade) for c in accent), 255) if d <= 5.5 else None
        return (grey, grey, grey, 255) if 4.5 <= d <= 5.5 else None
    return render(18, 28, paint)


def main():
    for dark in (False, True):
        suffix = "-Dark" if dark else ""
        folder = os.path.join(OUT, "Remove.button")
        os.makedirs(folder, exist_ok=True)
        for state in STATES:
            tiff(os.path.join(folder, f"Symbol-{state}{suffix}.tiff"), 11, 11, remove_symbol(state, dark))
        folder = os.path.join(OUT, "SmallWhite.button")
        os.makedirs(folder, exist_ok=True)
        for state in STATES + ("Disabled",):
            for piece in ("Left", "Mid", "Right"):
                width, height, pixels = capsule_piece(piece, state, dark)
                tiff(os.path.join(folder, f"{piece}-{state}{suffix}.tiff"), width, height, pixels)
        for name, active in (("DefaultStyle", False), ("DefaultStyleActive", True)):
            folder = os.path.join(OUT, f"{name}.button")
            os.makedirs(folder, exist_ok=True)
            for state in STATES:
                tiff(os.path.join(folder, f"Symbol-{state}{suffix}.tiff"), 18, 28, mark_symbol(active, state, dark))


if __name__ == "__main__":
    main()
