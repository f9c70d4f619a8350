#!/usr/bin/env python3
"""Writes the fortifications' content and places them in the battle scenes:

    python3 scripts/gen_fortifications.py

Outputs (committed; the build never runs this script):
  content/templates/battle/engines/landing_ship.json  the landing ship: hull, ramp, points
  content/templates/battle/cauldron.json               the oil cauldron over a gate
  content/animation/cauldron/                          its idle and pouring clips, controller
  content/sounds/oil_pour.wav                          the pour's hiss
  content/scenes/Fight_sea.json                        sea, beach and two landing ships
  content/scenes/FightCastleNew.json                   tower slots, defence towers, the cauldron

A scene keeps its own copy of a ship with the copy's paths, since a template's
references name the template's own root. Only this script's objects are replaced in
the scenes (by name); every other object stays as it is.
"""

import json
import math
import os
import random
import struct
import wave

import battle_layers as layers
from gen_battle_content import DARK_WOOD, IRON, WOOD, clip, key_track, standin, write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

SHIP = "landing_ship"
DEBRIS = "templates/battle/engines/debris"


# ---- the landing ship ----------------------------------------------------------------------

def landing_ship(name=SHIP, path=(), stop_ob=None):
    """A flat-bottomed boat, bow to +z: the ramp at the bow is raised while it sails and
    drops onto the beach when it lands; archers stand at the stern, swordsmen midships."""
    n = name
    children = [
        {"name": "hull", "position": [0, 0.5, 0], "scale": [5, 2, 14], "components": [standin("box", DARK_WOOD)]},
        {"name": "mast", "position": [0, 4.5, -1], "scale": [0.3, 7, 0.3], "components": [standin("box", WOOD)]},
        {"name": "sail", "position": [0, 5, -0.8], "scale": [4, 3.5, 0.1],
         "components": [standin("box", (0.85, 0.8, 0.7, 1))]},
        {"name": "ramp", "position": [0, 1.5, 7], "children": [
            {"name": "boards", "position": [0, 0, 2], "scale": [3.5, 0.15, 4], "components": [standin("box", WOOD)]}]},
        {"name": "bar_point", "position": [0, 3, 0]},
        {"name": "archer_points", "children": [
            {"name": "archer_%d" % i, "position": [x, 1.5, -5.5]} for i, x in enumerate([-1.5, 0, 1.5])]},
        {"name": "swordsman_points", "children": [
            {"name": "swordsman_%d" % i, "position": [x, 1.5, z]}
            for i, (x, z) in enumerate([(-1.2, 1), (1.2, 1), (-1.2, 3), (1.2, 3), (-1.2, 5), (1.2, 5)])]},
    ]
    ship = {"speed": 5, "platform_angle": -80, "platform_angle_open": 22, "ship": True, "platform": n + "/ramp",
            "archer_points": n + "/archer_points", "swordsman_points": n + "/swordsman_points",
            "_collider": n, "script_siege": n, "target_point": list(path)}
    if stop_ob:
        ship["stop_ob"] = stop_ob
    return {"name": n, "layer": layers.ENGINE, "components": [
        {"type": "BoxCollider", "fields": {"size": [5, 2, 14], "center": [0, 0.5, 0], "material": "wood"}},
        {"type": "sc_siege_old", "fields": {"health": 5000, "health_max": 5000, "draw_health": True,
                                            "target_point": n + "/bar_point", "body": n + "/hull",
                                            "death_ob": DEBRIS}},
        {"type": "sc_ship", "fields": ship}], "children": children}


# ---- the cauldron --------------------------------------------------------------------------

POUR = 5.0  # seconds the pour clip lasts: it tips, pours and rights itself


def cauldron(n="cauldron", team=0):
    """The pot tips toward its +z; the oil lands 6 below and 2.5 ahead, where the crowd is
    looked for. A castle scene keeps its own copy, on the defenders' side."""
    mask = sum(1 << l for l in [layers.SCENERY, layers.WALKABLE, layers.ENGINE] + layers.SOLDIER)

    def oil(colour, speed, size, rate):
        return {"type": "ParticleSystem", "fields": {
            "playing": False, "emission_rate": rate, "max_particles": 300, "lifetime": 1.2, "start_size": size,
            "start_color": list(colour), "start_velocity": [0, -speed, 0.6], "velocity_spread": [0.6, 0.5, 0.6],
            "gravity": [0, -6, 0], "box": [0.6, 0.2, 0.6]}}

    return {
        "name": n, "components": [
            {"type": "Animator", "fields": {"controller": "animation/cauldron/cauldron.controller.json"}},
            {"type": "AudioSource", "fields": {"clip": "sounds/oil_pour.wav", "volume": 0.8}},
            {"type": "sc_katel", "fields": {
                "team": team, "animator": n, "audio_source": n, "particle": n + "/pot/stream",
                "particle2": n + "/pot/steam", "hit_point": n + "/hit_point", "fire_point": n + "/fire_point",
                "layer_mask": mask}}],
        "children": [
            {"name": "pot", "position": [0, 0, 0], "children": [
                {"name": "body", "position": [0, 0.5, 0], "scale": [1.4, 1, 1.4], "components": [standin("box", IRON)]},
                {"name": "stream", "position": [0, 0.6, 0.8], "components": [oil((0.2, 0.15, 0.05, 1), 4, 0.25, 120)]},
                {"name": "steam", "position": [0, 0.8, 0.6], "components": [oil((0.85, 0.85, 0.8, 0.6), 1, 0.5, 40)]}]},
            {"name": "hit_point", "position": [0, -6, 2.5]},
            {"name": "fire_point", "position": [0, -6, 2.5]}]}


def cauldron_content():
    folder = "animation/cauldron/"
    write_json(folder + "cauldron_idle.clip.json", clip("cauldron_idle", 1.0, [
        key_track("pot", [(0, (0, 0, 0)), (1, (0, 0, 0))])], wrap="loop"))
    write_json(folder + "cauldron_pour.clip.json", clip("cauldron_pour", POUR, [
        key_track("pot", [(0, (0, 0, 0)), (0.8, (70, 0, 0)), (POUR - 0.8, (70, 0, 0)), (POUR, (0, 0, 0))])],
        events=[(0.8, "StartFire"), (POUR - 0.5, "FireFalse")], wrap="clamp_forever"))
    write_json(folder + "cauldron.controller.json", {
        "parameters": [{"name": "fire", "type": "bool"}],
        "layers": [{"name": "Base", "default_state": "idle", "states": [
            {"name": "idle", "clip": folder + "cauldron_idle.clip.json",
             "transitions": [{"to": "pour", "conditions": [{"parameter": "fire", "mode": "if"}]}]},
            {"name": "pour", "clip": folder + "cauldron_pour.clip.json",
             "transitions": [{"to": "idle", "conditions": [{"parameter": "fire", "mode": "if_not"}]}]}]}]})
    write_json("templates/battle/cauldron.json", cauldron())
    write_pour_sound()


def write_pour_sound():
    """A hiss that swells and fades: filtered noise, mono 16-bit at 22,050 Hz."""
    rate = 22050
    seconds = 3.5
    rng = random.Random(74)
    samples = []
    low = 0.0
    for i in range(int(seconds * rate)):
        t = i / rate
        low += (rng.uniform(-1, 1) - low) * 0.35  # soften the white noise
        env = min(1.0, t / 0.3) * min(1.0, (seconds - t) / 0.8) * (0.8 + 0.2 * math.sin(2 * math.pi * 3 * t))
        samples.append(int(max(-1.0, min(1.0, low * env * 1.6)) * 20000))
    path = os.path.join(CONTENT, "sounds", "oil_pour.wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


# ---- scenes --------------------------------------------------------------------------------

def patch_scene(scene, own_names, add, edit):
    """Replaces this script's objects (by name) in a scene, keeping its indentation, and
    lets `edit` change the named objects it must touch."""
    path = os.path.join(CONTENT, "scenes", scene + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["objects"] = [o for o in data["objects"] if o.get("name") not in own_names]
    by_name = {o.get("name"): o for o in data["objects"]}
    edit(by_name)
    # Before the battle's own objects, so the scene's order of the rest is unchanged.
    at = next((i for i, o in enumerate(data["objects"]) if o.get("name") == "Fight"), len(data["objects"]))
    data["objects"][at:at] = add
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def fields_of(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind).setdefault("fields", {})


SHELF = math.degrees(math.atan2(3, 30))  # the shallows rise 3 m over 30 m to the beach


def fight_sea():
    """A beach: land from z = 0 on, the sea below it, and two landing ships that sail
    in from 45 m out and drop their ramps at the water's edge."""
    add = [
        # The sea floor shelves up to the beach, so those who wade ashore can walk it.
        {"name": "Seabed", "layer": layers.TERRAIN, "position": [0, -3.5, -115],
         "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 170], "material": "sand"}},
                        {"type": "NavMeshSource", "fields": {"shape": "colliders"}}]},
        {"name": "Shallows", "layer": layers.TERRAIN, "position": [0, -2.0, -15.1],
         "rotation": [-math.sin(math.radians(SHELF) / 2), 0, 0, math.cos(math.radians(SHELF) / 2)],
         "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 30.3], "material": "sand"}},
                        {"type": "NavMeshSource", "fields": {"shape": "colliders"}}]},
        {"name": "Water", "position": [0, -0.25, -100], "scale": [400, 0.1, 200],
         "components": [standin("box", (0.16, 0.33, 0.48, 1))]},
        {"name": "Beach", "position": [0, 0.01, 6], "scale": [400, 0.02, 12],
         "components": [standin("box", (0.76, 0.7, 0.5, 1))]},
    ]
    names = ["Seabed", "Shallows", "Water", "Beach"]
    for i, x in enumerate([-12, 12]):
        ship = "Ship%d" % i
        route = ship + "Route"
        points = [(x, -52), (x + (3 if i == 0 else -3), -30), (x, -7.2)]
        add.append({"name": route, "children": [
            {"name": "p%d" % k, "position": [px, -0.2, pz]} for k, (px, pz) in enumerate(points)]})
        add.append({"name": ship + "Shore", "position": [x, 0, 1.5],
                    "components": [{"type": "NavObstacle", "fields": {"size": [6, 2, 3]}}]})
        desc = json.loads(json.dumps(landing_ship(ship, ["%s/p%d" % (route, k) for k in range(len(points))],
                                                  ship + "Shore")).replace('"' + SHIP + '/', '"' + ship + '/'))
        desc["position"] = [points[0][0], -0.2, points[0][1]]
        add.append(desc)
        names += [route, ship + "Shore", ship]

    def edit(objs):
        ground = objs["Ground"]
        box = fields_of(ground, "BoxCollider")
        box["size"] = [400, 1, 200]
        box["center"] = [0, -0.5, 100]
        objs["SpawnArea0"]["position"] = [0, 0, 40]
        objs["SpawnArea1"]["position"] = [70, 0, 14]
        fight = fields_of(objs["Fight"], "sc_fight")
        # The defenders form above the beach, facing the sea; attackers who find no
        # place on a ship wade in from the shallows.
        objs["Fight"]["children"] = [{"name": "SpawnUnit0", "position": [0, 0, 28]},
                                     {"name": "SpawnUnit1", "position": [0, 0, -20]}]
        fight["spawn_unit"] = ["Fight/SpawnUnit0", "Fight/SpawnUnit1"]
        fight["spawn_combination"] = [{"value": [0, 1]}]
        fight["fight_near_commbin"] = 1
        fight["fight_far_commbin"] = 1
        fight["water_fight"] = True
        fight["start_points"] = True
        fight["siege_ship"] = ["Ship0", "Ship1"]
        setting = fields_of(objs["Game"], "sc_game")["game_setting"]
        setting["ship"] = [{"ship": "Ship0"}, {"ship": "Ship1"}]

    patch_scene("Fight_sea", names, add, edit)


def fight_castle():
    """The castle's fortifications: two siege tower slots whose paths end at the wall
    with their bridges over it, two defence slots behind the wall each with a castle
    tower, and the cauldron on the wall at the gateway. The wall runs along x at
    z = 10 (6 high, 2 thick), the gateway between x = -3 and 3; attackers come from -z."""
    add = []
    names = ["GateLintel", "SiegeTowerSlots", "CastleDefence", "GateCauldron"]
    slots = {"name": "SiegeTowerSlots", "children": []}
    towers = []
    # They start beside the attackers' formation, whose idle soldiers push them.
    for i, x in enumerate([-16, 16]):
        slot = "slot_%d" % i
        slots["children"].append({"name": slot, "children": [
            {"name": "p%d" % k, "position": [x, 0, z]} for k, z in enumerate([-26, -8, 7.2])] + [
            {"name": "wall_stop", "position": [x, 6, 10],
             "components": [{"type": "NavObstacle", "fields": {"size": [3, 2, 2.5]}}]}]})
        towers.append({"stop_ob": "SiegeTowerSlots/%s/wall_stop" % slot, "platform_angle": 40,
                       "point": ["SiegeTowerSlots/%s/p%d" % (slot, k) for k in range(3)]})
    add.append(slots)
    add.append({"name": "CastleDefence", "children": [
        {"name": "slot_%d" % i, "position": [x, 0, 14.5]} for i, x in enumerate([-14, 14])]})
    katel = json.loads(json.dumps(cauldron("GateCauldron", 1)).replace('"cauldron/', '"GateCauldron/'))
    # On the wall beside the gateway, clear of the gate's health bar over it; the oil
    # lands before the gate's edge, where the ram's crew crowds.
    katel["position"] = [4.5, 6, 11]
    katel["rotation"] = [0, 1, 0, 0]  # it pours outward, onto the attackers at the gate
    add.append(katel)

    def edit(objs):
        game = fields_of(objs["Game"], "sc_game")
        defence = game["siege_defence"]
        if len(defence) < 4:
            defence.append({"name": "templates/battle/engines/siege_defence_tower"})
        setting = game["game_setting"]
        setting["siege_towers"] = towers
        # A slot's points go by engine kind: every kind stands on the slot's one spot.
        setting["siege_defence"] = [{"point": ["CastleDefence/slot_%d" % i] * len(defence), "siege_index": TOWER_INDEX}
                                    for i in range(2)]

    patch_scene("FightCastleNew", names, add, edit)


TOWER_INDEX = 3  # the castle tower's entry in the battle's defence engine list


def main():
    write_json("templates/battle/engines/" + SHIP + ".json", landing_ship())
    cauldron_content()
    fight_sea()
    fight_castle()


if __name__ == "__main__":
    main()
