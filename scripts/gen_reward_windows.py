#!/usr/bin/env python3
"""Writes the reward windows and their content.

    python3 scripts/gen_reward_windows.py

- templates/uiwn_purchases (the reward inventory window: campaign window 81 and
  menu window 16), its row template and the armour preview (window 82, menu 19);
- templates/gwn_shop_purchase, the map's claiming window (its table entry 83);
- the rate prompt's confirm button and store link in templates/uiwn_rate_app,
  and the menu's star prompt templates/menu/rate;
- stand-in pictures of the reward products under content/textures/rewards/ and
  their paths in the product catalogue (content/catalogue/menu/p.json);
- the entries of the map's and the menu's window tables.

Re-runnable: it replaces only what it owns. The output is committed; the build
never runs this script.
"""

import json
import os
import struct
import zlib

from gen_politics_windows import obj, style

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
TEMPLATES = os.path.join(CONTENT, "templates")

INK = [0.97, 0.91, 0.76, 1]
PANEL = [0.12, 0.09, 0.06, 0.97]
BUTTON = [0.45, 0.3, 0.12, 1]
MENU_WINDOW, MENU_OPTIONS, GAME_MENU = 7, 9, 10  # localiser tables
SHOP, NO_PURCHASES, GET_NOW, HOW_TO, MY_PURCHASES = 31, 34, 35, 40, 58  # menu_window
RATE = 43  # menu_options
STORE_LINK = "https://ravenmarch.example/store"  # placeholder store page
# Pieces the preview can show: the reward products' helmet, armour and boots, and a shield.
PREVIEW_OBJECTS = [379, 968, 869, 178]
CLAIM_WINDOW = 83  # the claiming window's entry, after the numbered windows


# ---- canvas helpers --------------------------------------------------------------------------

def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchor_min": list(anchor_min), "anchor_max": list(anchor_max),
                                                "pivot": list(pivot), "anchored_position": list(pos),
                                                "size_delta": list(size)}}


def image(color, raycast=False, sprite=None):
    fields = {"color": list(color), "raycast_target": raycast}
    if sprite:
        fields["sprite"] = {"texture": sprite}
    return {"type": "Image", "fields": fields}


def text(size=18, align=4, color=INK, value=""):
    return {"type": "Text", "fields": {"color": list(color), "font_size": size, "alignment": align,
                                       "word_wrap": True, "raycast_target": False, "text": value}}


def node(name, components, children=(), active=True):
    n = {"name": name, "components": components, "children": list(children)}
    if not active:
        n["active"] = False
    return n


def click(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return {"type": "Button", "fields": {"on_click": [b]}}


def caption(value="", size=16):
    return node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(size, value=value)])


def canvas_button(name, anchor, pos, size, binding, value="", color=BUTTON, pivot=(0.5, 0.5)):
    return node(name, [rect(anchor, anchor, pos, size, pivot), image(color, True), binding], [caption(value)])


def localised(elements):
    return {"type": "gwnui_language_elements", "fields": {"element": [
        {"text": path, "language_type": table, "language_index": index} for path, table, index in elements]}}


# ---- the reward inventory window -------------------------------------------------------------

def purchases(on_map=True):
    root = "PurchasesWindow"
    script = "uiwn_purchases"
    panel = f"{root}/Panel"

    def tab(i, label):
        return canvas_button(f"Tab{i}", (0, 1), (16 + 132 * [0, 1, 4].index(i), -56), (124, 32),
                             click(root, script, "OpenWindow", i), label, pivot=(0, 1))

    def page(name, children, active=False):
        return node(name, [rect((0, 0), (1, 1), (0, -28), (-32, -152))], children, active)

    for_tab = []
    for i in (0, 1, 4):
        t = tab(i, "$" if i == 1 else "")
        t["children"].append(node("Select", [rect((0, 0), (0, 0), (0, 0), (0, 0)), image([0.95, 0.75, 0.3, 1])]))
        t["children"][-1]["components"][0] = rect((0, 0), (1, 0), (0, 0), (0, 4), (0.5, 0))
        t["children"][-1]["active"] = False
        for_tab.append(t)

    armour = page("Armour", [
        canvas_button(f"View{k}", (0, 1), (8 + 150 * k, -8), (140, 40), click(root, script, "ButtonView", k),
                      ["Helmet", "Armour", "Boots", "Shield"][k], pivot=(0, 1)) for k in range(len(PREVIEW_OBJECTS))],
        active=True)
    money = page("Money", [
        node("HowTo", [rect((0, 0), (1, 1), (0, 30), (-20, -80)), text(15, 3)]),
        canvas_button("FreeMoney", (0.5, 0), (0, 8), (200, 40), click(root, script, "ButtonFreeMoney"), "+ $")])
    rewards = page("Rewards", [
        node("Rows", [rect((0, 1), (1, 1), (0, 0), (0, 220), (0.5, 1)),
                      {"type": "VerticalLayoutGroup", "fields": {"spacing": 6}}]),
        node("NoPurchases", [rect((0, 0.5), (1, 0.5), (0, 0), (0, 40)), text(18)]),
        node("UsePurchase", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (380, 150)), image([0.2, 0.15, 0.09, 1], True)], [
            node("Question", [rect((0, 1), (1, 1), (0, -12), (-24, 60), (0.5, 1)), text(18)]),
            canvas_button("Yes", (0.5, 0), (-80, 16), (140, 36), click(root, script, "UsePurchase"), "OK",
                          pivot=(0.5, 0)),
            canvas_button("No", (0.5, 0), (80, 16), (140, 36), click(root, script, "OpenUsePurchase", False), "X",
                          pivot=(0.5, 0))], active=False)])
    if on_map:
        # The map's claiming window lists the same entries.
        rewards["children"].insert(2, canvas_button(
            "ClaimList", (1, 0), (-8, 8), (140, 34), click("GlobalWindows", "global_windows", "OpenWindow", CLAIM_WINDOW),
            "...", pivot=(1, 0)))
    return node(root, [
        rect((0, 0), (1, 1), (0, 0), (0, 0)), image([0, 0, 0, 0.55], True),
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": script, "fields": {
            "text_no_purchases": f"{panel}/Rewards/NoPurchases", "text_money": f"{panel}/Money/Amount",
            "text_money_add": f"{panel}/Money/Popup/Amount", "button_free_money": f"{panel}/Money/FreeMoney",
            "audio_source": root, "sounds": ["", "", "", ""],
            "my_purchases_prefab": "templates/uiwn_purchases_row", "my_purchases_parent": f"{panel}/Rewards/Rows",
            "window_use_purchase": f"{panel}/Rewards/UsePurchase",
            "window": [f"{panel}/Armour", f"{panel}/Money", None, None, f"{panel}/Rewards"],
            "button": [f"{panel}/Tab0", f"{panel}/Tab1", None, None, f"{panel}/Tab4"]}},
        localised([(f"{panel}/Title", MENU_WINDOW, SHOP), (f"{panel}/Tab0/Caption", MENU_WINDOW, SHOP),
                   (f"{panel}/Tab4/Caption", MENU_WINDOW, MY_PURCHASES),
                   (f"{panel}/Rewards/NoPurchases", MENU_WINDOW, NO_PURCHASES),
                   (f"{panel}/Rewards/UsePurchase/Question", MENU_WINDOW, GET_NOW),
                   (f"{panel}/Money/HowTo", MENU_WINDOW, HOW_TO)])], [
        node("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 420)), image(PANEL, True)], [
            node("Title", [rect((0, 1), (1, 1), (0, -8), (-120, 36), (0.5, 1)), text(26)]),
            node("Money", [rect((1, 1), (1, 1), (-60, -10), (150, 32), (1, 1))], [
                node("Coin", [rect((0, 0.5), (0, 0.5), (0, 0), (20, 20), (0, 0.5)), image([0.95, 0.78, 0.2, 1])]),
                node("Amount", [rect((0, 0), (1, 1), (14, 0), (-28, 0)), text(18, 5)]),
                node("Popup", [rect((0, 0), (1, 0), (0, -4), (0, 24), (0.5, 1)), image([0.1, 0.3, 0.1, 0.9])],
                     [node("Amount", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(16, 4, [0.6, 1, 0.5, 1])])],
                     active=False)]),
            node("Pages", [rect((0, 0), (1, 1), (0, 0), (0, 0))]),
            armour, money, rewards] + for_tab + [
            canvas_button("Back", (1, 1), (-8, -8), (36, 36), click(root, script, "ButtonBack"), "X",
                          color=[0.3, 0.24, 0.16, 1], pivot=(1, 1))])])


def purchases_row():
    root = "PurchaseRow"
    return node(root, [
        rect((0, 1), (0, 1), (0, 0), (560, 52), (0, 1)), image([0.2, 0.16, 0.1, 1]),
        {"type": "ui_purchase_element", "fields": {
            "text_name": f"{root}/Name", "text_button": f"{root}/Receive/Caption", "image": f"{root}/Picture",
            "button": f"{root}/Receive"}}], [
        node("Picture", [rect((0, 0.5), (0, 0.5), (8, 0), (40, 40), (0, 0.5)), image([1, 1, 1, 1])]),
        node("Name", [rect((0, 0), (1, 1), (40, 0), (-240, 0)), text(18, 3)]),
        canvas_button("Receive", (1, 0.5), (-8, 0), (140, 36), click(root, "ui_purchase_element", "ButtonPressed"),
                      pivot=(1, 0.5))])


# ---- the armour preview (immediate-mode labels over the preview stage) -----------------------

def preview_objects():
    with open(os.path.join(CONTENT, "catalogue", "campaign", "objects.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    return [catalogue[i] for i in PREVIEW_OBJECTS]


def preview():
    root = "ArmourPreview"
    close = obj("Close", (0.9, 0.1), (0.1, 0.08), "gui_button2",
                {"center": True, "font_size": 1.6, "text": "X", "gui_style_text": style(),
                 "event_down_pressed": [{"target": root, "component": "sc_menu_armour_prewiew",
                                         "method": "ClosePreview"}]})
    labels = [obj(name, (0.2, y), (0.34, 0.07), "gui_label",
                  {"center": True, "font_size": size, "gui_style": style()})
              for name, y, size in (("Name", 0.2, 2.2), ("Price", 0.3, 1.6), ("Info", 0.4, 1.6),
                                    ("Product", 0.12, 1.4))]
    return {"name": root, "components": [{"type": "sc_menu_armour_prewiew", "fields": {
        "label_object_name": f"{root}/Name", "label_object_price": f"{root}/Price",
        "label_object_info": f"{root}/Info", "label_product_name": f"{root}/Product",
        "objects": preview_objects()}}],
        "children": [obj("Backing", (0.2, 0.3), (0.36, 0.4), "gui_box",
                         {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]})] + labels + [close]}


# ---- the map's claiming window ---------------------------------------------------------------

def claim():
    root = "ClaimWindow"
    def text_params(size, align=3):
        return {"use": True, "size": size, "shadow_offset": [6, 6], "gui_style": style(align=align)}
    panel = obj("Apply", (0.5, 0.5), (0.5, 0.3), "gui_box", {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]})
    panel["children"] = [
        obj("Question", (0, -0.06), (0.46, 0.08), "gui_label",
            {"center": True, "font_size": 1.6, "gui_style": style(), "parent": True}),
        obj("Yes", (-0.1, 0.06), (0.16, 0.08), "gui_button2",
            {"center": True, "font_size": 1.6, "text": "OK", "gui_style_text": style(), "parent": True}),
        obj("No", (0.1, 0.06), (0.16, 0.08), "gui_button2",
            {"center": True, "font_size": 1.6, "text": "X", "gui_style_text": style(), "parent": True})]
    panel["active"] = False
    texts = {"type": "gwn_language_elements", "fields": {"script_windows": "GlobalWindows", "label": [
        {"label": f"{root}/{path}", "language_type": MENU_WINDOW, "language_index": index}
        for path, index in (("Title", MY_PURCHASES), ("Info", NO_PURCHASES), ("Apply/Question", GET_NOW))]}}
    return {"name": root, "components": [{"type": "gwn_shop_purchase", "fields": {
        "apply_window": f"{root}/Apply", "button_apply": f"{root}/Apply/Yes", "button_close": f"{root}/Apply/No",
        "label_info": f"{root}/Info", "list_purchases": f"{root}/List"}}, texts],
        "children": [
            obj("Backing", (0.5, 0.5), (0.7, 0.8), "gui_box", {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}),
            obj("Frame", (0.5, 0.5), (0.7, 0.8), "gui_box", {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}),
            obj("Title", (0.5, 0.16), (0.6, 0.08), "gui_label", {"center": True, "font_size": 2.2, "gui_style": style()}),
            obj("Info", (0.5, 0.5), (0.6, 0.08), "gui_label", {"center": True, "font_size": 1.6, "gui_style": style()}),
            {"name": "List", "position": [0.2, 0.22, 0], "scale": [0.6, 0.6, 1], "components": [
                {"type": "gui_list_purchases", "fields": {
                    "orintation": 1, "axis": 3, "axis_position": 3, "button_text": "Receive", "shadow": True,
                    "shadow_image": False, "depth": -1, "slot_step": 0.012, "image_scale": 0.8,
                    "text_position": [0.05, 0], "shadow_offset": [0.5, 0.5], "slot_size": [0.56, 0.09],
                    "buton_size": [0.2, 0.06], "scroll_size": [0.02, 0], "color_normal": [1, 1, 1, 1],
                    "color_shadow": [0, 0, 0, 0.6], "text_params": text_params(3.6),
                    "text_params_button": text_params(3.0, 4), "text_params_money": text_params(4.2),
                    "event_down_pressed": [{"target": root, "component": "gwn_shop_purchase",
                                            "method": "OpenApplyWindow", "argument": True}]}}]},
            panel,
            obj("Back", (0.82, 0.16), (0.06, 0.08), "gui_button2",
                {"center": True, "font_size": 1.6, "text": "X", "gui_style_text": style(),
                 "event_down_pressed": [{"target": "GlobalWindows", "component": "global_windows",
                                         "method": "Back"}]})]}


# ---- the rate prompts ------------------------------------------------------------------------

def rate_app():
    """The map's prompt as it stands, with its confirm button and store link."""
    path = os.path.join(TEMPLATES, "uiwn_rate_app.json")
    with open(path, encoding="utf-8") as f:
        t = json.load(f)
    script = next(c for c in t["components"] if c["type"] == "uiwn_rate_app")
    script["fields"]["button_rate"] = "RateWindow/Panel/Rate"
    script["fields"]["link_android"] = STORE_LINK
    script["fields"]["rate_min"] = 4
    panel = t["children"][0]
    panel["children"] = [c for c in panel["children"] if c["name"] != "Rate"]
    # The confirm button takes the left half of the bottom row, the close button the right.
    for c in panel["children"]:
        if c["name"] == "Close":
            c["components"][0] = rect((0.5, 0), (0.5, 0), (120, 20), (220, 48), (0.5, 0))
    panel["children"].append(canvas_button("Rate", (0.5, 0), (-120, 20), (220, 48),
                                           click("RateWindow", "uiwn_rate_app", "ButtonRate"), pivot=(0.5, 0)))
    texts = next(c for c in t["components"] if c["type"] == "gwnui_language_elements")
    elements = [e for e in texts["fields"]["element"] if e["text"] != "RateWindow/Panel/Rate/Caption"]
    elements.append({"text": "RateWindow/Panel/Rate/Caption", "language_type": MENU_OPTIONS, "language_index": RATE})
    texts["fields"]["element"] = elements
    return t


def menu_rate():
    root = "RatePrompt"
    stars = [obj(f"Star{i}", (0.26 + 0.1 * i, 0.46), (0.08, 0.12), "gui_new_button",
                 {"orintation": 1, "axis": 3, "axis_position": 3, "text": "*", "text_position": [0.5, 0.5],
                  "text_params": {"use": True, "size": 6, "gui_style": style()}}) for i in range(5)]
    return {"name": root, "components": [{"type": "sc_menu_rate", "fields": {
        "link": STORE_LINK, "button_star": [f"{root}/Star{i}" for i in range(5)]}}],
        "children": [obj("Frame", (0.5, 0.45), (0.6, 0.4), "gui_box",
                         {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]}),
                     obj("Title", (0.5, 0.33), (0.5, 0.08), "gui_label",
                         {"center": True, "font_size": 2.2, "text": "Ravenmarch", "gui_style": style()})] + stars}


# ---- pictures and tables ---------------------------------------------------------------------

def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def reward_png(kind, size=48):
    """A coin, a helmet or a coat on a round plate: enough to tell the packs apart."""
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = x - c, y - c
        r = (dx * dx + dy * dy) ** 0.5
        if r > c:
            return (0, 0, 0, 0)
        if kind == 0 and r < c * 0.7:
            return (240, 200, 60, 255) if r < c * 0.55 else (190, 140, 30, 255)
        if kind == 1 and dy < c * 0.3 and r < c * 0.72:
            return (170, 175, 185, 255)
        if kind == 2 and abs(dx) < c * 0.45 and abs(dy) < c * 0.6:
            return (150, 60, 40, 255)
        return (70, 50, 35, 255)
    return png(size, size, pixel)


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1 if path.endswith("p.json") else 2, ensure_ascii=False)
        f.write("\n")


def products():
    folder = os.path.join(CONTENT, "textures", "rewards")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(CONTENT, "catalogue", "menu", "p.json")
    with open(path, encoding="utf-8") as f:
        p = json.load(f)
    for i, entry in enumerate(p):
        kind = 0 if entry.get("m", 0) > 0 else min(2, 1 + (len(entry.get("objects", [])) > 1))
        name = f"product{i}"
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(reward_png(kind))
        entry["image"] = {"path": f"textures/rewards/{name}"}
    write_json(path, p)


def scene_tables():
    """The window entries these windows take in the map's and the menu's tables."""
    entries = {80: "templates/uiwn_rate_app", 81: "templates/uiwn_purchases", 82: "templates/uiwn_armour_preview",
               CLAIM_WINDOW: "templates/gwn_shop_purchase"}
    path = os.path.join(CONTENT, "scenes", "GlobalMap_2.json")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    at = s.index('"window": [', s.index('"type": "global_windows"'))
    start = s.index("[", at)
    table, end = json.JSONDecoder().raw_decode(s[start:])
    while len(table) <= CLAIM_WINDOW:
        table.append({})
    for n, template in entries.items():
        table[n] = {"window_ui": {"path": template}, "time": 0, "_camera": True, "input": False,
                    "fon_windows": False}
    # Re-indent like the file around it so the diff stays small.
    indent = s[s.rindex("\n", 0, at) + 1:at]
    body = json.dumps(table, indent=2, ensure_ascii=False).replace("\n", "\n" + indent)
    s = s[:start] + body + s[start + end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(s)

    path = os.path.join(CONTENT, "scenes", "MenuNew.json")
    with open(path, encoding="utf-8") as f:
        menu = json.load(f)

    def find(objects, component):
        for o in objects:
            if any(c.get("type") == component for c in o.get("components", [])):
                return o
            found = find(o.get("children", []), component)
            if found:
                return found
        return None

    table = next(c for c in find(menu["objects"], "sc_main_menu")["components"]
                 if c["type"] == "sc_main_menu")["fields"]["window_res"]
    table[16] = {"path": "templates/uiwn_purchases_menu"}
    table[18] = {"path": "templates/uiwn_rate_app_menu"}
    table[19] = {"path": "templates/uiwn_armour_preview"}
    # The star prompt waits hidden until a control of the menu shows it.
    menu["objects"] = [o for o in menu["objects"] if o.get("name") != "RatePrompt"]
    menu["objects"].append({"name": "RatePrompt", "active": False, "template": "templates/menu/rate"})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(menu, f, indent=1, ensure_ascii=False)
        f.write("\n")


def menu_rate_app():
    """The canvas prompt in the menu: the map's, closing without the map's manager."""
    t = rate_app()
    script = next(c for c in t["components"] if c["type"] == "uiwn_rate_app")
    script["fields"]["event_close"] = []
    return t


def main():
    windows = {"uiwn_purchases": purchases, "uiwn_purchases_menu": lambda: purchases(False),
               "uiwn_purchases_row": purchases_row, "uiwn_armour_preview": preview,
               "gwn_shop_purchase": claim, "uiwn_rate_app": rate_app, "uiwn_rate_app_menu": menu_rate_app}
    made = {name: make() for name, make in windows.items()}
    for name, data in made.items():
        write_json(os.path.join(TEMPLATES, name + ".json"), data)
    os.makedirs(os.path.join(TEMPLATES, "menu"), exist_ok=True)
    write_json(os.path.join(TEMPLATES, "menu", "rate.json"), menu_rate())
    products()
    scene_tables()


if __name__ == "__main__":
    main()
