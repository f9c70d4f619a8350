#!/usr/bin/env python3
"""Writes the templates of the campaign map's camp windows under content/templates/.

    python3 scripts/gen_camp_windows.py

The camp menu (window 74): make camp, or start hunting, fishing, forging or
reading. Laid out like the town windows (fractions of the screen, y from the
top); the scripts reach the map's objects by name. The output is committed; the
build never runs this script.
"""

from gen_army_windows import frame_around
from gen_encounter_windows import tumbler
from gen_politics_windows import button, frame, label, obj, toggle, window, write_templates
from gen_town_windows import localised

GWN_OTHER, SKILLS = 4, 13  # text tables of the layout's localiser
HUNTING, FISHING, READING = 104, 105, 113  # gwn_other
BLACKSMITHING = 24  # skills


def camp():
    root = "CampMenu"
    refs = {"button_back": "Back", "button_camp": "Camp", "button_hunting": "Hunting",
            "button_fishing": "Fishing", "button_forging": "Forging", "button_reading": "Reading",
            "lab_name": "Title", "lab_info": "Info"}
    activities = ["Hunting", "Fishing", "Forging", "Reading"]
    step = 0.17
    left = 0.5 - step * (len(activities) - 1) / 2
    w = window(root, "gwn_camp", refs, [
        frame((0.76, 0.8)), label("Title", (0.5, 0.17), (0.5, 0.07), size=2.2),
        label("Info", (0.5, 0.33), (0.66, 0.2), wrap=True, size=1.3),
        button("Camp", (0.5, 0.5), (0.3, 0.085))]
        + [button(a, (left + step * i, 0.65), (0.155, 0.085)) for i, a in enumerate(activities)]
        + [button("Back", (0.5, 0.8), (0.22, 0.075))])
    # The activities' faces are the layout's own.
    w["components"].append(localised(root, [("Hunting", GWN_OTHER, HUNTING), ("Fishing", GWN_OTHER, FISHING),
                                            ("Forging", SKILLS, BLACKSMITHING), ("Reading", GWN_OTHER, READING)]))
    return w


# The player menu (window 36, HUD button 5): a button menu over the character's own windows. Targets, in
# the order of the captions of button-menu table 1: skills, information, banners, the squad (shown for the
# player's army) and the appearance editor.
PLAYER_MENU = [("Level", 24, 0), ("Info", 37, 0), ("Flags", 48, 0), ("Squad", 61, 1), ("Character", 60, 0)]


def player_menu():
    root = "PlayerMenu"
    names = [n for n, _, _ in PLAYER_MENU]
    top, step = 0.26, 0.1
    return window(root, "gwn_open_window", {"button_back": "Back"},
                  [frame((0.4, 0.76))]
                  + [button(n, (0.5, top + step * i), (0.3, 0.08)) for i, n in enumerate(names)]
                  + [button("Back", (0.5, top + step * len(names) + 0.02), (0.22, 0.075))],
                  {"button": [f"{root}/{n}" for n in names], "window": [w for _, w, _ in PLAYER_MENU],
                   "function": [f for _, _, f in PLAYER_MENU], "index": 1})


WINDOWS = {"gwn_camp": camp, "gwn_open_window_player": player_menu}



# ---- the background windows (canvas units; each its own canvas under the map's popups) -------

INK = [0.97, 0.91, 0.76, 1]
PANEL = [0.12, 0.09, 0.06, 0.92]
GWN_OTHER_TYPE = 4


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchor_min": list(anchor_min), "anchor_max": list(anchor_max),
                                                "pivot": list(pivot), "anchored_position": list(pos),
                                                "size_delta": list(size)}}


def image(color, raycast=False):
    return {"type": "Image", "fields": {"color": list(color), "raycast_target": raycast}}


def text(size=18, align=4, color=INK):
    return {"type": "Text", "fields": {"color": list(color), "font_size": size, "alignment": align,
                                       "word_wrap": True, "raycast_target": False, "text": ""}}


def node(name, components, children=()):
    return {"name": name, "components": components, "children": list(children)}


def bar(name, anchor_min, anchor_max, pos, size):
    """A frame with its fill: the fill's horizontal scale is the share shown."""
    return node(name, [rect(anchor_min, anchor_max, pos, size), image([0.05, 0.04, 0.03, 1])], [
        node("Fill", [rect((0, 0), (1, 1), (2, 0), (-4, -4), (0, 0.5)), image([0.85, 0.65, 0.25, 1])])])


def reading_row():
    root = "BookRow"
    return node(root, [
        rect((0, 1), (0, 1), (0, 0), (280, 48), (0, 1)), image([0.2, 0.16, 0.1, 1], True),
        {"type": "Button", "fields": {"on_click": [{"target": root, "component": "ui_list_element",
                                                    "method": "Select"}]}},
        {"type": "ui_list_element", "fields": {"image": f"{root}/Picture", "select": f"{root}/Select",
                                               "text": f"{root}/Name", "number": f"{root}/Number",
                                               "bar_0": f"{root}/Progress/Fill"}}], [
        node("Select", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image([0.95, 0.75, 0.3, 0.35])]),
        node("Picture", [rect((0, 0.5), (0, 0.5), (22, 0), (32, 32)), image([1, 1, 1, 1])]),
        node("Name", [rect((0, 1), (1, 1), (46, -3), (-54, 20), (0, 1)), text(14, 3)]),
        node("Number", [rect((1, 1), (1, 1), (-4, -3), (20, 16), (1, 1)), text(12, 5)]),
        bar("Progress", (0, 0), (1, 0), (23, 7), (-62, 7))])


def reading():
    root = "ReadingWindow"
    close_caption = text(16)
    close_caption["fields"]["text"] = "X"  # a mark, the same in every language
    return node(root, [
        {"type": "Canvas", "fields": {"sort_order": 1}}, rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "fgwn_camp_reading", "fields": {
            "list_books": f"{root}/Panel/Books", "bar": f"{root}/Panel/Bar/Fill",
            "audio_source": f"{root}/Panel", "text_name": f"{root}/Panel/Title",
            "text_bar": f"{root}/Panel/BarCaption"}}], [
        node("Panel", [rect((0, 0.5), (0, 0.5), (16, 0), (300, 320), (0, 0.5)), image(PANEL, True),
                       {"type": "AudioSource", "fields": {"play_on_awake": False}}], [
            node("Title", [rect((0, 1), (1, 1), (-14, -8), (-48, 28), (0.5, 1)), text(20)]),
            node("Books", [rect((0, 1), (1, 1), (0, -42), (-20, 200), (0.5, 1)),
                           {"type": "VerticalLayoutGroup", "fields": {"spacing": 4}},
                           {"type": "ui_list", "fields": {"number": False, "bar_1": False,
                                                          "prefab_slot": "templates/fgwn_camp_reading_row",
                                                          "parent_slot": f"{root}/Panel/Books"}}]),
            node("BarCaption", [rect((0, 0), (1, 0), (0, 34), (-20, 20), (0.5, 0)), text(16)]),
            bar("Bar", (0, 0), (1, 0), (0, 22), (-40, 14)),
            node("Close", [rect((1, 1), (1, 1), (-8, -8), (28, 28), (1, 1)), image([0.3, 0.24, 0.16, 1], True),
                           {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_camp_reading",
                                                                       "method": "ButtonClose"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), close_caption])])])])


def siege():
    root = "SiegeWindow"
    close_caption = text(16)
    close_caption["fields"]["text"] = "X"
    fill = [0.85, 0.65, 0.25, 1]

    def half(name, x_min, x_max):
        # The two halves share the fill: the first passes its frame exactly where the second
        # fills, and the second's mirrored fill in the first half lies under the first's frame.
        return node(name, [rect((x_min, 0), (x_max, 0), (0, 44), (-4, 14)), image([0.05, 0.04, 0.03, 1])], [
            node("Fill", [rect((0, 0), (1, 1), (2, 0), (-4, -4), (0, 0.5)), image(fill)])])

    attack_caption = text(18)
    return node(root, [
        {"type": "Canvas", "fields": {"sort_order": 1}}, rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "fgwn_siege", "fields": {
            "bar": f"{root}/Panel/Bar/Fill", "bar_camp": f"{root}/Panel/Halves/Camp/Fill",
            "bar_weapon": f"{root}/Panel/Halves/Weapon/Fill", "but_attack": f"{root}/Panel/Attack"}},
        {"type": "gwnui_language_elements", "fields": {"element": [
            {"text": f"{root}/Panel/Title", "language_type": GWN_OTHER_TYPE, "language_index": 78},
            {"text": f"{root}/Panel/Attack/Caption", "language_type": GWN_OTHER_TYPE, "language_index": 93},
            {"text": f"{root}/Panel/Storm/Caption", "language_type": GWN_OTHER_TYPE, "language_index": 7}]}}], [
        node("Panel", [rect((0, 0.5), (0, 0.5), (16, 0), (300, 200), (0, 0.5)), image(PANEL, True)], [
            node("Title", [rect((0, 1), (1, 1), (-14, -10), (-48, 48), (0.5, 1)), text(18)]),
            bar("Bar", (0, 0), (1, 0), (0, 76), (-40, 14)),
            node("Halves", [rect((0, 0), (1, 0), (0, 0), (-40, 120), (0.5, 0))], [
                half("Weapon", 0.5, 1), half("Camp", 0, 0.5)]),
            # Storming at once, without waiting for the siege works: the immediate storm.
            node("Storm", [rect((0, 0), (0, 0), (8, 8), (130, 30), (0, 0)), image([0.45, 0.15, 0.1, 1], True),
                           {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_siege",
                                                                       "method": "Attack"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(18)])]),
            node("Attack", [rect((1, 0), (1, 0), (-8, 8), (130, 30), (1, 0)), image([0.45, 0.15, 0.1, 1], True),
                            {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_siege",
                                                                        "method": "ButtonAttack"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), attack_caption])]),
            node("Close", [rect((1, 1), (1, 1), (-8, -8), (28, 28), (1, 1)), image([0.3, 0.24, 0.16, 1], True),
                           {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_siege",
                                                                       "method": "ButtonClose"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), close_caption])])])])


WINDOWS.update({"fgwn_camp_reading": reading, "fgwn_camp_reading_row": reading_row, "fgwn_siege": siege})


# ---- forging and hunting -------------------------------------------------------------------

IRON, WOOD = 41, 39  # the catalogue's iron and wood (other goods)
FISH, FRESH_MEAT, GAME_MEAT = 5, 24, 28
ADD_PRODUCT = 130  # gwn_other


def close_button(root, script, method="ButtonClose", name="Close"):
    caption = text(16)
    caption["fields"]["text"] = "X"  # a mark, the same in every language
    return node(name, [rect((1, 1), (1, 1), (-8, -8), (28, 28), (1, 1)), image([0.3, 0.24, 0.16, 1], True),
                       {"type": "Button", "fields": {"on_click": [{"target": root, "component": script,
                                                                   "method": method}]}}], [
        node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), caption])])


def item_cell(root, script, size, extra_fields=None, bars=False):
    """A slot showing an item's picture, its price and a frame lit when it is selected."""
    fields = {"image": f"{root}/Picture", "select": f"{root}/Select", "price": f"{root}/Price"}
    fields.update(extra_fields or {})
    components = [rect((0, 1), (0, 1), (0, 0), (size, size), (0, 1)), image([0.2, 0.16, 0.1, 1], True)]
    if script == "ui_inventory_item":
        components.append({"type": "Button", "fields": {"on_click": [{"target": root, "component": script,
                                                                      "method": "Select"}]}})
    components.append({"type": script, "fields": fields})
    children = [
        node("Select", [rect((0, 0), (1, 1), (0, 0), (0, 0)), dict(image([0.95, 0.75, 0.3, 0.8]), enabled=False)]),
        node("Picture", [rect((0, 0), (1, 1), (0, 5), (-8, -14)), image([0.62, 0.58, 0.5, 1])]),
        node("Price", [rect((0, 0), (1, 0), (0, 1), (0, 12), (0.5, 0)), text(10)])]
    if bars:
        children += [bar("Health", (0, 1), (1, 1), (0, -3), (-8, 4)), bar("Condition", (0, 1), (1, 1), (0, -8), (-8, 4))]
    return node(root, components, children)


def forging_slot():
    return item_cell("ForgeSlot", "ui_inventory_item_simple", 56)


def forging_offer():
    return item_cell("ForgeOffer", "ui_inventory_item", 42)


def hunting_slot():
    root = "CatchSlot"
    return item_cell(root, "ui_inventory_item", 56,
                     {"health": f"{root}/Health/Fill", "condition": f"{root}/Condition/Fill"}, bars=True)


def resource(name, color, y):
    """A swatch of the resource and the count the picked weapon needs."""
    return node(name, [rect((0, 0), (0, 0), (24, y), (90, 24), (0, 0))], [
        node("Swatch", [rect((0, 0.5), (0, 0.5), (0, 0), (20, 20), (0, 0.5)), image(color)]),
        node("Count", [rect((0, 0.5), (0, 0.5), (28, 0), (60, 24), (0, 0.5)), text(18, 3)])])


def text_button(name, anchor, pos, size, root, script, method, caption_text=""):
    caption = text(16)
    caption["fields"]["text"] = caption_text
    return node(name, [rect(anchor, anchor, pos, size, (0.5, 0)), image([0.45, 0.3, 0.12, 1], True),
                       {"type": "Button", "fields": {"on_click": [{"target": root, "component": script,
                                                                   "method": method}]}}], [
        node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), caption])])


def forging():
    root = "ForgingWindow"
    script = "fgwn_camp_forging"
    iron_color, wood_color = [0.55, 0.57, 0.62, 1], [0.55, 0.36, 0.18, 1]
    panel = node("Panel", [rect((0, 0.5), (0, 0.5), (16, 0), (300, 300), (0, 0.5)), image(PANEL, True),
                           {"type": "AudioSource", "fields": {"play_on_awake": False}}], [
        node("Title", [rect((0, 1), (1, 1), (-14, -8), (-48, 28), (0.5, 1)), text(20)]),
        node("Queue", [rect((0, 1), (1, 1), (0, -44), (-20, 124), (0.5, 1)),
                       {"type": "GridLayoutGroup", "fields": {"cell_size": [56, 56], "spacing": [6, 6]}}]),
        node("Speed", [rect((0, 0), (1, 0), (0, 96), (-20, 16), (0.5, 0)), text(11)]),
        node("BarCaption", [rect((0, 0), (1, 0), (0, 72), (-20, 20), (0.5, 0)), text(16)]),
        bar("Bar", (0, 0), (1, 0), (0, 60), (-40, 14)),
        text_button("Add", (0.5, 0), (0, 12), (200, 32), root, script, "ButtonAddObject"),
        close_button(root, script)])
    add = node("AddPanel", [rect((0, 0.06), (0.6, 0.94), (8, 0), (-16, 0)), image(PANEL[:3] + [1], True)], [
        node("Title", [rect((0, 1), (1, 1), (-14, -8), (-48, 28), (0.5, 1)), text(20)]),
        node("Offers", [rect((0, 0), (1, 1), (0, 22), (-24, -124)),
                        {"type": "GridLayoutGroup", "fields": {"cell_size": [42, 42], "spacing": [4, 4]}},
                        {"type": "ui_inventory", "fields": {"number": False, "health": False, "condition": False,
                                                            "destroy": False,
                                                            "prefab_slot": "templates/fgwn_camp_forging_offer",
                                                            "parent_slot": f"{root}/AddPanel/Offers"}}]),
        resource("Iron", iron_color, 44), resource("Wood", wood_color, 14),
        text_button("Forge", (1, 0), (-110, 14), (180, 34), root, script, "AddForgeWeapon"),
        close_button(root, script, "ButtonAddObjectClose")])
    add["components"][0]["fields"]["pivot"] = [0.5, 0.5]
    w = node(root, [
        {"type": "Canvas", "fields": {"sort_order": 1}}, rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": script, "fields": {
            "window_add_object": f"{root}/AddPanel", "prefab_slot": "templates/fgwn_camp_forging_slot",
            "parent_slot": f"{root}/Panel/Queue", "bar": f"{root}/Panel/Bar/Fill",
            "inv_add_objects": f"{root}/AddPanel/Offers", "audio_source": f"{root}/Panel",
            "text_name": f"{root}/Panel/Title", "text_bar": f"{root}/Panel/BarCaption",
            "text_iron": f"{root}/AddPanel/Iron/Count", "text_wood": f"{root}/AddPanel/Wood/Count",
            "text_speed": f"{root}/Panel/Speed", "iron_object": IRON, "wood_object": WOOD}},
        {"type": "gwnui_language_elements", "fields": {"element": [
            {"text": f"{root}/Panel/Add/Caption", "language_type": GWN_OTHER_TYPE, "language_index": ADD_PRODUCT},
            {"text": f"{root}/AddPanel/Forge/Caption", "language_type": GWN_OTHER_TYPE,
             "language_index": ADD_PRODUCT},
            {"text": f"{root}/AddPanel/Title", "language_type": SKILLS, "language_index": BLACKSMITHING}]}}],
        [panel, add])
    add["active"] = False
    return w


def hunting(kind, catch):
    root = "FishingWindow" if kind else "HuntingWindow"
    script = "fgwn_camp_hunting"
    return node(root, [
        {"type": "Canvas", "fields": {"sort_order": 1}}, rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": script, "fields": {
            "type": kind, "objects": catch, "prefab_slot": "templates/fgwn_camp_hunting_slot",
            "parent_slot": f"{root}/Panel/Catch", "bar": f"{root}/Panel/Bar/Fill", "audio_source": f"{root}/Panel",
            "text_name": f"{root}/Panel/Title", "text_bar": f"{root}/Panel/BarCaption"}}], [
        node("Panel", [rect((0, 0.5), (0, 0.5), (16, 0), (300, 300), (0, 0.5)), image(PANEL, True),
                       {"type": "AudioSource", "fields": {"play_on_awake": False}}], [
            node("Title", [rect((0, 1), (1, 1), (-14, -8), (-48, 28), (0.5, 1)), text(20)]),
            node("Catch", [rect((0, 1), (1, 1), (0, -44), (-20, 186), (0.5, 1)),
                           {"type": "GridLayoutGroup", "fields": {"cell_size": [56, 56], "spacing": [6, 6]}}]),
            node("BarCaption", [rect((0, 0), (1, 0), (0, 34), (-20, 20), (0.5, 0)), text(16)]),
            bar("Bar", (0, 0), (1, 0), (0, 22), (-40, 14)),
            close_button(root, script)])])


WINDOWS.update({"fgwn_camp_forging": forging, "fgwn_camp_forging_slot": forging_slot,
                "fgwn_camp_forging_offer": forging_offer, "fgwn_camp_hunting": lambda: hunting(0, [FRESH_MEAT, GAME_MEAT]),
                "fgwn_camp_fishing": lambda: hunting(1, [FISH]), "fgwn_camp_hunting_slot": hunting_slot})


# ---- the appearance editor (window 60) ---------------------------------------------------

HEAD, HAIR, BEARD, FACE = 136, 137, 138, 139  # gwn_other
# The preview stage draws its figure in the right part of the screen; the frame leaves it open.
FACE_STAGE_GAP = (0.52, 0.1, 0.93, 0.9)


def colour_picker(name, pos):
    """One cell per hair colour, each the cell picture tinted by its colour."""
    return obj(name, pos, (0.3, 0.06), "gui_inventory_simple1",
               {"scale": [6, 1], "slot_size": [0.036, 0.036], "fon_size": [0.042, 0.042],
                "scroll_size": 0, "box_element": False, "image_color": True,
                "texture_select": "gui/bar_frame"})


def player_face():
    root = "PlayerFace"
    rows = [("Head", "head", HEAD, 0.27), ("Hair", "hair", HAIR, 0.37), ("Beard", "beard", BEARD, 0.53),
            ("Face", "face", FACE, 0.69)]
    refs = {"button_back": "Back", "tum_helmet": "Helmet", "but_man": "Man", "but_woman": "Woman",
            "hair_color": "HairColour", "beard_color": "BeardColour"}
    children = [frame_around((0.05, 0.06, 0.95, 0.94), FACE_STAGE_GAP),
                toggle("Man", (0.2, 0.16), (0.16, 0.07)), toggle("Woman", (0.38, 0.16), (0.16, 0.07))]
    for name, field, _, y in rows:
        refs[f"button_{field}_left"] = f"{name}Left"
        refs[f"button_{field}_right"] = f"{name}Right"
        left, right = button(f"{name}Left", (0.12, y), (0.06, 0.07)), button(f"{name}Right", (0.42, y), (0.06, 0.07))
        left["components"][0]["fields"]["text"] = "<"  # marks, the same in every language
        right["components"][0]["fields"]["text"] = ">"
        children += [left, label(name, (0.27, y), (0.2, 0.07)), right]
    children += [colour_picker("HairColour", (0.135, 0.415)), colour_picker("BeardColour", (0.135, 0.575)),
                 tumbler("Helmet", (0.27, 0.79), (0.3, 0.065)), button("Back", (0.27, 0.87), (0.2, 0.07))]
    w = window(root, "gwn_player_face", refs, children, {"color_texture": "engine/gui/slider_thumb"})
    w["components"].append(localised(root, [(name, GWN_OTHER, text, "label") for name, _, text, _ in rows]))
    return w


WINDOWS["gwn_player_face"] = player_face


if __name__ == "__main__":
    write_templates(WINDOWS)
