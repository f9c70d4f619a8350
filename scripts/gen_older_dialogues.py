#!/usr/bin/env python3
"""Writes the templates of the older dialogue windows under content/templates/.

    python3 scripts/gen_older_dialogues.py

gwn_lord_dialog: a lord met on the campaign map (window 38 of "GlobalMap_2"); its
buttons run the map window manager's numbered functions, whose answers are the
page numbers below. win_dialog: a townsperson (battle window 8 of a scene that does
without the dialogue engine); its functions talk, give fame and hire. Texts are
lines of the dialogue lines table. The output is committed; the build never runs
this script.
"""

from gen_politics_windows import button, frame, label, obj, window, write_templates


def page(text, buttons=(), back=False, function=0, money=0, name=""):
    p = {"name_text": name, "text": text, "button": list(buttons)}
    if back:
        p["back"] = True
    if function:
        p["function"] = function
    if money:
        p["money"] = money
    return p


def press(name, dialog=0, function=0, double_function=0, double_name=0, double_dialog=0, label_text=""):
    b = {"name": name, "name_text": label_text, "dialog": dialog}
    for k, v in (("function", function), ("double_function", double_function), ("double_name", double_name),
                 ("double_dialog", double_dialog)):
        if v:
            b[k] = v
    return b


def template_button():
    b = button("ButtonTemplate", (0.5, 0.5), (0.4, 0.07))
    b["active"] = False
    return b


# The lord's pages. The manager's functions answer: 6 low fame, 7 low respect, 8 throne
# supported, 9 refused, 10 supported already, 11 king already, 12 in a fight, 13 too few
# soldiers, 14 follows, 16 too many soldiers, 19 warlord already.
LORD_PAGES = [
    page(2, [press(7, function=2, label_text="Support my claim to the throne"),
             press(30, dialog=18, function=6, label_text="Support my claim to lead the armies"),
             press(23, function=4, label_text="Follow me"),
             press(27, function=5, label_text="Reinforce the squad"),
             press(33, function=7, double_function=1, double_name=34, double_dialog=17,
                   label_text="Go somewhere / attack a castle"),
             press(11, function=3, label_text="Attack")], name="greeting"),
    page(13), page(14), page(35), page(35), page(35),
    page(5, name="low fame"), page(6, name="low respect"), page(8, name="throne supported"),
    page(9, name="throne refused"), page(10, name="supported already"), page(12, name="king already"),
    page(24, name="in a fight"), page(25, name="too few soldiers"), page(26, name="follows"), page(35),
    page(28, name="too many soldiers"), page(64, name="no authority"), page(31, name="warlord supported"),
    page(32, name="warlord already"),
]

# The townsperson's pages; the hiring outcomes are pages 3 and 5 to 10.
TOWN_PAGES = [
    page(2, [press(0, function=2, label_text="Tell me about yourself"),
             press(15, function=4, label_text="Will you join my squad?")], function=1, name="greeting"),
    page(13, back=True, function=3, name="no time to talk"),
    page(131, name="his story; fame given"),
    page(14, name="not interested"),
    page(4, name="knows the player already"),
    page(16, back=True, name="joined"),
    page(17, [press(18, function=5, label_text="Pay the debt")], name="debt first"),
    page(19, name="in the squad already"),
    page(20, name="no money"),
    page(21, name="cannot join"),
    page(22, name="no soldier"),
]


def lord_dialog():
    # The left half: the preview stage shows the lord on the right.
    root, cx = "LordDialog", 0.3
    backdrop = frame((0.5, 0.86))
    backdrop["position"][0] = cx
    w = window(root, "gwn_dialog",
               {"button_back": "Back", "button_ui": "ButtonTemplate", "gui_text": "Text", "gui_name": "Name"},
               [backdrop, label("Name", (cx, 0.12), (0.44, 0.06), size=2.0),
                label("Text", (cx, 0.24), (0.44, 0.14), wrap=True, size=1.4),
                template_button(), button("Back", (cx, 0.88), (0.22, 0.07))],
               {"dialog": LORD_PAGES, "button_step": 0.085, "button_pos": [cx, 0.37],
                "button_scale": [0.42, 0.07]})
    return w


def town_dialog():
    root = "TownDialog"
    text = obj("Text", (0.5, 0.24), (0.44, 0.14), "gui_box",
               {"center": True, "box": False, "font_size": 1.4,
                "gui_style": {"alignment": 4, "word_wrap": True, "normal": {"text_color": [1, 1, 1, 1]}}})
    w = window(root, "win_dialog",
               {"button_back": "Back", "button_ui": "ButtonTemplate", "gui_text": "Text", "lab_money": "Money"},
               [frame((0.5, 0.76)), text, label("Money", (0.5, 0.34), (0.2, 0.06), size=1.8),
                template_button(), button("Back", (0.5, 0.82), (0.22, 0.07))],
               {"dialog": TOWN_PAGES, "button_step": 0.085, "button_pos": [0.5, 0.45],
                "button_scale": [0.42, 0.07]})
    return w


WINDOWS = {"gwn_lord_dialog": lord_dialog, "win_dialog": town_dialog}


if __name__ == "__main__":
    write_templates(WINDOWS)
