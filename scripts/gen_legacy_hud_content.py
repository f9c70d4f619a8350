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
        "components": [{"type": "sc_gui", "fields": {"script_body_screen": "BodyScreen", "menu_fight": "GUI/Fight",
                                                     "menu_info": "GUI/MenuInfo", "menu_siege": "GUI/Siege",
                                                     "menu_unit": "GUI/Units"}}],
        "children": [{
            "name": "InventoryMan",
            "components": [{"type": "sc_man_inventory", "fields": {
                "inventory": [{"texture_1": picture(k)} for k in SLOTS],
                "_position": [0.5, 0.1], "size": 0.11, "unit": {"clan": 0, "type": 0},
                "script_gui": "GUI", "tex_select": picture("select"),
            }}],
        }] + encounter_panels(),
    }


WHITE = [1, 1, 1, 1]
FRAME = [1, 0.78, 0.5, 1]


def widget(name, pos, scale, kind, fields):
    return {"name": name, "position": [pos[0], pos[1], 0], "scale": [scale[0], scale[1], 1],
            "components": [{"type": kind, "fields": fields}]}


def frame(scale):
    return widget("Frame", (0.5, 0.5), scale, "gui_box", {"center": True, "box": True, "color": FRAME})


def text_button(name, pos, scale=(0.18, 0.075)):
    return widget(name, pos, scale, "gui_button2",
                  {"center": True, "font_size": 1.6, "gui_style_text": {"alignment": 4, "normal": {"text_color": WHITE}}})


def side_list(name, x):
    return widget(name, (x, 0.47), (0.34, 0.56), "gui_label_scroll",
                  {"center": True, "font_size": 1.3,
                   "gui_style": {"alignment": 0, "word_wrap": True, "normal": {"text_color": WHITE}}})


def panel(name, script, fields, children):
    return {"name": name, "active": False, "components": [{"type": script, "fields": fields}], "children": children}


# The encounter panels: fight with both sides' lists, the siege build's 10 s bar and
# the information on the met side. Captions and the lists' words come from the text
# tables.
def encounter_panels():
    fight = panel("Fight", "sc_gui_fight",
                  {"button": ["GUI/Fight/FightButton", "GUI/Fight/Back"], "label_0": "GUI/Fight/Side0",
                   "label_1": "GUI/Fight/Side1", "script_gui": "GUI"},
                  [frame((0.8, 0.8)), side_list("Side0", 0.3), side_list("Side1", 0.7),
                   text_button("FightButton", (0.4, 0.82)), text_button("Back", (0.6, 0.82))])
    siege = panel("Siege", "sc_gui_buildsiege", {"bar": "GUI/Siege/Bar", "button_back": "GUI/Siege/Back",
                                                 "script_gui": "GUI"},
                  [widget("Bar", (0.3, 0.45), (0.8, 0.06), "sc_bar",
                          {"texture_0": {"path": "engine/gui/slider"}, "texture_1": {"path": "engine/gui/slider_thumb"},
                           "count_0": 10, "count_1": 0}),
                   widget("Back", (0.5, 0.6), (0.18, 0.075), "gui_button", {"center": True})])
    info = panel("MenuInfo", "sc_gui_menuinfo",
                 {"label": "GUI/MenuInfo/List", "button_go": "GUI/MenuInfo/Go", "button_back": "GUI/MenuInfo/Back",
                  "script_gui": "GUI"},
                 [frame((0.5, 0.8)), side_list("List", 0.5), text_button("Go", (0.4, 0.82)),
                  text_button("Back", (0.6, 0.82))])
    info["children"][1]["position"][0] = 0.5
    units = panel("Units", "sc_gui_units", {"inventory_man_ob": "GUI/InventoryMan", "info_ob": "GUI/UnitInfo",
                                            "script_gui": "GUI"}, [])
    unit_info = panel("UnitInfo", "sc_gui_info", {"script_gui": "GUI"}, [])
    return [fight, siege, info, units, unit_info]


def developer_key():
    return {"name": "GUIKey", "components": [{"type": "sc_gui_developer_key", "fields": {"script_gui": "GUI"}}]}


def put_hud(scene):
    path = os.path.join(ROOT, "scenes", scene + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["objects"] = [o for o in data["objects"] if o.get("name") not in ("GUI", "GUIKey")] + [hud(), developer_key()]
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
