#!/usr/bin/env python3
"""Writes tiny PNG seeds in the layouts the surface loader must handle (palette with
transparency, 16-bit RGB, interlaced grey + alpha) into the folder given as argument."""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(w, h, depth, ctype, rows, extra=b"", interlace=0):
    raw = b"".join(b"\0" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


out = sys.argv[1]
seeds = {
    "palette_trns.png": png(2, 2, 8, 3, [b"\0\1", b"\1\0"],
                            chunk(b"PLTE", b"\xff\0\0\0\0\xff") + chunk(b"tRNS", b"\x80")),
    "rgb16.png": png(2, 1, 16, 2, [bytes(range(12))]),
    # Adam7 on 3 x 3 grey + alpha: passes 1 and 4 one pixel, pass 5 two, pass 6 two rows of
    # one, pass 7 a row of three; 2 bytes a pixel.
    "interlaced_ga.png": png(3, 3, 8, 4, [b"\x10\xff", b"\x20\x80", b"\x30\x40\x31\x41", b"\x50\x60",
                                          b"\x70\x11", b"\x72\x13\x74\x15\x76\x17"],
                             interlace=1),
}
for name, data in seeds.items():
    with open(f"{out}/{name}", "wb") as f:
        f.write(data)
