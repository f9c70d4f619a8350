#!/usr/bin/env python3
"""Writes the village and town battle levels:
- content/scenes/FightVillageNew.json: an open village of houses, fences and yards round
  a square, without walls or gate. The attackers come from the south (-z) along the
  street, the village's people hold the square. A close-quarters scene ("near_battle"):
  no ready phase and no catapults.
- content/scenes/FightBigTownTower.json: a walled town with streets between houses, a
  gate in its front wall and a high tower. Its front (wall line at z = 10, the gate, the
  ram's path, the siege towers' slots and the castle defence slots) is the castle's, taken
  from content/scenes/FightCastleNew.json, so run this after that scene changes.
Each keeps its own objects (replaced on each run) and edits "Fight" and "Game" in place;
the rest of the scene file stays as it is. The landscape table, weather and fog are the
castle scenes' (scripts/gen_battle_scenery.py), the player's binding the field's
(shared through scripts/gen_battle_levels.py)."""

import json
import math
import os

import battle_layers as layers
import gen_battle_levels as levels
import gen_battle_scenery as scenery

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")

PLASTER = [[0.86, 0.8, 0.66, 1], [0.78, 0.7, 0.56, 1], [0.7, 0.6, 0.46, 1]]
THATCH = [[0.62, 0.5, 0.28, 1], [0.5, 0.36, 0.22, 1]]
TIMBER = [0.42, 0.3, 0.18, 1]
HAY = [0.82, 0.72, 0.36, 1]

# Houses: centre x, z, width (x), depth (z), wall height, yaw. The square, about 30 m
# across round (0, 12), and the streets leading out of it stay clear.
HOUSES = [
    (-22, -6, 7, 6, 3.2, 0), (-12, -9, 6, 5, 3.0, 0), (12, -9, 6, 5, 3.0, 0), (22, -6, 7, 6, 3.4, 0),
    (-25, 12, 6, 8, 3.2, 0), (25, 12, 6, 8, 3.2, 0),
    (-26, 28, 7, 6, 3.0, 8), (26, 28, 7, 6, 3.0, -8),
    (-14, 34, 7, 6, 3.4, 0), (14, 34, 7, 6, 3.2, 0), (0, 47, 11, 7, 4.5, 0),
    (-36, -2, 6, 5, 3.0, 12), (36, -4, 6, 5, 3.0, -10), (-38, 36, 6, 6, 3.0, -6), (38, 38, 6, 6, 3.0, 6),
]
# Fences round the yards: start and end on the ground.
FENCES = [
    ((-31, -14), (-17, -14)), ((17, -14), (31, -14)),
    ((-31, -14), (-31, -22)), ((31, -14), (31, -22)),
    ((-34, 20), (-34, 32)), ((34, 20), (34, 32)),
    ((-22, 40), (-8, 40)), ((8, 40), (22, 40)),
]
# Hay stacks, carts, a well: x, z, size.
CLUTTER = [
    ("Well", 9, 21, [1.6, 1.0, 1.6], [0.5, 0.5, 0.5, 1]),
    ("Hay0", -27, -18, [2.2, 1.8, 2.2], HAY), ("Hay1", 27, -19, [2.0, 1.6, 2.0], HAY),
    ("Hay2", -38, 26, [2.4, 2.0, 2.4], HAY), ("Cart", -7, 24, [1.6, 1.2, 3.0], TIMBER),
]

# Spawn points: near pairs first (the fight in the village), then farther ones.
SPAWN = [(0, -22), (0, 12), (0, -34), (0, 20), (0, -48), (0, 58)]
# The quick and online battles' spawn areas (centre x, z, half-extents x, z): the street
# south of the village and the square; the bomb's base on the road and its targets in
# the yards either side of the square.
VILLAGE_AREAS = {"SpawnArea0": (0, -30, 14, 5), "SpawnArea1": (0, 12, 10, 6)}
VILLAGE_BOMB = [(0, -30), (-16, 20), (16, 20)]


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, active=True):
    return scenery.obj(name, list(components), list(children), position, rotation, scale, active)


def comp(type_name, **fields):
    return scenery.comp(type_name, **fields)


def yaw(deg):
    return [0, round(deg, 2), 0]


def block(name, size, color, material="wood", position=None, rotation=None, children=()):
    """An obstacle: its collider on the object, the drawn cube on a scaled child."""
    w, h, d = size
    return obj(name, [comp("BoxCollider", size=[w, h, d], center=[0, h / 2, 0], material=material)],
               [obj("Body", [scenery.standin("box", color)], scale=[w, h, d])] + list(children),
               position=position, rotation=rotation)


def house(i, x, z, w, d, h, turn):
    roof = obj("Roof", [scenery.standin("box", THATCH[i % len(THATCH)])], position=[0, h, 0],
               scale=[w + 0.6, 1.6, d + 0.6])
    door = obj("Door", [scenery.standin("box", TIMBER)], position=[0, 0, -d / 2 - 0.02], scale=[1.1, 2.0, 0.05])
    return block(f"House{i}", [w, h, d], PLASTER[i % len(PLASTER)], "wood", [x, 0, z],
                 yaw(turn) if turn else None, [roof, door])


def fence(i, a, b):
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    turn = math.degrees(math.atan2(x1 - x0, z1 - z0))
    return block(f"Fence{i}", [0.15, 1.1, length], TIMBER, "wood", [(x0 + x1) / 2, 0, (z0 + z1) / 2],
                 yaw(turn))


def village():
    children = [house(i, *h) for i, h in enumerate(HOUSES)]
    children += [fence(i, a, b) for i, (a, b) in enumerate(FENCES)]
    children += [block(n, s, c, "wood" if n != "Well" else "stone", [x, 0, z]) for n, x, z, s, c in CLUTTER]
    for o in children:
        o["layer"] = layers.SCENERY
    return {"name": "Village", "layer": layers.SCENERY,
            "components": [comp("NavMeshSource", shape="colliders")], "children": children}


def fight_fields(fields, spawn, **flags):
    fields.update({
        "spawn_unit": [f"Fight/SpawnUnit{i}" for i in range(len(spawn))],
        "spawn_combination": [{"value": [0, 1]}, {"value": [2, 3]}, {"value": [4, 5]}],
        "fight_near_commbin": 1, "fight_far_commbin": 2,
        "audio_horn": "Fight/Horn", "load_recources": True,
    })
    fields.update(flags)


def fight_children(spawn):
    points = [{"name": f"SpawnUnit{i}", "position": [x, 0, z]} for i, (x, z) in enumerate(spawn)]
    horn = {"name": "Horn", "components": [{"type": "AudioSource",
                                             "fields": {"clip": "sounds/horn", "play_on_awake": False}}]}
    return points + [horn]


def components_of(o):
    return {c["type"]: c for c in o.get("components", [])}


def edit_game(game, control, catapults):
    levels.bind_player(game, control)
    components_of(game)["sc_game"]["fields"]["game_setting"]["catapults"] = catapults


# ---- the town ----------------------------------------------------------------------

TOWN_FRONT = 10       # the front wall's line, the castle's
TOWN_HALF_WIDTH = 48  # the walls run x = -48 .. 48
TOWN_BACK = 90
WALL = [0.55, 0.55, 0.5, 1]
TOWN_PLASTER = [[0.9, 0.86, 0.76, 1], [0.8, 0.74, 0.64, 1], [0.74, 0.66, 0.56, 1]]
TILES = [[0.66, 0.24, 0.16, 1], [0.5, 0.26, 0.2, 1]]
# The armies' points: the attackers before the gate, the townsfolk in the main street.
TOWN_SPAWN = [(0, -20), (0, 25), (0, -35), (0, 37), (0, -50), (0, 49)]
# Before the gate, and the cross street inside; the bomb goes from the road to the far
# ends of the cross street.
TOWN_AREAS = {"SpawnArea0": (0, -40, 30, 8), "SpawnArea1": (0, 45, 8, 3)}
TOWN_BOMB = [(0, -30), (-30, 49), (12, 49)]
# What the town's front shares with the castle, by name (the gate comes by its template).
FRONT = ["RamPath", "SiegeTowerSlots", "CastleDefence"]
GATE_TEMPLATE = "templates/battle/gate"


def wall_piece(name, x, z, turned=False):
    return obj(name, [scenery.standin("wall", WALL),
                      comp("BoxCollider", size=[10, 6, 2], center=[0, 3, 0], material="stone")],
               position=[x, 0, z], rotation=[0, 90, 0] if turned else None)


def town_walls():
    """A closed ring: the front wall with its gateway (x = -3 .. 3), two sides and a back."""
    pieces = []
    for i, x in enumerate([-44, -38, -28, -18, -8, 8, 18, 28, 38, 44]):
        pieces.append(wall_piece(f"front_{i}", x, TOWN_FRONT))
    for side, x in (("left", -TOWN_HALF_WIDTH), ("right", TOWN_HALF_WIDTH)):
        for i, z in enumerate(range(TOWN_FRONT + 5, TOWN_BACK, 10)):
            pieces.append(wall_piece(f"{side}_{i}", x, z, turned=True))
    for i, x in enumerate(list(range(-43, 44, 10)) + [43]):
        pieces.append(wall_piece(f"back_{i}", x, TOWN_BACK))
    corners = [(-TOWN_HALF_WIDTH, TOWN_FRONT), (TOWN_HALF_WIDTH, TOWN_FRONT),
               (-TOWN_HALF_WIDTH, TOWN_BACK), (TOWN_HALF_WIDTH, TOWN_BACK)]
    for i, (x, z) in enumerate(corners):
        pieces.append(obj(f"corner_{i}", [scenery.standin("tower", WALL),
                                          comp("BoxCollider", size=[5, 10, 5], center=[0, 5, 0], material="stone")],
                          position=[x, 0, z]))
    for o in pieces:
        o["layer"] = layers.SCENERY
    return {"name": "TownWall", "layer": layers.SCENERY,
            "components": [comp("NavMeshSource", shape="colliders")], "children": pieces}


def town_houses():
    """Four blocks of houses either side of the main street (x = -10 .. 10) and the cross
    street (z = 40 .. 58), clear of the ground behind the front wall the defenders hold."""
    children = []
    n = 0
    for zs in ((23, 34), (63, 76)):
        for xs in ((-38, -28, -18), (18, 28, 38)):
            for z in zs:
                for x in xs:
                    h = 4 + (n * 7) % 3
                    roof = obj("Roof", [scenery.standin("box", TILES[n % len(TILES)])], position=[0, h, 0],
                               scale=[7.6, 1.8, 6.6])
                    children.append(block(f"House{n}", [7, h, 6], TOWN_PLASTER[n % len(TOWN_PLASTER)], "stone",
                                          [x, 0, z], None, [roof]))
                    n += 1
    # The high tower over the town's square, and a fountain in it.
    children.append(obj("HighTower", [scenery.standin("tower", WALL),
                                      comp("BoxCollider", size=[7, 24, 7], center=[0, 12, 0], material="stone")],
                        [obj("Cap", [scenery.standin("box", TILES[0])], position=[0, 24, 0], scale=[8, 5, 8])],
                        position=[26, 0, 50], scale=[1.4, 2.4, 1.4]))
    children.append(block("Fountain", [3, 1, 3], [0.6, 0.6, 0.62, 1], "stone", [0, 0, 52]))
    for o in children:
        o["layer"] = layers.SCENERY
    return {"name": "Town", "layer": layers.SCENERY,
            "components": [comp("NavMeshSource", shape="colliders")], "children": children}


def castle_front():
    with open(os.path.join(SCENES, "FightCastleNew.json"), encoding="utf-8") as f:
        castle = json.load(f)
    objs = castle["objects"]
    front = [o for o in objs if o.get("template") == GATE_TEMPLATE or o.get("name") in FRONT]
    game = components_of(next(o for o in objs if o.get("name") == "Game"))["sc_game"]["fields"]
    keys = ("projectiles", "gate", "ram", "siege_towers", "siege_defence")
    return front, game["siege_defence"], {k: game["game_setting"][k] for k in keys if k in game["game_setting"]}


# ---- the scene files --------------------------------------------------------------------

BOMB = ["BombBase", "BombTarget0", "BombTarget1"]


def bomb_points(points):
    return [{"name": n, "position": [x, 0, z]} for n, (x, z) in zip(BOMB, points)]


def place_areas(by_name, areas):
    for name, (x, z, w, h) in areas.items():
        o = by_name[name]
        o["position"] = [x, 0, z]
        fields = components_of(o)["sc_area"].setdefault("fields", {})
        fields["width"], fields["height"] = w, h


def write_level(scene, mine, before_fight, after, fight_flags, spawn, catapults, control, areas, bomb,
                game_edit=None):
    path = os.path.join(SCENES, scene + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    mine = mine + BOMB
    before_fight = before_fight + bomb_points(bomb)
    own = set(mine) | {GATE_TEMPLATE}
    objs = [o for o in data["objects"] if o.get("name") not in own and o.get("template") not in own]
    by_name = {o.get("name"): o for o in objs}
    fight = by_name["Fight"]
    fight_fields(components_of(fight)["sc_fight"].setdefault("fields", {}), spawn, **fight_flags)
    fight["children"] = fight_children(spawn)
    edit_game(by_name["Game"], control, catapults)
    place_areas(by_name, areas)
    setting = components_of(by_name["Game"])["sc_game"]["fields"]["game_setting"]
    setting["bomb_base_point"] = BOMB[0]
    setting["bomb_target_point"] = BOMB[1:]
    if game_edit:
        game_edit(components_of(by_name["Game"])["sc_game"]["fields"])
    at = next(i for i, o in enumerate(objs) if o.get("name") == "Fight")
    objs[at:at] = before_fight
    objs += after
    data["objects"] = objs
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def surroundings(name):
    return [scenery.ls_castle_object(name, scenery.castle_pieces()),
            scenery.weather_object(castle=name), scenery.fog_object()]


def main():
    control = levels.control_of(levels.load_scene("Fight_forest"))
    write_level("FightVillageNew", ["Village", "VillageLandscape", "Weather", "Fog"], [village()],
                surroundings("VillageLandscape"), {"near_battle": True}, SPAWN, False, control, VILLAGE_AREAS,
                VILLAGE_BOMB)
    front, defence_engines, siege = castle_front()

    def town_game(fields):
        fields["siege_defence"] = defence_engines
        fields["game_setting"].update(siege)

    write_level("FightBigTownTower", ["TownWall", "Town", "TownLandscape", "Weather", "Fog"] + FRONT,
                [town_walls(), town_houses()] + front, surroundings("TownLandscape"),
                {"castle": True, "script_gate": "Gate"}, TOWN_SPAWN, True, control, TOWN_AREAS, TOWN_BOMB,
                town_game)


if __name__ == "__main__":
    main()
