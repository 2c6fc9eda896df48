#!/usr/bin/env python3
"""Draws the images of the warning list and the onboarding at 1x and 2x into Tessarine/resources.
Run from the checkout's top."""
import sys

from control_artwork import OUT, circle, png, render, rounded, triangle


def cross(x, y, cx, cy, half, width):
    """An upright x of two strokes `width` wide, `half` long from the centre each way."""
    dx, dy = x - cx, y - cy
    if abs(dx) > half or abs(dy) > half:
        return False
    return abs(dx - dy) <= width / 1.414 or abs(dx + dy) <= width / 1.414


def close_mark(x, y):
    return circle(x, y, 6.5, 6.5, 6.5) and not cross(x, y, 6.5, 6.5, 3, 1.6)


def exclamation(x, y, cx, top):
    return (abs(x - cx) <= 1.1 and top <= y <= top + 7) or circle(x, y, cx, top + 9.6, 1.2)


def warning_symbol(x, y):
    return triangle(x, 18 - y, 20, 18) and not exclamation(x, y, 10, 6)


def next_page(x, y):
    """A circle with a right-pointing chevron cut out."""
    dx, dy = x - 11, y - 11
    chevron = -4 <= dy <= 4 and abs(dx + 1 - (4 - abs(dy))) <= 1.3
    return circle(x, y, 11, 11, 11) and not chevron


IMAGES = {
    # name: (width, height, shape, colour, template)
    "VXWarningIndicatorClose": (13, 13, close_mark, (255, 255, 255), False),
    "WarningUnhideButton": (22, 16, lambda x, y: rounded(x, y, 22, 16, 0, 8), (128, 128, 128), False),
    "WarningListSymbol": (20, 18, warning_symbol, (0, 0, 0), True),
    "WelcomeNextPageBlue": (22, 22, next_page, (10, 132, 255), False),
}

if __name__ == "__main__":
    for name in sys.argv[1:] or list(IMAGES):
        w, h, shape, colour, template = IMAGES[name]
        for scale, suffix in ((1, ""), (2, "@2x")):
            pw, ph, alpha = render(shape, w, h, scale)
            png(f"{OUT}/{name}{suffix}.png", pw, ph, alpha, colour)
        print(f"{name}: {'template' if template else 'plain'}")
