#!/usr/bin/env python3
"""Writes the templates of the campaign map's town and economy windows under content/templates/.

    python3 scripts/gen_town_windows.py

The guest's menus of a town, village and port, the ruler's menus, the town
submenu, the defences window, the purchase of simple businesses, the production
slots, the weekly income report and the production business, with the pictures
of the defences and businesses. Laid out like the politics windows (fractions of
the screen, y from the top; grids placed by their top-left corner); the scripts
reach the map's objects by name. The output is committed; the build never runs
this script.
"""

import os

from gen_encounter_windows import png
from gen_politics_windows import SELECT_COLOR, box, button, frame, label, obj, style, window, write_templates

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES = os.path.join(ROOT, "content", "gui", "town")
GWN_TOWN, OTHER = 1, 3  # text tables of the layout's localiser
BUTTON_SIZE = (0.26, 0.075)
SHARED = {"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language",
          "script_game": "GlobalGame"}

# Defences: (value kept by the building, price). Gates are levels, towers and gate
# weapons kinds with 0 for none.
GATES = [(1, 1000), (2, 6000), (3, 15000), (4, 30000)]
TOWERS = [(0, 0), (1, 8000)]
GATE_WEAPONS = [(0, 0), (1, 5000)]
# Tower buttons per layout: castle, big town, port.
TOWER_SLOTS = [4, 3, 2]
# The six simple businesses: price, weekly profit.
BISNES = [(3000, 300), (5000, 500), (8000, 750), (10000, 900), (7000, 650), (12000, 1100)]


def picture(name):
    return {"path": "gui/town/" + name}


def column(names, x=0.5, top=0.3, step=0.085, scale=BUTTON_SIZE):
    return [button(n, (x, top + i * step), scale) for i, n in enumerate(names)]


def localised(root, entries):
    """Captions the window does not write: (widget, table, text), with "label" as a
    fourth entry for a label rather than a button."""
    return {"type": "gwn_language_elements",
            "fields": {"script_windows": "GlobalWindows",
                       "label": [{(e[3] if len(e) > 3 else "button"): f"{root}/{e[0]}", "language_type": e[1],
                                  "language_index": e[2]} for e in entries]}}


# ---- the first-level menus -------------------------------------------------------------------

GUEST = {
    "gwn_menu_town": ["Volunteers", "Soldiers", "Market", "Oath", "Fight", "Wait", "Town", "Garrison",
                      "Control", "Back"],
    "gwn_menu_village": ["Volunteers", "Market", "Oath", "Fight", "Wait", "Garrison", "Back"],
    "gwn_menu_port": ["Volunteers", "Market", "Ships", "Oath", "Fight", "Wait", "Town", "Garrison", "Back"],
}
GUEST_FIELDS = {"Volunteers": "button_recruit", "Soldiers": "button_solders", "Market": "button_market",
                "Oath": "button_oath", "Fight": "button_fight", "Wait": "button_wait", "Town": "button_town",
                "Garrison": "button_squad", "Control": "button_control", "Ships": "button_ships",
                "Back": "button_back"}

RULER = {
    "gwn_menu_st": ["Recruit", "Volunteers", "Tavern", "Market", "Garrison", "Control", "Wait", "Town", "Back"],
    "gwn_menu_st_village": ["Volunteers", "Market", "Garrison", "Wait", "Back"],
    "gwn_menu_st_port": ["Recruit", "Volunteers", "Tavern", "Market", "Ships", "Garrison", "Control", "Wait",
                         "Town", "Back"],
}
RULER_FIELDS = {"Recruit": "button_solders1", "Volunteers": "button_recruit", "Tavern": "button_mercenary",
                "Market": "button_market", "Garrison": "button_solders", "Control": "button_control",
                "Wait": "button_wait", "Town": "button_town", "Ships": "button_ships", "Back": "button_back"}


def menu_buttons(names, top):
    # Two columns beside the building's name once the list grows long.
    if len(names) <= 6:
        return column(names, 0.5, top)
    half = (len(names) + 1) // 2
    return column(names[:half], 0.36, top) + column(names[half:], 0.64, top)


def guest(file):
    root = "TownMenu"
    names = GUEST[file]
    refs = {GUEST_FIELDS[n]: n for n in names}
    refs.update({"lab_clan": "Clan", "lab_name": "Name", "lab_name_owner": "Owner", "lab_arena": "Arena",
                 "lab_photo": "Photo"})
    photo = obj("Photo", (0.2, 0.2), (0.1, 0.16), "gui_label", {"center": True, "font_size": 1.2,
                                                                "gui_style": style()})
    arena = label("Arena", (0.8, 0.2), (0.16, 0.05), size=1.4)
    arena["components"][0]["fields"]["text"] = ""
    w = window(root, "gwn_menu_town", refs, [
        frame((0.66, 0.86)), photo, label("Name", (0.5, 0.13), (0.46, 0.06), size=2.0),
        label("Clan", (0.5, 0.19), (0.46, 0.05), size=1.6), label("Owner", (0.5, 0.24), (0.46, 0.05), size=1.3),
        arena] + menu_buttons(names, 0.34), SHARED)
    w["components"].append(localised(root, [("Arena", OTHER, 36, "label")]))
    return w


def ruler(file):
    root = "OwnTownMenu"
    names = RULER[file]
    refs = {RULER_FIELDS[n]: n for n in names}
    refs["lab_arena"] = "Arena"
    w = window(root, "gwn_menu_st", refs, [
        frame((0.66, 0.8)), label("Title", (0.5, 0.17), (0.46, 0.06), size=2.0),
        label("Arena", (0.8, 0.17), (0.16, 0.05), size=1.4)] + menu_buttons(names, 0.3), SHARED)
    w["components"].append(localised(root, [("Title", GWN_TOWN, 11, "label"), ("Arena", OTHER, 36, "label")]))
    return w


def town2():
    root = "TownSubmenu"
    names = ["Land", "Production", "Street", "Tavern", "Arena", "Back"]
    refs = {"button_bis": "Land", "button_create_buisnese": "Production", "button_street": "Street",
            "button_tavern": "Tavern", "button_arena": "Arena", "button_back": "Back"}
    w = window(root, "gwn_menu_town2", refs, [frame((0.5, 0.76)), label("Title", (0.5, 0.2), size=2.0)]
               + column(names, 0.5, 0.3), SHARED)
    # The tavern's face is the layout's own.
    w["components"].append(localised(root, [("Title", GWN_TOWN, 11, "label"), ("Tavern", GWN_TOWN, 1)]))
    return w


# ---- defences --------------------------------------------------------------------------------

def icon_button(name, pos, size=0.09):
    o = button(name, pos, (size, size * 1.6))
    o["components"][0]["fields"]["font_size"] = 2.0
    return o


def control_panel(layout):
    towers = TOWER_SLOTS[layout]
    gap = 0.1
    left = 0.5 - gap * (towers - 1) / 2
    children = [icon_button("Gate", (0.32, 0.24)), icon_button("GateWeapon", (0.68, 0.24))]
    children += [icon_button(f"Tower{i}", (left + gap * i, 0.43)) for i in range(towers)]
    return {"name": f"Layout{layout}", "position": [0, 0, 0], "scale": [1, 1, 1], "components": [],
            "children": children}


def options(entries, kind):
    return {"element": [{"res_texture": picture(f"{kind}{v}"), "price": p, "type": v} for v, p in entries]}


def control():
    root = "ControlWindow"
    w = window(root, "gwn_town_control", {"button_back": "Back", "button_buy": "Buy", "lab_money": "Money",
                                          "lab_info": "Info", "inv_list": "Options"}, [
        frame((0.8, 0.86)), label("Money", (0.5, 0.12), (0.3, 0.05), size=1.8),
        control_panel(0), control_panel(1), control_panel(2),
        obj("Options", (0.14, 0.56), (0.72, 0.16), "gui_inv_list",
            {"axis": 1, "slot_size": 0.16, "max_slot_size": 0.72, "slot_step": 0.06, "font_size_0": 1.2,
             "font_size_1": 1.0, "box": True, "texture_select": "gui/town/select",
             "gui_style_text_0": style(align=1), "gui_style_text_1": style(align=7)}),
        label("Info", (0.5, 0.77), (0.6, 0.05), size=1.5),
        button("Buy", (0.36, 0.86), (0.2, 0.075)), button("Back", (0.64, 0.86), (0.2, 0.075))], dict(SHARED))
    f = w["components"][0]["fields"]
    del f["script_game"]
    f["button_gate"] = [f"{root}/Layout{i}/Gate" for i in range(3)]
    f["button_gate_weapon"] = [f"{root}/Layout{i}/GateWeapon" for i in range(3)]
    f["button_tower"] = [{"button": [f"{root}/Layout{i}/Tower{t}" for t in range(TOWER_SLOTS[i])]}
                         for i in range(3)]
    f["window"] = [f"{root}/Layout{i}" for i in range(3)]
    f["objects"] = [options(GATES, "gate"), options(TOWERS, "tower"), options(GATE_WEAPONS, "weapon")]
    f["res_texture"] = {"path": [f"gui/town/tower{v}" for v, _ in TOWERS]}
    f["res_texture_gate_weapon"] = {"path": [f"gui/town/weapon{v}" for v, _ in GATE_WEAPONS]}
    return w


# ---- businesses ------------------------------------------------------------------------------

def cells(name, pos, scale, columns, slot, objects, extra=None):
    fields = {"slot_size": [slot, slot], "scale": [columns, (len(objects) + columns - 1) // columns],
              "font_size": 1.2, "texture_select": "gui/town/select", "scroll_size": [0.012, 0.0], "gui_style_text": style(align=8),
              "gui_style_text1": style(align=1), "objects": objects, "script_info": "Info"}
    fields.update(extra or {})
    return obj(name, pos, scale, "gui_inventory_simple", fields)


def bisnes():
    root = "BusinessWindow"
    objects = [{"index": k, "res_image": picture(f"bisnes{k}")} for k in range(len(BISNES))]
    return window(root, "gwn_bisnes", {"button_back": "Back", "button_buy": "Buy", "lab_name": "Name",
                                       "lab_money": "Money", "lab_price": "Price", "lab_profit": "Profit",
                                       "inv_bisnes": "Businesses"}, [
        frame((0.8, 0.84)), label("Money", (0.5, 0.13), (0.3, 0.05), size=1.8),
        cells("Businesses", (0.35, 0.19), (0.3, 0.36), 3, 0.1, objects),
        label("Name", (0.5, 0.64), (0.5, 0.06), size=2.0), label("Price", (0.36, 0.72), (0.26, 0.05)),
        label("Profit", (0.64, 0.72), (0.26, 0.05)),
        button("Buy", (0.36, 0.84), (0.2, 0.075)), button("Back", (0.64, 0.84), (0.2, 0.075))], SHARED)


def slots():
    root = "SlotsWindow"
    w = window(root, "gwn_buisnes_empty", {"button_back": "Back"},
               [frame((0.5, 0.8)), label("Title", (0.5, 0.18), size=2.0)]
               + column([f"Slot{i}" for i in range(5)] + ["Back"], 0.5, 0.28),
               {"script_windows": "GlobalWindows", "language": "Language"})
    w["components"][0]["fields"]["button"] = [f"{root}/Slot{i}" for i in range(5)]
    w["components"].append(localised(root, [("Title", GWN_TOWN, 13, "label")]))
    return w


def profit():
    root = "ProfitWindow"
    rows = obj("Lines", (0.2, 0.16), (0.6, 0.6), "gui_list2",
               {"scale": [1, 0], "slot_size": [0.6, 0.055], "scroll_size": [0.012, 0.0], "font_size": 1.5,
                "font_size2": 1.5, "font_size3": 1.3, "draw_texture": False,
                "gui_style_text_0": style(align=3), "gui_style_text_1": style(align=5),
                "gui_style_text_2": style(align=4), "script_info": "Info",
                "script_global_windows": "GlobalWindows"})
    return window(root, "gwn_profit", {"button_back": "Back", "list": "Lines"},
                  [frame((0.7, 0.84)), rows, button("Back", (0.5, 0.84), (0.2, 0.075))], SHARED)


def hard(name, pos, scale, columns, slot=0.09, extra=None):
    fields = {"scale": [columns, 1], "slot_size": [slot, slot], "fon_size": [slot * 0.6, slot], "slot_step": 0.2,
              "font_size": 1.0, "font_size_price": 1.0, "box": True, "scroll_size": [0.01, 0.0],
              "text_pos1": [0, 0.55], "gui_style_text": style(), "image_color": True}
    fields.update(extra or {})
    return obj(name, pos, scale, "gui_inventory_hard", fields)


def small_label(name, pos, scale=(0.3, 0.04), size=1.3):
    return label(name, pos, scale, size=size)


def page(name, children, active=False):
    o = {"name": name, "position": [0, 0, 0], "scale": [1, 1, 1], "components": [], "children": children}
    if not active:
        o["active"] = False
    return o


def production():
    root = "ProductionWindow"
    kinds = [{"index": k + 1, "res_image": picture(f"bisnes{k}")} for k in range(len(BISNES))]
    create = page("Create", [
        small_label("Question", (0.5, 0.15), (0.6, 0.05), 1.6),
        cells("Kinds", (0.14, 0.22), (0.3, 0.36), 3, 0.1, kinds),
        small_label("Kind", (0.74, 0.22), (0.3, 0.05), 1.8), small_label("Rent", (0.74, 0.28)),
        small_label("NeededCaption", (0.74, 0.36)),
        hard("Resources", (0.6, 0.4), (0.28, 0.2), 3),
        button("Next", (0.74, 0.72), (0.2, 0.075))], active=True)
    room = page("Room", [
        small_label("ThingsCaption", (0.3, 0.26)), hard("Things", (0.16, 0.29), (0.3, 0.12), 3),
        button("TakeThings", (0.3, 0.46), (0.24, 0.06)),
        small_label("AnimalsCaption", (0.7, 0.26)), hard("Animals", (0.56, 0.29), (0.3, 0.12), 4),
        small_label("FoodCaption", (0.3, 0.53)),
        hard("Food", (0.16, 0.56), (0.3, 0.14), 8, 0.05,
             {"texture_button": "gui/town/add", "fon_size": [0.03, 0.05]}),
        small_label("FoodNeedCaption", (0.7, 0.53)), hard("FoodNeed", (0.56, 0.56), (0.3, 0.12), 3),
        button("Enter", (0.5, 0.76), (0.24, 0.06))], active=True)
    management = page("Management", [
        small_label("StartState", (0.5, 0.28), (0.5, 0.05), 1.6), button("Start", (0.5, 0.35), (0.2, 0.06)),
        box("Trader", (0.32, 0.47), (0.26, 0.05)), small_label("TraderPrice", (0.32, 0.53)),
        button("RecruitTrader", (0.32, 0.6), (0.2, 0.06)),
        box("Provider", (0.68, 0.47), (0.26, 0.05)), small_label("ProviderPrice", (0.68, 0.53)),
        button("RecruitProvider", (0.68, 0.6), (0.2, 0.06))])
    workers = page("Workers", [small_label("WorkersCaption", (0.5, 0.28)),
                               hard("Workers", (0.3, 0.32), (0.4, 0.2), 4)])
    products = page("Products", [
        obj("Products", (0.16, 0.26), (0.6, 0.42), "gui_inventory",
            {"index": 0, "slot_size": 0.07, "scale": [8, 1], "border": 3, "scroll_size": [0.012, 0],
             "scroll_ver": True, "draw_price": True, "font_size": 1, "gui_style_text": style(align=8),
             "script_info": "Info", "script_windows": "GlobalWindows"}),
        button("Take", (0.38, 0.75), (0.2, 0.06)), button("TakeAll", (0.62, 0.75), (0.2, 0.06))])
    tabs = [obj(f"Tab{i}", (0.25 + 0.17 * i, 0.18), (0.16, 0.06), "gui_button_active",
                {"center": True, "font_size": 1.4, "gui_style_text": style()}) for i in range(4)]
    business = page("Business", tabs + [room, management, workers, products], active=False)
    w = window(root, "gwn_create_buisnese", {
        "button_back": "Back", "lab_money": "Money", "win_create": "Create", "win_buisness": "Business",
        "lab_cb_info": "Create/Question", "inv_create_buisness": "Create/Kinds", "lab_info1": "Create/Kind",
        "lab_cb_buildprice": "Create/Rent", "lab_cb_resources": "Create/NeededCaption",
        "inv_resources": "Create/Resources", "button_next": "Create/Next",
        "lab_need_objects": "Business/Room/ThingsCaption", "inv_objects": "Business/Room/Things",
        "but_take_obj_inv": "Business/Room/TakeThings", "lab_animals": "Business/Room/AnimalsCaption",
        "inv_animals": "Business/Room/Animals", "lab_resources": "Business/Room/FoodCaption",
        "inv_food": "Business/Room/Food", "lab_need_resources": "Business/Room/FoodNeedCaption",
        "inv_food_need": "Business/Room/FoodNeed", "button_go_build": "Business/Room/Enter",
        "lab_start_buisness": "Business/Management/StartState", "button_start": "Business/Management/Start",
        "box_trader": "Business/Management/Trader", "lab_price_trader": "Business/Management/TraderPrice",
        "but_recruit_trader": "Business/Management/RecruitTrader",
        "box_provider": "Business/Management/Provider", "lab_price_provider": "Business/Management/ProviderPrice",
        "but_recruit_provider": "Business/Management/RecruitProvider",
        "lab_workers": "Business/Workers/WorkersCaption", "inv_workers": "Business/Workers/Workers",
        "inv_products": "Business/Products/Products", "but_take_product": "Business/Products/Take",
        "but_take_product_all": "Business/Products/TakeAll"}, [
        frame((0.86, 0.88)), label("Money", (0.8, 0.1), (0.2, 0.05), size=1.6), create, business,
        button("Back", (0.5, 0.87), (0.2, 0.07))], SHARED)
    f = w["components"][0]["fields"]
    f["button_activate"] = [f"{root}/Business/Tab{i}" for i in range(4)]
    f["window"] = [f"{root}/Business/{p}" for p in ("Room", "Management", "Workers", "Products")]
    f["draw_money"] = [False, True, True, False]
    f["tex_have"] = "gui/town/have"
    f["tex_have_not"] = "gui/town/have_not"
    # The window only colours the running state; its words are the layout's.
    w["components"].append(localised(root, [("Business/Management/StartState", GWN_TOWN, 13, "label")]))
    return w


WINDOWS = {
    "gwn_menu_town": lambda: guest("gwn_menu_town"), "gwn_menu_village": lambda: guest("gwn_menu_village"),
    "gwn_menu_port": lambda: guest("gwn_menu_port"), "gwn_menu_st": lambda: ruler("gwn_menu_st"),
    "gwn_menu_st_village": lambda: ruler("gwn_menu_st_village"),
    "gwn_menu_st_port": lambda: ruler("gwn_menu_st_port"), "gwn_menu_town2": town2,
    "gwn_town_control": control, "gwn_bisnes": bisnes, "gwn_buisnes_empty": slots, "gwn_profit": profit,
    "gwn_create_buisnese": production,
}


# ---- pictures --------------------------------------------------------------------------------

def square_png(fill, mark=None, size=48):
    """A framed square in `fill` with an optional shape drawn by `mark(x, y)`."""

    def pixel(x, y):
        if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
            return (60, 45, 30, 255)
        if mark and mark(x, y):
            return (235, 225, 200, 255)
        return fill + (255,)

    return png(size, size, pixel)


def pictures():
    os.makedirs(PICTURES, exist_ok=True)
    stone = (120, 110, 95)
    made = {}
    for level, _ in GATES:  # a gate arch with one bar per level
        made[f"gate{level}"] = square_png(stone, lambda x, y, n=level: 12 <= x <= 35 and y >= 14 and (
            (x - 12) % max(1, 24 // (n + 1)) == 0 or y == 14))
    made["tower0"] = square_png((70, 70, 70))
    made["tower1"] = square_png(stone, lambda x, y: 16 <= x <= 31 and y >= 10 and (y < 16 or x in (16, 31)))
    made["weapon0"] = square_png((70, 70, 70))
    made["weapon1"] = square_png((140, 60, 30), lambda x, y: (x - 24) ** 2 + (y - 28) ** 2 < 100)
    colours = [(200, 170, 90), (190, 120, 120), (140, 100, 60), (170, 170, 190), (120, 90, 50), (150, 60, 50)]
    for k, c in enumerate(colours):  # a roof over a wall
        made[f"bisnes{k}"] = square_png(c, lambda x, y: (y > 26 and 10 <= x <= 37) or (
            y <= 26 and abs(x - 24) < y - 8))
    made["have"] = square_png((40, 120, 40), lambda x, y: abs(y - 30 + abs(x - 20)) < 3 and 10 < x < 38)
    made["have_not"] = square_png((140, 40, 40), lambda x, y: abs(x - y) < 3 or abs(x + y - 48) < 3)
    made["add"] = square_png((60, 100, 60), lambda x, y: abs(x - 24) < 3 or abs(y - 24) < 3)
    made["select"] = png(48, 48, lambda x, y: (250, 210, 80, 255) if min(x, y, 47 - x, 47 - y) < 3 else (0, 0, 0, 0))
    for name, data in made.items():
        with open(os.path.join(PICTURES, name + ".png"), "wb") as f:
            f.write(data)


def main():
    pictures()
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
