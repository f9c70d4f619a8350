#!/usr/bin/env python3
"""Writes the desktop icon, dist/ravenmarch.png: a black raven on a red shield.
Run from the repository root."""
import math
import os
import struct
import zlib

SIZE = 128


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def inside_shield(u, v):
    # u, v in -1..1; flat top, sides curving to a point at the bottom
    if v < -0.85 or abs(u) > 0.85:
        return False
    if v <= 0.1:
        return True
    return abs(u) <= 0.85 * math.sqrt(max(0.0, 1 - ((v - 0.1) / 0.85) ** 2))


def raven(u, v):
    body = ((u + 0.05) / 0.42) ** 2 + ((v - 0.05) / 0.22) ** 2 < 1
    head = ((u - 0.38) / 0.16) ** 2 + ((v + 0.14) / 0.15) ** 2 < 1
    beak = 0.5 < u < 0.72 and abs(v + 0.12 - (u - 0.5) * 0.25) < 0.06 * (0.72 - u) / 0.22
    wing = -0.55 < u < 0.15 and -0.55 + (u + 0.55) * 0.9 < v < 0.0 and v < -0.1 - (u + 0.2) * 0.3
    tail = -0.75 < u < -0.35 and abs(v - 0.12 - (u + 0.35) * -0.4) < 0.08
    legs = (abs(u - 0.0) < 0.03 or abs(u - 0.12) < 0.03) and 0.2 < v < 0.45
    return body or head or beak or wing or tail or legs


def pixel(x, y):
    u, v = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
    if not inside_shield(u, v):
        return (0, 0, 0, 0)
    if not inside_shield(u * 1.09, v * 1.09 + 0.01):
        return (205, 170, 90, 255)  # gilt rim
    if raven(u, v * 1.1):
        return (18, 16, 20, 255)
    shade = int(40 * (v + 1) / 2)
    return (170 - shade, 30, 28, 255)


if __name__ == "__main__":
    png(os.path.join("dist", "ravenmarch.png"), SIZE, SIZE, pixel)
