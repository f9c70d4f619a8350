#!/usr/bin/env python3
"""Places the older map HUD's inventory grid and its panel list in "GlobalMap_2":

    python3 scripts/gen_older_hud_grids.py

Outputs (committed; the build never runs this script): content/scenes/GlobalMap_2.json,
where only these objects change: the HUD root "GUI" gains its inventory panel
("GUI/Inventory" with the grid "GUI/Inventory/Grid") and the panel list
("GUI/Panels"), its equipment column "GUI/InventoryMan" starts hidden (the army
view shows it), and the developer key "GUIKey" names the list. Every other object
stays as it is, byte for byte.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "content", "scenes", "GlobalMap_2.json")

WHITE = [1, 1, 1, 1]


def inventory_panel():
    # The army's inventory at the left: five cells a row, 6 % of the screen width each,
    # scrolled when the army carries more than the view shows.
    grid = {
        "name": "Grid",
        "position": [0.03, 0.45, 0],
        "scale": [0.3, 0.35, 1],
        "components": [{"type": "sc_inventory", "fields": {
            "scale": [5, 8],
            "slot_size": [0.06, 0.06],
            "scroll_size": [0.02, 0.02],
            "back_round_size": [0.01, 0.015],
            "texture": {"path": "textures/menu/panel"},
            "texture_select": {"path": "textures/map/slots/select", "width": 64, "height": 64},
            # Items without a picture of their own show their kind's, as the equipment grid's cells.
            "texture_kind": [{"path": "textures/map/slots/" + kind, "width": 64, "height": 64}
                             for kind in ("helmet", "armour", "boots", "shield", "sword", "bow", "horse")],
            "script_gui": "GUI",
        }}],
    }
    return {
        "name": "Inventory",
        "active": False,
        "components": [{"type": "sc_gui_inventory", "fields": {
            "inventory_ob": "GUI/Inventory/Grid", "inventory_man_ob": "GUI/InventoryMan", "script_gui": "GUI"}}],
        "children": [grid],
    }


def panel_list():
    return {
        "name": "Panels",
        "active": False,
        "position": [0.5, 0.45, 0],
        "scale": [0.3, 0.3, 1],
        "components": [{"type": "sc_gui_scroll", "fields": {
            "center": True,
            "font_size": 2.5,
            "scroll_size": 16,
            "button_size": 40,
            "gui_style_text": {"alignment": 4, "normal": {"text_color": WHITE}},
        }}],
    }


def top_level_objects(s):
    """(name, start, end) of each object of the scene's top-level list, in the text."""
    at = s.index("[", s.index('"objects"'))
    decoder = json.JSONDecoder()
    i = at + 1
    spans = []
    while True:
        while s[i] in " \n\r\t,":
            i += 1
        if s[i] == "]":
            return spans
        obj, end = decoder.raw_decode(s, i)
        spans.append((obj.get("name"), i, end, obj))
        i = end


def replace(s, name, change):
    for n, start, end, obj in top_level_objects(s):
        if n == name:
            change(obj)
            indent = s[s.rindex("\n", 0, start) + 1:start]
            body = json.dumps(obj, indent=2, ensure_ascii=False).replace("\n", "\n" + indent)
            return s[:start] + body + s[end:]
    raise SystemExit(f"no object {name} in the scene")


def hud(obj):
    fields = obj["components"][0]["fields"]
    fields["menu_inventory"] = "GUI/Inventory"
    ours = {"Inventory": inventory_panel(), "Panels": panel_list()}
    children = [c for c in obj.get("children", []) if c.get("name") not in ours]
    for c in children:
        if c.get("name") == "InventoryMan":
            # The equipment column belongs to the army view, which shows it; the fight
            # panel and the panel list go without it.
            c["active"] = False
    obj["children"] = children + list(ours.values())


def key(obj):
    obj["components"][0]["fields"]["panels"] = "GUI/Panels"


def main():
    with open(SCENE, encoding="utf-8") as f:
        s = f.read()
    s = replace(s, "GUI", hud)
    s = replace(s, "GUIKey", key)
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(s)


if __name__ == "__main__":
    main()
