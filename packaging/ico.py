#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file:   ico.py OUT.ico A.png [B.png ...]
Windows reads PNG-compressed entries from Vista on; every size goes in as it is."""
import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise SystemExit("ico.py: not a PNG file")
    return struct.unpack(">II", png[16:24])


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    pictures = []
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            pictures.append(f.read())
    offset = 6 + 16 * len(pictures)
    head, body = [struct.pack("<HHH", 0, 1, len(pictures))], []
    for png in pictures:
        w, h = size_of(png)
        if w > 256 or h > 256:
            raise SystemExit("ico.py: an icon is at most 256 pixels wide")
        head.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset))
        body.append(png)
        offset += len(png)
    with open(sys.argv[1], "wb") as f:
        f.write(b"".join(head + body))


main()
