#!/usr/bin/env python3
"""Draws the home-screen icons (a sun over a ploughed field) as PNGs: make-icons.py OUT-DIR."""
import struct
import sys
import zlib


def png(path, size):
    rows = []
    s = float(size)
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            u, v = x / s, y / s
            if v < 0.55:
                r, g, b = 0x8f, 0xc9, 0xe8  # sky
                if (u - 0.68) ** 2 + (v - 0.3) ** 2 < 0.018:
                    r, g, b = 0xf6, 0xc8, 0x3e  # sun
            else:
                furrow = int((u * 6 + (v - 0.55) * 10)) % 2 == 0
                r, g, b = (0x6b, 0x9e, 0x3a) if furrow else (0x8a, 0xbf, 0x4c)
            row += bytes((r, g, b))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", raw) + chunk(b"IEND", b""))


for n in (192, 512):
    png("%s/icon-%d.png" % (sys.argv[1], n), n)
