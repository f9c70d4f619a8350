#!/usr/bin/env python3
"""Writes the stand-in pictures of the quick-battle and profile screens: one
picture per battle map and game mode, the avatars with their sprites, and the
release pictures of the what's-new list. Run from the repository root."""
import math
import os
import struct
import zlib

ROOT = os.path.join("content", "textures", "menu")


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y, w, h)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return [int(a[i] + (b[i] - a[i]) * t) for i in range(3)]


def landscape(sky, ground, feature):
    def pixel(x, y, w, h):
        horizon = h * 0.55 + math.sin(x / w * math.pi * feature) * h * 0.08
        if y < horizon:
            c = mix(sky, [235, 225, 200], y / horizon)
        else:
            c = mix(ground, [40, 35, 25], (y - horizon) / (h - horizon))
        border = x < 3 or y < 3 or x >= w - 3 or y >= h - 3
        return (90, 70, 40, 255) if border else (*c, 255)

    return pixel


def emblem(back, front, kind):
    def pixel(x, y, w, h):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        inside = {
            0: abs(u) + abs(v) < 0.7,
            1: u * u + v * v < 0.45,
            2: abs(u) < 0.18 or abs(v) < 0.18,
            3: abs(u - v) < 0.2 or abs(u + v) < 0.2,
        }[kind % 4]
        c = front if inside else mix(back, [20, 15, 10], (u * u + v * v) / 2)
        border = x < 3 or y < 3 or x >= w - 3 or y >= h - 3
        return (200, 170, 100, 255) if border else (*c, 255)

    return pixel


def face(back, skin, hat):
    def pixel(x, y, w, h):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        if u * u + (v - 0.1) ** 2 < 0.3:
            if (abs(u + 0.22) < 0.07 or abs(u - 0.22) < 0.07) and abs(v + 0.05) < 0.07:
                return (30, 20, 15, 255)
            return (*skin, 255)
        if v < -0.35 and abs(u) < 0.75 - (v + 1) * 0.3:
            return (*hat, 255)
        return (*back, 255)

    return pixel


def sprite(name, size):
    with open(os.path.join(ROOT, "avatars", name + "_sprite.asset"), "w") as f:
        f.write('{ "kind": "Sprite", "texture": "textures/menu/avatars/%s", "rect": [0, 0, %d, %d], '
                '"pivot": [%d, %d] }\n' % (name, size, size, size // 2, size // 2))


def frame(colour, width):
    def pixel(x, y, w, h):
        edge = x < width or y < width or x >= w - width or y >= h - width
        return (*colour, 255) if edge else (0, 0, 0, 0)

    return pixel


def icon(colour, kind):
    def pixel(x, y, w, h):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        shape = {
            "horse": (abs(v) < 0.2 and abs(u) < 0.6) or (u > 0.3 and v < 0 and v > -0.8 and u < 0.6)
            or (abs(v - 0.5) < 0.3 and (abs(u + 0.45) < 0.1 or abs(u - 0.45) < 0.1)),
            "catapult": (abs(v - 0.5) < 0.15 and abs(u) < 0.8) or abs(u + v * 0.8) < 0.12 and v < 0.5,
            "team": u * u + v * v < 0.7,
            "new": abs(v) < 0.8 and abs(u) < 0.95,
            "bow": abs(math.hypot(u + 0.6, v) - 1.1) < 0.12 and u > -0.2 or (abs(u - 0.25) < 0.06 and abs(v) < 0.75),
            "cross": abs(u - v) < 0.14 or abs(u + v) < 0.14,
            "crossbow": (abs(math.hypot(u, v + 0.9) - 1.1) < 0.12 and v < -0.1) or (abs(u) < 0.07 and abs(v) < 0.8),
            "lock": (abs(u) < 0.6 and v > -0.1 and v < 0.85) or (abs(math.hypot(u, v + 0.15) - 0.45) < 0.12 and v < -0.1),
            "admin": abs(u) < 0.85 and v > -0.2 and v < 0.6 and (v > 0.25 or abs(abs(u) - 0.6 * (0.6 - v)) < 0.25),
        }[kind]
        if kind == "new" and shape and abs(v) < 0.3 and abs(u) < 0.6:
            return (255, 255, 255, 255)
        return (*colour, 255) if shape else (0, 0, 0, 0)

    return pixel


def crossed(kind):
    def pixel(x, y, w, h):
        c = icon([200, 40, 30], "cross")(x, y, w, h)
        return c if c[3] else icon([220, 200, 160], kind)(x, y, w, h)

    return pixel


def main():
    png(os.path.join(ROOT, "select.png"), 64, 64, frame([240, 200, 90], 4))
    for name, colour in (("horse", [230, 210, 170]), ("catapult", [210, 180, 120]), ("team", [240, 240, 240]),
                         ("new", [200, 40, 30]), ("lock", [235, 200, 90]), ("admin", [250, 215, 70])):
        png(os.path.join(ROOT, "icons", name + ".png"), 32, 32, icon(colour, name))
    png(os.path.join(ROOT, "icons", "bow.png"), 48, 48, icon([220, 200, 160], "bow"))
    png(os.path.join(ROOT, "icons", "no_bow.png"), 48, 48, crossed("bow"))
    png(os.path.join(ROOT, "icons", "no_crossbow.png"), 48, 48, crossed("crossbow"))
    maps = [([120, 160, 210], [70, 120, 50], 1), ([150, 150, 170], [110, 100, 90], 3),
            ([110, 140, 190], [90, 90, 80], 2), ([100, 150, 200], [50, 90, 140], 1),
            ([140, 170, 200], [100, 130, 60], 4)]
    for i, (sky, ground, feature) in enumerate(maps):
        png(os.path.join(ROOT, "maps", "map_%d.png" % i), 128, 96, landscape(sky, ground, feature))
    colours = [[150, 40, 30], [40, 80, 150], [60, 120, 50], [150, 120, 30], [100, 50, 130], [40, 120, 130],
               [160, 80, 20], [90, 90, 90], [130, 30, 80], [30, 60, 60], [80, 60, 40]]
    for i, back in enumerate(colours):
        png(os.path.join(ROOT, "modes", "mode_%d.png" % i), 128, 96, emblem(back, [230, 210, 150], i))
    avatars = [([70, 90, 120], [225, 190, 160], [120, 40, 30]), ([90, 70, 50], [200, 160, 120], [60, 60, 70]),
               ([120, 40, 40], [230, 200, 170], [210, 180, 60]), ([50, 100, 60], [170, 130, 90], [90, 60, 30]),
               ([60, 40, 90], [150, 200, 140], [40, 40, 40])]
    for i, (back, skin, hat) in enumerate(avatars):
        name = "avatar_%d" % i
        png(os.path.join(ROOT, "avatars", name + ".png"), 64, 64, face(back, skin, hat))
        sprite(name, 64)
    for i, back in enumerate(colours[:7]):
        png(os.path.join(ROOT, "news", "news_%d.png" % i), 64, 64, emblem(back, [240, 230, 200], i + 1))


if __name__ == "__main__":
    main()
