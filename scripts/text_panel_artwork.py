#!/usr/bin/env python3
"""Draws the text panel's font-list buttons into resources/: "TextPanelShowFonts" (a chevron
pointing down, the list opens) and "TextPanelHideFonts" (pointing up, it closes), light on the
panel's dark callout in both appearances, as uncompressed RGBA TIFF files. Run from the
checkout's top."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from list_button_artwork import render, tiff  # noqa: E402

OUT = "resources"
STATES = ("Normal", "Hover", "Down")
SIZE = 22


def chevron(up, state):
    grey = {"Normal": 215, "Hover": 255, "Down": 160}[state]
    colour = (grey, grey, grey, 255)

    def paint(x, y):
        # Two strokes 2 points wide meeting in the middle, 10 points across.
        dx = abs(x - SIZE / 2)
        if dx > 5:
            return None
        tip = SIZE / 2 + (-2.5 if up else 2.5)
        edge = tip + (dx if up else -dx)
        return colour if abs(y - edge) <= 1.1 else None
    return render(SIZE, SIZE, paint)


def main():
    for name, up in (("TextPanelShowFonts", False), ("TextPanelHideFonts", True)):
        folder = os.path.join(OUT, f"{name}.button")
        os.makedirs(folder, exist_ok=True)
        for state in STATES:
            pixels = chevron(up, state)
            for suffix in ("", "-Dark"):
                tiff(os.path.join(folder, f"Symbol-{state}{suffix}.tiff"), SIZE, SIZE, pixels)


if __name__ == "__main__":
    main()
