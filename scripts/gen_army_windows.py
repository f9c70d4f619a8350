#!/usr/bin/env python3
"""Writes the templates of the campaign map's army windows under content/templates/.

    python3 scripts/gen_army_windows.py

The recruiting and promotion window, the prisoners window, the garrison exchange,
the armies met at one spot, the soldiers menu of a town with the player's own
soldier types, and the squad windows (menu, state, fighting spirit, trainers). Laid out like the politics windows (fractions of
the screen, y from the top); the scripts reach the map's objects by name. The
output is committed; the build never runs this script.
"""

import os

from gen_encounter_windows import png, tumbler
from gen_politics_windows import (ROOT, SELECT_COLOR, bar, box, button, frame, label, list_box, obj, style, window,
                                  write_templates)

GWN_OTHER, OTHER = 4, 3  # text tables of the layout's localiser
BAR_FILL = {"path": "textures/loading/bar_fill"}
BAR_EMPTY = {"path": "textures/loading/bar_empty"}


def small(o, size):
    o["components"][0]["fields"]["font_size"] = size
    return o


def stat_bar(name, pos, scale):
    o = small(bar(name, pos, scale), 1.0)
    f = o["components"][0]["fields"]
    for key in ("texture", "texture_back", "count_0", "count_1"):
        del f[key]
    f.update({"_color": [0.85, 0.65, 0.25, 1], "_color_back": [0.45, 0.36, 0.24, 1],
              "res_texture": BAR_FILL, "res_texture_back": BAR_EMPTY})
    return o


def hidden(o):
    o["active"] = False
    return o


def stats(x=0.6, ys=(0.28, 0.36), hidden_y=0.3):
    # Health and defence; power and accuracy have no value of their own here, so
    # their rows stay hidden.
    rows = []
    for i, y in [(0, ys[0]), (1, None), (2, None), (3, ys[1])]:
        at = y or hidden_y
        pair = [small(label(f"Stat{i}", (x, at), (0.14, 0.05)), 1.0),
                stat_bar(f"Bar{i}", (x + 0.2, at), (0.22, 0.045))]
        rows += pair if y else [hidden(o) for o in pair]
    return rows


# Where the recruiting and prisoners windows leave the preview stage in view: inside the stage
# camera's part of the screen (0.5 to 0.95 wide, 0.1 to 0.9 high), clear of the
# captions above and the price and buttons below. GUI draws over the 3D view, so
# the frame and its backing are laid around this gap.
STAGE_GAP = (0.52, 0.15, 0.93, 0.70)


def frame_around(outer, gap):
    """The frame as four boxes around `gap` (left, top, right, bottom of both)."""
    (x0, y0, x1, y1), (gx0, gy0, gx1, gy1) = outer, gap
    pieces = [("Left", x0, y0, gx0, y1), ("Right", gx1, y0, x1, y1),
              ("Top", gx0, y0, gx1, gy0), ("Bottom", gx0, gy1, gx1, y1)]
    boxes = [obj(n, ((a + c) / 2, (b + d) / 2), (c - a, d - b), "gui_box",
                 {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}) for n, a, b, c, d in pieces]
    return {"name": "Frame", "position": [0, 0, 0], "scale": [1, 1, 1], "components": [], "children": boxes}


def units_list(name, pos, scale, kind="gui_units"):
    return obj(name, pos, scale, kind,
               {"slot_size": [scale[0], 0.075], "scroll_size": [0.015, 0.0], "font_size": 1.5,
                "select_color": SELECT_COLOR, "gui_style_text": style(align=3), "gui_style_text2": style(),
                "bar_color": [0.3, 0.8, 0.3, 1], "script_info": "Info", "language": "Language",
                "script_global_windows": "GlobalWindows"})


def new_label(name, pos, scale):
    return obj(name, pos, scale, "gui_new_label",
               {"orintation": 0, "axis": 3, "axis_position": 3, "use_gui_style": True, "gui_style": style(),
                "text_params": {"size": 2.2, "shadow": 0}})


def localised(root, entries):
    """A localiser for buttons whose captions the window does not write."""
    return {"type": "gwn_language_elements",
            "fields": {"script_windows": "GlobalWindows",
                       "label": [{"button": f"{root}/{b}", "language_type": t, "language_index": i}
                                 for b, t, i in entries]}}


def panel(name, children, active=True):
    o = {"name": name, "position": [0, 0, 0], "scale": [1, 1, 1], "components": [], "children": children}
    if not active:
        o["active"] = False
    return o


def units():
    root = "UnitsWindow"
    w = window(root, "gwn_units", {
        "upgrade_window": "UpgradePanel", "recruit": "RecruitPanel", "button_back": "Back",
        "button_upgrade": "Upgrade", "button_upgrade_all_random": "UpgradeAll", "button_dialog": "Say",
        "button_recruit": "RecruitPanel/Recruit", "button_recruit_type": "RecruitPanel/RecruitType",
        "button_recruit_all": "RecruitPanel/RecruitAll", "button_window_upgrade": "UpgradePanel/UpgradeOne",
        "button_window_upgrade_all": "UpgradePanel/UpgradeGroup", "button_back_upgrade": "UpgradePanel/Back",
        "list": "List", "list_upgrade": "UpgradePanel/Targets", "label_money": "Money", "label_count": "Count",
        "label_level": "Level", "label_price": "RecruitPanel/Price", "lab_price": "RecruitPanel/PriceCaption",
        "bar_squad": "SquadBar", "skills": "Skills"}, [
        frame_around((0.05, 0.06, 0.95, 0.94), STAGE_GAP),
        small(label("Count", (0.28, 0.11), (0.4, 0.06)), 1.3),
        small(label("Money", (0.8, 0.11), (0.22, 0.06)), 1.3),
        units_list("List", (0.08, 0.16), (0.4, 0.3)),
        small(label("Level", (0.28, 0.49), (0.36, 0.05)), 1.3),
        *stats(0.14, (0.54, 0.59), 0.56),
        obj("Skills", (0.08, 0.62), (0.372, 0.155), "gui_inventory_custom",
            {"scale": [12, 3], "slot_size": 0.031, "border": 3, "draw_texture": False, "draw_bar": True,
             "draw_text_0": True, "select": False, "scroll_size": [0, 0], "texture_bar": BAR_FILL["path"],
             "texture_bar_back": BAR_EMPTY["path"], "color_bar": [0.85, 0.65, 0.25, 1],
             "params_text_0": {"size": 1.6, "shadow": 0}}),
        stat_bar("SquadBar", (0.28, 0.8), (0.36, 0.045)),
        panel("RecruitPanel", [
            new_label("PriceCaption", (0.6, 0.735), (0.14, 0.05)),
            new_label("Price", (0.8, 0.735), (0.2, 0.05)),
            small(button("Recruit", (0.6, 0.795), (0.12, 0.065)), 1.2),
            small(button("RecruitType", (0.725, 0.795), (0.12, 0.065)), 1.2),
            small(button("RecruitAll", (0.85, 0.795), (0.12, 0.065)), 1.2)]),
        small(button("Back", (0.2, 0.87), (0.16, 0.08)), 1.4),
        small(button("Upgrade", (0.4, 0.87), (0.16, 0.08)), 1.4),
        small(button("UpgradeAll", (0.6, 0.87), (0.16, 0.08)), 1.4),
        small(button("Say", (0.8, 0.87), (0.16, 0.08)), 1.4),
        panel("UpgradePanel", [
            obj("Backing", (0.72, 0.45), (0.4, 0.62), "gui_box",
                {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}),
            obj("Frame", (0.72, 0.45), (0.4, 0.62), "gui_box",
                {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}),
            obj("Targets", (0.54, 0.18), (0.36, 0.4), "gui_list",
                {"scale": [1, 0], "slot_size": [0.36, 0.06], "scroll_size": [0.015, 0.0], "font_size": 1.4,
                 "select_color": SELECT_COLOR, "select_index": 1, "gui_style_text": style(),
                 "draw_texture": False, "script_global_windows": "GlobalWindows", "box_select": False}),
            small(button("UpgradeOne", (0.62, 0.68), (0.12, 0.075)), 1.2),
            small(button("UpgradeGroup", (0.74, 0.68), (0.1, 0.075)), 1.2),
            small(button("Back", (0.86, 0.68), (0.1, 0.075)), 1.2)], active=False)],
        extra={"label": [f"{root}/Stat{i}" for i in range(4)], "bar": [f"{root}/Bar{i}" for i in range(4)],
               "script_game": "GlobalGame", "script_global_windows": "GlobalWindows"})
    # Recruit, take the group, take all; upgrade, all at random; speak.
    w["components"].append(localised(root, [
        ("Upgrade", GWN_OTHER, 2), ("UpgradeAll", GWN_OTHER, 13), ("Say", OTHER, 6),
        ("RecruitPanel/Recruit", GWN_OTHER, 1), ("RecruitPanel/RecruitType", GWN_OTHER, 12),
        ("RecruitPanel/RecruitAll", GWN_OTHER, 14), ("UpgradePanel/UpgradeOne", GWN_OTHER, 2),
        ("UpgradePanel/UpgradeGroup", GWN_OTHER, 13)]))
    return w


def prisoners():
    root = "PrisonersWindow"
    return window(root, "gwn_units2", {
        "button_back": "Back", "button_recruit": "Recruit", "button_sale": "Sell", "button_out": "Release",
        "list": "List", "label_level": "Level", "label_money": "Money", "label_price": "Price",
        "label_count": "Count", "lab_price": "PriceCaption", "label_recruit": "RecruitCost",
        "label_out": "ReleaseGain", "bar_squad": "CaptiveBar"}, [
        frame_around((0.05, 0.06, 0.95, 0.94), STAGE_GAP),
        small(label("Count", (0.28, 0.11), (0.4, 0.06)), 1.3),
        small(label("Money", (0.8, 0.11), (0.22, 0.06)), 1.3),
        units_list("List", (0.08, 0.16), (0.4, 0.3), "gui_units2"),
        small(label("Level", (0.28, 0.49), (0.36, 0.05)), 1.3),
        *stats(0.14, (0.54, 0.59), 0.56),
        stat_bar("CaptiveBar", (0.28, 0.66), (0.36, 0.05)),
        small(label("PriceCaption", (0.6, 0.735), (0.14, 0.05)), 1.0),
        small(label("Price", (0.8, 0.735), (0.2, 0.05)), 1.0),
        small(box("RecruitCost", (0.6, 0.79), (0.3, 0.05)), 0.9),
        small(box("ReleaseGain", (0.84, 0.79), (0.16, 0.05)), 0.9),
        small(button("Back", (0.2, 0.87), (0.16, 0.08)), 1.4),
        small(button("Recruit", (0.4, 0.87), (0.16, 0.08)), 1.4),
        small(button("Sell", (0.6, 0.87), (0.16, 0.08)), 1.4),
        small(button("Release", (0.8, 0.87), (0.16, 0.08)), 1.4)],
        extra={"label": [f"{root}/Stat{i}" for i in range(4)], "bar": [f"{root}/Bar{i}" for i in range(4)],
               "script_windows": "GlobalWindows"})


def garrison():
    # One soldier or everyone who may move, each way; the whole-group buttons stay
    # out of the narrow middle column.
    root = "GarrisonWindow"
    w = window(root, "gwn_units_town", {
        "button_back": "Back", "button_give": "Give", "button_give_all": "GiveAll", "button_take": "Take",
        "button_take_all": "TakeAll", "list_0": "Army", "list_1": "Garrison", "label_count_0": "ArmyCount",
        "label_count_1": "GarrisonCount", "bar_squad_0": "ArmyBar", "bar_squad_1": "GarrisonBar"}, [
        frame((0.9, 0.88)),
        small(label("ArmyCount", (0.27, 0.11), (0.38, 0.06)), 1.3),
        small(label("GarrisonCount", (0.73, 0.11), (0.38, 0.06)), 1.3),
        units_list("Army", (0.08, 0.16), (0.36, 0.5)),
        units_list("Garrison", (0.56, 0.16), (0.36, 0.5)),
        stat_bar("ArmyBar", (0.27, 0.7), (0.36, 0.05)),
        stat_bar("GarrisonBar", (0.73, 0.7), (0.36, 0.05)),
        small(button("Give", (0.5, 0.3), (0.1, 0.07)), 1.1),
        small(button("GiveAll", (0.5, 0.38), (0.1, 0.07)), 1.1),
        small(button("Take", (0.5, 0.5), (0.1, 0.07)), 1.1),
        small(button("TakeAll", (0.5, 0.58), (0.1, 0.07)), 1.1),
        small(button("Back", (0.5, 0.87), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows"})
    w["components"].append(localised(root, [("GiveAll", GWN_OTHER, 13), ("TakeAll", GWN_OTHER, 14)]))
    return w


def unit_info():
    root = "UnitInfoWindow"
    return window(root, "gwn_unit_info", {
        "button_back": "Back", "button_units": "Squad", "button_go": "Go", "list_info": "List"}, [
        frame((0.6, 0.76)) | {"position": [0.5, 0.47, 0]},
        obj("List", (0.23, 0.14), (0.52, 0.58), "gui_units_info",
            {"slot_size": [0.5, 0.055], "scroll_size": [0.015, 0.0], "font_size": 1.4,
             "gui_style_text": style(align=3), "draw_texture": False, "script_info": "Info",
             "language": "Language", "script_global_windows": "GlobalWindows"}),
        small(button("Back", (0.32, 0.77), (0.16, 0.08)), 1.4),
        small(button("Squad", (0.5, 0.77), (0.16, 0.08)), 1.4),
        small(button("Go", (0.68, 0.77), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows"})


def soldiers_menu(root, own):
    # The town's soldiers; the player's own lands also offer creating soldier types.
    rows = ["Volunteers", "Tavern", "Trainers", "Prisoners"] + (["Create"] if own else [])
    refs = {"label_name": "Title", "button_back": "Back", "button_recruit": "Volunteers",
            "button_mercenary": "Tavern", "button_trainer": "Trainers", "button_prisoners": "Prisoners"}
    if own:
        refs["button_create_soldiers"] = "Create"
    top = 0.5 - 0.045 * len(rows)
    return window(root, "qwn_solders_menu", refs, [
        frame((0.4, 0.16 + 0.09 * (len(rows) + 1))),
        small(label("Title", (0.5, top - 0.02), (0.36, 0.06)), 1.5),
        *[small(button(r, (0.5, top + 0.06 + 0.09 * i), (0.3, 0.075)), 1.4) for i, r in enumerate(rows)],
        small(button("Back", (0.5, top + 0.06 + 0.09 * len(rows)), (0.2, 0.075)), 1.4)],
        extra={"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language"})


def create_soldiers():
    root = "CreateSoldiersWindow"
    return window(root, "gwn_create_solders", {
        "button_back": "Back", "button_edit": "Edit", "button_recruit": "Recruit",
        "button_up_level": "UpLevel/Buy", "lab_money": "Money", "lab_info": "Info",
        "lab_up_level": "UpLevel/Caption", "lab_price": "UpLevel/Price", "list": "Types", "up_level": "UpLevel"}, [
        frame((0.8, 0.84)),
        small(label("Money", (0.78, 0.13), (0.22, 0.06)), 1.3),
        list_box("Types", (0.14, 0.16), (0.4, 0.56), "gui_list"),
        small(label("Info", (0.74, 0.26), (0.34, 0.2), wrap=True), 1.1),
        panel("UpLevel", [
            small(label("Caption", (0.74, 0.45), (0.34, 0.1), wrap=True), 1.1),
            small(label("Price", (0.74, 0.53), (0.34, 0.05)), 1.2),
            small(button("Buy", (0.74, 0.61), (0.16, 0.075)), 1.3)]),
        small(button("Back", (0.3, 0.85), (0.16, 0.08)), 1.4),
        small(button("Edit", (0.5, 0.85), (0.16, 0.08)), 1.4),
        small(button("Recruit", (0.7, 0.85), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language"})


# The squad skills in the order of the menu's labels: two columns of seven and six.
SQUAD_SKILLS = 13


def squad_menu():
    root = "SquadMenuWindow"
    skills = [new_label(f"Skill{k}", (0.3 + 0.4 * (k // 7), 0.2 + 0.07 * (k % 7)), (0.36, 0.06))
              for k in range(SQUAD_SKILLS)]
    for s in skills:
        s["components"][0]["fields"]["text_params"]["size"] = 1.8
    return window(root, "gwn_squad_menu", {
        "button_back": "Back", "button_squad": "Squad", "button_info": "Info", "button_advisor": "Advisor",
        "button_camp": "Camp"}, [
        frame((0.9, 0.84)), *skills,
        small(button("Back", (0.18, 0.84), (0.14, 0.08)), 1.4),
        small(button("Squad", (0.34, 0.84), (0.14, 0.08)), 1.4),
        small(button("Info", (0.5, 0.84), (0.14, 0.08)), 1.4),
        small(button("Advisor", (0.66, 0.84), (0.14, 0.08)), 1.4),
        small(button("Camp", (0.82, 0.84), (0.14, 0.08)), 1.4)],
        extra={"label_skill": [f"{root}/Skill{k}" for k in range(SQUAD_SKILLS)], "script_windows": "GlobalWindows"})


def squad_state():
    root = "SquadStateWindow"
    return window(root, "gwn_squad", {
        "button_back": "Back", "button_spirit": "Spirit", "button_stamina": "Stamina", "bar_spirit": "SpiritBar",
        "bar_stamina": "StaminaBar", "lab_spirit": "SpiritCaption", "lab_stamina": "StaminaCaption",
        "lab_money": "Money"}, [
        frame((0.6, 0.6)),
        small(label("Money", (0.5, 0.27), (0.3, 0.06)), 1.3),
        small(label("SpiritCaption", (0.36, 0.37), (0.24, 0.06)), 1.3),
        stat_bar("SpiritBar", (0.62, 0.37), (0.28, 0.05)),
        small(label("StaminaCaption", (0.36, 0.46), (0.24, 0.06)), 1.3),
        stat_bar("StaminaBar", (0.62, 0.46), (0.28, 0.05)),
        small(button("Spirit", (0.34, 0.6), (0.22, 0.08)), 1.3),
        small(button("Stamina", (0.66, 0.6), (0.22, 0.08)), 1.3),
        small(button("Back", (0.5, 0.71), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows"})


# Drinks, a feast, an award: price, picture colours.
SPIRIT_OPTIONS = [(1000, (170, 110, 40), (240, 200, 90)), (3000, (120, 70, 40), (200, 60, 40)),
                  (8000, (90, 90, 110), (250, 210, 60))]
SPIRIT_PICTURES = os.path.join(ROOT, "content", "gui", "spirit")


def spirit_png(i, size=64):
    body, mark = SPIRIT_OPTIONS[i][1:]

    def pixel(x, y):
        cx, cy = x - size / 2, y - size / 2
        if i == 0:  # a mug with its foam
            if 16 <= x <= 40 and 14 <= y <= 18:
                return (250, 250, 240, 255)
            if 16 <= x <= 40 and 18 < y <= 52 or (40 < x <= 48 and 24 <= y <= 44 and not 43 <= x <= 44):
                return body + (255,)
        elif i == 1:  # a dish on a table
            if y >= 44 and 6 <= x <= 58:
                return body + (255,)
            if cx * cx / 400 + (y - 36) ** 2 / 80 <= 1:
                return mark + (255,)
        else:  # a medal on its ribbon
            if abs(cx) <= 8 and y <= 26:
                return (180, 40, 40, 255)
            if cx * cx + (y - 40) ** 2 <= 196:
                return mark + (255,)
        return (0, 0, 0, 0)

    return png(size, size, pixel)


def spirit():
    root = "SpiritWindow"
    # Cells are square: both sides are fractions of the screen's width.
    options = obj("Options", (0.27, 0.27), (0.46, 0.27), "gui_inventory_simple",
                  {"slot_size": [0.15, 0.15], "scale": [len(SPIRIT_OPTIONS), 1], "font_size": 1.2, "select_box": True,
                   "scroll_size": [0.015, 0.0], "gui_style_text": style(align=7), "gui_style_text1": style(align=1),
                   "objects": [{"index": i, "price": p, "res_image": {"path": f"gui/spirit/option{i}"}}
                               for i, (p, _, _) in enumerate(SPIRIT_OPTIONS)],
                   "script_info": "Info"})
    return window(root, "gwn_spiritup", {
        "button_back": "Back", "button_buy": "Buy", "lab_money": "Money", "lab_spirit": "Spirit",
        "inventory": "Options"}, [
        frame((0.6, 0.66)),
        small(label("Money", (0.5, 0.2), (0.3, 0.06)), 1.3),
        options,
        small(label("Spirit", (0.5, 0.62), (0.4, 0.06)), 1.4),
        small(button("Buy", (0.4, 0.74), (0.16, 0.08)), 1.4),
        small(button("Back", (0.6, 0.74), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language",
               "script_game": "GlobalGame", "type": [1] * len(SPIRIT_OPTIONS)})


def trainers():
    root = "TrainersWindow"
    return window(root, "gwn_trainers", {
        "button_back": "Back", "button_recruit": "Hire", "button_sack": "Sack", "button_mail": "Inform",
        "lab_money": "Money", "lab_price": "Price", "lab_price2": "Salary", "lab_count": "Count",
        "lab_name": "Title", "lab_info": "Info"}, [
        frame((0.64, 0.74)),
        small(label("Title", (0.5, 0.2), (0.4, 0.06)), 1.6),
        small(label("Money", (0.72, 0.2), (0.16, 0.06)), 1.2),
        small(label("Info", (0.5, 0.31), (0.56, 0.12), wrap=True), 1.1),
        small(label("Price", (0.5, 0.42), (0.4, 0.05)), 1.2),
        small(label("Salary", (0.5, 0.48), (0.4, 0.05)), 1.2),
        small(label("Count", (0.5, 0.54), (0.4, 0.05)), 1.2),
        tumbler("Inform", (0.5, 0.62), (0.4, 0.06)),
        small(button("Hire", (0.3, 0.74), (0.16, 0.08)), 1.3),
        small(button("Sack", (0.5, 0.74), (0.16, 0.08)), 1.3),
        small(button("Back", (0.7, 0.74), (0.16, 0.08)), 1.4)],
        extra={"script_windows": "GlobalWindows", "script_info": "Info", "language": "Language"})


WINDOWS = {"gwn_units": units, "gwn_units2": prisoners, "gwn_units_town": garrison, "gwn_unit_info": unit_info,
           "gwn_menu_soldiers": lambda: soldiers_menu("SoldiersMenu", False),
           "gwn_menu_soldiers_self": lambda: soldiers_menu("SoldiersMenuSelf", True),
           "gwn_create_solders": create_soldiers, "gwn_squad_menu": squad_menu, "gwn_squad": squad_state,
           "gwn_spiritup": spirit, "gwn_trainers": trainers}


def main():
    os.makedirs(SPIRIT_PICTURES, exist_ok=True)
    for i in range(len(SPIRIT_OPTIONS)):
        with open(os.path.join(SPIRIT_PICTURES, f"option{i}.png"), "wb") as f:
            f.write(spirit_png(i))
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
