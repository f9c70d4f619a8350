#!/usr/bin/env python3
"""Writes the town scene "TownInteriorNew" and its spawn-probe template.

    python3 scripts/gen_town_scene.py

The town is a battle scene in the empty mode: the battle controller "Game" makes and
runs the townspeople, and nothing starts a battle round. The streets are flat
ground with stand-in houses and walls along them; "Paths" holds the walking graph
as node and target-area markers that register at start (the authoring tools may
later record the lists straight into "Paths"). Until the town controller spawns
people itself, a few spawn probes stand at nodes of the graph. The output is
committed; the build never runs this script.
"""

import json
import os

import battle_layers as layers
import gen_battle_scenes as battle

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "scenes")
TEMPLATES = os.path.join(ROOT, "content", "templates", "town")
NAME = "TownInteriorNew"
MODE_EMPTY = 10
TOWN_FOLK_CLAN = 4

# Spawn probes sit on their own layer, which meets only soldiers and walls: the street's
# ground and everything else under a probe leave the spot free.
PROBE = 20
PROBE_MEETS = layers.SOLDIER + [layers.LOCAL_PLAYER, layers.SCENERY]

# The walking graph: name -> (x, z, radius, neighbours). A main street runs north to
# south, a cross street east to west; both are two-way. The alley off the east end is
# one-way into a dead end, where walkers stop.
NODES = {
    "N0": (0, -40, 1.5, ["N1"]),
    "N1": (0, -30, 1.5, ["N0", "N2"]),
    "N2": (0, -20, 1.5, ["N1", "N3"]),
    "N3": (0, -10, 1.5, ["N2", "X0"]),
    "X0": (0, 0, 2.0, ["N3", "S1", "W1", "E1"]),
    "S1": (0, 10, 1.5, ["X0", "S2"]),
    "S2": (0, 20, 1.5, ["S1", "S3"]),
    "S3": (0, 30, 1.5, ["S2", "S4"]),
    "S4": (0, 40, 1.5, ["S3"]),
    "W1": (-10, 0, 1.5, ["X0", "W2"]),
    "W2": (-20, 0, 1.5, ["W1", "W3"]),
    "W3": (-30, 0, 1.5, ["W2"]),
    "E1": (10, 0, 1.5, ["X0", "E2"]),
    "E2": (20, 0, 1.5, ["E1", "E3"]),
    "E3": (30, 0, 1.5, ["E2", "Alley"]),
    "Alley": (30, 8, 0.5, []),
}
# The market square around the crossing binds its nodes.
TARGETS = [("Market", (0, 0), (6, 6), (12, 12))]
PROBES = ["N1", "S3", "W2", "E2", "N3", "S1"]


def ignored_pairs():
    pairs = {tuple(p) for p in layers.ignored_pairs()}
    for layer in range(32):
        if layer not in PROBE_MEETS:
            pairs.add((min(layer, PROBE), max(layer, PROBE)))
    return sorted([a, b] for a, b in pairs)


def house(name, x, z, width, depth, kind="tower"):
    return {"name": name, "layer": layers.SCENERY, "position": [x, 0, z],
            "components": [{"type": "StandinModel", "fields": {"kind": kind}},
                           {"type": "BoxCollider", "fields": {"size": [width, 6, depth], "center": [0, 3, 0],
                                                              "material": "stone"}},
                           {"type": "NavMeshSource", "fields": {"shape": "colliders"}}]}


def houses():
    out = []
    # Rows along the main street's sides, leaving the cross street open.
    for i, z in enumerate([-35, -25, -15, 15, 25, 35]):
        out.append(house("HouseW%d" % i, -7, z, 6, 6))
        out.append(house("HouseE%d" % i, 7, z, 6, 6))
    for i, x in enumerate([-25, -15, 15, 25]):
        out.append(house("HouseN%d" % i, x, -7, 6, 6))
        out.append(house("HouseS%d" % i, x, 7, 6, 6))
    out.append(house("WallWest", -38, 0, 2, 20, "wall"))
    out.append(house("WallNorth", 0, -48, 20, 2, "wall"))
    out.append(house("WallSouth", 0, 48, 20, 2, "wall"))
    return out


def paths():
    markers = []
    for name, (x, z, radius, near) in NODES.items():
        markers.append({"name": name, "position": [x, 0, z], "components": [{"type": "sc_path_point", "fields": {
            "radius": radius, "near_point": ["Paths/" + n for n in near]}}]})
    for name, (x, z), size, size_point in TARGETS:
        markers.append({"name": name, "position": [x, 0, z], "components": [{"type": "sc_target", "fields": {
            "size": list(size), "size_point": list(size_point)}}]})
    return {"name": "Paths", "components": [{"type": "sc_path"}], "children": markers}


def probe_template():
    return {"name": "ManCollider", "layer": PROBE, "components": [
        {"type": "Rigidbody", "fields": {"is_kinematic": True, "use_gravity": False}},
        {"type": "SphereCollider", "fields": {"radius": 0.6, "center": [0, 0.9, 0], "is_trigger": True}},
        {"type": "sc_man_collider", "fields": {"script_game": "Game", "script_path": "Paths", "script_town": "Town"}},
    ]}


# Instruments musicians carry: entries appended to the scene's carried-object table.
# Their banks start empty (the game ships no recorded music yet); a bank's pieces are
# {"audio": <sound path>, "volume": v} entries.
INSTRUMENTS = [("lute", 1), ("drum", 1)]


def instrument_template(name):
    return {"name": name.capitalize(), "components": [
        {"type": "AudioSource", "fields": {"play_on_awake": False, "spatial_blend": 1}},
        {"type": "sc_take_object", "fields": {"audio_source": ".", "sound": []}},
    ]}


def probes():
    names = list(NODES)
    out = []
    for k, node in enumerate(PROBES):
        x, z, _, _ = NODES[node]
        p = probe_template()
        p["name"] = "Probe%d" % k
        p["position"] = [x, 0, z]
        p["components"][2]["fields"].update({
            "point": {"index": names.index(node)},  # the node as the markers register it
            "man": {"clan": TOWN_FOLK_CLAN, "type": 2 + k, "type_man": 1, "dialog": 0}})
        out.append(p)
    return out


def scene():
    s = battle.scene(NAME)
    keep = {"Sun", "Windows", "Network", "Projectiles", "Exploder", "Game"}
    objects = [o for o in s["objects"] if o["name"] in keep]
    game = next(o for o in objects if o["name"] == "Game")["components"][0]["fields"]
    game["game_mod"] = MODE_EMPTY
    game.pop("script_camera", None)
    game["take_object"] = game["take_object"] + [
        {"name": n, "anim_index": a, "doing": False, "take_object": "templates/town/" + n, "bone": 13}
        for n, a in INSTRUMENTS]
    game["navmesh"] = False
    game["game_setting"]["spawn_area"] = []  # nobody spawns for a battle here
    objects += [
        {"name": "Physics", "components": [{"type": "PhysicsScene", "fields": {
            "ignored_layer_pairs": ignored_pairs()}}]},
        {"name": "Ground", "layer": layers.TERRAIN, "scale": [6, 1, 6],
         "components": [{"type": "BoxCollider", "fields": {"size": [16, 1, 16], "center": [0, -0.5, 0],
                                                           "material": "stone"}},
                        {"type": "StandinModel", "fields": {"kind": "ground", "color": [0.55, 0.5, 0.42, 1]}}]},
        {"name": "Camera", "tag": "MainCamera", "position": [22, 24, -38], "rotation": [35, -30, 0],
         "components": [{"type": "Camera", "fields": {"far_clip_plane": 500, "near_clip_plane": 0.3}}]},
        {"name": "Town", "components": [{"type": "sc_town"}]},
        paths(),
    ] + houses() + probes()
    return {"objects": objects}


def main():
    # Markers register in scene order, so a probe's node index is its marker's position.
    with open(os.path.join(OUT, NAME + ".json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    os.makedirs(TEMPLATES, exist_ok=True)
    with open(os.path.join(TEMPLATES, "man_collider.json"), "w", encoding="utf-8") as f:
        json.dump(probe_template(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    for name, _ in INSTRUMENTS:
        with open(os.path.join(TEMPLATES, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(instrument_template(name), f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
