#!/usr/bin/env python3
"""Writes the dialogue trees of the townspeople: content/dialogues/<kind>.json.

    python3 scripts/gen_town_dialogues.py

Kinds: 2 hero in a tavern, 4 bookseller, 5 traveller, 6 musician, 7 local resident
(the barman and the waitress among them), 8 soldier, 9 production worker. Every line
is a text of the gwn_dialog table, so the trees speak every language the table has.
Node numbers are positions in a tree's node list; a tree's roots are tried in order.
The output is committed; the build never runs this script.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "dialogues")

# Node types.
NORMAL, RANDOM, CONDITION, BACK, RESET, CLOSE = 0, 1, 2, 3, 4, 8
BOOKS, HEROES, MELODIES, VISITORS = 9, 10, 11, 12
# Inserts: the player's and the respondent's names; unit 0 is the player, 1 the respondent.
INSERT_NAME, INSERT_PROFESSION = 3, 23
# Actions.
HIRE_HERO, BOT_PARAMS, HIRE_SOLDIER = 12, 18, 20
# Conditions.
BOT_PARAMS_TEST = 22
ACQUAINTANCE, STATE = 4, 2  # entries of a townsperson's memory


def text(*lines, insert=None):
    element = []
    for n in lines:
        e = {"text": n}
        if insert:
            e["insert"] = {"type": 0, "insert": insert}
        element.append(e)
    return [{"type": 0, "element": element}]


def node(name, **fields):
    out = {"name": name}
    out.update(fields)
    return out


GREETING = text(36, 37, 38, insert=[{"insert": INSERT_NAME, "unit": 0}])
LEAVE = node("leave", type=CLOSE, question=text(54))
BACK_NODE = node("back", type=BACK)


def tree(name, roots, nodes):
    return {"name": name, "element": roots, "nodes": nodes}


def resident():
    # 0 greeting, 1 leave, 2 back, 3 seen somebody, 4 who is in the tavern, 5 join,
    # 6 introduce yourself.
    return tree("Local resident", [0], [
        node("greeting", answer=GREETING + text(45, 47), element=[6, 3, 4, 5, 1]),
        LEAVE,
        BACK_NODE,
        node("seen somebody", question=text(176), answer=text(177, 178, 179, 181), element=[2, 1]),
        node("who is here", type=VISITORS, question=text(50), answer=text(61)),
        node("join the squad", question=text(15),
             condition={"type": 0, "element": [{"condition": BOT_PARAMS_TEST, "value_bool": True,
                                                "dialog_param_bot": STATE, "compare": 0, "value_int": 0}]},
             function={"element": [{"type": HIRE_SOLDIER}]}, answer=text(16), element=[2, 1]),
        node("introduce yourself", question=text(0),
             condition={"type": 0, "element": [{"condition": BOT_PARAMS_TEST, "value_bool": True,
                                                "dialog_param_bot": ACQUAINTANCE, "compare": 0, "value_int": 0}]},
             function={"element": [{"type": BOT_PARAMS, "dialog_param_bot": ACQUAINTANCE, "value_int": 1}]},
             answer=text(56), element=[2, 1]),
    ])


def tavern_hero():
    return tree("Hero in the tavern", [0], [
        node("greeting", answer=GREETING + text(45), element=[3, 4, 1]),
        LEAVE,
        BACK_NODE,
        node("about yourself", question=text(0),
             answer=text(130, insert=[{"insert": INSERT_PROFESSION, "unit": 1}]) + text(157, 158, 159),
             element=[4, 2, 1]),
        node("join me", question=text(15), answer=text(160, 187), element=[5, 2, 1]),
        node("hire", question=text(161), function={"element": [{"type": HIRE_HERO}]}, answer=text(162),
             element=[1]),
    ])


def bookseller():
    return tree("Bookseller", [0], [
        node("books", type=BOOKS, answer=text(166)),
        LEAVE,
    ])


def traveller():
    return tree("Traveller", [0], [
        node("greeting", answer=GREETING + text(46), element=[3, 1]),
        LEAVE,
        BACK_NODE,
        node("looking for somebody", type=HEROES, question=text(50), answer=text(61)),
    ])


def musician():
    return tree("Musician", [0], [
        node("melodies", type=MELODIES, answer=text(174)),
        LEAVE,
    ])


def busy(name, lines):
    return tree(name, [0], [node("busy", answer=text(*lines), element=[1]), LEAVE])


def main():
    trees = {2: tavern_hero(), 4: bookseller(), 5: traveller(), 6: musician(), 7: resident(),
             8: busy("Soldier", [13, 14, 24]), 9: busy("Production worker", [13, 35, 3])}
    for kind, t in trees.items():
        with open(os.path.join(OUT, "%d.json" % kind), "w", encoding="utf-8") as f:
            f.write("{\n")
            f.write('  "name": %s,\n' % json.dumps(t["name"], ensure_ascii=False))
            f.write('  "element": %s,\n' % json.dumps(t["element"]))
            f.write('  "nodes": [\n')
            f.write(",\n".join("    " + json.dumps(n, ensure_ascii=False) for n in t["nodes"]))
            f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
