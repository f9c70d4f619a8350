#!/usr/bin/env python3
"""Writes the older siege pieces' templates and animations on stand-in models.

    python3 scripts/gen_siege_old.py [ROOT]

content/templates/siege_old/: "catapult_old" (the crewless catapult), "tower_old"
(the arrow tower), "tower_old_stone" (the stone thrower) and "siege_tower_old";
content/animation/siege_old/: their controllers and clips. The throwers' firing
clips raise "Shoot" and "ShootFalse", which the relay on the animated model passes
on. Only these files are written; a scene places the pieces itself.
"""

import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
TEMPLATES = os.path.join(ROOT, "content", "templates", "siege_old")
ANIMATION = os.path.join(ROOT, "content", "animation", "siege_old")
ANIM = "animation/siege_old/"

ENGINE_LAYER = 16
STONE = "templates/battle/projectiles/stone"
FIRE_STONE = "templates/battle/projectiles/fire_stone"
DEBRIS = "templates/battle/engines/debris"
FREEZE_ROTATION = 112  # x, y and z: both older movers turn by hand and never tip over

WOOD = [0.5, 0.35, 0.2, 1]
DARK_WOOD = [0.35, 0.22, 0.12, 1]
STONE_GREY = [0.62, 0.6, 0.56, 1]
ROOF_RED = [0.55, 0.18, 0.12, 1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = position
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, position, scale, color):
    return obj(name, position, [comp("StandinModel", kind="box", color=color)], scale=scale)


def rotation_key(time, x):
    return {"time": time, "value": [x, 0, 0]}


def clip(name, length, wrap, bone, keys, events=()):
    data = {"name": name, "length": length, "wrap": wrap,
            "bones": [{"bone": bone, "rotation": [rotation_key(t, x) for t, x in keys]}]}
    if events:
        data["events"] = [{"time": t, "function": f} for t, f in events]
    return data


def state(name, clip_file, transitions):
    return {"name": name, "clip": ANIM + clip_file, "transitions": transitions}


def when(to, parameter, mode, threshold=None):
    condition = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        condition["threshold"] = threshold
    return {"to": to, "conditions": [condition]}


def after(to):
    """Leaves when the clip has played through once."""
    return {"to": to, "conditions": [], "exit_time": 1.0}


def animations():
    # The catapult's arm: cocked at rest, rocking while it drives, thrown and wound again.
    write(os.path.join(ANIMATION, "catapult_rest.clip.json"),
          clip("catapult_rest", 1.0, "loop", "arm", [(0, -35), (1, -35)]))
    write(os.path.join(ANIMATION, "catapult_drive.clip.json"),
          clip("catapult_drive", 1.0, "loop", "arm", [(0, -35), (0.5, -31), (1, -35)]))
    write(os.path.join(ANIMATION, "catapult_fire.clip.json"),
          clip("catapult_fire", 2.4, "once", "arm", [(0, -35), (0.35, 35), (0.8, 35), (2.0, -35), (2.4, -35)],
               [(0.35, "Shoot"), (2.1, "ShootFalse")]))
    write(os.path.join(ANIMATION, "catapult_old.controller.json"), {
        "parameters": [{"name": "doing", "type": "int"}],
        "layers": [{"name": "Base", "default_state": "rest", "states": [
            state("rest", "catapult_rest.clip.json",
                  [when("fire", "doing", "equals", 2), when("drive", "doing", "equals", 1)]),
            state("drive", "catapult_drive.clip.json",
                  [when("fire", "doing", "equals", 2), when("rest", "doing", "not_equal", 1)]),
            # The fire order stands for one frame only: the throw plays out whole.
            state("fire", "catapult_fire.clip.json", [after("rest")]),
        ]}]})
    # The arrow tower's bow string drawn and loosed; the stone thrower's sling.
    write(os.path.join(ANIMATION, "tower_idle.clip.json"), clip("tower_idle", 1.0, "loop", "arm", [(0, 0), (1, 0)]))
    write(os.path.join(ANIMATION, "tower_bow_fire.clip.json"),
          clip("tower_bow_fire", 1.0, "once", "arm", [(0, 0), (0.3, -25), (0.35, 10), (1.0, 0)],
               [(0.3, "Shoot"), (0.8, "ShootFalse")]))
    write(os.path.join(ANIMATION, "tower_sling_fire.clip.json"),
          clip("tower_sling_fire", 2.0, "once", "arm", [(0, -35), (0.4, 35), (0.9, 35), (1.7, -35), (2.0, -35)],
               [(0.4, "Shoot"), (1.8, "ShootFalse")]))
    for name, fire in (("tower_old", "tower_bow_fire.clip.json"), ("tower_old_stone", "tower_sling_fire.clip.json")):
        write(os.path.join(ANIMATION, name + ".controller.json"), {
            "parameters": [{"name": "fire", "type": "bool"}],
            "layers": [{"name": "Base", "default_state": "idle", "states": [
                state("idle", "tower_idle.clip.json", [when("fire", "fire", "if")]),
                state("fire", fire, [after("idle")]),
            ]}]})


def side_holder(root, team, health, bar, body):
    return comp("sc_siege_old", team=team, health=health, health_max=health, draw_health=True,
                target_point=root + "/" + bar, body=root + "/" + body, death_ob=DEBRIS)


def catapult_old():
    r = "catapult_old"
    return obj(r, layer=ENGINE_LAYER, components=[
        comp("Rigidbody", mass=1500, constraints=FREEZE_ROTATION),
        comp("BoxCollider", size=[2.4, 2.2, 3.6], center=[0, 1.1, 0], material="wood"),
        comp("AudioSource"),
        side_holder(r, 1, 3000, "bar", "model"),
        comp("sc_catapult_old", range=100, range_min=20, accuracy=3, damage=500, speed=4, rotation_speed=30,
             shoot_timer_max=4, shoot_point=r + "/shoot_point", bullet=STONE, bullet_fire=FIRE_STONE,
             animator=r + "/model", script_siege=r),
    ], children=[
        obj("model", components=[
            comp("StandinModel", kind="engine_catapult", color=[1, 1, 1, 1]),
            comp("Animator", controller=ANIM + "catapult_old.controller.json"),
            comp("sc_tower_shoot", script_catapult=r, bullet=r + "/model/load"),
        ], children=[obj("load", [0, 2.1, -1.1], [comp("StandinModel", kind="stone", color=STONE_GREY)])]),
        obj("shoot_point", [0, 2.8, 1.2]),
        obj("bar", [0, 3.4, 0]),
    ])


def tower_old(stones):
    r = "tower_old_stone" if stones else "tower_old"
    turret = r + "/turret"
    if stones:
        # The sling turns with the turret; the stone's pitch is set on the shoot point
        # for every throw, so there is no pitch part.
        model = obj("sling", [0, 0.2, 0], [
            comp("Animator", controller=ANIM + "tower_old_stone.controller.json"),
            comp("sc_tower_shoot", script_tower=r, bullet=turret + "/sling/load"),
        ], [
            obj("arm", [0, 0.6, 0], [comp("StandinModel", kind="box", color=DARK_WOOD)], scale=[0.25, 0.25, 2.4]),
            obj("load", [0, 0.9, -1.0], [comp("StandinModel", kind="stone", color=STONE_GREY)]),
        ])
        parts = dict(type=1, range=110, range_min=15, damage=500, shoot_timer_max=4, turret2=None,
                     shoot_point=turret + "/shoot_point", animator=turret + "/sling")
        turret_children = [model, obj("shoot_point", [0, 1.2, 1.2])]
    else:
        model = obj("bow", [0, 0.5, 0.4], [
            comp("Animator", controller=ANIM + "tower_old.controller.json"),
            comp("sc_tower_shoot", script_tower=r),
        ], [
            box("stock", [0, 0, 0.3], [0.15, 0.15, 1.6], WOOD),
            obj("arm", [0, 0, -0.2], [comp("StandinModel", kind="box", color=DARK_WOOD)], scale=[1.6, 0.06, 0.06]),
            obj("shoot_point", [0, 0, 1.2]),
        ])
        parts = dict(type=0, range=90, range_min=0, damage=500, shoot_timer_max=1.5, turret2=turret + "/bow",
                     shoot_point=turret + "/bow/shoot_point", animator=turret + "/bow")
        turret_children = [model]
    # A bow's accuracy narrows its spread of degrees; a sling's is the stone's sideways push.
    fields = dict(skin=False, arrow=0, accuracy=3 if stones else 60, rotation_speed=6, roof=r + "/roof", body=r + "/body",
                  turret=turret, see_point=r + "/see_point", bullet=STONE, bullet_fire=FIRE_STONE, script_siege=r)
    fields.update({k: v for k, v in parts.items() if v is not None})
    return obj(r, layer=ENGINE_LAYER, components=[
        comp("BoxCollider", size=[3, 9, 3], center=[0, 4.5, 0], material="stone"),
        comp("AudioSource"),
        side_holder(r, 0, 5000, "bar", "body"),
        comp("sc_tower_old", **fields),
    ], children=[
        obj("body", components=[comp("StandinModel", kind="tower", color=STONE_GREY)]),
        box("roof", [0, 11.4, 0], [3.6, 1.0, 3.6], ROOF_RED),
        obj("turret", [0, 9.0, 0], children=[box("base", [0, 0.2, 0], [1.4, 0.4, 1.4], DARK_WOOD)] +
            turret_children),
        obj("see_point", [0, 9.5, 0]),
        obj("bar", [0, 12.4, 0]),
    ])


def siege_tower_old():
    r = "siege_tower_old"
    places = [{"point": r + "/place_%d" % i, "anim": 7} for i in range(4)]
    return obj(r, layer=ENGINE_LAYER, components=[
        comp("StandinModel", kind="engine_tower", color=[1, 1, 1, 1]),
        comp("Rigidbody", mass=4000, constraints=FREEZE_ROTATION),
        comp("BoxCollider", size=[2.4, 9, 3.5], center=[0, 4.5, 0], material="wood"),
        comp("AudioSource"),
        comp("sc_siege", type=2, projectile=0, place=places, range=40, range_min=0, speed=1.5, mobility=20,
             health=2500, health_max=2500, target_type=[], controlled=False, takeover=False, team=1,
             find_point=r + "/find_point", see_point=r + "/see_point", find_radius=2.5,
             health_parent=r + "/health_parent", health_mesh=r + "/health_parent/health_mesh",
             center_point=r + "/see_point", death_object=DEBRIS, kill_icon=2),
        comp("sc_siege_tower_old", platform=r + "/bridge", platforms=[r + "/bridge_rail"],
             archer_points=r + "/archer_points", swordsman_points=r + "/swordsman_points",
             platform_angle=-80, platform_angle_open=0, _collider=r, mesh_collider=r + "/landing"),
    ], children=[
        obj("place_%d" % i, [x, 0, -2.2]) for i, x in enumerate((-1.2, -0.4, 0.4, 1.2))
    ] + [
        obj("find_point", [0, 0, -2.6]),
        obj("see_point", [0, 10, 0]),
        obj("health_parent", [0, 11, 0], children=[
            obj("health_mesh", components=[comp("StandinModel", kind="cloth", color=[0.85, 0.1, 0.1, 1])])]),
        obj("bridge", [0, 9, 1.8], children=[box("deck", [0, 0, 2], [2.6, 0.15, 4], [0.55, 0.38, 0.2, 1])]),
        obj("bridge_rail", [0, 9.6, 1.8], children=[box("rail", [1.05, 0, 2], [0.1, 0.5, 4], DARK_WOOD)]),
        obj("landing", [0, 9, 3.8], [{"type": "BoxCollider", "enabled": False,
                                      "fields": {"size": [2.6, 0.3, 4], "material": "wood"}}]),
        obj("archer_points", children=[obj("archer_%d" % i, p) for i, p in
                                       enumerate(([-0.7, 9.2, -0.8], [0.7, 9.2, -0.8], [0, 9.2, 0.4]))]),
        obj("swordsman_points", children=[obj("swordsman_%d" % i, p) for i, p in
                                          enumerate(([-0.6, 5, -0.5], [0.6, 5, -0.5], [-0.6, 5, 0.8],
                                                     [0.6, 5, 0.8]))]),
    ])


def main():
    animations()
    write(os.path.join(TEMPLATES, "catapult_old.json"), catapult_old())
    write(os.path.join(TEMPLATES, "tower_old.json"), tower_old(False))
    write(os.path.join(TEMPLATES, "tower_old_stone.json"), tower_old(True))
    write(os.path.join(TEMPLATES, "siege_tower_old.json"), siege_tower_old())


if __name__ == "__main__":
    main()
