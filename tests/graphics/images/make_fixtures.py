#!/usr/bin/env python3
"""Writes the picture fixtures of the image tests into this folder.

    python3 tests/graphics/images/make_fixtures.py

rgba.png and grey.png are written byte by byte here (zlib and the PNG chunk
layout), so their pixels are exactly the tables below. The JPEGs come from
ImageMagick's convert (Debian's imagemagick): four flat 8 x 8 blocks, quality
100 with no chroma subsampling, so each block decodes to within a step or two
of its colour.
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# 3 x 2 RGBA, rows from the top: every channel differs, alpha too.
RGBA = [
    [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)],
    [(10, 20, 30, 40), (200, 150, 100, 255), (255, 255, 255, 255)],
]
# 2 x 2 grey, 8 bits.
GREY = [[0, 85], [170, 255]]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("rgba.png", png(3, 2, 6, [[c for px in row for c in px] for row in RGBA]))
write("grey.png", png(2, 2, 0, GREY))
# Quadrants: red top left, green top right, blue bottom left, white bottom right.
blocks = ["xc:red", "xc:lime", "+append", "(", "xc:blue", "xc:white", "+append", ")", "-append"]
for name, extra in [("quadrants.jpg", []), ("quadrants-progressive.jpg", ["-interlace", "JPEG"]),
                    ("quadrants-grey.jpg", ["-colorspace", "Gray"])]:
    subprocess.run(["convert", "-size", "8x8"] + blocks + extra +
                   ["-quality", "100", "-sampling-factor", "1x1", "-strip", os.path.join(HERE, name)],
                   check=True)
