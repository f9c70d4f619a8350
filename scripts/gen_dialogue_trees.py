#!/usr/bin/env python3
# Writes the map's dialogue trees, content/dialogues/1.json (lords) and 3.json (heroes of
# the squad), from named nodes: children and roots are written as positions in the node
# table. Usage: scripts/gen_dialogue_trees.py content/dialogues
import json, sys

def txt(*lines, insert=None, cond=None):
    el = []
    for l in lines:
        e = {"text": l}
        if insert: e["insert"] = {"type": 0, "insert": insert}
        el.append(e)
    b = {"type": 0, "element": el}
    if cond: b["condition"] = cond
    return b

def c(kind, vb=True, **kw):
    d = {"condition": kind, "value_bool": vb}
    d.update(kw)
    return d

def all_(*tests): return {"type": 0, "element": list(tests)}
def fn(kind, **kw):
    d = {"type": kind}; d.update(kw); return d

PLAYER, RESP = 0, 1
WAR = c(15)
NOT_WAR = c(15, False)
SAME_CLAN = c(8)
OTHER_CLAN = c(8, False)
def slot(s, v): return c(11, True, unit=RESP, dialog_param=s, compare=0, value_int=v)

def build(name, roots, nodes):
    names = [n["name"] for n in nodes]
    assert len(set(names)) == len(names), "duplicate names"
    pos = {n: i for i, n in enumerate(names)}
    out = []
    for n in nodes:
        n = dict(n)
        if "element" in n:
            n["element"] = [pos[x] for x in n["element"]]
        out.append(n)
    return {"name": name, "element": [pos[r] for r in roots], "nodes": out}

def claim(what, name, condition, ask, slot_, fame, respect, persuade, action):
    """A claim the lord hears out: refused when already backed, or for too little fame or
    respect; otherwise the player may try to persuade him."""
    back_leave = ["back", "leave"]
    return [
        {"name": name[0], "type": 2, "condition": condition, "question": [txt(ask)],
         "element": [what + " supported", what + " unknown", what + " disrespected", what + " hearing"]},
        {"name": what + " supported", "condition": all_(slot(slot_, 1)), "answer": [txt(10)], "element": back_leave},
        {"name": what + " unknown", "condition": all_(c(fame, False)), "answer": [txt(5)], "element": back_leave},
        {"name": what + " disrespected", "condition": all_(c(respect, False)), "answer": [txt(6)],
         "element": back_leave},
        {"name": what + " hearing", "answer": [txt(3)], "element": ["persuade for " + what] + back_leave},
        {"name": "persuade for " + what, "question": [txt(persuade)], "function": {"element": [fn(action)]}},
    ]

greet = txt(36, 37, 38, insert=[{"insert": 3, "unit": PLAYER}])
lord_nodes = [
    # Roots, the first that holds opens the meeting.
    {"name": "ransom kept", "condition": all_(WAR, c(14, False), slot(3, 1)),
     "answer": [txt(129)], "element": ["leave"]},
    {"name": "threat", "condition": all_(WAR, c(14, False)),
     "answer": [txt(101, 102, 103, insert=[{"insert": 22, "unit": PLAYER}]), txt(104)],
     "element": ["offer ransom", "attack", "leave"]},
    {"name": "greeting", "answer": [greet, txt(45)],
     "element": ["attack", "demand ransom", "ransom paid", "negotiations over", "about the lord",
                 "looking for a lord", "claim the throne", "claim warlord", "follow me", "go to a place",
                 "attack a castle", "replenish", "swear allegiance", "sworn elsewhere", "renounce", "leave"]},
    {"name": "leave", "type": 8},
    {"name": "back", "type": 3},
    {"name": "restart", "type": 4},
    # War.
    {"name": "attack", "condition": all_(WAR), "question": [txt(53)],
     "function": {"element": [fn(7, value_int=5)]}, "answer": [txt(117)], "element": ["back", "leave"]},
    {"name": "offer ransom", "type": 6, "condition": all_(slot(1, 0)), "question": [txt(105)],
     "answer": [txt(126)]},
    {"name": "demand ransom", "type": 7, "condition": all_(WAR, slot(2, 0), slot(1, 0)),
     "question": [txt(104)], "answer": [txt(121)]},
    {"name": "ransom paid", "condition": all_(WAR, slot(2, 1)), "question": [txt(104)],
     "answer": [txt(124)], "element": ["back", "leave"]},
    {"name": "negotiations over", "condition": all_(WAR, slot(2, 0), slot(1, 1)), "question": [txt(104)],
     "answer": [txt(125)], "element": ["back", "leave"]},
    # Peace: who he is, where the others are.
    {"name": "about the lord", "condition": all_(NOT_WAR), "question": [txt(0)],
     "function": {"element": [fn(4, dialog_param=0, unit=RESP, value_int=1)]},
     "answer": [txt(48, insert=[{"insert": 5, "unit": RESP}]),
                txt(57, insert=[{"insert": 5, "unit": RESP}, {"insert": 9, "unit": RESP, "symbol": "&"}])],
     "element": ["where is your king", "back", "leave"]},
    {"name": "where is your king", "condition": all_(c(6, False, unit=RESP)), "question": [txt(68)],
     "function": {"element": [fn(3)]}, "answer": [txt(63)], "element": ["back", "leave"]},
    {"name": "looking for a lord", "type": 5, "condition": all_(NOT_WAR), "question": [txt(50)],
     "answer": [txt(61)]},
    # The throne and the warlord's command.
    *claim("throne", ["claim the throne"], all_(NOT_WAR, c(6, False, unit=PLAYER)), ask=1, slot_=4,
           fame=35, respect=36, persuade=7, action=35),
    *claim("warlord", ["claim warlord"], all_(NOT_WAR, SAME_CLAN, c(1, True, unit=PLAYER)), ask=29, slot_=5,
           fame=37, respect=38, persuade=30, action=36),
    # Orders a king or warlord gives a lord of his own state.
    {"name": "follow me", "condition": all_(SAME_CLAN, c(1, False, unit=PLAYER)), "question": [txt(23)],
     "function": {"element": [fn(31)]}, "answer": [txt(26)], "element": ["leave"]},
    {"name": "go to a place", "condition": all_(SAME_CLAN, c(1, False, unit=PLAYER)), "question": [txt(33)],
     "function": {"element": [fn(33)]}, "answer": [txt(26)], "element": ["back", "leave"]},
    {"name": "attack a castle", "condition": all_(SAME_CLAN, c(1, False, unit=PLAYER)), "question": [txt(34)],
     "function": {"element": [fn(32)]}, "answer": [txt(26)], "element": ["back", "leave"]},
    {"name": "replenish", "condition": all_(SAME_CLAN, c(1, False, unit=PLAYER)), "question": [txt(27)],
     "function": {"element": [fn(34)]}, "answer": [txt(26)], "element": ["back", "leave"]},
    # Allegiance.
    {"name": "swear allegiance", "type": 2,
     "condition": all_(NOT_WAR, OTHER_CLAN, c(4), c(6, True, unit=RESP)), "question": [txt(51)],
     "element": ["vassal unworthy", "vassal accepted"]},
    {"name": "vassal unworthy", "condition": all_(c(37, False)), "answer": [txt(70)], "element": ["back", "leave"]},
    {"name": "vassal accepted", "function": {"element": [fn(29)]},
     "answer": [txt(197, insert=[{"insert": 4, "unit": PLAYER}])], "element": ["leave"]},
    {"name": "sworn elsewhere", "condition": all_(OTHER_CLAN, c(4, False), c(6, True, unit=RESP)),
     "question": [txt(51)], "answer": [txt(97)], "element": ["back", "leave"]},
    {"name": "renounce", "condition": all_(SAME_CLAN, c(4, False), c(6, True, unit=RESP)), "question": [txt(78)],
     "answer": [txt(79)], "element": ["renounce yes", "restart"]},
    {"name": "renounce yes", "question": [txt(80)], "function": {"element": [fn(30)]},
     "answer": [txt(82, 83, 84, insert=[{"insert": 18, "unit": PLAYER}]), txt(88)], "element": ["leave"]},
]
# "restart" child of "renounce" gets the "No, I overreacted." label.
for n in lord_nodes:
    if n["name"] == "restart":
        n["question"] = [txt(81)]

hero_nodes = [
    {"name": "talk", "answer": [txt(2)], "element": ["about yourself", "leave"]},
    {"name": "the companion asks for a talk",
     "answer": [txt(205, 206, 207), txt(208, 209, 210, 211, 212)],
     "element": ["let him go", "persuade him"]},
    {"name": "leave", "type": 8},
    {"name": "back", "type": 3},
    {"name": "about yourself", "question": [txt(0)],
     "answer": [txt(130, insert=[{"insert": 23, "unit": RESP}])], "element": ["back", "leave"]},
    {"name": "let him go", "question": [txt(213)], "function": {"element": [fn(37)]},
     "answer": [txt(54)], "element": ["leave"]},
    {"name": "persuade him", "type": 2, "question": [txt(188)], "element": ["he stays", "he goes"]},
    {"name": "he stays", "condition": all_(c(27)), "function": {"element": [fn(38)]},
     "answer": [txt(214)], "element": ["leave"]},
    {"name": "he goes", "function": {"element": [fn(37)]},
     "answer": [txt(111, 112, 113, insert=[{"insert": 19, "unit": PLAYER}]), txt(54)], "element": ["leave"]},
]

root = sys.argv[1]
for f, tree in (("1.json", build("Lord", ["ransom kept", "threat", "greeting"], lord_nodes)),
                ("3.json", build("Hero of the squad", ["talk", "the companion asks for a talk"], hero_nodes))):
    with open(root + "/" + f, "w") as out:
        out.write('{\n  "name": %s,\n  "element": %s,\n  "nodes": [\n' % (json.dumps(tree["name"]), json.dumps(tree["element"])))
        out.write(",\n".join("    " + json.dumps(n, ensure_ascii=False) for n in tree["nodes"]))
        out.write("\n  ]\n}\n")
