#!/usr/bin/env python3
"""Writes the templates of the campaign map's encounter windows under content/templates/.

    python3 scripts/gen_encounter_windows.py

The fight window, the battle set-up, the automatic battle, the booty and
prisoners window, the reports of dead animals, starved soldiers and deserters,
and the banners window with its banner pictures. Laid out like the politics
windows (fractions of the screen, y from the top); the scripts reach the map's
objects by name. The output is committed; the build never runs this script.
"""

import json
import os
import struct
import zlib

from gen_politics_windows import (SELECT_COLOR, bar, button, frame, label, list_box, obj, slider, style, toggle,
                                  window, write_templates)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLAGS = os.path.join(ROOT, "content", "gui", "flags")
FLAG_CATALOGUE = os.path.join(ROOT, "content", "catalogue", "campaign", "flag.json")
KILLED_COLOR = [1, 0.42, 0.36, 1]
WOUNDED_COLOR = [1, 0.86, 0.4, 1]
# Banner cloth and emblem colours, by banner number (0 is no banner).
FLAG_COLORS = [((90, 90, 90), (140, 140, 140)), ((150, 30, 30), (230, 200, 60)), ((30, 60, 150), (235, 235, 235)),
               ((30, 110, 40), (230, 200, 60)), ((110, 30, 120), (235, 235, 235)), ((20, 20, 20), (200, 40, 40))]


def armies(name, pos, scale, slot):
    return obj(name, pos, scale, "gui_units_info",
               {"slot_size": [scale[0], 0.05], "scroll_size": [0.015, 0.0], "font_size": 1.6,
                "gui_style_text": style(), "select_index": slot, "script_info": "Info", "language": "Language",
                "script_global_windows": "GlobalWindows"})


def losses(name, pos, scale):
    return obj(name, pos, scale, "gui_list_loss",
               {"slot_size": [scale[0], 0.045], "scroll_size": [0.015, 0.0], "font_size": 1.5,
                "lang_index": [116, 117], "color_label": [KILLED_COLOR, WOUNDED_COLOR],
                "params_label": style(), "params_units": style(), "script_info": "Info", "language": "Language"})


def new_label(name, pos, scale):
    return obj(name, pos, scale, "gui_new_label",
               {"axis": 3, "axis_position": 3, "orintation": 1, "text_params": {"size": 2.4, "shadow": 0},
                "gui_style": style()})


def tumbler(name, pos, scale=(0.44, 0.06)):
    return obj(name, pos, scale, "gui_tumbler",
               {"center": True, "font_size": 1.5, "gui_style_text": style(),
                "res_texture_box": {"path": "textures/menu/field"},
                "res_texture_true": {"path": "textures/loading/bar_fill"}})


def siege_toggle(name, pos):
    # Green while the feature takes part, grey once switched off.
    t = toggle(name, pos, (0.1, 0.07))
    t["components"][0]["fields"].update({"skin_button": True, "normalColor": [0.55, 0.95, 0.55, 1],
                                        "pressedColor": [0.5, 0.5, 0.5, 1]})
    return t


def grid(name, pos, scale, slot, columns, rows, cell=0.06):
    return obj(name, pos, scale, "gui_inventory",
               {"index": slot, "scale": [columns, rows], "slot_size": cell, "font_size": 1.0,
                "scroll_size": [0.015, 0.0], "gui_style_text": style(), "gui_style_text2": style(),
                "script_info": "Info", "script_windows": "GlobalWindows"})


def squad(name, pos, scale, slot):
    return obj(name, pos, scale, "gui_units2",
               {"slot_size": [scale[0], 0.07], "scroll_size": [0.015, 0.0], "font_size": 1.4,
                "gui_style_text": style(), "gui_style_text2": style(), "select_color": SELECT_COLOR,
                "select_index": slot, "script_info": "Info", "language": "Language",
                "script_global_windows": "GlobalWindows"})


def page(name, children):
    return {"name": name, "children": children}


def fight():
    return window("FightWindow", "gwn_fight",
                  {"button_back": "Back", "button_units": "Squad", "button_fight": "Fight",
                   "button_auto_fight": "AutoFight", "button_siege_camp": "SiegeCamp", "list_info_0": "Side0",
                   "list_info_1": "Side1"},
                  [frame((0.84, 0.84)), armies("Side0", (0.1, 0.12), (0.37, 0.54), 0),
                   armies("Side1", (0.52, 0.12), (0.37, 0.54), 1),
                   button("Squad", (0.2, 0.75), (0.18, 0.08)), button("Fight", (0.4, 0.75), (0.18, 0.08)),
                   button("AutoFight", (0.6, 0.75), (0.18, 0.08)),
                   button("SiegeCamp", (0.8, 0.75), (0.18, 0.08)), button("Back", (0.5, 0.86))],
                  {"script_game": "GlobalGame", "script_player": "PlayerControl"})


def fight_set():
    toggles = [("Catapults", 0.26), ("Rams", 0.38), ("Towers", 0.5), ("FireStone", 0.62), ("InTower", 0.74)]
    children = [frame((0.6, 0.8)), label("SizeCaption", (0.5, 0.2)), slider("Size", (0.5, 0.28), 10, 100),
                label("DistanceCaption", (0.5, 0.37)), slider("Distance", (0.5, 0.45), 0, 2),
                tumbler("PlacementTime", (0.5, 0.55))]
    children += [siege_toggle(n, (x, 0.67)) for n, x in toggles]
    children += [label(n + "Name", (x, 0.61), (0.12, 0.05), size=1.0) for n, x in toggles[:4]]
    children += [button("Fight", (0.38, 0.8)), button("Back", (0.62, 0.8))]
    win = window("FightSetWindow", "gwn_fight_set",
                  {"button_fight": "Fight", "button_back": "Back", "tumb_fight_time": "PlacementTime",
                   "sla_fight_scale": "Size", "sla_fight_dis": "Distance", "label_0": "SizeCaption",
                   "label_fight_dis": "DistanceCaption", "lab_catapults": "Catapults", "lab_rams": "Rams",
                   "lab_towers": "Towers", "lab_fire_stone": "FireStone", "lab_in_tower": "InTower"},
                  children,
                  {"script_windows": "GlobalWindows", "language": "Language", "script_info": "Info",
                   "script_game": "GlobalGame"})
    win["components"][0]["fields"]["lab_siege_names"] = [f"FightSetWindow/{n}Name" for n, _ in toggles[:4]]
    return win


def auto_fight():
    win = window("AutoFightWindow", "gwn_auto_fight",
                 {"button_back": "Back", "lab_loss_0": "Loss0", "lab_loss_1": "Loss1", "list_info_0": "Side0",
                  "list_info_1": "Side1", "list_loss_0": "LossList0", "list_loss_1": "LossList1"},
                 [frame((0.86, 0.88)), armies("Side0", (0.09, 0.09), (0.38, 0.3), 0),
                  armies("Side1", (0.52, 0.09), (0.38, 0.3), 1),
                  new_label("Loss0", (0.09, 0.43), (0.39, 0.06)), new_label("Loss1", (0.52, 0.43), (0.39, 0.06)),
                  losses("LossList0", (0.09, 0.5), (0.38, 0.26)), losses("LossList1", (0.52, 0.5), (0.38, 0.26)),
                  button("Fight10", (0.2, 0.86), (0.14, 0.08)), button("Fight50", (0.36, 0.86), (0.14, 0.08)),
                  button("Fight100", (0.52, 0.86), (0.14, 0.08)), button("Back", (0.74, 0.86), (0.18, 0.08))],
                 {"script_windows": "GlobalWindows", "script_game": "GlobalGame", "script_player": "PlayerControl",
                  "script_info": "Info", "language": "Language", "color_loss": [KILLED_COLOR, WOUNDED_COLOR]})
    fields = win["components"][0]["fields"]
    fields["button_fight"] = ["AutoFightWindow/Fight10", "AutoFightWindow/Fight50", "AutoFightWindow/Fight100"]
    for child in win["children"]:
        if child["name"].startswith("Fight") and child["name"][5:].isdigit():
            child["components"][0]["fields"]["text"] = child["name"][5:]
    return win


def booty():
    items = page("Items", [label("InventoryCaption", (0.29, 0.16), (0.36, 0.06)),
                           label("BootyCaption", (0.71, 0.16), (0.36, 0.06)),
                           grid("Inventory", (0.1, 0.2), (0.38, 0.46), 0, 6, 6),
                           grid("Booty", (0.52, 0.2), (0.38, 0.46), 1, 6, 6),
                           label("Money", (0.5, 0.11), (0.3, 0.06), size=2.0),
                           button("Give", (0.2, 0.74), (0.16, 0.07)), button("GiveAll", (0.38, 0.74), (0.16, 0.07)),
                           button("Take", (0.62, 0.74), (0.16, 0.07)), button("TakeAll", (0.8, 0.74), (0.16, 0.07))])
    info = page("PrisonerInfo", [label("Level", (0.5, 0.6), (0.2, 0.05)), label("PriceCaption", (0.46, 0.66), (0.1, 0.05)),
                                 label("Price", (0.56, 0.66), (0.1, 0.05))])
    prisoners = page("Prisoners", [label("CaptivesCaption", (0.25, 0.12), (0.3, 0.06)),
                                   label("CapturedCaption", (0.75, 0.12), (0.3, 0.06)),
                                   squad("Captives", (0.1, 0.16), (0.3, 0.42), 0),
                                   squad("Captured", (0.6, 0.16), (0.3, 0.42), 1),
                                   bar("CaptivesBar", (0.25, 0.62)), bar("CapturedBar", (0.75, 0.62)), info,
                                   button("Release", (0.14, 0.74), (0.1, 0.07)),
                                   button("ReleaseGroup", (0.25, 0.74), (0.1, 0.07)),
                                   button("ReleaseAll", (0.36, 0.74), (0.1, 0.07)),
                                   button("TakeOne", (0.64, 0.74), (0.1, 0.07)),
                                   button("TakeGroup", (0.75, 0.74), (0.1, 0.07)),
                                   button("TakeEvery", (0.86, 0.74), (0.1, 0.07))])
    win = window("BootyWindow", "gwn_booty",
                 {"but_back": "Back", "but_take": "Items/Take", "but_take_all": "Items/TakeAll",
                  "but_give": "Items/Give", "but_give_all": "Items/GiveAll",
                  "but_take_prisoner": "Prisoners/TakeOne", "but_take_prisoner_type": "Prisoners/TakeGroup",
                  "but_take_prisoner_all": "Prisoners/TakeEvery", "but_give_prisoner": "Prisoners/Release",
                  "but_give_prisoner_type": "Prisoners/ReleaseGroup", "but_give_prisoner_all": "Prisoners/ReleaseAll",
                  "lab_level": "Prisoners/PrisonerInfo/Level", "lab_money": "Items/Money",
                  "price": "Prisoners/PrisonerInfo/Price", "lab_price": "Prisoners/PrisonerInfo/PriceCaption",
                  "lab_units_0": "Prisoners/CaptivesCaption", "lab_units_1": "Prisoners/CapturedCaption",
                  "lab_inventory_0": "Items/InventoryCaption", "lab_inventory_1": "Items/BootyCaption",
                  "inventory_0": "Items/Inventory", "inventory_1": "Items/Booty", "units_list_0": "Prisoners/Captives",
                  "units_list_1": "Prisoners/Captured", "bar_squad_0": "Prisoners/CaptivesBar",
                  "bar_squad_1": "Prisoners/CapturedBar", "window_info": "Prisoners/PrisonerInfo"},
                 [frame((0.86, 0.86)), items, prisoners, button("Back", (0.5, 0.86))],
                 {"script_game": "GlobalGame", "script_player": "PlayerControl"})
    win["components"][0]["fields"]["window"] = ["BootyWindow/Items", "BootyWindow/Prisoners"]
    return win


def close_button(name="Close"):
    b = button(name, (0.5, 0.8))
    return b


def death_horses():
    win = window("DeadAnimalsWindow", "gwn_death_horses",
                 {"inventory": "Animals", "lab_name": "Title", "button_close": "Close"},
                 [frame((0.6, 0.76)), label("Title", (0.5, 0.2), size=2.0),
                  grid("Animals", (0.27, 0.27), (0.46, 0.42), 0, 6, 4), close_button()])
    win["children"][-1]["components"][0]["fields"]["text"] = "OK"
    return win


def death_soldiers():
    win = window("DeadSoldiersWindow", "gwn_death_soldiers",
                 {"list": "Soldiers", "lab_name": "Title", "button_close": "Close"},
                 [frame((0.6, 0.76)), label("Title", (0.5, 0.2), size=2.0),
                  list_box("Soldiers", (0.27, 0.27), (0.46, 0.42), "gui_list"), close_button()])
    win["children"][-1]["components"][0]["fields"]["text"] = "OK"
    return win


def deserters():
    return window("DesertersWindow", "gwn_deserters",
                  {"button_back": "Back", "lab_deserters": "Title", "lab_info": "Explanation", "list": "Soldiers"},
                  [frame((0.6, 0.8)), label("Title", (0.5, 0.17), size=2.0),
                   label("Explanation", (0.5, 0.26), (0.5, 0.1), True, 1.3),
                   list_box("Soldiers", (0.27, 0.33), (0.46, 0.38), "gui_list"), button("Back", (0.5, 0.8))],
                  {"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language"})


def flags():
    cells = obj("Banners", (0.14, 0.2), (0.72, 0.5), "gui_inventory_simple",
                {"slot_size": [0.12, 0.2], "scale": [6, 0], "font_size": 1.2, "select_box": True,
                 "scroll_size": [0.015, 0.0], "gui_style_text": style(), "gui_style_text1": style(),
                 "script_info": "Info"})
    return window("BannersWindow", "gwn_flags",
                  {"button_back": "Back", "button_buy": "Buy", "button_use": "Use", "lab_money": "Money",
                   "lab_fight_spirit": "Spirit", "inv_flags": "Banners"},
                  [frame((0.8, 0.8)), label("Money", (0.5, 0.15), size=2.0), cells,
                   label("Spirit", (0.5, 0.74)), button("Buy", (0.3, 0.83)), button("Use", (0.5, 0.83)),
                   button("Back", (0.7, 0.83))],
                  {"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language",
                   "script_game": "GlobalGame"})


WINDOWS = {
    "gwn_fight": fight, "gwn_fight_set": fight_set, "gwn_auto_fight": auto_fight, "gwn_booty": booty,
    "gwn_death_horses": death_horses, "gwn_death_soldiers": death_soldiers, "gwn_deserters": deserters,
    "gwn_flags": flags,
}


def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(
        b"IEND", b"")


def banner_png(number, size=64):
    cloth, emblem = FLAG_COLORS[number % len(FLAG_COLORS)]

    def pixel(x, y):
        if number == 0:  # no banner: a bare pole
            return (110, 80, 50, 255) if 6 <= x <= 9 else (0, 0, 0, 0)
        if x <= 5:
            return (110, 80, 50, 255)
        # A swallow-tailed cloth with a cross in the emblem colour.
        if y > size - 14 and abs(x - 36) < (y - (size - 14)):
            return (0, 0, 0, 0)
        if abs(x - 34) <= 3 or abs(y - 24) <= 3:
            return emblem + (255,)
        return cloth + (255,)

    return png(size, size, pixel)


def main():
    os.makedirs(FLAGS, exist_ok=True)
    with open(FLAG_CATALOGUE, encoding="utf-8") as f:
        banners = json.load(f)
    for i, banner in enumerate(banners):
        with open(os.path.join(FLAGS, f"flag{i}.png"), "wb") as f:
            f.write(banner_png(i))
        banner["res_image"] = {"path": f"gui/flags/flag{i}"}
    with open(FLAG_CATALOGUE, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(b, ensure_ascii=False) for b in banners) + "\n]\n")
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
