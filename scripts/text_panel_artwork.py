#!/usr/bin/env python3
"""Draws the text panel's buttons into resources/: "TextPanelShowFonts" (a chevron pointing down,
the list opens), "TextPanelHideFonts" (pointing up, it closes) and the alignment switches
"TextPanelAlignLeft", "TextPanelAlignCenter" and "TextPanelAlignRight" (lines of text set that
way, in the accent colour while on) and "TextPanelClose" (a cross that closes the panel), light on the panel's dark callout in both appearances, as
uncompressed RGBA TIFF files. Run from the checkout's top."""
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


def cross(state):
    grey = {"Normal": 215, "Hover": 255, "Down": 160}[state]
    colour = (grey, grey, grey, 255)

    def paint(x, y):
        # Two strokes 2 points wide crossing in the middle, 8 points across.
        dx = x - SIZE / 2
        dy = y - SIZE / 2
        if max(abs(dx), abs(dy)) > 4:
            return None
        return colour if min(abs(dx - dy), abs(dx + dy)) <= 1.1 * 2 ** 0.5 else None
    return render(SIZE, SIZE, paint)


def aligned_lines(alignment, on, state):
    if on:
        shade = {"Normal": 1.0, "Hover": 1.1, "Down": 0.8}[state]
        colour = tuple(min(255, round(c * shade)) for c in (60, 150, 255)) + (255,)
    else:
        grey = {"Normal": 200, "Hover": 245, "Down": 150}[state]
        colour = (grey, grey, grey, 255)
    lengths = (14, 9, 14, 9)

    def paint(x, y):
        for row, length in enumerate(lengths):
            top = 4 + row * 4
            if not top <= y <= top + 2:
                continue
            left = {"Left": 4, "Center": (SIZE - length) / 2, "Right": SIZE - 4 - length}[alignment]
            if left <= x <= left + length:
                return colour
        return None
    return render(SIZE, SIZE, paint)


def main():
    for alignment in ("Left", "Center", "Right"):
        folder = os.path.join(OUT, f"TextPanelAlign{alignment}.button")
        os.makedirs(folder, exist_ok=True)
        for state in STATES:
            for on, word in ((False, ""), (True, "ON-")):
                pixels = aligned_lines(alignment, on, state)
                for suffix in ("", "-Dark"):
                    tiff(os.path.join(folder, f"Symbol-{word}{state}{suffix}.tiff"), SIZE, SIZE, pixels)
    for name, up in (("TextPanelShowFonts", False), ("TextPanelHideFonts", True)):
        folder = os.path.join(OUT, f"{name}.button")
        os.makedirs(folder, exist_ok=True)
        for state in STATES:
            pixels = chevron(up, state)
            for suffix in ("", "-Dark"):
                tiff(os.path.join(folder, f"Symbol-{state}{suffix}.tiff"), SIZE, SIZE, pixels)
    folder = os.path.join(OUT, "TextPanelClose.button")
    os.makedirs(folder, exist_ok=True)
    for state in STATES:
        pixels = cross(state)
        for suffix in ("", "-Dark"):
            tiff(os.path.join(folder, f"Symbol-{state}{suffix}.tiff"), SIZE, SIZE, pixels)


if __name__ == "__main__":
    main()
