#!/usr/bin/env python3
# Writes rgb16-transparency.png: 4 by 2 pixels, 16-bit RGB, with the transparency colour
# (0x1234, 0x5678, 0x9ABC). Besides two pixels of that colour it holds one that differs from it in
# the low byte of red only and one with the same high bytes in every channel: both must stay
# opaque, as the colour is compared at 16 bits.
# Usage: make_rgb16_transparency.py rgb16-transparency.png
import struct, zlib, sys
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
key = (0x1234, 0x5678, 0x9ABC)
rows = [
    [key, (0x1235, 0x5678, 0x9ABC), (0xFFFF, 0x0000, 0x0000), (0x0000, 0x8080, 0xFFFF)],
    [(0x12FF, 0x56FF, 0x9AFF), (0x0000, 0x0000, 0x0000), key, (0xFFFF, 0xFFFF, 0xFFFF)],
]
raw = b""
for row in rows:
    raw += b"\x00" + b"".join(struct.pack(">HHH", *p) for p in row)
png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 2, 16, 2, 0, 0, 0))
png += chunk(b"tRNS", struct.pack(">HHH", *key))
png += chunk(b"IDAT", zlib.compress(raw, 9))
png += chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
