#!/usr/bin/env python3
"""Writes the village battle level, content/scenes/FightVillageNew.json: an open village
of houses, fences and yards round a square, without walls or gate. The attackers come
from the south (-z) along the street, the village's people hold the square.

The level is a close-quarters scene ("near_battle"): no ready phase and no catapults.
It keeps its own objects (replaced on each run) and edits "Fight" and "Game" in place;
the rest of the scene file stays as it is. The landscape table, weather and fog are the
castle scenes' (scripts/gen_battle_scenery.py), the player's binding the field's
(scripts/gen_player_hud.py)."""

import json
import math
import os

import battle_layers as layers
import gen_battle_scenery as scenery
import gen_player_hud as player_hud

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "content", "scenes", "FightVillageNew.json")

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
    ("Well", 6, 18, [1.6, 1.0, 1.6], [0.5, 0.5, 0.5, 1]),
    ("Hay0", -27, -18, [2.2, 1.8, 2.2], HAY), ("Hay1", 27, -19, [2.0, 1.6, 2.0], HAY),
    ("Hay2", -38, 26, [2.4, 2.0, 2.4], HAY), ("Cart", -7, 24, [1.6, 1.2, 3.0], TIMBER),
]

# Spawn points: near pairs first (the fight in the village), then farther ones.
SPAWN = [(0, -22), (0, 12), (0, -34), (0, 20), (0, -48), (0, 58)]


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


def fight_fields(fields):
    fields.update({
        "spawn_unit": [f"Fight/SpawnUnit{i}" for i in range(len(SPAWN))],
        "spawn_combination": [{"value": [0, 1]}, {"value": [2, 3]}, {"value": [4, 5]}],
        "fight_near_commbin": 1, "fight_far_commbin": 2,
        "audio_horn": "Fight/Horn", "load_recources": True, "near_battle": True,
    })


def fight_children():
    points = [{"name": f"SpawnUnit{i}", "position": [x, 0, z]} for i, (x, z) in enumerate(SPAWN)]
    horn = {"name": "Horn", "components": [{"type": "AudioSource",
                                             "fields": {"clip": "sounds/horn", "play_on_awake": False}}]}
    return points + [horn]


def components_of(o):
    return {c["type"]: c for c in o.get("components", [])}


def edit_game(game, icons):
    comps = components_of(game)
    fields = comps["sc_game"].setdefault("fields", {})
    fields["script_player"] = "Game"
    fields["defence_direction"] = player_hud.DEFENCE_DIRECTION
    fields["audio_source"] = "Game"
    fields["game_setting"]["catapults"] = False  # a village fight has no room for them
    keep = [c for c in game["components"] if c["type"] not in ("sc_player", "AudioSource")]
    at = next(i for i, c in enumerate(keep) if c["type"] == "NetView")
    keep[at:at] = [{"type": "sc_player", "fields": player_hud.player_fields(icons)}]
    keep.append({"type": "AudioSource", "fields": {"play_on_awake": False}})
    game["components"] = keep


MINE = ["Village", "VillageLandscape", "Weather", "Fog"]


def main():
    icons = player_hud.use_icons()
    with open(SCENE, encoding="utf-8") as f:
        data = json.load(f)
    objs = [o for o in data["objects"] if o.get("name") not in MINE]
    by_name = {o.get("name"): o for o in objs}
    fight = by_name["Fight"]
    fight_fields(components_of(fight)["sc_fight"].setdefault("fields", {}))
    fight["children"] = fight_children()
    edit_game(by_name["Game"], icons)
    at = next(i for i, o in enumerate(objs) if o.get("name") == "Fight")
    objs[at:at] = [village()]
    objs += [scenery.ls_castle_object("VillageLandscape", scenery.castle_pieces()),
             scenery.weather_object(castle="VillageLandscape"), scenery.fog_object()]
    data["objects"] = objs
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
