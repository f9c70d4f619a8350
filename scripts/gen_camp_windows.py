#!/usr/bin/env python3
"""Writes the templates of the campaign map's camp windows under content/templates/.

    python3 scripts/gen_camp_windows.py

The camp menu (window 74): make camp, or start hunting, fishing, forging or
reading. Laid out like the town windows (fractions of the screen, y from the
top); the scripts reach the map's objects by name. The output is committed; the
build never runs this script.
"""

from gen_politics_windows import button, frame, label, window, write_templates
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


WINDOWS = {"gwn_camp": camp}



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
            {"text": f"{root}/Panel/Attack/Caption", "language_type": GWN_OTHER_TYPE, "language_index": 93}]}}], [
        node("Panel", [rect((0, 0.5), (0, 0.5), (16, 0), (300, 200), (0, 0.5)), image(PANEL, True)], [
            node("Title", [rect((0, 1), (1, 1), (-14, -10), (-48, 48), (0.5, 1)), text(18)]),
            bar("Bar", (0, 0), (1, 0), (0, 76), (-40, 14)),
            node("Halves", [rect((0, 0), (1, 0), (0, 0), (-40, 120), (0.5, 0))], [
                half("Weapon", 0.5, 1), half("Camp", 0, 0.5)]),
            node("Attack", [rect((0.5, 0), (0.5, 0), (0, 8), (160, 30), (0.5, 0)), image([0.45, 0.15, 0.1, 1], True),
                            {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_siege",
                                                                        "method": "ButtonAttack"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), attack_caption])]),
            node("Close", [rect((1, 1), (1, 1), (-8, -8), (28, 28), (1, 1)), image([0.3, 0.24, 0.16, 1], True),
                           {"type": "Button", "fields": {"on_click": [{"target": root, "component": "fgwn_siege",
                                                                       "method": "ButtonClose"}]}}], [
                node("Caption", [rect((0, 0), (1, 1), (0, 0), (0, 0)), close_caption])])])])


WINDOWS.update({"fgwn_camp_reading": reading, "fgwn_camp_reading_row": reading_row, "fgwn_siege": siege})


if __name__ == "__main__":
    write_templates(WINDOWS)
