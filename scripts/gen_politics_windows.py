#!/usr/bin/env python3
"""Writes the templates of the campaign map's politics windows under content/templates/.

    python3 scripts/gen_politics_windows.py

War and peace, tribute and alliances, the king's menu, diplomacy, the clan
overviews, the clan army orders and the castle prompts. Every window is a frame
with its widgets as direct children of the root, placed in fractions of the screen
(GUI coordinates, y from the top); the scripts reach the map's objects
("GlobalWindows", "Info", "GlobalGame") by name. The output is committed; the
build never runs this script.
"""

import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates")
PICTURES = os.path.join(ROOT, "content", "gui")
BAR_FRAME = "gui/bar_frame"  # a thin frame round a bar's fill, open in the middle
BAR_FILL = "engine/gui/slider_thumb"
BAR_BACK = "engine/gui/slider"

WHITE = [1, 1, 1, 1]
FRAME_COLOR = [1, 0.78, 0.5, 1]  # tints the skin's dark box warm
SELECT_COLOR = [0.6, 0.75, 1, 1]
# The larger states of the "WHOLE WORLD" setting in the relation grid.
UNION_CLANS = [1, 2, 10, 11, 12, 13]


def style(align=4, wrap=False, color=WHITE):
    s = {"alignment": align, "normal": {"text_color": list(color)}}
    if wrap:
        s["word_wrap"] = True
    return s


def obj(name, pos, scale, kind, fields):
    return {"name": name, "position": [pos[0], pos[1], 0], "scale": [scale[0], scale[1], 1],
            "components": [{"type": kind, "fields": fields}]}


def frame(scale=(0.8, 0.82)):
    return obj("Frame", (0.5, 0.5), scale, "gui_box", {"center": True, "box": True, "color": FRAME_COLOR})


def label(name, pos, scale=(0.6, 0.07), wrap=False, size=1.6):
    return obj(name, pos, scale, "gui_label",
               {"center": True, "font_size": size, "gui_style": style(wrap=wrap)})


def box(name, pos, scale=(0.34, 0.06)):
    return obj(name, pos, scale, "gui_box",
               {"center": True, "box": False, "font_size": 1.6, "gui_style": style()})


def button(name, pos, scale=(0.2, 0.08)):
    return obj(name, pos, scale, "gui_button2",
               {"center": True, "font_size": 1.6, "gui_style_text": style(wrap=True)})


def toggle(name, pos, scale=(0.16, 0.07)):
    return obj(name, pos, scale, "gui_button_active",
               {"center": True, "font_size": 1.6, "gui_style_text": style()})


def slider(name, pos, lo, hi, scale=(0.3, 0.05)):
    return obj(name, pos, scale, "gui_slider",
               {"center": True, "min": lo, "max": hi, "font_size": 1.6, "gui_style_text": style()})


def bar(name, pos, scale=(0.3, 0.05)):
    return obj(name, pos, scale, "gui_bar",
               {"center": True, "count_0": 200, "count_1": 100, "font_size": 1.6, "gui_style": style(),
                "front": True, "texture": BAR_FILL, "texture_back": BAR_BACK})


def list_box(name, pos, scale, kind="gui_list_box", select_index=0, extra=None):
    fields = {"scale": [1, 0], "slot_size": [scale[0], 0.06], "scroll_size": [0.015, 0.0],
              "font_size": 1.8, "box": True, "select_color": SELECT_COLOR, "select_index": select_index,
              "gui_style_text": style()}
    if kind == "gui_list":
        del fields["box"]
        fields["draw_texture"] = False
    if kind in ("gui_list", "gui_list_box"):
        fields["script_global_windows"] = "GlobalWindows"
    if kind == "gui_list_bar":
        # Rows twice as tall: the name above, the bar with its value below.
        del fields["select_index"]
        del fields["select_color"]
        fields["slot_size"] = [scale[0], 0.1]
        fields["step"] = 0.01
        fields["text_pos"] = [0, -0.25]
        fields["text_pos1"] = [0, 0.25]
        fields["texture_bar_0"] = BAR_FILL
        fields["texture_bar_1"] = BAR_FRAME
    fields.update(extra or {})
    return obj(name, pos, scale, kind, fields)


def clan_towns(name, pos, scale):
    return obj(name, pos, scale, "gui_clan_towns",
               {"slot_size": [scale[0], 0.06], "scroll_size": [0.015, 0.0], "font_size": 1.8,
                "select_color": SELECT_COLOR, "gui_style_text": style(),
                "script_game": "GlobalGame", "script_info": "Info", "script_global_windows": "GlobalWindows"})


def window(root, script, refs, children, extra=None):
    # The skin's box is not quite opaque: a second one behind the frame keeps the map out.
    if children and children[0]["name"] == "Frame":
        backing = json.loads(json.dumps(children[0]))
        backing["name"] = "Backing"
        children = [backing] + children
    fields = {k: f"{root}/{v}" for k, v in refs.items()}
    fields.update(extra or {})
    return {"name": root, "components": [{"type": script, "fields": fields}], "children": children}


def war():
    return window("WarWindow", "gwn_war",
                  {"button_back": "Back", "lab_0": "Verb", "lab_fra_0": "Clan0", "lab_fra_1": "Clan1",
                   "lab_info": "Reason"},
                  [frame((0.6, 0.62)), label("Clan0", (0.5, 0.3), size=2.4), label("Verb", (0.5, 0.4)),
                   label("Clan1", (0.5, 0.5), size=2.4), label("Reason", (0.5, 0.62), (0.5, 0.12), True),
                   button("Back", (0.5, 0.74))])


def war_peace():
    return window("WarPeaceWindow", "gwn_war_peace",
                  {"button_back": "Back", "button_go": "Go", "list": "List"},
                  [frame(), list_box("List", (0.25, 0.16), (0.5, 0.6), "gui_list"),
                   button("Go", (0.35, 0.85)), button("Back", (0.65, 0.85))])


def war_peace_question():
    return window("WarPeaceQuestion", "gwn_wp_aply",
                  {"button_back": "Back", "button_ok": "Ok", "label": "Question", "lab_money": "Price"},
                  [frame((0.56, 0.5)), label("Question", (0.5, 0.38), (0.48, 0.14), True),
                   label("Price", (0.5, 0.52), size=2.4), button("Ok", (0.38, 0.66)), button("Back", (0.62, 0.66))])


def tribute():
    return window("TributeWindow", "gwn_tribute",
                  {"button_back": "Back", "lab_tribute": "Taxed", "lab_tribute_size": "RateCaption",
                   "lab_money": "Money", "lab_money2": "MoneyCaption", "lab_info": "InfoText",
                   "slider_tribute": "Rate", "list_0": "Clans"},
                  [frame(), list_box("Clans", (0.13, 0.14), (0.34, 0.64)),
                   label("Taxed", (0.7, 0.2), (0.34, 0.06)), box("RateCaption", (0.7, 0.3)),
                   slider("Rate", (0.7, 0.38), 0, 100), label("MoneyCaption", (0.7, 0.48), (0.34, 0.06)),
                   label("Money", (0.7, 0.55), (0.34, 0.06), size=2.4),
                   label("InfoText", (0.7, 0.67), (0.34, 0.12), True, 1.2), button("Back", (0.5, 0.86))],
                  {"old_tribute": [0] * 27, "current_tribute": [0] * 27})


def tribute_demand():
    return window("TributeDemand", "gwn_tribute_aply",
                  {"button_back": "Refuse", "button_ok": "Agree", "label": "Demand", "lab_money": "Money"},
                  [frame((0.6, 0.5)), label("Demand", (0.5, 0.38), (0.52, 0.16), True),
                   label("Money", (0.5, 0.53), size=2.4), button("Agree", (0.38, 0.66)),
                   button("Refuse", (0.62, 0.66))])


def unions():
    n = len(UNION_CLANS)
    children = [frame((0.86, 0.84))]
    cells, rows, columns = [], [], []
    for i in range(n):
        rows.append(f"Row{i}")
        columns.append(f"Column{i}")
        children.append(label(f"Row{i}", (0.18, 0.28 + 0.08 * i), (0.16, 0.07), True, 1.0))
        children.append(label(f"Column{i}", (0.33 + 0.11 * i, 0.18), (0.11, 0.07), True, 1.0))
    for k in range(n * n):
        row, column = k // n, k % n
        cells.append(f"Cell{k}")
        children.append(label(f"Cell{k}", (0.33 + 0.11 * column, 0.28 + 0.08 * row), (0.11, 0.07), size=0.8))
    children.append(button("Back", (0.5, 0.86)))
    root = "UnionsWindow"
    w = window(root, "gwn_unions", {"button_back": "Back"}, children, {"clan": UNION_CLANS})
    fields = w["components"][0]["fields"]
    fields["label"] = [f"{root}/{c}" for c in cells]
    fields["lab_clan_0"] = [f"{root}/{c}" for c in rows]
    fields["lab_clan_1"] = [f"{root}/{c}" for c in columns]
    return w


def king():
    return window("KingWindow", "gwn_king",
                  {"label_name": "Title", "label_foto": "Portrait", "button_back": "Back", "button_army": "Army",
                   "button_throne": "Throne", "button_king": "BecomeKing", "button_warlord": "LeavePost",
                   "button_diplomacy": "Diplomacy"},
                  [frame((0.7, 0.8)), label("Title", (0.5, 0.17), size=2.4),
                   obj("Portrait", (0.33, 0.48), (0.2, 0.4), "gui_label", {"center": True}),
                   button("Army", (0.64, 0.3), (0.26, 0.08)), button("Throne", (0.64, 0.4), (0.26, 0.08)),
                   button("LeavePost", (0.64, 0.5), (0.26, 0.08)), button("BecomeKing", (0.64, 0.6), (0.26, 0.08)),
                   button("Diplomacy", (0.64, 0.7), (0.26, 0.08)), button("Back", (0.5, 0.84))])


def diplomacy():
    return window("DiplomacyWindow", "gwn_diplomacy",
                  {"button_back": "Back", "button_war": "War", "button_peace": "Peace",
                   "button_tribute": "Tribute", "button_respect": "Respect"},
                  [frame((0.5, 0.76)), button("War", (0.5, 0.26), (0.3, 0.08)),
                   button("Peace", (0.5, 0.38), (0.3, 0.08)), button("Tribute", (0.5, 0.5), (0.3, 0.08)),
                   button("Respect", (0.5, 0.62), (0.3, 0.08)), button("Back", (0.5, 0.78))])


def respect_pay():
    return window("RespectPayWindow", "gwn_respect_clans_menu",
                  {"button_back": "Back", "button_pay": "Pay", "lab_money": "Money", "lab_money2": "MoneyCaption",
                   "lab_pay": "SizeCaption", "slider_money": "Size", "list_0": "Clans", "bar_respect": "Respect"},
                  [frame(), list_box("Clans", (0.13, 0.14), (0.34, 0.64)), bar("Respect", (0.7, 0.2)),
                   box("SizeCaption", (0.7, 0.3)), slider("Size", (0.7, 0.38), 1, 100),
                   label("MoneyCaption", (0.7, 0.48), (0.34, 0.06)),
                   label("Money", (0.7, 0.55), (0.34, 0.06), size=2.4), button("Pay", (0.7, 0.68)),
                   button("Back", (0.5, 0.86))])


def clans():
    return window("ClansWindow", "gwn_clans",
                  {"button_back": "Back", "list_0": "Clans", "list_1": "Enemies", "label_0": "AtWarWith"},
                  [frame(), list_box("Clans", (0.13, 0.14), (0.34, 0.66)), box("AtWarWith", (0.7, 0.18)),
                   list_box("Enemies", (0.53, 0.24), (0.34, 0.56), select_index=1), button("Back", (0.5, 0.87))])


def respect_clans():
    return window("RespectClansWindow", "gwn_respect_clans",
                  {"button_back": "Back", "list_0": "Clans", "list_1": "Respect"},
                  [frame(), list_box("Clans", (0.13, 0.14), (0.34, 0.66)),
                   list_box("Respect", (0.53, 0.14), (0.34, 0.66), "gui_list_bar"), button("Back", (0.5, 0.87))])


def army():
    return window("ArmyWindow", "gwn_army",
                  {"button_back": "Back", "button_here": "MeetHere", "button_attack": "Attack",
                   "button_ac": "AttackMode", "button_dc": "DefenceMode", "button_attack_castle": "Castle",
                   "slider_count": "Lords", "label_count": "LordsCaption", "lab_info": "InfoText",
                   "lab_info2": "Leadership", "list": "Castles"},
                  [frame(), clan_towns("Castles", (0.13, 0.14), (0.34, 0.66)),
                   toggle("AttackMode", (0.61, 0.2)), toggle("DefenceMode", (0.79, 0.2)),
                   button("Castle", (0.7, 0.3), (0.3, 0.08)), box("LordsCaption", (0.7, 0.39)),
                   slider("Lords", (0.7, 0.46), 0, 100), button("MeetHere", (0.61, 0.56), (0.17, 0.08)),
                   button("Attack", (0.79, 0.56), (0.17, 0.08)),
                   label("InfoText", (0.7, 0.67), (0.34, 0.1), True, 1.0),
                   label("Leadership", (0.7, 0.76), (0.34, 0.06), True, 1.0), button("Back", (0.5, 0.87))])


def go_castle():
    return window("GoCastleWindow", "gwn_gocastle",
                  {"button_back": "Back", "button_go": "Go", "list": "Castles"},
                  [frame((0.6, 0.82)), clan_towns("Castles", (0.25, 0.14), (0.5, 0.64)),
                   button("Go", (0.38, 0.86)), button("Back", (0.62, 0.86))])


def defence():
    return window("DefenceWindow", "gwn_defence_town",
                  {"button_back": "Back", "button_defend": "Defend", "label": "Question"},
                  [frame((0.56, 0.44)), label("Question", (0.5, 0.42), (0.48, 0.12), True),
                   button("Defend", (0.38, 0.62)), button("Back", (0.62, 0.62))])


WINDOWS = {
    "gwn_war": war, "gwn_war_peace": war_peace, "gwn_wp_aply": war_peace_question, "gwn_tribute": tribute,
    "gwn_tribute_aply": tribute_demand, "gwn_unions": unions, "gwn_king": king, "gwn_diplomacy": diplomacy,
    "gwn_respect_clans_menu": respect_pay, "gwn_clans": clans, "gwn_respect_clans": respect_clans,
    "gwn_army": army, "gwn_gocastle": go_castle, "gwn_defence_town": defence,
}


def bar_frame_png(width=256, height=16):
    """A grey one-pixel frame with a transparent middle, as PNG bytes."""
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            edge = x == 0 or y == 0 or x == width - 1 or y == height - 1
            row += bytes([115, 115, 115, 255]) if edge else bytes([0, 0, 0, 0])
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(
        b"IEND", b"")


def write_templates(windows):
    """Writes each window of `windows` (file name: maker) as a template file."""
    for name, make in windows.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=2, ensure_ascii=False)
            f.write("\n")


def main():
    os.makedirs(PICTURES, exist_ok=True)
    with open(os.path.join(ROOT, "content", BAR_FRAME + ".png"), "wb") as f:
        f.write(bar_frame_png())
    write_templates(WINDOWS)


if __name__ == "__main__":
    main()
