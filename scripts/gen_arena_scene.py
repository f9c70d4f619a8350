#!/usr/bin/env python3
"""Adds the arena tournament to content/scenes/NewArena.json: a ring of stand-in
walls with two gates and torches, the stands round it with their crowd (one
instanced renderer a cloth colour), the spawn groups, the tournament controller with its kinds and rounds, the
entry and bet panels and the round-goal label. Objects named "Arena*" belong to
this script and are replaced on every run; everything else in the scene is kept
as it stands, and the file keeps its formatting."""

import json
import math
import os

import battle_layers as layers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "content", "scenes", "NewArena.json")

RING = 12        # apothem of the octagonal ring
GROUPS = 6       # spawn groups around the ring
PER_GROUP = 3    # points per group
PRIZE = 5000

# Unit types of clan 8 that fight on foot with melee weapons, by skill.
EASY = [0, 1, 2, 3]
MEDIUM = [1, 2, 3, 6, 7, 8]
HARD = [6, 7, 8, 11, 12, 13]
ELITE = [11, 12, 13, 16, 17, 18]


def yaw(degrees):
    h = math.radians(degrees) / 2
    return [0, round(math.sin(h), 4), 0, round(math.cos(h), 4)]


def walls():
    out = []
    for i in range(8):
        a = i * 45
        x = RING * math.sin(math.radians(a))
        z = RING * math.cos(math.radians(a))
        out.append({"name": "ArenaWall%d" % i, "layer": layers.SCENERY,
                    "position": [round(x, 3), 0, round(z, 3)], "rotation": yaw(a),
                    "components": [{"type": "StandinModel", "fields": {"kind": "wall"}},
                                   {"type": "BoxCollider", "fields": {"size": [10, 6, 2], "center": [0, 3, 0],
                                                                      "material": "stone"}},
                                   {"type": "NavMeshSource", "fields": {"shape": "colliders"}}]})
    return out


TIERS = 3            # rows of the stands
TIER_DEPTH = 1.4     # each row's depth outward
TIER_RISE = 0.9      # and its rise over the one before
STAND_BASE = 5.6     # the first row's top, just under the wall's top
SEAT = 0.8           # one onlooker's width
CLOTH = [[0.55, 0.18, 0.15, 1], [0.2, 0.3, 0.55, 1], [0.35, 0.45, 0.2, 1], [0.6, 0.5, 0.25, 1],
         [0.45, 0.3, 0.45, 1], [0.5, 0.5, 0.5, 1]]
STONE = [0.6, 0.58, 0.52, 1]


def side_point(angle, r, along):
    """A point `along` metres along the ring side facing `angle`, `r` from the centre."""
    a = math.radians(angle)
    return [r * math.sin(a) + along * math.cos(a), r * math.cos(a) - along * math.sin(a)]


def stands():
    """The stands behind each wall, their rows rising outward, and the seated crowd."""
    rows, seats = [], []
    empty = 0
    for i in range(8):
        a = i * 45
        for k in range(TIERS):
            r = RING + 1 + TIER_DEPTH * (k + 0.5)
            length = 2 * r * math.tan(math.radians(22.5))
            top = STAND_BASE + TIER_RISE * k
            x, z = side_point(a, r, 0)
            rows.append({"name": "Row%d_%d" % (i, k), "position": [round(x, 3), 0, round(z, 3)], "rotation": yaw(a),
                         "scale": [round(length, 3), round(top, 3), TIER_DEPTH],
                         "components": [{"type": "StandinModel", "fields": {"kind": "box", "color": STONE}}]})
            n = int(length / SEAT)
            for j in range(n):
                empty = (empty * 1103515245 + 12345) % 2147483648
                if empty % 4 == 0:
                    continue  # a gap in the crowd
                along = (j - (n - 1) / 2) * SEAT
                px, pz = side_point(a, r, along)
                seats.append([round(px, 3), round(top, 3), round(pz, 3)])
    crowd = {"name": "ArenaCrowd", "components": [{"type": "StandinCrowd", "fields": {
        "kind": "spectator", "colors": CLOTH, "positions": seats, "face": [0, 0, 0]}}]}
    return [{"name": "ArenaStands", "children": rows}, crowd]


def gates_and_torches():
    out = []
    for g, a in enumerate([0, 180]):
        x, z = side_point(a, RING - 1.05, 0)
        out.append({"name": "ArenaGate%d" % g, "position": [round(x, 3), 0, round(z, 3)], "rotation": yaw(a),
                    "components": [{"type": "StandinModel", "fields": {"kind": "gate"}}]})
    torches = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        r = RING / math.cos(math.radians(22.5)) - 1.2
        torches.append({"name": "Torch%d" % i, "position": [round(r * math.sin(a), 3), 0, round(r * math.cos(a), 3)],
                        "components": [], "children": [
                            {"name": "Post", "scale": [0.2, 3.2, 0.2],
                             "components": [{"type": "StandinModel", "fields": {"kind": "box",
                                                                                "color": [0.35, 0.22, 0.12, 1]}}]},
                            {"name": "Flame", "position": [0, 3.2, 0], "scale": [0.45, 0.6, 0.45],
                             "components": [{"type": "StandinModel", "fields": {"kind": "box",
                                                                                "color": [1, 0.7, 0.2, 1]}}]}]})
    out.append({"name": "ArenaTorches", "children": torches})
    return out


def spawns():
    groups = []
    for g in range(GROUPS):
        a = g * 360 / GROUPS
        points = []
        for p in range(PER_GROUP):
            side = (p - (PER_GROUP - 1) / 2) * 12  # degrees apart along the ring
            r = RING - 4
            b = math.radians(a + side)
            # Each soldier faces the ring's centre.
            points.append({"name": "P%d" % p, "position": [round(r * math.sin(b), 3), 0, round(r * math.cos(b), 3)],
                           "rotation": yaw(a + side + 180)})
        groups.append({"name": "G%d" % g, "children": points})
    return {"name": "ArenaSpawns", "children": groups}


def rounds(*spec):
    return [{"max_unit": n, "win_kill": k, "winner": w} for n, k, w in spec]


def kinds():
    show = {"round": rounds((6, 0, False)), "player": False, "man_0": EASY, "man_1": EASY}
    return [
        show,
        {"round": rounds((2, 1, True), (4, 1, False), (5, 2, False)), "player": True, "man_0": EASY, "man_1": EASY},
        {"round": rounds((2, 1, True), (4, 2, False), (6, 2, False)), "player": True,
         "man_0": MEDIUM, "man_1": MEDIUM},
        {"round": rounds((3, 1, False), (4, 2, False), (6, 2, False), (2, 1, True)), "player": True,
         "man_0": HARD, "man_1": HARD},
        {"round": rounds((4, 1, False), (5, 2, False), (6, 3, False), (2, 1, True)), "player": True,
         "man_0": ELITE, "man_1": ELITE},
    ]


WHITE = [1, 1, 1, 1]
PANEL = [0.08, 0.07, 0.06, 0.85]


def box(name, x, y, w, h, color=PANEL):
    return {"name": name, "position": [x, y, 0], "scale": [w, h, 1],
            "components": [{"type": "gui_box", "fields": {"center": True, "axis": 0, "color": color}}]}


def label(name, x, y, w, h, size=1.1, active=True, color=WHITE):
    return {"name": name, "active": active, "position": [x, y, 0], "scale": [w, h, 1],
            "components": [{"type": "gui_label", "fields": {
                "center": True, "font_size": size, "depth": -2,
                "gui_style": {"alignment": 4, "normal": {"text_color": color}}}}]}


def button(name, x, y, w, h, text=""):
    return {"name": name, "position": [x, y, 0], "scale": [w, h, 1],
            "components": [{"type": "gui_box", "fields": {"center": True, "axis": 0,
                                                          "color": [0.35, 0.22, 0.1, 0.95]}},
                           {"type": "gui_button2", "fields": {
                               "center": True, "font_size": 1.2, "depth": -3, "text": text,
                               "gui_style_text": {"alignment": 4, "normal": {"text_color": WHITE}}}}]}


def panels():
    bet = {"name": "ArenaBet", "children": [
        box("Back", 0.5, 0.64, 0.46, 0.16),
        label("Caption", 0.5, 0.6, 0.44, 0.05),
        button("Bet500", 0.36, 0.67, 0.12, 0.06, "500"),
        button("Bet2500", 0.5, 0.67, 0.12, 0.06, "2500"),
        button("Bet5000", 0.64, 0.67, 0.12, 0.06, "5000"),
    ]}
    entry = {"name": "ArenaPanel", "active": False, "children": [
        box("Back", 0.5, 0.42, 0.46, 0.28),
        label("Payment", 0.5, 0.32, 0.44, 0.05),
        label("Profit", 0.5, 0.38, 0.44, 0.05),
        label("Money", 0.5, 0.44, 0.44, 0.05, color=[1, 0.92, 0.02, 1]),
        button("Fight", 0.4, 0.51, 0.16, 0.07),
        button("Exit", 0.6, 0.51, 0.16, 0.07),
        bet,
    ]}
    quit_button = button("ArenaQuit", 0.93, 0.05, 0.1, 0.05)
    info = label("ArenaInfo", 0.5, 0.2, 0.6, 0.07, size=1.6, active=False)
    return [entry, quit_button, info]


def controller():
    groups = [{"_transform": ["ArenaSpawns/G%d/P%d" % (g, p) for p in range(PER_GROUP)]} for g in range(GROUPS)]
    return {"name": "Arena", "components": [{"type": "sc_arena", "fields": {
        "profit": PRIZE, "type_index": 1, "type": kinds(), "spawn_pints": groups,
        "team_points": [{"_transform": []}, {"_transform": []}],
        "gui": "ArenaPanel", "gui_bet": "ArenaPanel/ArenaBet",
        "but_exit": "ArenaPanel/Exit", "but_quit": "ArenaQuit", "but_fight": "ArenaPanel/Fight",
        "but_bet_500": "ArenaPanel/ArenaBet/Bet500", "but_bet_2500": "ArenaPanel/ArenaBet/Bet2500",
        "but_bet_5000": "ArenaPanel/ArenaBet/Bet5000",
        "lab_payment": "ArenaPanel/Payment", "lab_profit": "ArenaPanel/Profit", "lab_bet": "ArenaPanel/ArenaBet/Caption",
        "lab_info": "ArenaInfo", "lab_money": "ArenaPanel/Money", "script_game": "Game"}}]}


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if not o.get("name", "").startswith("Arena")]
    for o in objects:
        # The show bout is watched from the stands.
        if o.get("template") == "templates/camera_rig":
            o["position"] = [0, 13, -24]
            o["rotation"] = [0.2164, 0, 0, 0.9763]
        # The controller starts the show bout at its match start.
        if o.get("name") == "Game":
            for c in o["components"]:
                if c["type"] == "sc_game":
                    c["fields"]["script_arena"] = "Arena"
    objects += walls() + gates_and_torches() + stands() + [spawns()] + panels() + [controller()]
    scene["objects"] = objects
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
