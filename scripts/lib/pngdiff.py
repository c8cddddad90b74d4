#!/usr/bin/env python3
"""Compares two PNG pictures pixel by pixel:   pngdiff.py A.png B.png [--allow N]
Prints how many pixels differ and by how much; exits 1 when more than N pixels differ (0 by default) or
the sizes differ. Reads the 8-bit, non-interlaced RGB and RGBA files the game writes."""
import struct
import sys
import zlib


def decode(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"pngdiff: {path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"pngdiff: {path}: only 8-bit non-interlaced RGB or RGBA is read")
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main():
    args = sys.argv[1:]
    allow = 0
    if "--allow" in args:
        allow = int(args[args.index("--allow") + 1])
        del args[args.index("--allow"):args.index("--allow") + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    (wa, ha, ca, ra), (wb, hb, cb, rb) = decode(args[0]), decode(args[1])
    if (wa, ha) != (wb, hb):
        print(f"pngdiff: the sizes differ: {wa}x{ha} and {wb}x{hb}")
        return 1
    differing, worst = 0, 0
    for la, lb in zip(ra, rb):
        if la == lb and ca == cb:
            continue
        for x in range(wa):
            pa, pb = la[x * ca:x * ca + 3], lb[x * cb:x * cb + 3]
            if pa != pb:
                differing += 1
                worst = max(worst, max(abs(p - q) for p, q in zip(pa, pb)))
    print(f"pngdiff: {differing} of {wa * ha} pixels differ (largest channel difference {worst})")
    return 1 if differing > allow else 0


sys.exit(main())
