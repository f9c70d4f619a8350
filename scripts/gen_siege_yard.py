#!/usr/bin/env python3
"""Writes the templates of the self-driving engines, older gates and wall crushers
that a scene may carry, and the yard where they stand:

    python3 scripts/gen_siege_yard.py

Outputs (committed; the build never runs this script), all under
content/templates/siege_old/:
  ram_self.json        the self-driving ram: four crew places, strikes the gate
  catapult_self.json   the self-driving catapult: two places, drives at the enemy
  gate_new.json        the gate of two breakable leaves on hinges ("GateNew")
  gate_old.json        the oldest gate: two pushed leaves and its debris ("GateOld")
  wall_crusher.json    the crewless wall crusher with its side, health and animation relay
  well_crusher.json    the wheeled crusher on four physics wheels
and the scene content/scenes/SiegeOldYard.json, where they stand at two castle gates
(`ravenmarch --scene SiegeOldYard`); it copies the castle wall, sun and physics of
FightCastleNew, so re-run this after that scene changes.

Waypoints, the gate a crusher strikes and the crews are the scene's: a template
names only its own objects. Only these files are written.
"""

import json
import math
import os

import battle_layers as layers
from gen_battle_content import CONTENT, DARK_WOOD, IRON, WOOD, standin, write_json

DEBRIS = "templates/battle/engines/debris"
BAR = ["textures/loading/bar_empty", "textures/loading/bar_fill"]
HIT = {"volume": 0.8, "sound": ["sounds/gate_hit"]}
CRASH = {"volume": 1, "sound": ["sounds/gate_crash"]}


def bar3d(y):
    return {"name": "health_parent", "position": [0, y, 0], "scale": [2.5, 0.4, 1], "children": [
        {"name": "health_mesh", "components": [standin("cloth", (0.85, 0.1, 0.1, 1))]}]}


def clips(kind):
    return {"type": "LegacyAnimation", "fields": {
        "clips": ["animation/engines/%s/%s.clip.json" % (kind, c) for c in ("idle", "move", "load", "fire")],
        "clip": "idle", "wrap_mode": "loop"}}


def body(mass, size, center):
    return [{"type": "Rigidbody", "fields": {"mass": mass, "constraints": 112}},
            {"type": "BoxCollider", "fields": {"size": size, "center": center, "material": "wood"}},
            {"type": "AudioSource", "fields": {"play_on_awake": False}}]


def engine(name, kind, fields, places, extra_children=()):
    n = name
    f = {"place": [{"point": "%s/place_%d" % (n, i), "anim": 4} for i in range(len(places))],
         "target_point": n + "/target_point", "find_point": n + "/find_point", "see_point": n + "/see_point",
         "health_parent": n + "/health_parent", "health_mesh": n + "/health_parent/health_mesh",
         "center_point": n + "/see_point", "death_object": DEBRIS,
         "shot_point": n + "/shot_point_parent/shot_point", "shot_point_parent": n + "/shot_point_parent",
         "sound_fire": HIT, "sound_death": CRASH}
    f.update(fields)
    children = [{"name": "place_%d" % i, "position": list(p)} for i, p in enumerate(places)]
    children += [
        {"name": "target_point", "position": [0, 0, 60]},
        {"name": "find_point", "position": [0, 0, -2.5]},
        {"name": "see_point", "position": [0, 3, 0]},
        bar3d(4),
        {"name": "shot_point_parent", "position": [0, 2.6, 1], "children": [{"name": "shot_point"}]},
    ]
    children += list(extra_children)
    return {"name": n, "layer": layers.ENGINE, "components": [
        standin(kind), clips(kind)] + body(800, [2.4, 2.5, 3.5], [0, 1.25, 0]) + [
        {"type": "sc_siege_new", "fields": f}], "children": children}


def ram_self():
    return engine("ram_self", "engine_ram", {
        "type": 1, "projectile": 0, "speed": 1.5, "health": 1500, "health_max": 1500, "damage": 500,
        "stop_distance": 5, "mobility": 20, "range": 40, "range_min": 0, "target_type": [3]},
        [(-1.3, 0, -1), (1.3, 0, -1), (-1.3, 0, 1), (1.3, 0, 1)])


def catapult_self():
    return engine("catapult_self", "engine_catapult", {
        "type": 0, "projectile": 3, "speed": 1.5, "health": 1000, "health_max": 1000, "damage": 500,
        "force": 60000, "range": 120, "range_min": 25, "controlled": True, "target_type": [1],
        "mobility": 20, "visual_projectile": "catapult_self/loaded_stone"},
        [(-1, 0, -2), (1, 0, -2)],
        [{"name": "loaded_stone", "position": [0, 2, -1], "scale": [0.6, 0.6, 0.6],
          "components": [standin("stone", IRON)]}])


def leaf(name, x, hinge_x):
    return {"name": name, "position": [x, 2.6, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 400, "use_gravity": False, "drag": 3, "angular_drag": 5}},
        {"type": "BoxCollider", "fields": {"size": [2.8, 5, 0.4], "material": "wood"}}] + ([
            {"type": "HingeJoint", "fields": {"anchor": [hinge_x, 0, 0], "axis": [0, 1, 0], "break_force": 400000,
                                              "break_torque": 400000, "use_limits": True, "min_angle": 0,
                                              "max_angle": 0}}] if hinge_x is not None else []),
        "children": [{"name": "model", "scale": [2.95, 5, 0.4], "components": [standin("box", WOOD)]}]}


def broken(name, x):
    planks = [{"name": "plank_%d" % i, "layer": layers.PROJECTILE, "position": [dx, 0.6 + 0.5 * i, -1.2],
               "components": [{"type": "Rigidbody", "fields": {"mass": 30}},
                              {"type": "BoxCollider", "fields": {"size": [0.3, 2.2, 0.3], "material": "wood"}}],
               "children": [{"name": "model", "scale": [0.3, 2.2, 0.3], "components": [standin("box", DARK_WOOD)]}]}
              for i, dx in enumerate([-0.9, 0.1, 0.8])]
    return {"name": name, "active": False, "position": [x, 0, 0], "children": planks}


def gate_new():
    n = "GateNew"
    return {"name": n, "layer": layers.SCENERY, "components": [
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "sc_gate_new", "fields": {
            "health": 1000, "health_max": 1000, "audio_source": n, "sound_crash": CRASH["sound"], "textures": BAR,
            "gate": [{"gate": n + "/leaf_%d" % i, "gate_damage": n + "/broken_%d" % i,
                      "rigid_body": n + "/leaf_%d" % i, "joint": n + "/leaf_%d" % i} for i in range(2)]}}],
        "children": [leaf("leaf_0", -1.5, -1.5), leaf("leaf_1", 1.5, 1.5), broken("broken_0", -1.5),
                     broken("broken_1", 1.5)]}


def gate_old():
    n = "GateOld"
    debris = broken("debris", 0)
    debris["components"] = [{"type": "AudioSource", "fields": {"play_on_awake": False, "clip": "sounds/gate_crash"}}]
    return {"name": n, "layer": layers.SCENERY, "tag": "gate", "components": [
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "sc_gate_old", "fields": {
            "health": 1000, "gate": n + "/model", "gate_destoy": n + "/debris", "gate_0": n + "/leaf_0",
            "gate_1": n + "/leaf_1", "stop_ob": n + "/stop_ob", "sound_damage": HIT, "textures": BAR,
            "audio_source": n}}],
        "children": [
            {"name": "model", "position": [0, 5.5, 0], "scale": [6.2, 1, 0.6], "components": [standin("box", DARK_WOOD)]},
            leaf("leaf_0", -1.5, None), leaf("leaf_1", 1.5, None), debris,
            {"name": "stop_ob", "components": [{"type": "NavObstacle", "fields": {
                "shape": "box", "size": [6.4, 5, 2], "center": [0, 2.5, 0]}}]}]}


def wall_crusher():
    n = "wall_crusher"
    return {"name": n, "layer": layers.ENGINE, "components": [standin("engine_ram", IRON)] +
            body(1200, [2.4, 2.5, 4], [0, 1.25, 0]) + [
        {"type": "sc_siege_old", "fields": {"team": 0, "health": 3000, "health_max": 3000, "draw_health": True,
                                             "target_point": n + "/bar_point", "death_ob": DEBRIS,
                                             "sound_death": CRASH}},
        {"type": "sc_wall_crusher2", "fields": {"script_siege": n, "speed": 3, "rotation_speed": 10, "gate_distance": 4.5,
                                                "damage": 100, "sound_hit": HIT["sound"]}}],
        "children": [{"name": "bar_point", "position": [0, 3, 0]},
                     {"name": "arm", "position": [0, 1.8, 1.5], "scale": [0.5, 0.5, 2.5],
                      "components": [standin("box", DARK_WOOD),
                                     {"type": "sc_wc_animator", "fields": {"script": n}}]}]}


def well_crusher():
    n = "well_crusher"
    wheels = [("wheel_fl", -1.2, 1.6), ("wheel_fr", 1.2, 1.6), ("wheel_rl", -1.2, -1.6), ("wheel_rr", 1.2, -1.6)]
    return {"name": n, "layer": layers.ENGINE, "components": [standin("engine_ram", WOOD)] + [
        {"type": "Rigidbody", "fields": {"mass": 1500}},
        {"type": "BoxCollider", "fields": {"size": [2.4, 1.5, 4.2], "center": [0, 1.2, 0], "material": "wood"}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "sc_well_crusher", "fields": {
            "torque": 900, "speed_max": 4, "sound_hit": HIT["sound"], "body": n + "/frame",
            "wheel_collider": ["%s/%s" % (n, w[0]) for w in wheels],
            "wheel": ["%s/%s/model" % (n, w[0]) for w in wheels]}}],
        "children": [{"name": "frame", "position": [0, 1.2, 0]}] + [
            {"name": w, "position": [x, 0.45, z], "components": [
                {"type": "WheelCollider", "fields": {"radius": 0.5, "suspension_distance": 0.3}}],
             "children": [{"name": "model", "scale": [0.3, 1, 1], "components": [standin("box", DARK_WOOD)]}]}
            for w, x, z in wheels]}


def main():
    for name, make in (("ram_self", ram_self), ("catapult_self", catapult_self), ("gate_new", gate_new),
                       ("gate_old", gate_old), ("wall_crusher", wall_crusher), ("well_crusher", well_crusher)):
        write_json("templates/siege_old/%s.json" % name, make())
    yard()


# ---- the yard: the older pieces at a castle gate --------------------------------------------

GATE_AT = (0, 0, 10)


def look(frm, to):
    """Quaternion [x, y, z, w] turning +z toward `to`, pitched down for a lower point."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.atan2(dx, dz)
    pitch = -math.atan2(dy, math.hypot(dx, dz))
    cy, sy = math.cos(yaw / 2), math.sin(yaw / 2)
    cp, sp = math.cos(pitch / 2), math.sin(pitch / 2)
    return [round(v, 5) for v in (cy * sp, sy * cp, -sy * sp, cy * cp)]


def placed(obj, at, face=GATE_AT, **fields):
    obj = json.loads(json.dumps(obj))
    obj["position"] = list(at)
    obj["rotation"] = look(at, (face[0], at[1], face[2]))
    for c in obj["components"]:
        if c["type"] in fields:
            c["fields"].update(fields[c["type"]])
    return obj


def castle_gate(gate, name, at, health):
    """A copy of the castle gate template under `name`, offline only (no view)."""
    g = json.loads(json.dumps(gate).replace('"Gate/', '"%s/' % name).replace('"Gate"', '"%s"' % name))
    g["name"] = name
    g["position"] = list(at)
    g["components"] = [c for c in g["components"] if c["type"] not in ("NetView", "sc_gate_network")]
    for c in g["components"]:
        if c["type"] == "sc_gate":
            c["fields"]["health"] = c["fields"]["health_max"] = health
            c["fields"].pop("net_view", None)
    return g


def yard():
    """Two castle gates in a wall: the wheeled crusher bursts its blows at "Gate", the
    wall crusher beats "GateEast" down and backs off; the older gates stand before the
    wall and the self-driving engines wait for a crew."""
    with open(os.path.join(CONTENT, "scenes", "FightCastleNew.json"), encoding="utf-8") as f:
        castle = {o.get("name"): o for o in json.load(f)["objects"]}
    with open(os.path.join(CONTENT, "templates", "battle", "gate.json"), encoding="utf-8") as f:
        gate = json.load(f)
    east = (18, 0, 10)
    wall = json.loads(json.dumps(castle["CastleWall"]))
    wall["children"] = [c for c in wall["children"] if c["name"] != "wall_3"]
    for i, x in enumerate((14, 22)):
        stub = json.loads(json.dumps(wall["children"][0]))
        stub["name"] = "stub_%d" % i
        stub["position"] = [x - wall["position"][0], 0, 0]
        stub["scale"] = [0.2, 1, 1]
        wall["children"].append(stub)
    cam_at = (-20, 16, -30)
    objects = [castle["Sun"], castle["Physics"],
               {"name": "Ground", "layer": layers.TERRAIN, "components": [
                   {"type": "BoxCollider", "fields": {"size": [400, 1, 400], "center": [0, -0.5, 0],
                                                      "material": "grass"}}],
                "children": [{"name": "turf", "scale": [120, 1, 120], "components": [standin("ground", (0.36, 0.48, 0.26, 1))]}]},
               {"name": "YardCamera", "tag": "MainCamera", "position": list(cam_at),
                "rotation": look(cam_at, (8, 1, 2)),
                "components": [{"type": "Camera", "fields": {"far_clip_plane": 400}}]},
               wall, castle_gate(gate, "Gate", GATE_AT, 10000), castle_gate(gate, "GateEast", east, 1500),
               placed(wall_crusher(), (18, 0, -14), face=east, sc_wall_crusher2={"gate_script": "GateEast"}),
               placed(well_crusher(), (0, 0.2, -12)),
               placed(ram_self(), (-10, 0, -14)),
               placed(catapult_self(), (-6, 0, -22)),
               placed(gate_new(), (-16, 0, -4), face=(-16, 0, -20)),
               placed(gate_old(), (8, 0, -6), face=(8, 0, -20))]
    write_json("scenes/SiegeOldYard.json", {"objects": objects})

if __name__ == "__main__":
    main()
