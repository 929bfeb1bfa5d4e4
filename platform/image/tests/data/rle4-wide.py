#!/usr/bin/env python3
"""Writes rle4.bmp (a 4-bit run-length coded BMP with coded runs, absolute
runs, line ends and the picture end) and wide.png (a white PNG 32,768 pixels
wide and 1 high, one more than the readers accept)."""
import struct
import zlib

W, H = 21, 6
palette = [(i * 16, 255 - i * 16, (i * 64) % 256) for i in range(16)]


def row(y):
    # Runs of one colour, runs of two alternating colours, and single pixels.
    px = [(y + x // 5) % 16 for x in range(W)]
    px[3] = (y * 3) % 16
    a, b = (y + 7) % 16, (y + 11) % 16
    px[:5] = [a, b, a, b, a]
    return px


def encode(px):
    out = bytearray()
    # The first pixels alternate two colours: one coded run of both nibbles.
    i = 2
    while i < len(px) and px[i] == px[i - 2]:
        i += 1
    out += bytes([i, (px[0] << 4) | px[1]])
    while i < len(px):
        j = i
        while j < len(px) and px[j] == px[i] and j - i < 255:
            j += 1
        if j - i >= 3:
            out += bytes([j - i, (px[i] << 4) | px[i]])
            i = j
            continue
        k = min(len(px), i + 4)
        n = k - i
        if n < 3:
            for p in px[i:k]:
                out += bytes([1, p << 4])
            i = k
            continue
        out += bytes([0, n])
        nib = px[i:k] + ([0] if n % 2 else [])
        data = bytes((nib[m] << 4) | nib[m + 1] for m in range(0, len(nib), 2))
        out += data + (b"\0" if len(data) % 2 else b"")
        i = k
    return out


pixels = bytearray()
for y in range(H - 1, -1, -1):  # bottom row first
    pixels += encode(row(y)) + b"\0\0"
pixels[-2:] = b"\0\1"  # the last line end becomes the picture end
table = b"".join(bytes([b, g, r, 0]) for r, g, b in palette)
offset = 14 + 40 + len(table)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 2, len(pixels), 2835, 2835, 16, 0)
head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
open("rle4.bmp", "wb").write(head + info + table + pixels)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


ihdr = struct.pack(">IIBBBBB", 32768, 1, 8, 0, 0, 0, 0)
idat = zlib.compress(b"\0" + b"\xff" * 32768, 9)
open("wide.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
