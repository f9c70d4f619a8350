#!/usr/bin/env python3
"""Writes the fortifications' content and places them in the battle scenes:

    python3 scripts/gen_fortifications.py

Outputs (committed; the build never runs this script):
  content/templates/battle/engines/landing_ship.json  the landing ship: hull, ramp, points
  content/templates/battle/cauldron.json               the oil cauldron over a gate
  content/animation/cauldron/                          its idle and pouring clips, controller
  content/sounds/oil_pour.wav                          the pour's hiss
  content/scenes/Fight_sea.json                        sea, beach and two landing ships
  content/scenes/FightCastleNew.json                   tower slots, defence towers, the cauldron,
                                                       the wall's stairs, the defenders' and
                                                       attackers' points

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
    tower, the cauldron on the wall at the gateway (hung by the castle's dressing), two
    stairs from the yard to the wall walk, and the battle's points: defenders on the walk
    and in the yard, attackers waiting before the wall. The wall runs along x at z = 10
    (6 high, 2 thick), the gateway between x = -3 and 3; attackers come from -z."""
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
             "components": [{"type": "NavObstacle", "fields": {"size": [3, 2, 2.5]}}]}] + climb(x)})
        towers.append({"stop_ob": "SiegeTowerSlots/%s/wall_stop" % slot, "platform_angle": 40,
                       "point": ["SiegeTowerSlots/%s/p%d" % (slot, k) for k in range(3)]})
    add.append(slots)
    # The castle towers are engines, which the walking mesh does not see: each slot keeps
    # its tower's ground clear of paths, or soldiers going round would walk into it.
    add.append({"name": "CastleDefence", "children": [
        {"name": "slot_%d" % i, "position": [x, 0, 14.5], "components": [
            {"type": "NavObstacle", "fields": {"size": [2.6, 9, 3.7], "center": [0, 4.5, 0]}}]}
        for i, x in enumerate([-26, 26])]})
    katel = json.loads(json.dumps(cauldron("GateCauldron", 1)).replace('"cauldron/', '"GateCauldron/'))
    # On the wall beside the gateway, clear of the gate's health bar over it; the oil
    # lands before the gate's edge, where the ram's crew crowds.
    katel["position"] = [CAULDRON_X, 6, 11]
    katel["rotation"] = [0, 1, 0, 0]  # it pours outward, onto the attackers at the gate
    # Its spout leans over the gateway: the oil falls on the ram's crew before the gate.
    for child in katel["children"]:
        if child["name"] in ("hit_point", "fire_point"):
            child["position"] = [CAULDRON_X - 1, -6, 3.0]
    # Hung by the castle's dressing only over a gate whose record names the cauldron.
    katel["active"] = False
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
        # A voxel a tenth of a metre high and a step of half a metre: the stairs' slope
        # is walkable (with the default quarter-metre voxel a step is one voxel).
        nav = fields_of(objs["Navigation"], "NavMeshSettings")
        nav["cell_height"] = 0.1
        nav["agent_climb"] = 0.5
        wall = objs["CastleWall"]
        wall["children"] = [c for c in wall["children"] if not c["name"].startswith("stair_")] + stairs()
        fight_obj = objs["Fight"]
        fight_obj["children"] = [c for c in fight_obj.get("children", []) if c.get("name") != "defence_points"]
        fight_obj["children"].append(defence_points())
        fight = fields_of(fight_obj, "sc_fight")
        fight["defence_angle"] = 180  # the wall's men face the field the attackers come from
        fight["attack_angle"] = 0
        # The battle takes its lists from here as they stand (the points lie on what they stand on).
        for group, key in (("point_archer", "points_archer"), ("point_sworder", "points_sworder"),
                           ("point_attack", "points_attack")):
            points = next(g for g in fight_obj["children"][-1]["children"] if g["name"] == group)
            fight[key] = ["Fight/defence_points/%s/%s" % (group, c["name"]) for c in points["children"]]

    patch_scene("FightCastleNew", names, add, edit)


CLIMB_RUN = 15  # metres before the wall over which a tower's inner stair climbs to the walk


def climb(x):
    """The way up an arrived tower from behind it to the wall walk: on the walking mesh
    from the start, cut off at the wall by the slot's obstacle until the bridge drops;
    its body (the tower's inner stair) stands only once the tower has come."""
    rise = math.atan2(WALL_TOP, CLIMB_RUN)
    length = math.hypot(WALL_TOP, CLIMB_RUN)
    # The top face runs from (z = wall face - run, 0) up to (wall face, 6); the box hangs below it.
    face = WALL_Z - 1
    cz = face - CLIMB_RUN / 2 + math.sin(rise) * 0.25
    cy = WALL_TOP / 2 - math.cos(rise) * 0.25
    at = {"position": [x, round(cy, 4), round(cz, 4)],
          "rotation": [round(-math.sin(rise / 2), 6), 0, 0, round(math.cos(rise / 2), 6)],
          "scale": [3, 0.5, round(length, 4)]}
    return [dict(name="climb_way", components=[{"type": "NavMeshSource", "fields": {
                "shape": "box", "size": [1, 1, 1]}}], **at),
            dict(name="climb", active=False, layer=layers.WALKABLE, components=[
                standin("box", WOOD), {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "material": "wood"}}],
                **at)]


STAIR_RUN = 16  # metres along the wall over which a stair climbs its 6
STAIR_TOP = 27.5  # each stair's landing reaches the walk this far out from the gateway
LANDING = 4  # the landing's length along the wall, level with the walk


def stairs():
    """Two ramps behind the wall, from the yard up to the wall walk, one each side of
    the gateway beyond the towers' landing places: the yard and the walk are one ground.
    The walking mesh takes a slope whose neighbouring cells differ by less than a
    step, so the ramps are gentle, and each ends in a landing beside the walk, along
    which the two join (a ramp's top edge alone is too short for the mesh to join)."""
    rise = math.atan2(WALL_TOP, STAIR_RUN)
    length = math.hypot(WALL_TOP, STAIR_RUN)
    out = []
    for side, name in ((-1, "stair_left"), (1, "stair_right")):
        high = side * (STAIR_TOP + LANDING)
        low = side * (STAIR_TOP + LANDING + STAIR_RUN)
        turn = rise if high > low else -rise
        # The top face runs from (low, 0) to (high, 6); the box hangs half its thickness below.
        nx, ny = -math.sin(turn), math.cos(turn)
        cx, cy = (low + high) / 2 - nx * 0.25, WALL_TOP / 2 - ny * 0.25
        def block():
            return [standin("box", (0.55, 0.55, 0.5, 1)),
                    {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "material": "stone"}}]
        out.append({"name": name, "layer": layers.WALKABLE, "position": [round(cx, 4), round(cy, 4), 2.25],
                    "rotation": [0, 0, round(math.sin(turn / 2), 6), round(math.cos(turn / 2), 6)],
                    "scale": [round(length, 4), 0.5, 2.5], "components": block()})
        out.append({"name": name + "_landing", "layer": layers.WALKABLE,
                    "position": [side * (STAIR_TOP + LANDING / 2), WALL_TOP / 2, 2.25],
                    "scale": [LANDING, WALL_TOP, 2.5], "components": block()})
    return out


TOWER_INDEX = 3  # the castle tower's entry in the battle's defence engine list
WALL_Z, WALL_TOP = 10, 6
TOWER_X = (-16, 16)  # where the siege towers' bridges land
CAULDRON_X = 3.6  # on the wall walk beside the gateway, clear of the gate's bar


def defence_points():
    """Where the defenders stand: archers along the wall walk, clear of the gateway,
    the cauldron and the towers' landing places; swordsmen at those landing places
    (they meet the bridges) and in the yard behind the gate."""
    archers = [x for x in range(-40, 41, 4)
               if abs(x) > CAULDRON_X + 2 and all(abs(x - t) > 3 for t in TOWER_X)]
    swordsmen = [(t + dx, WALL_TOP, WALL_Z + 0.5) for t in TOWER_X for dx in (-2, 2)]
    swordsmen += [(x, 0, z) for z in (14, 16.5) for x in (-3, 0, 3)]
    # The attackers wait before the wall, clear of the ram's and the towers' ways, until
    # the gate falls or a tower's bridge is down.
    attackers = [(x, 0, z) for z in (-12, -15, -18) for x in (-11, -8, -5, 5, 8, 11)]
    attackers += [(x, 0, z) for z in (-12, -15) for x in (-24, -21, 21, 24)]
    return {"name": "defence_points", "children": [
        {"name": "point_attack", "children": [
            {"name": "attack_%d" % i, "position": list(p)} for i, p in enumerate(attackers)]},
        {"name": "point_archer", "children": [
            {"name": "archer_%d" % i, "position": [x, WALL_TOP, WALL_Z + 0.2]} for i, x in enumerate(archers)]},
        {"name": "point_sworder", "children": [
            {"name": "sworder_%d" % i, "position": list(p)} for i, p in enumerate(swordsmen)]}]}


def main():
    write_json("templates/battle/engines/" + SHIP + ".json", landing_ship())
    cauldron_content()
    fight_sea()
    fight_castle()


if __name__ == "__main__":
    main()
