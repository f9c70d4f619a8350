#!/usr/bin/env python3
"""Writes the older map HUD's equipment grid: the pictures of its empty equipment
cells and of the highlight, and the hidden HUD root "GUI" in the campaign map
scene, holding the grid of the seven equipment slots left of the preview stage.

No window of the map opens this HUD; it waits hidden for a binding. Run from the
repository root; rewrites only what it owns."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PICTURES = os.path.join("textures", "map", "slots")
SIZE = 64
BACK = (40, 32, 24, 170)   # see-through, so the highlight under a cell shows
INK = (245, 240, 230, 255)
HIGHLIGHT = (255, 200, 0, 255)
RING = 5  # the cells' clear rim, the highlight's solid one


def png(rel, pixel):
    w = h = SIZE
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Silhouettes of the slots in u, v from -1 to 1 (v down).
SHAPES = {
    "helmet": lambda u, v: (u * u + (v + 0.1) ** 2 < 0.42 and v < 0.15) or (abs(v - 0.2) < 0.08 and abs(u) < 0.75),
    "armour": lambda u, v: (abs(u) < 0.42 and -0.55 < v < 0.7) or (abs(v + 0.4) < 0.15 and abs(u) < 0.75),
    "boots": lambda u, v: (abs(u + 0.3) < 0.14 or abs(u - 0.3) < 0.14) and -0.6 < v < 0.45
    or (abs(v - 0.55) < 0.12 and (-0.44 < u < -0.02 or 0.16 < u < 0.6)),
    "shield": lambda u, v: abs(u) < 0.6 - max(0.0, v) * 0.45 and -0.7 < v < 0.75,
    "sword": lambda u, v: abs(u - v) < 0.1 and u > -0.5 or abs(u + v + 0.5) < 0.1 and abs(u - v + 0.5) < 0.45,
    "bow": lambda u, v: abs(math.hypot(u + 0.6, v) - 1.1) < 0.1 and u > -0.2 or (abs(u - 0.2) < 0.04 and abs(v) < 0.75),
    "horse": lambda u, v: (abs(v) < 0.2 and abs(u) < 0.6) or (0.3 < u < 0.6 and -0.8 < v < 0)
    or (abs(v - 0.5) < 0.3 and (abs(u + 0.45) < 0.1 or abs(u - 0.45) < 0.1)),
}
SLOTS = ["helmet", "armour", "boots", "shield", "sword", "bow", "horse"]  # by equipment slot


def cell(kind):
    def pixel(x, y):
        u, v = (x + 0.5 - SIZE / 2) / (SIZE / 2), (y + 0.5 - SIZE / 2) / (SIZE / 2)
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        if edge < RING:
            return (0, 0, 0, 0)  # where the highlight's rim shows
        if edge < RING + 2:
            return INK[:3] + (120,)
        return INK if SHAPES[kind](u * 1.25, v * 1.25) else BACK

    return pixel


def highlight(x, y):
    edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
    return HIGHLIGHT if edge < RING else HIGHLIGHT[:3] + (150,)


def hud():
    def picture(name):
        return {"path": "%s/%s" % (PICTURES.replace(os.sep, "/"), name), "width": SIZE, "height": SIZE}

    return {
        "name": "GUI", "active": False,
        "components": [{"type": "sc_gui", "fields": {"script_body_screen": "BodyScreen"}}],
        "children": [{
            "name": "InventoryMan",
            "components": [{"type": "sc_man_inventory", "fields": {
                "inventory": [{"texture_1": picture(k)} for k in SLOTS],
                "_position": [0.5, 0.1], "size": 0.11, "unit": {"clan": 0, "type": 0},
                "script_gui": "GUI", "tex_select": picture("select"),
            }}],
        }],
    }


def put_hud(scene):
    path = os.path.join(ROOT, "scenes", scene + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["objects"] = [o for o in data["objects"] if o.get("name") != "GUI"] + [hud()]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    for kind in SLOTS:
        png(os.path.join(PICTURES, kind), cell(kind))
    png(os.path.join(PICTURES, "select"), highlight)
    put_hud("GlobalMap_2")


if __name__ == "__main__":
    main()
