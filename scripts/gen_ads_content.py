#!/usr/bin/env python3
"""Writes the ads content: the house-ad panels (content/ads/), and the "Ads" and
"AdShow" objects with the prompt window and the free-money button in the menu, the
campaign map and the battle scenes, and the promotion panel over the loading
picture. Re-run after a scene file is regenerated: it replaces only its own objects."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_menu_pictures import png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
OWN = {"Ads", "AdShow", "ButtonMoney", "MoreGames"}

BATTLE_SCENES = ["Fight_forest", "FightCastleNew", "FightVillageNew", "FightBigTownTower", "Fight_port",
                 "Fight_sea", "NewArena"]
# The game's scenes in build order; the ad manager's scene lists name their positions.
BUILD_SCENES = ["MenuNew", "Loading", "GlobalMap_2", "TownInteriorNew"] + BATTLE_SCENES

PROMPT = ["Watch an advertisement", "Посмотреть рекламу", "观看广告", "広告を見る", "Assistir a um anúncio",
          "Ver un anuncio", "شاهد إعلانًا", "Bir reklam izle", "Werbung ansehen", "Regarder une publicité",
          "Guarda una pubblicità"]
INSTALL = ["Install", "Установить", "安装", "インストール", "Instalar", "Instalar", "تثبيت", "Yükle",
           "Installieren", "Installer", "Installa"]
HOUSE = [
    ["Ravenmarch: raise your banner over the realm", "Ravenmarch: the arena awaits"],
    ["Ravenmarch: поднимите знамя над королевством", "Ravenmarch: арена ждёт"],
    ["Ravenmarch：在王国上空升起你的旗帜", "Ravenmarch：竞技场在等你"],
    ["Ravenmarch：王国にあなたの旗を掲げよ", "Ravenmarch：闘技場が待っている"],
    ["Ravenmarch: erga seu estandarte sobre o reino", "Ravenmarch: a arena espera"],
    ["Ravenmarch: alza tu estandarte sobre el reino", "Ravenmarch: la arena te espera"],
    ["Ravenmarch: ارفع رايتك فوق المملكة", "Ravenmarch: الساحة تنتظرك"],
    ["Ravenmarch: sancağını krallığın üzerine dik", "Ravenmarch: arena seni bekliyor"],
    ["Ravenmarch: Hisse dein Banner über dem Reich", "Ravenmarch: Die Arena wartet"],
    ["Ravenmarch : hissez votre bannière sur le royaume", "Ravenmarch : l'arène vous attend"],
    ["Ravenmarch: innalza il tuo stendardo sul regno", "Ravenmarch: l'arena ti aspetta"],
]


def banner_picture(sky, field, emblem):
    def pixel(x, y, w, h):
        if (x - 80) ** 2 + (y - 40) ** 2 < 18 ** 2:
            return emblem + (255,)
        if y < 55:
            return sky + (255,)
        return field + (255,)
    return pixel


def coin(x, y, w, h):
    d = (x - 16) ** 2 + (y - 16) ** 2
    if d < 11 ** 2:
        return (240, 200, 60, 255) if d < 8 ** 2 else (180, 130, 30, 255)
    return (0, 0, 0, 0)


def texture(path, w, h):
    return {"path": path, "width": w, "height": h}


def write_house_ads():
    png(os.path.join(CONTENT, "ads", "house_ad_0.png"), 160, 90,
        banner_picture((70, 110, 170), (60, 120, 50), (200, 40, 40)))
    png(os.path.join(CONTENT, "ads", "house_ad_1.png"), 160, 90,
        banner_picture((150, 90, 60), (190, 160, 100), (230, 210, 60)))
    png(os.path.join(CONTENT, "ads", "free_money.png"), 32, 32, coin)
    house = {
        "panels": [
            {"picture": texture("ads/house_ad_0", 160, 90), "caption": 0},
            {"picture": texture("ads/house_ad_1", 160, 90), "caption": 1},
        ],
        "captions": {"languages": HOUSE},
    }
    with open(os.path.join(CONTENT, "ads", "house_ads.json"), "w", encoding="utf-8") as f:
        json.dump(house, f, indent=1, ensure_ascii=False)
        f.write("\n")


def ads_object():
    index = {name: i for i, name in enumerate(BUILD_SCENES)}
    return {
        "name": "Ads",
        "components": [{"type": "AdsManager", "fields": {
            "build_scenes": BUILD_SCENES,
            "banner_position": 1,
            "banner_scenes": [],
            "inter_scenes": [],
        }}],
        "_inter_index_note": index["GlobalMap_2"],
    }


def ad_show_object(references):
    white = [1, 1, 1, 1]
    fields = {
        "show_window": "AdShow/Window",
        "button_money": "AdShow/FreeMoney",
        "button": "AdShow/Window/Button",
        "text": PROMPT,
    }
    fields.update(references)
    bind = lambda method: [{"target": "AdShow", "component": "AdShow", "method": method}]
    return {
        "name": "AdShow",
        "components": [{"type": "AdShow", "fields": fields}, {"type": "RewardBonus", "fields": {}}],
        "children": [
            {
                "name": "Window",
                "active": False,
                "children": [
                    {"name": "Shade", "position": [0.5, 0.5, 0], "scale": [1.0, 1.0, 1], "components": [
                        {"type": "gui_box", "fields": {"center": True, "depth": -50,
                                                       "color": [0.05, 0.04, 0.03, 0.75]}}]},
                    {"name": "Frame", "position": [0.5, 0.5, 0], "scale": [0.46, 0.3, 1], "components": [
                        {"type": "gui_box", "fields": {"center": True, "depth": -51,
                                                       "color": [1.6, 1.1, 0.7, 1]}}]},
                    {"name": "Button", "position": [0.5, 0.5, 0], "scale": [0.36, 0.12, 1], "components": [
                        {"type": "gui_new_button", "fields": {
                            "orintation": 0, "depth": -52,
                            "texture": texture("textures/menu/button", 256, 64),
                            "gui_style": {"alignment": 4, "normal": {"text_color": white}},
                            "event_down_pressed": bind("ButtonPressed")}}]},
                ],
            },
            {"name": "FreeMoney", "active": False, "position": [0.94, 0.2, 0], "scale": [0.04, 0.07, 1],
             "components": [{"type": "gui_new_button", "fields": {
                 "orintation": 0, "depth": -5,
                 "texture": texture("ads/free_money", 32, 32),
                 "event_down_pressed": bind("ShowButtonReward")}}]},
        ],
    }


def button_money_object():
    return {"name": "ButtonMoney", "position": [0.94, 0.3, 0], "scale": [0.05, 0.05, 1], "components": [
        {"type": "ButtonMoney", "fields": {"center": True, "proporce": True,
                                           "texture": texture("ads/free_money", 32, 32)}}]}


def more_games_object():
    games, links, labels = [], [], []
    for i in range(2):
        games.append(f"MoreGames/Game{i}")
        links.append(f"MoreGames/Game{i}/Link")
        labels.append(f"MoreGames/Game{i}/Link/Install")
    panel = lambda i: {
        "name": f"Game{i}", "active": False, "position": [1, 1, 0], "scale": [0.5, 0.5, 1],
        "components": [{"type": "gui_image", "fields": {"depth": 9, "texture": texture(f"ads/house_ad_{i}", 160, 90)}}],
        "children": [{"name": "Link", "position": [0.5, 0.12, 0], "scale": [0.2, 0.08, 1], "components": [
            {"type": "gui_button_link", "fields": {"center": True, "depth": -2,
                                                   "link": f"https://ravenmarch.example/more-games/{i}",
                                                   "texture": texture("textures/menu/button", 256, 64)}}],
            "children": [{"name": "Install", "position": [0.5, 0.12, 0], "scale": [0.2, 0.08, 1],
                          "components": [{"type": "gui_label", "fields": {
                              "center": True, "depth": -3, "font_size": 1.2,
                              "gui_style": {"alignment": 4, "normal": {"text_color": [1, 1, 1, 1]}}}}]}]}],
    }
    return {"name": "MoreGames", "components": [{"type": "sc_game_ads", "fields": {
        "loading": "Picture", "game": games, "button": links, "button_install": labels, "text_install": INSTALL}}],
        "children": [panel(0), panel(1)]}


def edit_scene(name, objects):
    path = os.path.join(CONTENT, "scenes", name + ".json")
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    scene = json.loads(raw)
    indent = 1 if raw.startswith("{\n \"") else 2
    scene["objects"] = [o for o in scene["objects"] if o.get("name") not in OWN] + objects
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=indent, ensure_ascii=False)
        f.write("\n")


def main():
    write_house_ads()
    ads = ads_object()
    del ads["_inter_index_note"]
    edit_scene("MenuNew", [ads, ad_show_object({"script_info_simple": "InfoSimple"})])
    edit_scene("GlobalMap_2", [ads, ad_show_object({"script_global_game": "GlobalGame"}), button_money_object()])
    for battle in BATTLE_SCENES:
        edit_scene(battle, [ads, ad_show_object({"script_game": "Game"})])
    edit_scene("Loading", [more_games_object()])


if __name__ == "__main__":
    main()
