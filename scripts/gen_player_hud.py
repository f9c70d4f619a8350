#!/usr/bin/env python3
"""Writes what the player's battle control shows and how Fight_forest binds it:

    python3 scripts/gen_player_hud.py

- textures/battle/hud/loss.png, a strip of 37 bar pictures (full first, emptier
  to the right), and one sprite per picture; catalogue/battle/sprite_bar.json
  lists them for the HUD's health, shield and horse pictures;
- the use button's icons (a horse, then one per siege engine type);
- templates/battle/target_marker: the ring under a locked target and its arrow;
- in scenes/Fight_forest.json, on "Game": the controller's player link and its
  five block directions, and the sc_player component with its cameras, icons,
  aim layers and marker. Only those entries are touched; re-running rewrites them
  in place.
The output is committed; the build never runs this script.
"""

import json
import os
import struct
import zlib

import battle_layers as layers

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")
HUD = "textures/battle/hud"
FRAMES = 37
SIZE = 32


def png(rel, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_json(rel, data, one_line=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, ensure_ascii=False) if one_line else json.dumps(data, indent=2, ensure_ascii=False))
        f.write("\n")


def sprite(rel, texture, rect):
    write_json(rel + ".asset", {"kind": "Sprite", "texture": texture, "rect": rect,
                                "pivot": [rect[2] / 2, rect[3] / 2]}, one_line=True)


def loss_strip():
    """Frame i is a heart-red column filled to (36 - i) / 36 of its height inside a dark rim."""
    def pixel(x, y):
        i, fx = divmod(x, SIZE)
        if fx < 2 or fx >= SIZE - 2 or y < 2 or y >= SIZE - 2:
            return (30, 22, 16, 230)
        inner = SIZE - 4
        filled = round(inner * (FRAMES - 1 - i) / (FRAMES - 1))
        from_bottom = SIZE - 3 - y
        return (200, 36, 28, 255) if from_bottom < filled else (60, 46, 36, 200)

    png(HUD + "/loss", SIZE * FRAMES, SIZE, pixel)
    names = []
    for i in range(FRAMES):
        name = "%s/loss_%02d" % (HUD, i)
        sprite(name, HUD + "/loss", [i * SIZE, 0, SIZE, SIZE])
        names.append(name)
    write_json("catalogue/battle/sprite_bar.json", names)


ENGINE_TYPES = ["catapult", "ram", "siege_tower", "balista", "tower"]


def use_icons():
    names = [HUD + "/use_horse"]
    sprite(names[0], "textures/menu/icons/horse", [0, 0, 32, 32])
    for kind in ENGINE_TYPES:
        names.append(HUD + "/use_" + kind)
        sprite(names[-1], "textures/menu/icons/catapult", [0, 0, 32, 32])
    return names


def target_marker():
    write_json("templates/battle/target_marker.json", {
        "name": "TargetMarker",
        "components": [{"type": "sc_enemy_point", "fields": {
            "plane": "TargetMarker/Plane", "arrow": "TargetMarker/Arrow", "speed": 90}}],
        "children": [
            {"name": "Plane", "components": [{"type": "StandinModel", "fields": {
                "kind": "stone", "color": [0.9, 0.15, 0.1, 1]}}], "scale": [1.4, 0.03, 1.4]},
            {"name": "Arrow", "components": [{"type": "StandinModel", "fields": {
                "kind": "stone", "color": [1, 0.8, 0.2, 1]}}], "position": [0, 2.7, 0],
             "scale": [0.25, 0.5, 0.25], "active": False},
        ]})


# The aim ray meets the ground, cover, soldiers, horses and engines, never the player himself.
LAYER_MASK_CROSS = layers.mask(layers.TERRAIN, layers.SCENERY, layers.WALKABLE, layers.SOLDIER,
                               layers.NO_SIDE, layers.ENGINE)
# Block directions by swing index: up, left, down, right, and up again past 315 degrees.
DEFENCE_DIRECTION = [[0, 1], [-1, 0], [0, -1], [1, 0], [0, 1]]


def player_fields(icons):
    return {
        "_camera": "Camera", "camera_child": "Camera/Root/Children", "script_camera": "Camera",
        "script_game": "Game", "script_input": "Input", "script_windows": "Windows", "script_fight": "Fight",
        "adShow": "AdShow", "layer_mask_cross": LAYER_MASK_CROSS,
        "textures": ["textures/loading/bar_empty", "textures/loading/bar_empty", "textures/loading/bar_fill"],
        "texture_use": icons, "cameras": [0, 2], "target_plane_ob": "templates/battle/target_marker",
    }


def patch_forest(icons):
    """Text edits on the Game object only, so the rest of the file keeps its form."""
    path = os.path.join(ROOT, "scenes", "Fight_forest.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(text)
    game = next(o for o in data["objects"] if o.get("name") == "Game")
    types = [c["type"] for c in game["components"]]
    start = text.index('"name": "Game"')
    anchor = '            "script_input": "Input"\n'
    fields = game["components"][types.index("sc_game")]["fields"]
    if "script_player" not in fields:
        at = text.index(anchor, start)
        extra = ('            "script_input": "Input",\n            "script_player": "Game",\n'
                 '            "defence_direction": ' + json.dumps(DEFENCE_DIRECTION) + '\n')
        text = text[:at] + extra + text[at + len(anchor):]
    block = json.dumps({"type": "sc_player", "fields": player_fields(icons)}, indent=2, ensure_ascii=False)
    block = "\n".join("        " + line for line in block.split("\n"))
    if "sc_player" in types:
        # Rewrite the block in place: it runs from its opening brace to the matching close.
        key = text.index('"type": "sc_player"', start)
        open_at = text.rindex("{", start, key)
        depth, i = 0, open_at
        while True:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            if depth == 0:
                break
            i += 1
        text = text[:open_at - 8] + block + text[i + 1:]
    else:
        net = text.index('"type": "NetView"', start)
        open_at = text.rindex("{", start, net)
        text = text[:open_at - 8] + block.lstrip(" ").join(["        ", ",\n        "]) + text[open_at:]
    json.loads(text)  # still one valid scene
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    loss_strip()
    icons = use_icons()
    target_marker()
    patch_forest(icons)


if __name__ == "__main__":
    main()
