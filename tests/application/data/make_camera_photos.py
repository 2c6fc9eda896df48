#!/usr/bin/env python3
"""Writes the camera photos of the canvas tests: a small JPEG (turned6.jpg's picture) carrying
only the camera entries each test needs. Run from this folder."""
import struct

def ifd(entries, start):
    """entries: (tag, type, count, payload bytes); returns bytes of the IFD placed at start."""
    count = len(entries)
    data_at = start + 2 + count * 12 + 4
    head, data = struct.pack('<H', count), b''
    for tag, kind, n, payload in sorted(entries):
        if len(payload) <= 4:
            head += struct.pack('<HHI', tag, kind, n) + payload.ljust(4, b'\0')
        else:
            head += struct.pack('<HHII', tag, kind, n, data_at + len(data))
            data += payload + (b'\0' if len(payload) % 2 else b'')
    return head + struct.pack('<I', 0) + data

def rationals(*values):
    return b''.join(struct.pack('<II', round(v * 100), 100) for v in values)

def exif(model=None, focal=None, focal35=None, lens=None):
    photo = []
    if focal is not None:
        photo.append((0x920A, 5, 1, rationals(focal)))
    if focal35 is not None:
        photo.append((0xA405, 3, 1, struct.pack('<H', focal35)))
    if lens is not None:
        photo.append((0xA432, 5, 4, rationals(*lens)))
    main = []
    if model is not None:
        text = model.encode() + b'\0'
        main.append((0x0110, 2, len(text), text))
    # The photo directory follows the main one; its pointer's size is known in advance.
    main_size = 2 + (len(main) + 1) * 12 + 4 + sum(len(e[3]) + len(e[3]) % 2 for e in main if len(e[3]) > 4)
    main.append((0x8769, 4, 1, struct.pack('<I', 8 + main_size)))
    tiff = b'II*\0' + struct.pack('<I', 8) + ifd(main, 8)
    tiff += ifd(photo, len(tiff))
    body = b'Exif\0\0' + tiff
    return b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body

def without_app1(jpeg):
    out, i = jpeg[:2], 2
    while jpeg[i] == 0xFF and jpeg[i + 1] != 0xDA:
        size = struct.unpack('>H', jpeg[i + 2:i + 4])[0]
        if jpeg[i + 1] != 0xE1:
            out += jpeg[i:i + 2 + size]
        i += 2 + size
    return out + jpeg[i:]

base = without_app1(open('turned6.jpg', 'rb').read())
photos = {
    'camera-35mm-equivalent.jpg': exif(model='Quorvanta Test M', focal=35, focal35=50),
    'camera-focal-and-model.jpg': exif(model='Quorvanta Test M', focal=18),
    'camera-lens-range.jpg': exif(model='Quorvanta Test L', focal=18, lens=(18, 55, 3.5, 5.6)),
    'camera-without-model.jpg': exif(focal=18),
}
for name, segment in photos.items():
    open(name, 'wb').write(base[:2] + segment + base[2:])
