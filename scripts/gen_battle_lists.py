"""The battle's player list (window row 3) and chat (row 6) for the window template.

Imported by scripts/gen_battle_windows.py, which writes them into
content/templates/battle_windows.json; the list's own icons (log, restart, send)
are written here as well. Laid out in fractions of the screen, y from the top.
"""

import math
import os

from gen_menu_pictures import png
from gen_politics_windows import button, frame, obj, style

ROOT_NAME = "Windows"
PICTURES = "textures/battle/windows"
MONEY_COLOR = [1, 0.86, 0.3, 1]
KILLS_COLOR = [0.55, 1, 0.55, 1]
DEATHS_COLOR = [1, 0.5, 0.45, 1]


def ref(path):
    return f"{ROOT_NAME}/{path}"


def picture(name):
    return {"path": f"{PICTURES}/{name}"}


def icon_button(name, pos, scale, icon):
    b = button(name, pos, scale)
    b["components"][0]["fields"]["res_texture"] = picture(icon)
    return b


def panel(name, children):
    return {"name": name, "children": children}


def player_list_window():
    root = "PlayerListWindow"
    names = {"but_back": "Back", "but_log": "Log", "but_spectator": "Spectator",
             "but_add_bot": "Admin/AddBot", "but_del_bot": "Admin/RemoveBot", "but_restart": "Admin/Restart",
             "but_kick_all": "Admin/KickAll", "but_vote_kick": "Vote/VoteKick", "but_vote_ban": "Vote/VoteBan"}
    fields = {k: ref(f"{root}/{v}") for k, v in names.items()}
    fields.update({"script_windows": ROOT_NAME, "player_list": ref(f"{root}/List"),
                   "admin_window": ref(f"{root}/Admin"), "vote_buttons": ref(f"{root}/Vote")})
    rows = {"script_windows": ROOT_NAME, "texture_player": picture("row"), "texture_select": picture("select"),
            "icon_admin": {"path": "textures/menu/icons/admin"}, "icon_bot": picture("bot"),
            "icon_money": picture("money"), "icon_kills": picture("kills"), "icon_deaths": picture("deaths"),
            "icon_platform": {"path": [f"{PICTURES}/pc", f"{PICTURES}/android", f"{PICTURES}/ios"]},
            "shadow": True, "depth": -1, "font_size": 1.6, "icon_size": 0.4,
            "pos_platform": 0.08, "pos_name": 0.11, "pos_money": 0.33, "pos_kills": 0.43, "pos_deaths": 0.52,
            "slot_size": [0.6, 0.06], "slot_step": [0.04, 0.02], "scroll_size": [0.012, 0.0],
            "gui_style_text": style(align=3), "gui_style_team": style(align=4), "gui_style_button": style(align=3),
            "color_shadow": [0, 0, 0, 1], "color_money": MONEY_COLOR, "color_kills": KILLS_COLOR,
            "color_deaths": DEATHS_COLOR}
    side = (0.83, 0.0)
    children = [
        frame((0.9, 0.88)),
        frame((0.9, 0.88)),
        obj("List", (0.07, 0.1), (0.62, 0.8), "gui_player_list", rows),
        button("Back", (side[0], 0.16), (0.2, 0.07)),
        icon_button("Log", (side[0], 0.25), (0.06, 0.08), "log"),
        button("Spectator", (side[0], 0.34), (0.2, 0.07)),
        panel("Admin", [button("AddBot", (side[0], 0.45), (0.2, 0.07)),
                        button("RemoveBot", (side[0], 0.54), (0.2, 0.07)),
                        icon_button("Restart", (side[0], 0.63), (0.06, 0.08), "restart"),
                        button("KickAll", (side[0], 0.72), (0.2, 0.07))]),
        panel("Vote", [button("VoteKick", (side[0] - 0.055, 0.83), (0.1, 0.07)),
                       button("VoteBan", (side[0] + 0.055, 0.83), (0.1, 0.07))]),
    ]
    children[0]["name"] = "Backing"
    return {"name": root, "active": False, "components": [{"type": "win_list", "fields": fields}],
            "children": children}


def chat_window():
    root = "ChatWindow"
    fields = {"script_windows": ROOT_NAME, "list_chat": ref(f"{root}/Lines"), "but_back": ref(f"{root}/Back"),
              "but_send": ref(f"{root}/Send"), "label_input": ref(f"{root}/Input")}
    children = [
        frame((0.8, 0.84)),
        frame((0.8, 0.84)),
        obj("Lines", (0.13, 0.12), (0.74, 0.6), "gui_info_scroll",
            {"depth": -1, "font_size": 1.6, "scroll_size": [0.12, 0.0], "gui_style_text": style(align=0, wrap=True)}),
        obj("Input", (0.44, 0.8), (0.56, 0.08), "gui_mobile_label",
            {"center": True, "draw_box": True, "font_size": 1.6, "max_symbols": 120, "gui_style": style(align=3)}),
        icon_button("Send", (0.8, 0.8), (0.06, 0.08), "send"),
        button("Back", (0.5, 0.9), (0.2, 0.06)),
    ]
    children[0]["name"] = "Backing"
    return {"name": root, "active": False, "components": [{"type": "win_chat", "fields": fields}],
            "children": children}


def icon_pixel(kind):
    def pixel(x, y, w, h):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        inside = {
            # three lines of a page
            "log": abs(u) < 0.6 and any(abs(v - c) < 0.09 for c in (-0.45, 0.0, 0.45)),
            # an open ring with its arrow head
            "restart": (0.45 < r < 0.7 and not (-0.6 < a < 0.2)) or (0.2 < u < 0.75 and -0.55 < v < 0.0 and v > u - 0.9),
            # an arrow to the right
            "send": (abs(v) < 0.15 and -0.7 < u < 0.2) or (0.0 <= u < 0.7 and abs(v) < 0.7 - u),
        }[kind]
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)

    return pixel


def write_pictures(root):
    for kind in ("log", "restart", "send"):
        png(os.path.join(root, "content", PICTURES, kind + ".png"), 32, 32, icon_pixel(kind))
