#!/usr/bin/env python3
"""Writes the templates of the campaign map's inventory windows under content/templates/.

    python3 scripts/gen_inventory_windows.py

The menu of the six inventory sections, the equipping window and the chooser that
dresses the player's own soldier types, with the profile's equipment lists the
chooser offers (content/catalogue/menu/armor.json). Laid out like the other army
windows (fractions of the screen, y from the top). The output is committed; the
build never runs this script.
"""

import json
import os

from gen_army_windows import new_label, small
from gen_encounter_windows import grid
from gen_politics_windows import ROOT, bar, button, frame, label, obj, window, write_templates

CATALOGUE = os.path.join(ROOT, "content", "catalogue")

# Helmet, body armour, boots, shield, sword, bow, horse, second weapon: a figure
# drawn by its slots, the weapons at its sides.
SLOTS = [(0.2, 0.2), (0.2, 0.33), (0.2, 0.46), (0.09, 0.33), (0.31, 0.33), (0.09, 0.2), (0.31, 0.46),
         (0.31, 0.2)]


def slot(i, pos):
    return obj(f"Slot{i}", pos, (0.1, 0.1), "gui_inventory_button",
               {"orintation_size": 2, "draw_box": True, "offset_scale": 0.85, "script_info": "Info",
                "res_texture_select": {"path": "textures/menu/field"}})


def step(name, pos, text):
    return obj(name, pos, (0.05, 0.07), "gui_new_button", {"text": text})


def inventory():
    root = "InventoryWindow"
    refs = {"button_back": "Back", "button_take": "Take", "button_out": "Out", "button_unit_next": "Next",
            "button_unit_prev": "Prev", "inventory": "Items", "label_money": "Money", "label_name": "ItemName",
            "label_price": "ItemPrice", "label_unit_name": "UnitName", "info": "ItemInfo",
            "lab_skill_factor": "Requirement", "bar_health": "Health", "bar_condition": "Condition"}
    w = window(root, "gwn_inventory", refs, [
        frame((0.9, 0.88)),
        step("Prev", (0.08, 0.11), "<"),
        small(label("UnitName", (0.2, 0.11), (0.16, 0.06)), 1.4),
        step("Next", (0.32, 0.11), ">"),
        small(label("Money", (0.8, 0.11), (0.22, 0.06)), 1.3),
        *[slot(i, p) for i, p in enumerate(SLOTS)],
        grid("Items", (0.42, 0.16), (0.48, 0.42), 0, 8, 7),
        small(label("ItemName", (0.2, 0.58), (0.3, 0.05)), 1.2),
        small(label("ItemPrice", (0.2, 0.63), (0.3, 0.05)), 1.1),
        small(label("ItemInfo", (0.66, 0.66), (0.48, 0.1), wrap=True), 1.0),
        new_label("Requirement", (0.2, 0.68), (0.3, 0.05)),
        small(bar("Condition", (0.2, 0.73), (0.28, 0.035)), 0.9),
        small(bar("Health", (0.2, 0.77), (0.28, 0.035)), 0.9),
        small(button("Take", (0.5, 0.87), (0.16, 0.08)), 1.4),
        small(button("Out", (0.68, 0.87), (0.16, 0.08)), 1.4),
        small(button("Back", (0.2, 0.87), (0.16, 0.08)), 1.4)],
        extra={"button_inventory": [{"type": i, "button": f"{root}/Slot{i}"} for i in range(len(SLOTS))],
               "script_game": "GlobalGame", "script_global_windows": "GlobalWindows", "inventory_index": 0})
    return w


def menu_inventory():
    root = "InventoryMenu"
    rows = [small(button(f"Section{i}", (0.5, 0.24 + 0.09 * i), (0.3, 0.075)), 1.4) for i in range(6)]
    return window(root, "gwn_menu_inventory", {"button_back": "Back"}, [
        frame((0.4, 0.8)), *rows, small(button("Back", (0.5, 0.84), (0.2, 0.075)), 1.4)],
        extra={"button_inv": [f"{root}/Section{i}" for i in range(6)], "script_global_windows": "GlobalWindows"})


def chooser_lists():
    """Per equipment slot (helmet to horse) the objects the chooser offers: the
    player's own state's gear of that kind, and every horse."""
    with open(os.path.join(CATALOGUE, "campaign", "objects.json"), encoding="utf-8") as f:
        objects = json.load(f)
    lists = []
    for kind in range(7):
        lists.append({"value": [i for i, o in enumerate(objects)
                                if o.get("type") == kind and o.get("price", 0) > 0
                                and (kind == 6 or o.get("name", "").startswith("european"))]})
    return lists


def base_limits():
    """The base equipment money of each of the player's own soldier types, by level."""
    with open(os.path.join(CATALOGUE, "campaign", "clan.json"), encoding="utf-8") as f:
        units = json.load(f)[0]["units"]
    return [600 + 400 * u.get("level", 0) for u in units]


def chooser():
    root = "SoldierTypeWindow"
    refs = {"button_back": "Back", "button_take": "Take", "button_out": "Out", "inventory": "Items",
            "lab_max_money": "MaxMoney", "lab_end_money": "EndMoney", "lab_unit_money": "UnitMoney",
            "label_money": "Money", "label_name": "ItemName", "label_price": "ItemPrice", "info": "ItemInfo",
            "bar_money": "MoneyBar"}
    return window(root, "gwn_cs_inventory", refs, [
        frame((0.9, 0.88)),
        small(label("Money", (0.8, 0.11), (0.22, 0.06)), 1.3),
        small(label("UnitMoney", (0.24, 0.11), (0.34, 0.06)), 1.2),
        *[slot(i, p) for i, p in enumerate(SLOTS[:7])],
        grid("Items", (0.42, 0.16), (0.48, 0.42), 0, 8, 7),
        small(label("ItemName", (0.2, 0.58), (0.3, 0.05)), 1.2),
        small(label("ItemPrice", (0.2, 0.63), (0.3, 0.05)), 1.1),
        small(label("ItemInfo", (0.66, 0.64), (0.48, 0.08), wrap=True), 1.0),
        small(label("MaxMoney", (0.2, 0.69), (0.32, 0.045)), 1.0),
        small(label("EndMoney", (0.2, 0.74), (0.32, 0.045)), 1.0),
        small(bar("MoneyBar", (0.66, 0.74), (0.44, 0.04)), 1.0),
        small(button("Take", (0.5, 0.87), (0.16, 0.08)), 1.4),
        small(button("Out", (0.68, 0.87), (0.16, 0.08)), 1.4),
        small(button("Back", (0.2, 0.87), (0.16, 0.08)), 1.4)],
        extra={"button_inventory": [f"{root}/Slot{i}" for i in range(7)], "script_game": "GlobalGame",
               "script_global_windows": "GlobalWindows", "max_moneys": base_limits()})


WINDOWS = {"gwn_inventory": inventory, "gwn_menu_inventory": menu_inventory, "gwn_cs_inventory": chooser}


def main():
    with open(os.path.join(CATALOGUE, "menu", "armor.json"), "w", encoding="utf-8") as f:
        json.dump(chooser_lists(), f, indent=1)
        f.write("\n")
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
