#!/usr/bin/env python3
"""Writes the templates of the campaign map's army windows under content/templates/.

    python3 scripts/gen_army_windows.py

The recruiting and promotion window, the prisoners window, the garrison exchange
and the armies met at one spot. Laid out like the politics windows (fractions of
the screen, y from the top); the scripts reach the map's objects by name. The
output is committed; the build never runs this script.
"""

from gen_politics_windows import SELECT_COLOR, bar, box, button, frame, label, obj, style, window, write_templates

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


WINDOWS = {"gwn_units": units, "gwn_units2": prisoners, "gwn_units_town": garrison, "gwn_unit_info": unit_info}


def main():
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
