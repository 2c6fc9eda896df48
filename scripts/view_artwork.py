#!/usr/bin/env python3
"""Draws the framework's cursor sets, rating stars, segmented-flow segments and line-style
pictures into Tessarine/resources, and the image pop-up's arrow into resources. Run from the
checkout's top."""
import math
import struct
import zlib

FRAMEWORK = "Tessarine/resources"
PROGRAM = "resources"


# ---- writers -------------------------------------------------------------------------------

def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    rows = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width] for v in p) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tiff(path, width, height, pixels):
    """An uncompressed RGBA baseline TIFF with unassociated alpha."""
    data = bytes(v for p in pixels for v in p)
    entries = []

    def entry(tag, kind, count, value):
        entries.append((tag, kind, count, value))
    header = 8
    bits_offset = header
    data_offset = bits_offset + 8
    ifd_offset = data_offset + len(data)
    entry(256, 4, 1, width)
    entry(257, 4, 1, height)
    entry(258, 3, 4, bits_offset)          # 8 bits per sample, stored out of line
    entry(259, 3, 1, 1)                    # no compression
    entry(262, 3, 1, 2)                    # RGB
    entry(273, 4, 1, data_offset)
    entry(277, 3, 1, 4)
    entry(278, 4, 1, height)
    entry(279, 4, 1, len(data))
    entry(284, 3, 1, 1)                    # chunky
    entry(338, 3, 1, 2)                    # unassociated alpha
    out = b"II*\0" + struct.pack("<I", ifd_offset)
    out += struct.pack("<4H", 8, 8, 8, 8) + data
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    with open(path, "wb") as f:
        f.write(out)


def pdf(path, width, height, content):
    """A one-page PDF whose page is width x height points, drawn by the content stream."""
    stream = content.encode("ascii")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources << >> >>"
         % (width, height)).encode("ascii"),
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


# ---- geometry ------------------------------------------------------------------------------

def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def polygon_distance(x, y, points):
    """0 inside, else the distance to the outline."""
    if inside_polygon(x, y, points):
        return 0.0
    return min(segment_distance(x, y, points[i - 1], points[i]) for i in range(len(points)))


def rotated(points, degrees, cx, cy):
    """Turned counter-clockwise on screen (y grows downwards) about (cx, cy)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [(cx + x * c + y * s, cy - x * s + y * c) for x, y in points]


def coverage(distance_of, x, y, radius, samples=4):
    """Share of the pixel at (x, y) within `radius` of the shape."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if distance_of(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples) <= radius:
                hits += 1
    return hits / (samples * samples)


def outlined(size, shapes):
    """White shapes with a dark outline, as cursors are drawn."""
    pixels = []
    for y in range(size):
        for x in range(size):
            def distance(px, py):
                return min(polygon_distance(px, py, s) for s in shapes)
            outer = coverage(distance, x, y, 1.1)
            inner = coverage(distance, x, y, 0.0)
            grey = round(255 * inner / outer) if outer else 0
            pixels.append((grey, grey, grey, round(255 * outer)))
    return pixels


# ---- cursors -------------------------------------------------------------------------------

CURSOR = 24


def double_arrow():
    return [(-10, 0), (-5, -4.5), (-5, -1.3), (5, -1.3), (5, -4.5), (10, 0), (5, 4.5), (5, 1.3),
            (-5, 1.3), (-5, 4.5)]


def curved_arrow():
    """An arc bulging towards +x with a head at each end, as one outline."""
    centre, radius, half = -7.0, 12.0, 1.3
    steps = [math.radians(a) for a in range(-32, 33, 4)]
    outer = [(centre + (radius + half) * math.cos(a), (radius + half) * math.sin(a)) for a in steps]
    inner = [(centre + (radius - half) * math.cos(a), (radius - half) * math.sin(a)) for a in reversed(steps)]

    def head(angle, sign):
        a = math.radians(angle)
        tip = (centre + radius * math.cos(a + sign * 0.42), radius * math.sin(a + sign * 0.42))
        wide = [(centre + (radius + 4.5) * math.cos(a), (radius + 4.5) * math.sin(a)),
                (centre + (radius - 4.5) * math.cos(a), (radius - 4.5) * math.sin(a))]
        return [wide[0], tip, wide[1]] if sign > 0 else [wide[1], tip, wide[0]]
    return outer + head(32, 1)[::-1] + inner + head(-32, -1)


def cursors():
    mid = CURSOR / 2
    for index in range(8):
        shape = rotated(double_arrow(), index * 180 / 8, mid, mid)
        png("%s/CursorResize%02d.png" % (FRAMEWORK, index), CURSOR, CURSOR, outlined(CURSOR, [shape]))
    for index in range(16):
        shape = rotated(curved_arrow(), index * 360 / 16, mid, mid)
        png("%s/CursorRotate%02d.png" % (FRAMEWORK, index), CURSOR, CURSOR, outlined(CURSOR, [shape]))


# ---- rating stars --------------------------------------------------------------------------

def star(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(math.pi * i / 5),
             cy - (outer if i % 2 == 0 else inner) * math.cos(math.pi * i / 5)) for i in range(10)]


def stars(path, fill, stroke):
    width, height = 90, 18
    shapes = [star(9 + 18 * i, 9.6, 8.2, 3.4) for i in range(5)]
    pixels = []
    for y in range(height):
        for x in range(width):
            def distance(px, py):
                return min(polygon_distance(px, py, s) for s in shapes)
            edge = coverage(distance, x, y, 0.8)
            body = coverage(distance, x, y, 0.0)
            if not edge:
                pixels.append((0, 0, 0, 0))
                continue
            colour = [round(fill[c] * body + stroke[c] * (edge - body)) / edge for c in range(3)]
            alpha = fill[3] * body + stroke[3] * (edge - body)
            pixels.append(tuple(round(v) for v in colour) + (round(255 * alpha),))
    tiff(path, width, height, pixels)


# ---- segmented flow ------------------------------------------------------------------------

def segment(path, top, bottom, edge):
    """An arrow-ended segment: a notch on the left takes the point of its left neighbour."""
    # The ends (10 % of the width each) keep their shape when the middle stretches.
    width, height, point = 100, 36, 8
    shape = [(0, 1), (width - point - 1, 1), (width - 1, height / 2), (width - point - 1, height - 1),
             (0, height - 1), (point, height / 2)]
    pixels = []
    for y in range(height):
        for x in range(width):
            def distance(px, py):
                return polygon_distance(px, py, shape)
            body = coverage(distance, x, y, 0.0)
            rim = coverage(distance, x, y, 0.9)
            t = y / (height - 1)
            fill = [top[c] * (1 - t) + bottom[c] * t for c in range(3)]
            colour = [(fill[c] * body + edge[c] * (rim - body)) / rim if rim else 0 for c in range(3)]
            pixels.append(tuple(round(v) for v in colour) + (round(255 * rim),))
    tiff(path, width, height, pixels)


def delete_button(path):
    size = 16
    pixels = []
    for y in range(size):
        for x in range(size):
            def disc(px, py):
                return max(0.0, math.hypot(px - 8, py - 8) - 7)
            body = coverage(disc, x, y, 0.0)
            cross = coverage(lambda px, py: min(segment_distance(px, py, (5, 5), (11, 11)),
                                                segment_distance(px, py, (11, 5), (5, 11))), x, y, 1.0)
            grey = round(200 * (1 - cross) + 255 * cross)
            red = (round(210 * (1 - cross) + 255 * cross), round(60 * (1 - cross) + 255 * cross),
                   round(50 * (1 - cross) + 255 * cross))
            pixels.append(red + (round(255 * body),) if body else (grey, grey, grey, 0))
    tiff(path, size, size, pixels)


# ---- line styles ---------------------------------------------------------------------------

def line_styles():
    grey = "0.55 g 0.55 G "
    black = "0 g 0 G "
    caps = {
        "Butt": 0, "Round": 1, "Square": 2,
    }
    for name, cap in caps.items():
        # A thick line ending in the cap beside a thin guide at the path's end.
        pdf("%s/LineCapStyle%s.pdf" % (FRAMEWORK, name), 32, 20,
            black + "%d J 8 w 4 10 m 20 10 l S " % cap + "1 0 0 RG 0.75 w 20 3 m 20 17 l S")
    joins = {"Miter": 0, "Round": 1, "Bevel": 2}
    for name, join in joins.items():
        pdf("%s/LineJoinStyle%s.pdf" % (FRAMEWORK, name), 32, 20,
            black + "%d j 0 J 5 w 6 3 m 16 15 l 26 3 l S" % join)
    aligns = {"Inner": -3, "Center": 0, "Outter": 3}
    for name, shift in aligns.items():
        # A thick stroke inside, on or outside a thin red outline.
        pdf("%s/LineAlignStyle%s.pdf" % (FRAMEWORK, name), 32, 20,
            grey + "6 w %g %g %g %g re S " % (8 - shift, 4 - shift, 16 + 2 * shift, 12 + 2 * shift)
            + "1 0 0 RG 0.75 w 8 4 16 12 re S")


def popup_icon():
    width, height = 9, 12
    up = [(1, 5), (4.5, 1), (8, 5)]
    down = [(1, 7), (4.5, 11), (8, 7)]
    pixels = []
    for y in range(height):
        for x in range(width):
            a = coverage(lambda px, py: min(polygon_distance(px, py, up), polygon_distance(px, py, down)), x, y, 0.0)
            pixels.append((40, 40, 40, round(255 * a)))
    png("%s/PopUpIcon.png" % PROGRAM, width, height, pixels)


if __name__ == "__main__":
    cursors()
    stars("%s/RatingStarsEmpty.tiff" % FRAMEWORK, (255, 255, 255, 0.15), (150, 150, 150, 1))
    stars("%s/RatingStarsFilled.tiff" % FRAMEWORK, (245, 180, 40, 1), (190, 120, 10, 1))
    stars("%s/RatingStarsFull.tiff" % FRAMEWORK, (250, 140, 30, 1), (190, 90, 10, 1))
    segment("%s/SegmentedFlow.tiff" % FRAMEWORK, (250, 250, 250), (222, 222, 226), (150, 150, 158))
    segment("%s/SegmentedFlowSelected.tiff" % FRAMEWORK, (120, 170, 245), (60, 120, 220), (40, 90, 180))
    delete_button("%s/SegmentedFlowDelete.tiff" % FRAMEWORK)
    line_styles()
    popup_icon()
