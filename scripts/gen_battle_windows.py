#!/usr/bin/env python3
"""Writes the battle window template and the winner window's pictures.

    python3 scripts/gen_battle_windows.py

content/templates/battle_windows.json is the window manager of every battle scene
("Windows", placed by scripts/gen_battle_scenes.py) with its table of 13 rows and
the windows it holds: the help box, the yes/no help box, the loss, soldiers and
winner windows. Rows of windows that later parts of the game bring stay without an
object; their flags are already the ones those windows want. Row 0 resumes play,
since every close applies it. Laid out in fractions of the screen (y from the top)
like the campaign windows. The output is committed; the build never runs this script.
"""

import json
import os

from gen_army_windows import frame_around, small, stat_bar
from gen_battle_lists import chat_window, player_list_window
from gen_battle_lists import write_pictures as write_list_pictures
from gen_menu_pictures import png
from gen_politics_windows import SELECT_COLOR, button, frame, label, obj, style

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "battle_windows.json")
PICTURES = os.path.join(ROOT, "content", "textures", "battle", "windows")
KILLED_COLOR = [1, 0.42, 0.36, 1]
WOUNDED_COLOR = [1, 0.86, 0.4, 1]
MONEY_COLOR = [1, 0.86, 0.3, 1]
KILLS_COLOR = [0.55, 1, 0.55, 1]
DEATHS_COLOR = [1, 0.5, 0.45, 1]
ROOT_NAME = "Windows"

# name, pause, time, camera, camera steering, HUD; weather never changes.
ROWS = [
    ("none", False, 1, True, True, True),
    ("level", True, 0, True, False, False),
    # The layout editor opens by itself 0.5 s into the first battle after installation:
    # the battle runs on under it (a paused row would hold every first battle until the
    # player closes it), the HUD stays shown to be placed and swipes do not turn the camera.
    ("button_opt", False, 1, True, False, True),
    ("player_list", True, 0, True, False, False),
    ("winner", False, 1, True, False, False),
    ("units", False, 1, True, False, False),
    ("chat", False, 1, True, False, False),
    ("shop", False, 1, True, False, False),
    ("dialog", True, 0, True, False, False),
    ("menu", True, 0, True, False, False),
    ("fight_loss", True, 0, True, False, False),
    ("fight_soldiers", True, 0, True, False, False),
    ("vote", False, 1, True, False, False),
]
WINDOW_OBJECTS = {"button_opt": "ButtonOptWindow", "winner": "WinnerWindow", "fight_loss": "LossWindow",
                  "fight_soldiers": "SoldiersWindow", "menu": "MenuWindow", "vote": "VoteWindow",
                  "units": "UnitsWindow", "shop": "ShopWindow",
                  "player_list": "PlayerListWindow", "chat": "ChatWindow"}

# Winner window pictures: white row and selection frame (tinted by the team colour),
# and the icons of its columns and seats.
ICONS = ["pc", "android", "ios", "bot", "money", "kills", "deaths"]


def ref(path):
    return f"{ROOT_NAME}/{path}"


def hidden(o):
    o["active"] = False
    return o


def table():
    rows = []
    for value, (name, pause, time, camera, steering, hud) in enumerate(ROWS):
        row = {"name": value, "time": time, "pause": pause, "_camera": camera, "camera_controll": steering,
               "input": hud, "_weather": False}
        if name in WINDOW_OBJECTS:
            row["window"] = ref(WINDOW_OBJECTS[name])
        rows.append(row)
    return rows


def loss_list(name, pos, scale):
    return obj(name, pos, scale, "gui_list_loss",
               {"slot_size": [scale[0], 0.05], "scroll_size": [0.015, 0.0], "font_size": 1.6,
                "lang_index": [116, 117], "color_label": [KILLED_COLOR, WOUNDED_COLOR],
                "params_label": style(), "params_units": style(), "script_windows": ref(".")[:-2]})


def backed(children):
    # The skin's box is not quite opaque: a second one behind the frame keeps the field out.
    backing = json.loads(json.dumps(children[0]))
    backing["name"] = "Backing"
    return [backing] + children


def loss_window():
    root = "LossWindow"
    fields = {"button_exit": "Exit", "button_fight": "Back", "lab_loss_0": "Loss0", "lab_loss_1": "Loss1",
              "lab_winer": "Result", "list_loss_0": "LossList0", "list_loss_1": "LossList1"}
    fields = {k: ref(f"{root}/{v}") for k, v in fields.items()}
    # The campaign-battle manager is found at opening: the arena's scene has none.
    fields.update({"script_windows": ROOT_NAME, "color_loss": [KILLED_COLOR, WOUNDED_COLOR]})
    children = backed([
        frame((0.86, 0.88)),
        label("Result", (0.5, 0.13), (0.6, 0.09), size=3.4),
        label("Loss0", (0.29, 0.23), (0.4, 0.07)),
        label("Loss1", (0.71, 0.23), (0.4, 0.07)),
        loss_list("LossList0", (0.1, 0.29), (0.37, 0.48)),
        loss_list("LossList1", (0.53, 0.29), (0.37, 0.48)),
        button("Back", (0.32, 0.87), (0.22, 0.08)),
        button("Exit", (0.68, 0.87), (0.22, 0.08)),
    ])
    return hidden({"name": root, "components": [{"type": "win_fight_loss", "fields": fields}], "children": children})


def armies(name, pos, scale):
    return obj(name, pos, scale, "gui_units_info2",
               {"slot_size": [scale[0], 0.05], "scroll_size": [0.015, 0.0], "font_size": 1.6,
                "gui_style_text": style()})


def soldiers_window():
    root = "SoldiersWindow"
    fields = {"button_exit": "Exit", "button_fight": "Next", "list_info_0": "Side0", "list_info_1": "Side1"}
    fields = {k: ref(f"{root}/{v}") for k, v in fields.items()}
    fields.update({"script_windows": ROOT_NAME})
    children = backed([
        frame((0.86, 0.88)),
        armies("Side0", (0.1, 0.12), (0.37, 0.62)),
        armies("Side1", (0.53, 0.12), (0.37, 0.62)),
        button("Next", (0.32, 0.87), (0.22, 0.08)),
        button("Exit", (0.68, 0.87), (0.22, 0.08)),
    ])
    return hidden({"name": root, "components": [{"type": "win_fight_solders", "fields": fields}],
                   "children": children})


def picture(name):
    return {"path": f"textures/battle/windows/{name}"}


def winner_window():
    root = "WinnerWindow"
    fields = {"script_windows": ROOT_NAME, "lab_team": ref(f"{root}/Team"), "lab_winner": ref(f"{root}/Caption"),
              "lab_top_player": ref(f"{root}/Top"), "audio_source": ref(root),
              "texture_player": picture("row"), "texture_select": picture("select"),
              "icon_admin": {"path": "textures/menu/icons/admin"}, "icon_bot": picture("bot"),
              "icon_money": picture("money"), "icon_kills": picture("kills"), "icon_deaths": picture("deaths"),
              "icon_platform": [picture("pc"), picture("android"), picture("ios")],
              "shadow": True, "depth": -1, "font_size": 2.2, "icon_size": 0.45,
              "pos_platform": 0.015, "pos_name": 0.06, "pos_money": 0.42, "pos_kills": 0.55, "pos_deaths": 0.66,
              "window_position": [0.12, 0.26], "window_scale": [0.76, 0.62], "slot_size": [0.76, 0.095],
              "slot_step": [0.05, 0.03], "gui_style_text": style(align=3),
              "color_shadow": [0, 0, 0, 1], "color_money": MONEY_COLOR, "color_kills": KILLS_COLOR,
              "color_deaths": DEATHS_COLOR}
    children = backed([
        frame((0.82, 0.84)),
        label("Caption", (0.5, 0.15), (0.6, 0.08), size=2.4),
        label("Team", (0.5, 0.23), (0.6, 0.08), size=2.8),
        label("Top", (0.5, 0.31), (0.6, 0.06), size=1.6),
    ])
    return hidden({"name": root, "components": [{"type": "win_winner", "fields": fields},
                                                {"type": "AudioSource", "fields": {"play_on_awake": False}}],
                   "children": children})


def help_box():
    box = obj("HelpBox", (0.5, 0.12), (0.6, 0.09), "gui_box", {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]})
    info = obj("info", (0.5, 0.12), (0.58, 0.08), "gui_text",
               {"center": True, "font_size": 1.5, "gui_style": style(wrap=True)})
    box["children"] = [info]
    return hidden(box)


def help_box_aply():
    root = "HelpBoxAply"
    fields = {"script_windows": ROOT_NAME, "text_info": ref(f"{root}/Question"), "but_yes": ref(f"{root}/Yes"),
              "but_no": ref(f"{root}/No")}
    children = backed([
        frame((0.56, 0.3)),
        obj("Question", (0.5, 0.44), (0.5, 0.12), "gui_text",
            {"center": True, "font_size": 1.6, "gui_style": style(wrap=True)}),
        button("Yes", (0.4, 0.57), (0.14, 0.07)),
        button("No", (0.6, 0.57), (0.14, 0.07)),
    ])
    return hidden({"name": root, "components": [{"type": "win_help_aply", "fields": fields}], "children": children})


def help_box_index():
    # Nothing in the battle opens it; scene data may (win_helpbox.Activate).
    root = "HelpBoxIndex"
    fields = {"button_backround": ref(f"{root}/Background"), "button_back": ref(f"{root}/Back"),
              "info": ref(f"{root}/HelpText")}
    background = obj("Background", (0.5, 0.5), (1, 1), "gui_button2", {"center": True, "draw_text": False})
    children = [background] + backed([
        frame((0.5, 0.26)),
        label("HelpText", (0.5, 0.46), (0.46, 0.12), wrap=True),
        button("Back", (0.5, 0.57), (0.14, 0.07)),
    ])
    return hidden({"name": root, "components": [{"type": "win_helpbox", "fields": fields}], "children": children})


def menu_window():
    # Continue, Save (greyed: nothing is saved in a battle), Menu, Exit, Retreat, Control settings.
    root = "MenuWindow"
    names = ["Continue", "Save", "MainMenu", "Exit", "Retreat", "Controls"]
    fields = {"script_windows": ROOT_NAME, "label": ref(f"{root}/Title"),
              "button": [ref(f"{root}/{n}") for n in names]}
    buttons = [button(n, (0.5, 0.27 + 0.1 * i), (0.3, 0.08)) for i, n in enumerate(names)]
    children = backed([frame((0.4, 0.74)), obj("Title", (0.5, 0.18), (0.3, 0.06), "gui_text",
                                                {"center": True, "font_size": 2.2, "gui_style": style()})] + buttons)
    return hidden({"name": root, "components": [{"type": "win_menu", "fields": fields}], "children": children})


def new_label(name, pos, scale, size=1.8):
    return obj(name, pos, scale, "gui_new_label",
               {"orintation": 0, "axis": 3, "axis_position": 3, "use_gui_style": True, "gui_style": style(wrap=True),
                "text_params": {"size": size, "shadow": 0}})


def vote_window():
    root = "VoteWindow"
    fields = {"script_windows": ROOT_NAME, "but_back": ref(f"{root}/Back"), "but_apply": ref(f"{root}/Apply"),
              "label_info": ref(f"{root}/Question"), "label_reason": ref(f"{root}/ReasonCaption"),
              "input_reason": ref(f"{root}/Reason")}
    children = backed([
        frame((0.6, 0.5)),
        new_label("Question", (0.5, 0.33), (0.54, 0.1), size=2.2),
        new_label("ReasonCaption", (0.5, 0.43), (0.54, 0.06)),
        obj("Reason", (0.5, 0.52), (0.5, 0.08), "gui_mobile_label",
            {"center": True, "draw_box": True, "font_size": 1.6, "max_symbols": 60, "gui_style": style()}),
        button("Back", (0.38, 0.66), (0.2, 0.08)),
        button("Apply", (0.62, 0.66), (0.2, 0.08)),
    ])
    return hidden({"name": root, "components": [{"type": "win_vote", "fields": fields}], "children": children})


# The unit and shop windows leave the preview stage's part of the screen open (its camera
# draws x 0.5 to 0.95, y 0.1 to 0.9): the frame is laid around this gap.
STAGE_GAP = (0.52, 0.15, 0.93, 0.8)
BAR_FILL = "textures/loading/bar_fill"
BAR_EMPTY = "textures/loading/bar_empty"


def units_window():
    # Team strip, the side's soldier types, level, bars and skills on the left; the
    # dressed soldier on the stage at the right; play below it.
    root = "UnitsWindow"
    refs = {"button_play": "Play", "list": "List", "list_teams": "Teams", "skills": "Skills", "label_timer": "Timer",
            "label_level": "Level", "label_clan": "Clan", "bar_experience": "Experience", "bar_defence": "Armour"}
    fields = {k: ref(f"{root}/{v}") for k, v in refs.items()}
    fields.update({"script_windows": ROOT_NAME, "label": [ref(f"{root}/Stat{i}") for i in range(4)],
                   "bar": [ref(f"{root}/Bar{i}") for i in range(4)]})
    rows = []
    # Power and accuracy have no value of their own for a soldier type: their rows stay hidden.
    for i, y in [(0, 0.55), (1, None), (2, None), (3, 0.6)]:
        pair = [small(label(f"Stat{i}", (0.15, y or 0.58), (0.14, 0.05)), 1.0),
                stat_bar(f"Bar{i}", (0.35, y or 0.58), (0.24, 0.04))]
        rows += pair if y else [hidden(o) for o in pair]
    children = [
        frame_around((0.04, 0.05, 0.96, 0.95), STAGE_GAP),
        obj("Teams", (0.27, 0.105), (0.44, 0.07), "gui_inventory_clamp",
            {"slot_size": [1, 0.3], "font_size": 1.2, "res_texture_select": {"path": "textures/battle/windows/select"},
             "gui_style_text": style()}),
        small(label("Clan", (0.72, 0.105), (0.3, 0.06)), 1.4),
        small(label("Timer", (0.9, 0.105), (0.08, 0.06)), 1.6),
        obj("List", (0.06, 0.16), (0.42, 0.3), "gui_units2",
            {"slot_size": [0.42, 0.07], "scroll_size": [0.015, 0.0], "font_size": 1.4, "select_color": SELECT_COLOR,
             "gui_style_text": style(align=3), "gui_style_text2": style(), "bar_color": [0.3, 0.8, 0.3, 1],
             "script_windows": ROOT_NAME}),
        small(label("Level", (0.27, 0.5), (0.36, 0.05)), 1.3),
        *rows,
        obj("Skills", (0.06, 0.64), (0.42, 0.15), "gui_inventory_custom",
            {"scale": [12, 3], "slot_size": 0.031, "border": 3, "draw_texture": False, "draw_bar": True,
             "draw_text_0": True, "select": False, "scroll_size": [0, 0], "texture_bar": BAR_FILL,
             "texture_bar_back": BAR_EMPTY, "color_bar": [0.85, 0.65, 0.25, 1],
             "params_text_0": {"size": 1.6, "shadow": 0}}),
        stat_bar("Armour", (0.27, 0.84), (0.4, 0.04)),
        stat_bar("Experience", (0.27, 0.89), (0.4, 0.04)),
        small(button("Play", (0.72, 0.875), (0.2, 0.08)), 1.6),
    ]
    return hidden({"name": root, "components": [{"type": "win_units", "fields": fields}], "children": children})


def shop_window():
    # Seven slot buttons (helmet, body armour, boots, shield, weapon, bow, horse) and the
    # goods of the chosen slot on the left; the soldier on the stage; buy and play below.
    root = "ShopWindow"
    refs = {"button_play": "Play", "button_buy": "Buy", "inventory": "Items", "money": "Money", "price": "Price",
            "info": "ItemInfo", "label_name": "ItemName", "label_price": "PriceCaption", "label_timer": "Timer"}
    fields = {k: ref(f"{root}/{v}") for k, v in refs.items()}
    fields.update({"script_windows": ROOT_NAME,
                   "button_armor": [{"type": i, "button": ref(f"{root}/Slot{i}")} for i in range(7)]})
    slots = [obj(f"Slot{i}", (0.09 + 0.062 * i, 0.13), (0.055, 0.09), "gui_inventory_button",
                 {"orintation_size": 2, "draw_box": True, "offset_scale": 0.85,
                  "res_texture_select": {"path": "textures/menu/field"}}) for i in range(7)]
    children = [
        frame_around((0.04, 0.05, 0.96, 0.95), STAGE_GAP),
        *slots,
        obj("Items", (0.07, 0.2), (0.42, 0.4), "gui_inventory",
            {"index": 0, "scale": [6, 5], "slot_size": 0.065, "font_size": 1.0, "scroll_size": [0.015, 0.0],
             "draw_health_bar": False, "draw_condition_bar": False, "gui_style_text": style(),
             "gui_style_text2": style(), "script_windows": ROOT_NAME}),
        small(label("ItemName", (0.28, 0.64), (0.42, 0.05)), 1.3),
        small(label("PriceCaption", (0.18, 0.69), (0.2, 0.05)), 1.2),
        small(label("Price", (0.36, 0.69), (0.2, 0.05)), 1.3),
        small(label("ItemInfo", (0.28, 0.77), (0.42, 0.1), wrap=True), 1.0),
        small(label("Money", (0.72, 0.105), (0.3, 0.06)), 1.6),
        small(label("Timer", (0.9, 0.105), (0.08, 0.06)), 1.6),
        small(button("Buy", (0.28, 0.875), (0.2, 0.08)), 1.6),
        small(button("Play", (0.72, 0.875), (0.2, 0.08)), 1.6),
    ]
    return hidden({"name": root, "components": [{"type": "win_shop", "fields": fields},
                                                {"type": "AudioSource", "fields": {"play_on_awake": False}}],
                   "children": children})


def template():
    fields = {"window": table(), "help_box": ref("HelpBox"), "help_box_aply": ref("HelpBoxAply"),
              "script_game": "Game", "script_input": "Input", "script_body_screen": ref("BodyScreen")}
    return {"name": ROOT_NAME, "components": [{"type": "windows", "fields": fields}],
            "children": [{"name": "Canvas", "components": [{"type": "Canvas"}]}, help_box(),
                         loss_window(), soldiers_window(), winner_window(), menu_window(), vote_window(),
                         help_box_aply(), help_box_index(),
                         {"template": "templates/win_button_opt"},  # gen_battle_hud.py
                         units_window(), shop_window(),
                         {"template": "templates/body_screen/battle_stage"},  # gen_body_screen_content.py
                         player_list_window(), chat_window()]}


def icon_pixel(kind):
    colours = {"pc": (120, 190, 255), "android": (140, 220, 90), "ios": (230, 230, 230), "bot": (200, 200, 200),
               "money": (250, 210, 60), "kills": (255, 255, 255), "deaths": (255, 255, 255)}
    colour = colours[kind]

    def pixel(x, y, w, h):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        inside = {
            "pc": (abs(u) < 0.8 and -0.7 < v < 0.3) or (abs(u) < 0.15 and 0.3 <= v < 0.6) or (abs(u) < 0.5 and 0.6 <= v < 0.75),
            "android": (u * u + v * v < 0.5 and v > -0.1) or (abs(u) < 0.6 and -0.1 <= v < 0.6),
            "ios": (u + 0.05) ** 2 + (v - 0.1) ** 2 < 0.45 and not ((u - 0.55) ** 2 + (v + 0.1) ** 2 < 0.08),
            "bot": (abs(u) < 0.65 and abs(v) < 0.55) and not (abs(abs(u) - 0.3) < 0.12 and abs(v + 0.1) < 0.12),
            "money": u * u + v * v < 0.7 and not (u * u + v * v < 0.25 and abs(u) > 0.08),
            "kills": abs(u + v) < 0.18 or abs(u - v) < 0.18,
            "deaths": (u * u + (v + 0.15) ** 2 < 0.45) or (abs(u) < 0.4 and 0.2 < v < 0.7),
        }[kind]
        return (*colour, 255) if inside else (0, 0, 0, 0)

    return pixel


def write_pictures():
    os.makedirs(PICTURES, exist_ok=True)
    png(os.path.join(PICTURES, "row.png"), 16, 16, lambda x, y, w, h: (255, 255, 255, 150))
    png(os.path.join(PICTURES, "select.png"), 32, 32,
        lambda x, y, w, h: (255, 255, 255, 255) if min(x, y, w - 1 - x, h - 1 - y) < 3 else (0, 0, 0, 0))
    for kind in ICONS:
        png(os.path.join(PICTURES, kind + ".png"), 32, 32, icon_pixel(kind))


def main():
    write_pictures()
    write_list_pictures(ROOT)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(template(), f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
