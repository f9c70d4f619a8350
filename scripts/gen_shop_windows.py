#!/usr/bin/env python3
"""Writes the market's window templates: the stalls, the equipment and general shops,
the sale window, the goods trade, the ship shop and the siege shop."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'content', 'templates')
WHITE = {"text_color": [1, 1, 1, 1]}


def obj(name, x, y, w, h, comp, fields, children=None, active=True):
    o = {"name": name, "position": [x, y, 0], "scale": [w, h, 1],
         "components": [{"type": comp, "fields": fields}]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def box(name, x=0.5, y=0.5, w=0.9, h=0.9):
    return obj(name, x, y, w, h, "gui_box", {"center": True, "box": True, "color": [1, 0.78, 0.5, 1]})


def button(name, x, y, w=0.2, h=0.08, fs=1.5):
    return obj(name, x, y, w, h, "gui_button2", {"center": True, "font_size": fs,
                                                "gui_style_text": {"alignment": 4, "normal": WHITE,
                                                                   "word_wrap": True}})


def label(name, x, y, w, h, fs=1.6, align=4, wrap=False):
    style = {"alignment": align, "normal": WHITE}
    if wrap:
        style["word_wrap"] = True
    return obj(name, x, y, w, h, "gui_label", {"center": True, "font_size": fs, "gui_style": style})


def factor(name, x, y, w=0.12, h=0.05, size=2.2):
    """An anchored label of the price factors, scaled with the screen."""
    return obj(name, x, y, w, h, "gui_new_label", {
        "axis": 3, "axis_position": 3, "orintation": 0,
        "text_params": {"size": size}, "gui_style": {"alignment": 4, "normal": WHITE}})


def bar(name, x, y, colour):
    return obj(name, x, y, 0.3, 0.025, "gui_bar", {"center": True, "front": True, "_color": colour,
                                                  "_color_back": [0.25, 0.18, 0.1, 1]})


def grid(name, x, y, w, h, columns, slot, index=0):
    """An item grid: top-left at (x, y), `columns` cells of `slot` screen widths."""
    return obj(name, x, y, w, h, "gui_inventory", {
        "index": index, "slot_size": slot, "scale": [columns, 1], "border": 3,
        "scroll_size": [0.015, 0], "scroll_ver": True, "draw_price": True, "font_size": 1,
        "gui_style_text": {"alignment": 8, "normal": WHITE},
        "script_info": "Info", "script_windows": "GlobalWindows"})


def window(name, comp, fields, children):
    return {"name": name, "components": [{"type": comp, "fields": fields}], "children": children}


def refs(root, names):
    return {k: root + "/" + v for k, v in names.items()}


def factors(root):
    return refs(root, {"lab_price_procent": "Factors/Total", "lab_price_factor_count": "Factors/Supply",
                       "lab_price_factor_trade": "Factors/Trade", "lab_price_count": "Factors/SupplyCaption",
                       "lab_price_trade": "Factors/TradeCaption"})


FACTORS = {"name": "Factors", "children": [
    factor("SupplyCaption", 0.7, 0.66, 0.2, 0.05, 1.8), factor("Supply", 0.86, 0.66),
    factor("TradeCaption", 0.7, 0.71, 0.2, 0.05, 1.8), factor("Trade", 0.86, 0.71),
    factor("Total", 0.86, 0.76)]}


def item_panel():
    return [label("Name", 0.76, 0.18, 0.36, 0.06, 1.8), label("Price", 0.76, 0.25, 0.36, 0.05, 1.6),
            label("Info", 0.76, 0.4, 0.36, 0.2, 1.3, 0, True),
            bar("Condition", 0.76, 0.54, [0.85, 0.65, 0.25, 1]), bar("Health", 0.76, 0.58, [0.8, 0.2, 0.2, 1]),
            label("Money", 0.3, 0.08, 0.3, 0.05, 1.8)]


def skill_line():
    """Whether the player may use the item: drawn in the colour the rule gives it."""
    line = factor("Skill", 0.76, 0.62, 0.36, 0.04, 1.8)
    fields = line["components"][0]["fields"]
    fields["use_gui_style"] = False
    fields["text_params"]["gui_style"] = {"alignment": 4, "normal": WHITE}
    return line


# Where the equipment shop leaves the preview stage in view, the player trying the
# chosen piece on: inside the stage camera's part of the screen (0.5 to 0.95 wide,
# 0.1 to 0.9 high). GUI draws over the 3D view, so frame and backing go round it.
STAGE_GAP = (0.56, 0.27, 0.93, 0.69)


def around(name, gap, outer=(0.05, 0.05, 0.95, 0.95)):
    """A box as four pieces round `gap` (left, top, right, bottom of both)."""
    (x0, y0, x1, y1), (gx0, gy0, gx1, gy1) = outer, gap
    pieces = [("Left", x0, y0, gx0, y1), ("Right", gx1, y0, x1, y1),
              ("Top", gx0, y0, gx1, gy0), ("Bottom", gx0, gy1, gx1, y1)]
    return {"name": name, "position": [0, 0, 0], "scale": [1, 1, 1],
            "children": [box(n, (a + c) / 2, (b + d) / 2, c - a, d - b) for n, a, b, c, d in pieces]}


def shop():
    root = "ShopWindow"
    f = refs(root, {"button_back": "Back", "button_buy": "Buy", "inventory": "Grid", "label_money": "Money",
                    "label_name": "Name", "label_price": "Price", "info": "Info", "lab_skill_factor": "Skill",
                    "bar_health": "Health", "bar_condition": "Condition"})
    f.update(factors(root))
    f["script_game"] = "GlobalGame"
    # The item's name, price and description above the stage, its bars and the
    # skill rule below it, the price factors under the grid.
    factors_left = {"name": "Factors", "children": [
        factor("SupplyCaption", 0.2, 0.69, 0.2, 0.05, 1.8), factor("Supply", 0.4, 0.69),
        factor("TradeCaption", 0.2, 0.74, 0.2, 0.05, 1.8), factor("Trade", 0.4, 0.74),
        factor("Total", 0.4, 0.79)]}
    skill = skill_line()
    skill["position"] = [0.745, 0.79, 0]
    panel = [label("Name", 0.745, 0.1, 0.36, 0.05, 1.8), label("Price", 0.745, 0.155, 0.36, 0.05, 1.6),
             label("Info", 0.745, 0.22, 0.36, 0.08, 1.3, 0, True),
             bar("Condition", 0.745, 0.715, [0.85, 0.65, 0.25, 1]), bar("Health", 0.745, 0.75, [0.8, 0.2, 0.2, 1]),
             label("Money", 0.3, 0.08, 0.3, 0.05, 1.8)]
    return window(root, "gwn_shop", f, [around("Backing", STAGE_GAP), around("Frame", STAGE_GAP),
                                         grid("Grid", 0.07, 0.14, 0.46, 0.5, 6, 0.075), skill, factors_left,
                                         button("Buy", 0.66, 0.86), button("Back", 0.34, 0.86)] + panel)


def shop2():
    root = "Shop2Window"
    f = refs(root, {"button_back": "Back", "button_buy": "Buy", "inventory": "Grid", "label_inventory": "Title",
                    "label_money": "Money", "label_name": "Name", "label_price": "Price", "info": "Info",
                    "bar_health": "Health", "bar_condition": "Condition"})
    f.update(factors(root))
    f["script_game"] = "GlobalGame"
    return window(root, "gwn_shop2", f, [box("Backing"), box("Frame"), label("Title", 0.7, 0.08, 0.3, 0.05, 1.8),
                                          grid("Grid", 0.07, 0.14, 0.46, 0.66, 6, 0.075), FACTORS,
                                          button("Buy", 0.66, 0.86), button("Back", 0.34, 0.86)] + item_panel())


def sale():
    root = "SaleWindow"
    f = refs(root, {"button_back": "Back", "button_lock_plus": "LockPlus", "button_lock_minus": "LockMinus",
                    "button_sale": "Sell", "button_sale_all": "SellAll", "button_sale_mode": "Quick",
                    "inventory": "Grid", "label_money": "Money", "label_money_plus": "MoneyPlus",
                    "label_name": "Name", "label_price": "Price", "info": "Info", "bar_health": "Health",
                    "bar_condition": "Condition"})
    f.update(factors(root))
    quick = obj("Quick", 0.76, 0.8, 0.22, 0.06, "gui_tumbler", {
        "center": True, "font_size": 1.4, "gui_style_text": {"alignment": 4, "normal": WHITE}})
    return window(root, "gwn_sale", f, [
        box("Backing"), box("Frame"), grid("Grid", 0.07, 0.14, 0.46, 0.66, 6, 0.075), FACTORS,
        label("MoneyPlus", 0.55, 0.08, 0.2, 0.05, 1.8), button("LockMinus", 0.12, 0.86, 0.07, 0.08, 2),
        button("LockPlus", 0.2, 0.86, 0.07, 0.08, 2), button("Sell", 0.62, 0.88, 0.16, 0.07),
        button("SellAll", 0.8, 0.88, 0.16, 0.07), quick, button("Back", 0.4, 0.88, 0.16, 0.07)] + item_panel())


# Stalls: (file, caption table, stock lists per button, inventory section per button, general shop)
STALLS = [
    ("gwn_stall_armor", 0, [9, 10, 11, 12], [], False),
    ("gwn_stall_weapon", 1, [13, 14, 15, 16, 17, 18], [], False),
    ("gwn_stall_horses", 3, [7, 8], [], False),
    ("gwn_stall_other", 4, [0, 1, 2, 3], [4, 4, 4, 5], True),
    ("gwn_stall_food", 5, [5, 6], [1, 1], True),
]


def stall(name, index, lists, sections, general):
    root = "Stall" + str(index)
    n = len(lists)
    buttons = [button("Button%d" % i, 0.5, 0.22 + i * 0.1, 0.34, 0.08, 1.6) for i in range(n)]
    f = {"shop2": general, "product": True, "index": index, "button_back": root + "/Back",
         "button": [root + "/Button%d" % i for i in range(n)],
         "objects": [{"value": [k]} for k in lists], "inventory_type": sections}
    return window(root, "gwn_shop_objects", f, [box("Backing", 0.5, 0.5, 0.5, 0.9), box("Frame", 0.5, 0.5, 0.5, 0.9)]
                  + buttons + [button("Back", 0.5, 0.86)])


def history(name, x, y, w, h):
    return obj(name, x, y, w, h, "gui_list", {
        "scale": [1, 0], "slot_size": [w, 0.05], "scroll_size": [0.01, 0], "font_size": 1.5,
        "gui_style_text": {"alignment": 4, "normal": WHITE}, "draw_texture": False, "box_select": False,
        "select_index": -1, "script_global_windows": "GlobalWindows"})


def trade():
    root = "TradeWindow"
    f = refs(root, {"button_back": "Back", "button_buy": "Buy", "button_sell": "Sell", "inventory_0": "Goods",
                    "inventory_1": "Mine", "list_history": "History", "lab_your_goods": "MineTitle",
                    "lab_goods": "GoodsTitle", "lab_money": "Money", "lab_sell_price": "SellPrice",
                    "lab_buy_price": "BuyPrice", "lab_sell_money": "SellMoney", "lab_buy_money": "BuyMoney",
                    "icon_arrow_sell": "SellArrow", "icon_arrow_buy": "BuyArrow", "text_sell_price": "SellCaption",
                    "text_buy_price": "BuyCaption"})
    f.update({"script_windows": "GlobalWindows", "script_info": "Info", "script_game": "GlobalGame",
              "buy_price": 25, "sell_price": 12, "red_color": [1, 0.35, 0.3, 1], "green_color": [0.4, 1, 0.4, 1]})
    goods = grid("Goods", 0.06, 0.2, 0.34, 0.42, 4, 0.08, 0)
    # The goods on offer are the window's own: bread, fish, apples and cabbage.
    goods["components"][0]["fields"]["objects"] = [
        {"index": k, "condition": 100, "health": 100} for k in (12, 5, 6, 10)]
    mine = grid("Mine", 0.6, 0.2, 0.34, 0.42, 4, 0.08, 1)
    for g in (goods, mine):  # one fixed price each way, shown beside the grids
        g["components"][0]["fields"]["draw_price"] = False
    return window(root, "gwn_trade", f, [
        box("Backing"), box("Frame"), label("Money", 0.5, 0.09, 0.3, 0.05, 1.8),
        label("GoodsTitle", 0.23, 0.15, 0.3, 0.05, 1.7), label("MineTitle", 0.77, 0.15, 0.3, 0.05, 1.7),
        goods, mine, history("History", 0.42, 0.2, 0.16, 0.42),
        label("BuyCaption", 0.16, 0.68, 0.2, 0.05, 1.5), label("BuyPrice", 0.29, 0.68, 0.06, 0.05, 1.5),
        label("BuyArrow", 0.36, 0.68, 0.08, 0.05, 1.5), label("BuyMoney", 0.23, 0.75, 0.2, 0.05, 1.6),
        label("SellCaption", 0.7, 0.68, 0.2, 0.05, 1.5), label("SellPrice", 0.83, 0.68, 0.06, 0.05, 1.5),
        label("SellArrow", 0.9, 0.68, 0.08, 0.05, 1.5), label("SellMoney", 0.77, 0.75, 0.2, 0.05, 1.6),
        button("Buy", 0.23, 0.86), button("Back", 0.5, 0.86), button("Sell", 0.77, 0.86)])


def ships():
    root = "ShipsWindow"
    f = refs(root, {"button_back": "Back", "button_buy": "Buy", "button_sell": "Sell", "inventory_0": "Offer",
                    "inventory_1": "Fleet", "info": "Info", "lab_ships": "OfferTitle", "lab_yourships": "FleetTitle",
                    "lab_speed": "Speed", "lab_capacity": "Capacity", "lab_money": "Money", "lab_money1": "OfferPrice",
                    "lab_money2": "FleetPrice"})
    f.update({"script_windows": "GlobalWindows", "script_info": "Info", "script_game": "GlobalGame"})
    return window(root, "gwn_shop_ships", f, [
        box("Backing"), box("Frame"), label("Money", 0.5, 0.09, 0.3, 0.05, 1.8),
        label("OfferTitle", 0.25, 0.15, 0.3, 0.05, 1.7), label("FleetTitle", 0.75, 0.15, 0.3, 0.05, 1.7),
        grid("Offer", 0.08, 0.2, 0.36, 0.4, 4, 0.085, 0), grid("Fleet", 0.56, 0.2, 0.36, 0.4, 4, 0.085, 0),
        label("OfferPrice", 0.25, 0.64, 0.2, 0.05, 1.6), label("FleetPrice", 0.75, 0.64, 0.2, 0.05, 1.6),
        label("Info", 0.5, 0.7, 0.8, 0.05, 1.5), label("Speed", 0.5, 0.75, 0.5, 0.05, 1.5),
        label("Capacity", 0.5, 0.79, 0.5, 0.05, 1.5),
        button("Buy", 0.25, 0.87), button("Back", 0.5, 0.87), button("Sell", 0.75, 0.87)])


def siege():
    root = "SiegeWindow"
    f = refs(root, {"button_back": "Back", "button_buy": "Buy", "lab_money": "Money", "lab_price": "Price",
                    "lab_info": "Info"})
    f.update({"button_siege": [root + "/Entry%d" % i for i in range(4)], "price": [1500, 3000, 2500, 100],
              "objects": [84, 86, 85, 57], "script_windows": "GlobalWindows", "script_info": "Info",
              "script_game": "GlobalGame"})
    return window(root, "gwn_shop_siege", f, [
        box("Backing", 0.5, 0.5, 0.7, 0.84), box("Frame", 0.5, 0.5, 0.7, 0.84),
        label("Money", 0.5, 0.14, 0.3, 0.05, 1.8)]
        + [button("Entry%d" % i, 0.32, 0.28 + 0.11 * i, 0.26, 0.09, 1.4) for i in range(4)]
        + [label("Info", 0.64, 0.36, 0.3, 0.2, 1.6, 4, True), label("Price", 0.64, 0.52, 0.3, 0.05, 1.7),
           button("Buy", 0.64, 0.66), button("Back", 0.5, 0.84)])


def write(name, t):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(t, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("gwn_shop", shop())
    write("gwn_shop2", shop2())
    write("gwn_sale", sale())
    write("gwn_trade", trade())
    write("gwn_shop_ships", ships())
    write("gwn_shop_siege", siege())
    for s in STALLS:
        write(s[0], stall(*s))
