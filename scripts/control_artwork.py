#!/usr/bin/env python3
"""Draws the framework's control template images (alpha is the shape) at 1x and 2x into
Tessarine/resources and prints their rows for ImageTable.plist. Run from the checkout's top."""
import math
import struct
import sys
import zlib

OUT = "Tessarine/resources"


def png(path, width, height, alpha, colour=(0, 0, 0)):
    """Writes one colour through the coverage `alpha` (black suits templates)."""
    rows = b"".join(b"\0" + bytes(v for a in alpha[y * width:(y + 1) * width] for v in (*colour, a))
                    for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rounded(x, y, w, h, inset, radius):
    """Coverage test of a rounded rectangle inset from a w x h box."""
    left, top, right, bottom = inset, inset, w - inset, h - inset
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def triangle(x, y, w, h):
    """A downward-pointing chevron filling the box."""
    if y < 0 or y > h:
        return False
    half = (w / 2) * (1 - y / h)
    return abs(x - w / 2) <= half


def render(shape, w, h, scale, samples=4):
    pw, ph = w * scale, h * scale
    alpha = []
    for py in range(ph):
        for px in range(pw):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / scale
                    y = (py + (sy + 0.5) / samples) / scale
                    hits += shape(x, y)
            alpha.append(round(255 * hits / (samples * samples)))
    return pw, ph, alpha


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def question_mark(x, y, cx, cy):
    """A question mark of strokes about 1.7 points wide, centred on (cx, cy)."""
    # The hook: the upper three quarters of a ring, open at the lower left.
    ring = 3.0 <= math.hypot(x - cx, y - (cy - 2.5)) <= 4.7
    angle = math.degrees(math.atan2(y - (cy - 2.5), x - cx))
    hook = ring and not (90 < angle < 200)
    stem = abs(x - cx) <= 0.85 and cy + 2.8 >= y >= cy + 1.5
    dot = circle(x, y, cx, cy + 5.0, 1.05)
    return hook or stem or dot


def ring(x, y, w, h, radius, width):
    return rounded(x, y, w, h, 0, radius) and not rounded(x, y, w, h, width, max(radius - width, 0))


def arrows(x, y):
    """Two chevrons, up and down, in a 7 x 10 box."""
    up = 0 <= y <= 4 and abs(x - 3.5) <= 3.5 * (y / 4)
    down = 6 <= y <= 10 and abs(x - 3.5) <= 3.5 * ((10 - y) / 4)
    return up or down


def check_mark(x, y):
    """A tick about 1.8 points thick in a 14 x 14 box."""
    def near(ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= 0.95
    return near(3.5, 7.2, 6, 10) or near(6, 10, 10.8, 3.8)


def dash(x, y, w, h):
    return abs(y - h / 2) <= 0.9 and abs(x - w / 2) <= w * 0.25


def stepper_arrow(x, y, up):
    """A small chevron in the upper (up) or lower half of a 13 x 22 box."""
    cy = 7 if up else 15
    t = (y - (cy - 1.5)) if up else ((cy + 1.5) - y)
    return 0 <= t <= 3 and abs(x - 6.5) <= 3 * t / 3 + 0.5


def stepper_half(x, y, up, pressed):
    """The stepper's face: its outline, each half's arrow, and one half filled while pressed."""
    inside = rounded(x, y, 13, 22, 0, 4)
    if not inside:
        return False
    in_upper = y < 11
    if pressed is not None and in_upper == pressed:
        return not stepper_arrow(x, y, in_upper)
    return ring(x, y, 13, 22, 4, 1) or (0 < abs(y - 11) < 0.5) or stepper_arrow(x, y, in_upper)


IMAGES = {
    # name: (width, height, shape, cap insets top/left/bottom/right)
    "ColorButtonBackground": (20, 20, lambda x, y: rounded(x, y, 20, 20, 0, 5), (6, 6, 6, 6)),
    "ColorButton": (20, 20, lambda x, y: rounded(x, y, 20, 20, 1, 4), (6, 6, 6, 6)),
    "ColorButtonInverted": (20, 20, lambda x, y: rounded(x, y, 20, 20, 0, 5), (6, 6, 6, 6)),
    "ColorPopUpButtonSymbol": (9, 6, lambda x, y: triangle(x - 0.5, y - 0.5, 8, 5), (0, 0, 0, 0)),
    "ColorPopUpButtonBackground": (20, 20, lambda x, y: rounded(x, y, 20, 20, 0, 5), (6, 6, 6, 6)),
    "ColorPopUpButton": (20, 20, lambda x, y: rounded(x, y, 20, 20, 1, 4), (6, 6, 6, 6)),
    "ColorPopUpButtonDown": (20, 20, lambda x, y: rounded(x, y, 20, 20, 0, 5), (6, 6, 6, 6)),
    "ColorButtonPopUpSymbol": (7, 10, arrows, (0, 0, 0, 0)),
    "ColorHelpButtonBackground": (21, 21, lambda x, y: circle(x, y, 10.5, 10.5, 10.5), (0, 0, 0, 0)),
    "ColorHelpButton": (21, 21, lambda x, y: circle(x, y, 10.5, 10.5, 9.5) and not question_mark(x, y, 10.5, 10.5),
                        (0, 0, 0, 0)),
    "ColorHelpButtonDown": (21, 21, lambda x, y: circle(x, y, 10.5, 10.5, 10.5) and not question_mark(x, y, 10.5, 10.5),
                            (0, 0, 0, 0)),
    "ColorTextFieldBackground": (20, 20, lambda x, y: rounded(x, y, 20, 20, 0, 4), (5, 5, 5, 5)),
    "ColorTextField": (20, 20, lambda x, y: ring(x, y, 20, 20, 4, 1), (5, 5, 5, 5)),
    "ColorCheckboxBackground": (14, 14, lambda x, y: rounded(x, y, 14, 14, 0, 3), (0, 0, 0, 0)),
    "ColorCheckboxOn": (14, 14, lambda x, y: rounded(x, y, 14, 14, 0, 3) and not check_mark(x, y), (0, 0, 0, 0)),
    "ColorCheckboxOff": (14, 14, lambda x, y: ring(x, y, 14, 14, 3, 1), (0, 0, 0, 0)),
    "ColorCheckboxMixed": (14, 14, lambda x, y: rounded(x, y, 14, 14, 0, 3) and not dash(x, y, 14, 14), (0, 0, 0, 0)),
    "ColorRadioBackground": (14, 14, lambda x, y: circle(x, y, 7, 7, 7), (0, 0, 0, 0)),
    "ColorRadioOn": (14, 14, lambda x, y: circle(x, y, 7, 7, 7) and not circle(x, y, 7, 7, 2.6), (0, 0, 0, 0)),
    "ColorRadioOff": (14, 14, lambda x, y: circle(x, y, 7, 7, 7) and not circle(x, y, 7, 7, 6), (0, 0, 0, 0)),
    "ColorRadioMixed": (14, 14, lambda x, y: circle(x, y, 7, 7, 7) and not dash(x, y, 14, 14), (0, 0, 0, 0)),
    "ColorStepperBackground": (13, 22, lambda x, y: rounded(x, y, 13, 22, 0, 4), (0, 0, 0, 0)),
    "ColorStepper": (13, 22, lambda x, y: stepper_half(x, y, True, None), (0, 0, 0, 0)),
    "ColorStepperIncreaseDown": (13, 22, lambda x, y: stepper_half(x, y, True, True), (0, 0, 0, 0)),
    "ColorStepperDecreaseDown": (13, 22, lambda x, y: stepper_half(x, y, False, False), (0, 0, 0, 0)),
}

if __name__ == "__main__":
    names = sys.argv[1:] or list(IMAGES)
    for name in names:
        w, h, shape, caps = IMAGES[name]
        for scale, suffix in ((1, ""), (2, "@2x")):
            pw, ph, alpha = render(shape, w, h, scale)
            png(f"{OUT}/{name}{suffix}.png", pw, ph, alpha)
        print(f"{name}: template, capInsets {list(caps)}")
