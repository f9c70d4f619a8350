#!/usr/bin/env python3
"""Writes the level data of the field, sea and port battles:

    python3 scripts/gen_battle_levels.py

- content/maps/Fight_forest/landscape_N.nav.json: the walkable ground of each of the
  eleven terrain pieces, a height field 500 m across sampled from the piece's own
  terrain, and in each piece's template (templates/battle/scenery/landscape_N.json) the
  child "Ground": its terrain collider and the navigation source of that file;
- content/scenes/Fight_forest.json: the spawn points and combinations of the near,
  middle and far ranges and the catapult stop point;
- content/scenes/Fight_sea.json: the open water that follows the camera, the land
  behind the beach with its landscape table, weather and fog, the player's control,
  the ready button and horn, and the sides' spawn points (attackers on the water,
  defenders on the beach);
- content/battle/practice_Fight_sea.json, practice_Fight_port.json: the armies each
  level fights when opened without a map encounter;
- content/scenes/Fight_port.json: the harbour: water, harbour floor, quay, landing
  steps up to the quay, piers, houses, three landing ships with their routes, the land's
  landscape table, weather, fog, the player's control, ready button, horn and spawn
  points.

Only this script's objects (by name) are replaced in a scene, plus the few fields of
the shared "Game" and "Fight" objects it owns; every other object stays as it is.
Run it again after scripts/gen_battle_scenery.py (which rewrites the terrain pieces)
or scripts/gen_fortifications.py (the sea's ships). The build never runs it.
"""

import copy
import json
import math
import os

import battle_layers as layers
from gen_battle_content import DARK_WOOD, WOOD, standin
from gen_fortifications import landing_ship

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
SCENERY = "templates/battle/scenery"
MAPS = "maps/Fight_forest"

KINDS = ["plain", "snow", "desert", "plain", "snow", "desert", "plain", "snow", "desert", "plain", "plain"]
ROW_NAMES = ["Plain", "Snowy plain", "Desert plain", "Hills", "Snowy hills", "Desert hills", "Mountains",
             "Snowy mountains", "Desert mountains", "Second plain", "Second hills"]
WEATHER_KIND = {"plain": 0, "snow": 1, "desert": 2}  # sc_ls_castle::EnumLSWeather
PHYSIC = {"plain": "grass", "snow": "snow", "desert": "sand"}
NAV_HALF = 250     # the walkable square of a terrain piece: 500 m across
NAV_SPACING = 10   # metres between its samples (the mesh's voxels are finer anyway)

STONE = (0.55, 0.54, 0.5, 1)
PLASTER = (0.82, 0.76, 0.64, 1)
ROOF = (0.55, 0.25, 0.18, 1)
SAND = (0.76, 0.7, 0.5, 1)
SEA_COLOUR = [0.12, 0.3, 0.42, 1]


def read_json(rel):
    with open(os.path.join(CONTENT, rel), encoding="utf-8") as f:
        return json.load(f)


def write_json(rel, data, indent=None):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if indent is None:
            json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
        else:
            json.dump(data, f, indent=indent, ensure_ascii=False)
        f.write("\n")


def quat_x(degrees):
    h = math.radians(degrees) / 2
    return [round(math.sin(h), 6), 0, 0, round(math.cos(h), 6)]


def quat_y(degrees):
    h = math.radians(degrees) / 2
    return [0, round(math.sin(h), 6), 0, round(math.cos(h), 6)]


def fields_of(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind).setdefault("fields", {})


def box_collider(size, material, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center), "material": material}}


NAV_COLLIDERS = {"type": "NavMeshSource", "fields": {"shape": "colliders"}}


# ---- the terrain pieces ------------------------------------------------------------------

def terrain_height(terrain, x, z):
    """World height of a piece's terrain at world x, z (bilinear, as the renderer draws it)."""
    f = terrain["components"][0]["fields"]
    res = f["resolution"]
    size = f["size"]
    ox, oy, oz = terrain["position"]
    u = min(max((x - ox) / size[0] * (res - 1), 0), res - 1)
    v = min(max((z - oz) / size[2] * (res - 1), 0), res - 1)
    x0, z0 = min(int(u), res - 2), min(int(v), res - 2)
    fu, fv = u - x0, v - z0
    h = f["heights"]
    a = h[z0 * res + x0] * (1 - fu) + h[z0 * res + x0 + 1] * fu
    b = h[(z0 + 1) * res + x0] * (1 - fu) + h[(z0 + 1) * res + x0 + 1] * fu
    return oy + (a * (1 - fv) + b * fv) * size[1]


def terrain_pieces():
    for n, kind in enumerate(KINDS):
        rel = "%s/landscape_%d.json" % (SCENERY, n)
        piece = read_json(rel)
        terrain = next(c for c in piece["children"] if c["name"] == "Terrain")
        # The drawn terrain is lifted a hair over the scene's own grass; the ground that
        # soldiers stand on is not, so the field's box and the piece meet at one height.
        lift = terrain["position"][1]
        count = 2 * NAV_HALF // NAV_SPACING + 1
        heights = []
        for row in range(count):
            for col in range(count):
                x = -NAV_HALF + col * NAV_SPACING
                z = -NAV_HALF + row * NAV_SPACING
                heights.append(round(terrain_height(terrain, x, z) - lift, 3))
        nav = {"heightfields": [{"origin": [-NAV_HALF, 0, -NAV_HALF], "spacing": [NAV_SPACING, NAV_SPACING],
                                 "columns": count, "rows": count, "heights": heights, "area": 0}]}
        write_json("%s/landscape_%d.nav.json" % (MAPS, n), nav)
        f = terrain["components"][0]["fields"]
        # The collider lies under the drawn terrain, so ground rays meet what shows.
        at = [terrain["position"][0], 0, terrain["position"][2]]
        ground = {"name": "Ground", "layer": layers.TERRAIN, "position": at,
                  "components": [{"type": "TerrainCollider", "fields": {
                      "resolution_x": f["resolution"], "resolution_z": f["resolution"], "size": list(f["size"]),
                      "heights": list(f["heights"]), "material": PHYSIC[kind]}}],
                  "children": [{"name": "Walkable", "position": [-at[0], 0, -at[2]],
                                "components": [{"type": "NavMeshSource", "fields": {
                                    "shape": "file", "file": "%s/landscape_%d.nav.json" % (MAPS, n)}}]}]}
        piece["children"] = [c for c in piece["children"] if c.get("name") != "Ground"] + [ground]
        with open(os.path.join(CONTENT, rel), "w", encoding="utf-8") as out:
            json.dump(piece, out, ensure_ascii=False)
            out.write("\n")


# ---- scenes ------------------------------------------------------------------------------

def load_scene(scene):
    with open(os.path.join(CONTENT, "scenes", scene + ".json"), encoding="utf-8") as f:
        return json.load(f)


def save_scene(scene, data):
    with open(os.path.join(CONTENT, "scenes", scene + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def replace_objects(data, own_names, add, before="Fight"):
    """Drops this script's objects by name and puts `add` before the object `before`."""
    data["objects"] = [o for o in data["objects"] if o.get("name") not in own_names]
    at = next((i for i, o in enumerate(data["objects"]) if o.get("name") == before), len(data["objects"]))
    data["objects"][at:at] = add
    return {o.get("name"): o for o in data["objects"]}


def spawn_points(fight, points, combinations, near, far):
    """`points` in order; `combinations` pairs of indices, nearest first; the middle
    range starts at `near` and the far one at `far`."""
    own = ["SpawnUnit%d" % i for i in range(len(points))]
    fight["children"] = [c for c in fight.get("children", []) if not c["name"].startswith("SpawnUnit")]
    fight["children"][0:0] = [{"name": own[i], "position": list(p)} for i, p in enumerate(points)]
    f = fields_of(fight, "sc_fight")
    f["spawn_unit"] = ["Fight/" + n for n in own]
    f["spawn_combination"] = [{"value": list(c)} for c in combinations]
    f["fight_near_commbin"] = near
    f["fight_far_commbin"] = far


def forest():
    data = load_scene("Fight_forest")
    objs = replace_objects(data, ["CatapultStop"], [
        # Engines driving at their target stop short of the middle, where the lines meet.
        {"name": "CatapultStop", "components": [{"type": "sc_point_radius", "fields": {"radius": 10}}]}])
    # Pairs across the field: straight, and turned either way, at about 30, 70 and 130 m.
    points = [(0, 0, -15), (0, 0, 15), (-10, 0, -11), (10, 0, 11), (10, 0, -11), (-10, 0, 11),
              (0, 0, -35), (0, 0, 35), (-25, 0, -25), (25, 0, 25), (25, 0, -25), (-25, 0, 25),
              (0, 0, -65), (0, 0, 65), (-45, 0, -45), (45, 0, 45), (45, 0, -45), (-45, 0, 45)]
    spawn_points(objs["Fight"], points, [(2 * i, 2 * i + 1) for i in range(9)], 3, 6)
    fields_of(objs["Game"], "sc_game")["game_setting"]["catapult_stop_point"] = "CatapultStop"
    save_scene("Fight_forest", data)
    return data


def control_of(forest_data):
    """The forest's player control, ready button and horn, which the other levels share."""
    objs = {o.get("name"): o for o in forest_data["objects"]}
    game = objs["Game"]
    player = copy.deepcopy(next(c for c in game["components"] if c["type"] == "sc_player"))
    player.get("fields", {}).pop("squad_menu", None)  # the squad map is the forest's own
    audio = next(c for c in game["components"] if c["type"] == "AudioSource")
    sc_game = fields_of(game, "sc_game")
    horn = next(c for c in objs["Fight"]["children"] if c["name"] == "Horn")
    return {"player": player, "audio": audio, "defence_direction": sc_game["defence_direction"],
            "ready": objs["ReadyButton"], "horn": horn, "weather": objs["Weather"], "fog": objs["Fog"]}


def bind_player(game, control):
    """The player's control and the controller's sound on a level's "Game"."""
    game["components"] = [c for c in game["components"] if c["type"] not in ("sc_player", "AudioSource")]
    at = next(i for i, c in enumerate(game["components"]) if c["type"] == "sc_game") + 1
    game["components"][at:at] = [copy.deepcopy(control["player"])]
    game["components"].append(copy.deepcopy(control["audio"]))
    f = fields_of(game, "sc_game")
    f["script_player"] = "Game"
    f["audio_source"] = "Game"
    f["defence_direction"] = copy.deepcopy(control["defence_direction"])


def bind_control(objs, control):
    bind_player(objs["Game"], control)
    fight = objs["Fight"]
    fight["children"] = [c for c in fight.get("children", []) if c["name"] != "Horn"] + [copy.deepcopy(control["horn"])]
    ff = fields_of(fight, "sc_fight")
    ff["audio_horn"] = "Fight/Horn"
    ff["button_ready"] = "ReadyButton"
    ff["load_recources"] = True


def shore_landscape(mesh):
    """The land's table: ground colour, weather kind and footing by landscape index."""
    rows = []
    for n, kind in enumerate(KINDS):
        rows.append({"name": ROW_NAMES[n], "trees_name": "", "terrain_name": "",
                     "material_name": "materials/battle/scenery/castle_ground_" + kind, "floor_name": "",
                     "light_intensity": 1.5 if kind == "snow" else 1.7, "weather_type": WEATHER_KIND[kind],
                     "physic_material": PHYSIC[kind]})
    return {"name": "ShoreLandscape", "components": [{"type": "sc_ls_castle", "fields": {
        "script_game": "Game", "script_weather": "Weather", "mesh": mesh, "direction_light": "Sun",
        "landscape_index": -1, "land_scape": rows}}]}


def dressing(control, land):
    """Weather and fog as the field has them, led by this scene's landscape table."""
    weather = copy.deepcopy(control["weather"])
    w = fields_of(weather, "sc_weather_new")
    w.pop("script_landscape", None)
    w["script_landscape_castle"] = "ShoreLandscape"
    return [shore_landscape(land), weather, copy.deepcopy(control["fog"])]


def open_water(name, z, depth):
    """A water surface that follows the camera over the whole sea."""
    return {"name": name, "position": [0, -0.18, z], "components": [
        {"type": "Water", "fields": {"size": [900, depth], "color": SEA_COLOUR}},
        {"type": "sc_water_tiling", "fields": {"_camera": "Camera"}}]}


DRESSING = ["ShoreLandscape", "Weather", "Fog"]


def sea(control):
    data = load_scene("Fight_sea")
    # The land behind the beach (the ground's grass) takes the landscape's ground.
    add = [open_water("Sea", -150, 300)] + dressing(control, "Ground")
    add.append(copy.deepcopy(control["ready"]))
    objs = replace_objects(data, ["Sea", "Land", "ReadyButton"] + DRESSING, add)
    bind_control(objs, control)
    # Element 0 of a pair is the attackers' point, element 1 the defenders' (the side
    # "FightInfo" names): attackers who find no place aboard wade in from the shallows.
    spawn_points(objs["Fight"], [(0, 0, 28), (0, 0, -20), (-30, 0, 30), (30, 0, -22), (30, 0, 30), (-30, 0, -22)],
                 [(1, 0), (3, 2), (5, 4)], 1, 2)
    setting = fields_of(objs["Game"], "sc_game")["game_setting"]
    # No engines roll off a landing ship; the attackers' would stand in the sea.
    setting["catapults"] = False
    save_scene("Fight_sea", data)


QUAY_TOP = 0.0       # the quay and the town behind it
FLOOR = -2.0         # the harbour floor in front of it
SLIP_LENGTH = 12.0   # a slipway climbs from the floor to the quay over this run
SHIP_XS = [-22, 0, 22]
STEPS_WIDTH = 84      # the landing steps run between the piers


def house(name, x, z, w, d, h, turn=0):
    return {"name": name, "layer": layers.SCENERY, "position": [x, QUAY_TOP, z], "rotation": quat_y(turn),
            "components": [box_collider((w, h, d), "wood", (0, h / 2, 0)),
                           {"type": "NavMeshSource", "fields": {"shape": "colliders", "area": -1}}],
            "children": [
                {"name": "walls", "position": [0, h / 2, 0], "scale": [w, h, d], "components": [standin("box", PLASTER)]},
                {"name": "roof", "position": [0, h + 0.6, 0], "scale": [w + 0.4, 1.2, d + 0.4],
                 "components": [standin("box", ROOF)]}]}


def port(control):
    data = load_scene("Fight_port")
    slope = math.degrees(math.atan2(QUAY_TOP - FLOOR, SLIP_LENGTH))
    add = [
        open_water("Sea", -150, 300),
        # The harbour floor: waded by those who find no place aboard.
        {"name": "HarbourFloor", "layer": layers.TERRAIN, "position": [0, FLOOR - 0.5, -100],
         "components": [box_collider((400, 1, 200), "sand"), NAV_COLLIDERS]},
        # The quay's stone face along the water, flush with the town's ground.
        {"name": "Quay", "layer": layers.WALKABLE, "position": [0, (QUAY_TOP + FLOOR) / 2 - 0.5, 1.5],
         "components": [box_collider((400, QUAY_TOP - FLOOR + 1, 3), "stone"), NAV_COLLIDERS],
         "children": [{"name": "face", "scale": [400, QUAY_TOP - FLOOR + 1, 3],
                       "components": [standin("box", STONE)]}]},
    ]
    names = ["Sea", "HarbourFloor", "Quay", "Town", "Slipways", "Piers", "Houses", "ReadyButton"]
    # Landing steps along the quay between the piers, from the floor up onto it: wherever
    # a soldier comes off a ship or wades in, the way ashore is straight ahead.
    slips = {"name": "Slipways", "children": []}
    run = SLIP_LENGTH / math.cos(math.radians(slope))
    slips["children"].append({
        "name": "steps", "layer": layers.WALKABLE,
        "position": [0, (QUAY_TOP + FLOOR) / 2 - 0.25, -SLIP_LENGTH / 2], "rotation": quat_x(-slope),
        "components": [box_collider((STEPS_WIDTH, 0.5, run), "stone"), NAV_COLLIDERS],
        "children": [{"name": "stone", "scale": [STEPS_WIDTH, 0.5, run], "components": [standin("box", STONE)]}]})
    add.append(slips)
    piers = {"name": "Piers", "children": []}
    for i, x in enumerate([-46, 46]):
        piers["children"].append({
            "name": "pier_%d" % i, "layer": layers.WALKABLE, "position": [x, QUAY_TOP - 0.25, -14],
            "components": [box_collider((5, 0.5, 28), "wood"), NAV_COLLIDERS],
            "children": [{"name": "deck", "scale": [5, 0.5, 28], "components": [standin("box", DARK_WOOD)]}] + [
                {"name": "post_%d" % k, "position": [sx, FLOOR / 2 - 0.5, z], "scale": [0.4, -FLOOR + 1, 0.4],
                 "components": [standin("box", DARK_WOOD)]}
                for k, (sx, z) in enumerate([(s, z) for z in (-12, -4, 4, 12) for s in (-2.2, 2.2)])]})
    add.append(piers)
    houses = {"name": "Houses", "children": []}
    rows = [(-60, 24, 10, 8, 6), (-40, 26, 8, 10, 7), (-14, 34, 12, 8, 8), (14, 34, 12, 8, 8),
            (40, 26, 8, 10, 7), (60, 24, 10, 8, 6), (-70, 48, 10, 10, 7), (70, 48, 10, 10, 7),
            (-30, 60, 14, 9, 9), (30, 60, 14, 9, 9)]
    for i, (x, z, w, d, h) in enumerate(rows):
        houses["children"].append(house("house_%d" % i, x, z, w, d, h, 0 if i % 3 else 8 * (1 if x > 0 else -1)))
    add.append(houses)
    # Landing ships: in from 60 m out, the bow's ramp comes down on the quay over the slip.
    ship_names = []
    ramp_reach = 7 + 4 * math.cos(math.radians(22))  # ramp hinge ahead of the hull's centre, plus its boards
    stop_z = 2.5 - ramp_reach
    for i, x in enumerate(SHIP_XS):
        ship = "Ship%d" % i
        route = ship + "Route"
        path = [(x + (6 if i == 0 else -6 if i == 2 else 0), -62), (x + (2 if i == 0 else -2 if i == 2 else 3), -36),
                (x, stop_z)]
        add.append({"name": route, "children": [
            {"name": "p%d" % k, "position": [px, -0.2, pz]} for k, (px, pz) in enumerate(path)]})
        add.append({"name": ship + "Shore", "position": [x, QUAY_TOP, 4],
                    "components": [{"type": "NavObstacle", "fields": {"size": [6, 2, 3]}}]})
        desc = landing_ship(ship, ["%s/p%d" % (route, k) for k in range(len(path))], ship + "Shore")
        desc = json.loads(json.dumps(desc).replace('"landing_ship/', '"' + ship + '/'))
        desc["position"] = [path[0][0], -0.2, path[0][1]]
        add.append(desc)
        names += [route, ship + "Shore", ship]
        ship_names.append(ship)
    add += dressing(control, "Ground")
    add.append(copy.deepcopy(control["ready"]))
    objs = replace_objects(data, names + DRESSING, add)
    bind_control(objs, control)
    ground = objs["Ground"]
    box = fields_of(ground, "BoxCollider")
    box["size"] = [400, 1, 200]
    box["center"] = [0, -0.5, 103]
    box["material"] = "stone"
    objs["SpawnArea0"]["position"] = [0, 0, 14]
    objs["SpawnArea1"]["position"] = [0, 0, 46]
    f = fields_of(objs["Fight"], "sc_fight")
    f["water_fight"] = True
    f["start_points"] = True
    f["siege_ship"] = ship_names
    # Attackers (element 0) in the harbour, defenders (element 1) on the quay before the town.
    spawn_points(objs["Fight"], [(0, 0, -24), (0, 0, 14), (-30, 0, -26), (-30, 0, 16), (30, 0, -26), (30, 0, 16)],
                 [(0, 1), (2, 3), (4, 5)], 1, 2)
    setting = fields_of(objs["Game"], "sc_game")["game_setting"]
    setting["ship"] = [{"ship": s} for s in ship_names]
    setting["catapults"] = False
    save_scene("Fight_port", data)


def practice(scene, team, landscape, defenders, attackers):
    """The armies a level fights when it is opened without a map encounter: side 0
    leads with the player; `team` holds the shore."""
    def army(clan, count, player):
        groups = ([{"clan": clan, "type": 0, "count": 1, "count_alive": 1}] if player else []) + [
            {"clan": clan, "type": 0, "count": count, "count_alive": count}]
        return [{"unit": groups}]
    sides = [army(1, defenders if team == 0 else attackers, True), army(2, attackers if team == 0 else defenders, False)]
    write_json("battle/practice_%s.json" % scene,
               {"team": team, "landscape": landscape, "FU_0": sides[0], "FU_1": sides[1]}, indent=2)


def main():
    # The player holds the beach and watches the ships come; at the port he lands from one.
    practice("Fight_sea", 0, 0, 10, 16)
    practice("Fight_port", 1, 1, 12, 16)
    terrain_pieces()
    data = forest()
    control = control_of(data)
    sea(control)
    port(control)


if __name__ == "__main__":
    main()
