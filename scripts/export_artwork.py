#!/usr/bin/env python3
"""Draws the artwork of the template chooser and the export panel into resources/: the image
"CheckMark" (a tick beside each line of a template's holder list) and the button folder
"ExportShare" (a wide rounded bar for the sharing buttons, left, middle and right pieces; light
only, as the export panel keeps its light look), as uncompressed RGBA TIFF files. Run from the checkout's top."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from list_button_artwork import capsule_piece, render, tiff  # noqa: E402

OUT = "resources"


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def check_mark():
    colour = (52, 150, 84, 255)

    def paint(x, y):
        d = min(distance_to_segment(x, y, 1.5, 5.5, 4.2, 8.3), distance_to_segment(x, y, 4.2, 8.3, 9.6, 1.6))
        return colour if d <= 1.2 else None
    return render(11, 10, paint)


def main():
    tiff(os.path.join(OUT, "CheckMark.tiff"), 11, 10, check_mark())
    folder = os.path.join(OUT, "ExportShare.button")
    os.makedirs(folder, exist_ok=True)
    for state in ("Normal", "Hover", "Down", "Disabled"):
        for piece in ("Left", "Mid", "Right"):
            width, height, pixels = capsule_piece(piece, state, False, cap=10, height=36, radius=8)
            tiff(os.path.join(folder, f"{piece}-{state}.tiff"), width, height, pixels)


if __name__ == "__main__":
    main()
