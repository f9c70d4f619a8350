#!/usr/bin/env python3
"""Writes the town scene "TownInteriorNew" and its spawn-probe template.

    python3 scripts/gen_town_scene.py

The town is a battle scene in the empty mode: the battle controller "Game" makes and
runs the townspeople, and nothing starts a battle round. The streets are flat
ground with stand-in houses and walls along them; "Paths" holds the walking graph
as node and target-area markers that register at start (the authoring tools may
later record the lists straight into "Paths"). The town controller "Town" makes the
player at a street spawn point and keeps the streets populated; street doors lead
into the interiors (the tavern at interior point 5, the hall at 6, business rooms at
0 to 4), whose templates stand far off the streets and are loaded on first entry.
The talk button and the HUD's exit button belong to the town's interior control.
The output is committed; the build never runs this script.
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
# Door triggers meet only soldiers, so the ground or a wall never hides the player's touch.
DOOR = 21
DOOR_MEETS = layers.SOLDIER + [layers.LOCAL_PLAYER]

# The walking graph: name -> (x, z, radius, neighbours). A main street runs north to
# south, a cross street east to west; both are two-way. The alley off the east end is
# one-way into a dead end, where walkers stop.
NODES = {
    "N0": (0, -40, 1.5, ["N1"]),
    "N1": (0, -30, 1.5, ["N0", "N2"]),
    "N2": (0, -20, 1.5, ["N1", "N3"]),
    "N3": (0, -10, 1.5, ["N2", "X0"]),
    "X0": (0, 0, 2.0, ["N3", "S1", "W1", "E1"]),  # the market: workers are made here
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
MARKET_KIND = 2  # sc_town.man entry made at the market node


def ignored_pairs():
    pairs = {tuple(p) for p in layers.ignored_pairs()}
    for own, meets in ((PROBE, PROBE_MEETS), (DOOR, DOOR_MEETS)):
        for layer in range(32):
            if layer not in meets:
                pairs.add((min(layer, own), max(layer, own)))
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
        fields = {"radius": radius, "near_point": ["Paths/" + n for n in near]}
        if name == "X0":
            fields["man"] = MARKET_KIND
        markers.append({"name": name, "position": [x, 0, z], "components": [{"type": "sc_path_point",
                                                                            "fields": fields}]})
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


TAKE_LUTE = None  # set by scene(): the lute's place in the carried-object table

# Townsperson kinds of the street (sc_town.man): clan, type, share, type_man, dialogue.
# The owning clan's soldiers join them at run time, one share each.
STREET_KINDS = [(TOWN_FOLK_CLAN, 3, 6, 1, 7), (TOWN_FOLK_CLAN, 7, 6, 1, 7), (TOWN_FOLK_CLAN, 2, 2, 0, 9)]
SPAWN_POINTS = [(0, -36, 0), (0, 36, 180), (-26, 0, 90)]

# Doing values of a soldier's activities.
EAT_L, EAT_R, IDLE_L, IDLE_R, DRINK_L, DRINK_R = 7, 8, 9, 10, 11, 12
# Roles of townspeople.
ROLE_NONE, ROLE_SOLDIER, ROLE_BARMAN, ROLE_WAITER, ROLE_MUSICIAN, ROLE_MAN = 0, 1, 2, 3, 4, 6
# Town folk unit types.
RESIDENT, RESIDENT2, BARMAN, WAITRESS, MUSICIAN = 3, 7, 4, 5, 6
GUARDS = [11, 12, 13, 14]

# Interior slots: (kind, create_mans, template, street door at (x, z, facing), interior point).
# Business slots are interior points 0 to 4; the tavern is 5 and the hall 6.
BUSINESS, TAVERN, HALL = 0, 1, 2
SLOTS = [
    (BUSINESS, False, "business", (-25, -3.2, 0), (200, 0, -120)),
    (BUSINESS, False, "business", (-15, -3.2, 0), (200, 0, -80)),
    (BUSINESS, False, "business", (15, -3.2, 0), (200, 0, -40)),
    (BUSINESS, False, "business", (25, -3.2, 0), (200, 0, 0)),
    (BUSINESS, False, "business", (-25, 3.2, 180), (200, 0, 40)),
    (TAVERN, True, "tavern", (3.2, -25, 270), (120, 0, -40)),
    (HALL, True, "hall", (-3.2, 15, 90), (120, 0, 40)),
]


def box(name, pos, size, color, layer=None, collider=False, active=True):
    o = {"name": name, "position": list(pos), "scale": list(size),
         "components": [{"type": "StandinModel", "fields": {"kind": "box", "color": list(color)}}]}
    if collider:
        o["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0],
                                                                   "material": "wood"}})
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    return o


def point(name, pos, yaw=0):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0]}


def door(name, pos, yaw, out_name, out_offset, active=True):
    """A door trigger; the soldier coming through it stands at its child point."""
    o = {"name": name, "layer": DOOR, "position": list(pos), "rotation": [0, yaw, 0],
         "components": [
             {"type": "Rigidbody", "fields": {"is_kinematic": True, "use_gravity": False}},
             {"type": "BoxCollider", "fields": {"size": [1.4, 1.6, 0.8], "center": [0, 1.2, 0], "is_trigger": True}},
             {"type": "sc_door_trigger", "fields": {"point": out_name}},
             {"type": "StandinModel", "fields": {"kind": "box", "color": [0.42, 0.26, 0.12, 1]}}],
         "scale": [1, 1, 1],
         "children": [point(out_name.split("/")[-1], out_offset, 0)]}
    if not active:
        o["active"] = False
    return o


def room(root, width, depth, floor_color, wall_color):
    """Floor, low walls (the camera looks over them) and the way out, at the room's south side."""
    half_w, half_d = width / 2, depth / 2
    parts = [
        {"name": "Floor", "layer": layers.TERRAIN,
         "components": [{"type": "BoxCollider", "fields": {"size": [width, 1, depth], "center": [0, -0.5, 0],
                                                            "material": "wood"}}],
         "children": [box("Boards", (0, -0.05, 0), (width, 0.05, depth), floor_color)]},
        box("WallN", (0, 0, -half_d), (width, 1.2, 0.3), wall_color, layers.SCENERY, True),
        box("WallW", (-half_w, 0, 0), (0.3, 1.2, depth), wall_color, layers.SCENERY, True),
        box("WallE", (half_w, 0, 0), (0.3, 1.2, depth), wall_color, layers.SCENERY, True),
        box("WallS1", (-half_w / 2 - 0.75, 0, half_d), (half_w - 1.5, 1.2, 0.3), wall_color, layers.SCENERY, True),
        box("WallS2", (half_w / 2 + 0.75, 0, half_d), (half_w - 1.5, 1.2, 0.3), wall_color, layers.SCENERY, True),
        # Coming in, the player stands 2 m inside, clear of the trigger, facing north.
        door("Door", (0, 0, half_d), 0, root + "/Door/In", (0, 0, -2.2)),
    ]
    parts[-1]["children"][0]["rotation"] = [0, 180, 0]
    return parts


def place(name, man, role=ROLE_NONE, blocked=False, take=0, doing=()):
    return {"man": man, "take_object": take, "blocked": blocked, "type": role,
            "doing": [{"doing": d} for d in doing], "point": name}


def tavern_template():
    root = "Tavern"
    wood = [0.45, 0.3, 0.16, 1]
    p = root + "/Places/"
    spots = [("Barman", (0, 0, -4.6), 180), ("Waitress", (3, 0, -1), 270), ("Musician", (-5, 0, -4), 135),
             ("Eat0", (-3.2, 0, 0.5), 90), ("Eat1", (-0.8, 0, 0.5), 270), ("Drink0", (2.2, 0, 2.5), 90),
             ("Drink1", (4.6, 0, 2.5), 270), ("Guest0", (-4.5, 0, 3), 45), ("Guest1", (5, 0, -3), 225),
             ("Guest2", (1, 0, -2.5), 180)]
    places = [
        place(p + "Barman", BARMAN, ROLE_BARMAN, True),
        place(p + "Waitress", WAITRESS, ROLE_WAITER, True),
        place(p + "Musician", MUSICIAN, ROLE_MUSICIAN, True, TAKE_LUTE),
        place(p + "Eat0", RESIDENT, ROLE_MAN, doing=(EAT_L, IDLE_L)),
        place(p + "Eat1", RESIDENT2, ROLE_MAN, doing=(EAT_R, DRINK_R)),
        place(p + "Drink0", RESIDENT, ROLE_MAN, doing=(DRINK_L, IDLE_L)),
        place(p + "Drink1", RESIDENT2, ROLE_MAN, doing=(DRINK_R, IDLE_R)),
        place(p + "Guest0", RESIDENT),
        place(p + "Guest1", RESIDENT2),
        place(p + "Guest2", RESIDENT),
    ]
    children = room(root, 14, 12, [0.36, 0.25, 0.14, 1], [0.5, 0.42, 0.32, 1]) + [
        box("Bar", (0, 0, -3.6), (5, 1.1, 0.8), wood, layers.SCENERY, True),
        box("Table0", (-2, 0, 0.5), (1.6, 0.8, 1.0), wood, layers.SCENERY, True),
        box("Table1", (3.4, 0, 2.5), (1.6, 0.8, 1.0), wood, layers.SCENERY, True),
        box("Barrels", (-5.6, 0, -1), (0.9, 1.2, 2.5), [0.38, 0.24, 0.12, 1], layers.SCENERY, True),
        {"name": "Places", "children": [point(n, pos, yaw) for n, pos, yaw in spots]},
    ]
    return {"name": root, "components": [{"type": "sc_interior", "fields": {
        "door_trigger": root + "/Door", "man": places, "dl_color": [1, 0.78, 0.52, 1], "dl_intensity": 0.75}}],
        "children": children}


def hall_template():
    root = "Hall"
    p = root + "/Places/"
    spots = [("Guard0", (-3, 0, -3), 90), ("Guard1", (3, 0, -3), 270), ("Guard2", (-3, 0, 2), 90),
             ("Guard3", (3, 0, 2), 270), ("Guest0", (0, 0, -1), 180), ("Guest1", (-1.5, 0, 3), 0)]
    places = [place(p + "Guard%d" % i, GUARDS[i], ROLE_SOLDIER, True) for i in range(4)] + [
        place(p + "Guest0", RESIDENT), place(p + "Guest1", RESIDENT2)]
    children = room(root, 12, 14, [0.5, 0.5, 0.52, 1], [0.62, 0.6, 0.56, 1]) + [
        box("Throne", (0, 0, -5.8), (1.4, 1.8, 1), [0.55, 0.12, 0.12, 1], layers.SCENERY, True),
        box("Carpet", (0, 0, -1), (2, 0.04, 9), [0.62, 0.14, 0.14, 1]),
        {"name": "Places", "children": [point(n, pos, yaw) for n, pos, yaw in spots]},
    ]
    return {"name": root, "components": [{"type": "sc_interior", "fields": {
        "door_trigger": root + "/Door", "man": places, "dl_color": [0.85, 0.85, 1, 1], "dl_intensity": 0.85}}],
        "children": children}


# The business kinds in the order of their kind number − 1, with the equipment the
# saved business lists for them (catalogue items) and the colour of their animals.
BUSINESS_KINDS = [("coop", [49], [0.95, 0.9, 0.8, 1]), ("pigsty", [49], [0.9, 0.6, 0.6, 1]),
                  ("stable", [49, 48], None), ("windmill", [47], None), ("sawmill", [138], None),
                  ("barn", [49, 48], [0.3, 0.25, 0.2, 1])]
EQUIPMENT_LOOK = {47: ((1.8, 1.6, 0.5), [0.5, 0.36, 0.2, 1]), 48: ((0.7, 0.9, 0.7), [0.3, 0.4, 0.55, 1]),
                  49: ((2.2, 0.5, 0.7), [0.45, 0.32, 0.18, 1]), 138: ((1.2, 0.9, 0.8), [0.4, 0.4, 0.42, 1])}


def business_template():
    root = "Business"
    children = room(root, 14, 12, [0.42, 0.36, 0.22, 1], [0.5, 0.44, 0.34, 1])
    kinds = []
    for k, (name, equipment, animal_color) in enumerate(BUSINESS_KINDS):
        base = "Kind%d" % k
        path = root + "/" + base + "/"
        parts = [box("Sign", (0, 0, -5.6), (2.4, 1.6, 0.2), [0.7, 0.6, 0.3, 1], active=False)]
        slots = []
        for j, item in enumerate(equipment):
            size, color = EQUIPMENT_LOOK[item]
            eq = box("Equipment%d" % j, (-4 + 3.5 * j, 0, -3.5), size, color, active=False)
            slots.append({"object_index": item, "transform_object": path + eq["name"]})
            parts.append(eq)
        animals = []
        for i in range(4):
            a = {"name": "Animal%d" % i, "active": False, "position": [-4 + 2.6 * i, 0, 1.5],
                 "rotation": [0, 90, 0], "components": [{"type": "StandinModel", "fields":
                     {"kind": "horse"} if animal_color is None else
                     {"kind": "box", "color": animal_color}}]}
            if animal_color is not None:
                a["scale"] = [0.8, 0.6, 1.1]
            parts.append(a)
            animals.append(path + a["name"])
        parts += [point("Worker%d" % i, (-3 + 3 * i, 0, -1.5), 180) for i in range(3)]
        parts += [point("Trader", (4.5, 0, 3.5), 270), point("Provider", (-4.5, 0, 3.5), 90)]
        children.append({"name": base, "children": parts})
        kinds.append({"name": name, "current": path + "Sign", "current_object": slots, "animals": animals,
                      "worker_points": [path + "Worker%d" % i for i in range(3)],
                      "trader_point": path + "Trader", "provider_point": path + "Provider"})
    return {"name": root, "components": [{"type": "sc_interior", "fields": {
        "door_trigger": root + "/Door", "buisnese": kinds, "dl_color": [1, 0.92, 0.78, 1], "dl_intensity": 0.8}}],
        "children": children}


INTERIOR_TEMPLATES = {"tavern": tavern_template, "hall": hall_template, "business": business_template}


def town_objects():
    """The controller with its slots and kinds, the doors, spawn points and interior points."""
    slots, doors, anchors = [], [], []
    for p, (kind, fill, template, (x, z, yaw), anchor) in enumerate(SLOTS):
        name = "Door%d" % p
        # Coming out, the player stands 2 m in front of the door, facing the street.
        doors.append(door(name, (x, 0, z), yaw, "Doors/%s/Out" % name, (0, 0, 2.2),
                          active=kind != BUSINESS))
        doors[-1]["children"][0]["rotation"] = [0, 0, 0]
        anchors.append(point("Interior%d" % p, anchor))
        slots.append({"type": kind, "create_mans": fill, "interior_point": "Interiors/Interior%d" % p,
                      "interior_name": ["templates/town/" + template], "door": "Doors/" + name})
    kinds = [{"clan": c, "type": t, "procent": n, "type_man": m, "dialog": d} for c, t, n, m, d in STREET_KINDS]
    renderers = ["Ground"] + [h["name"] for h in houses()]
    town = {"name": "Town", "components": [
        {"type": "AudioSource", "fields": {"play_on_awake": False, "loop": True}},
        {"type": "sc_town", "fields": {
            "spawn_pints": ["SpawnPoints/Spawn%d" % i for i in range(len(SPAWN_POINTS))],
            "town_renderers": renderers, "interior": slots, "interior_point": -1, "man_max": 10,
            "distance_min": 8, "distance_max": 45, "dir_light": "Sun", "_camera": "Camera",
            "man_collider": "templates/town/man_collider", "input_canvas_ob": "Input", "script_game": "Game",
            "script_path": "Paths", "script_weather": "Weather", "script_music": "Music", "create_mans": True,
            "create_time": 5, "man": kinds}},
        {"type": "sc_interior_control", "fields": {"script_game": "Game", "script_windows": "Windows",
                                                    "button_talk": "TalkButton"}},
    ]}
    talk = {"name": "TalkButton", "position": [0.84, 0.6, 0], "scale": [0.15, 0.08, 1], "components": [
        {"type": "gui_box", "fields": {"center": True, "axis": 0, "color": [0.12, 0.1, 0.08, 0.85]}},
        {"type": "gui_button2", "fields": {"center": True, "font_size": 1.4, "gui_style_text": {
            "alignment": 4, "normal": {"text_color": [1, 0.9, 0.6, 1]}}}}]}
    return [
        town, talk,
        {"name": "Weather", "components": [{"type": "sc_weather_new"}]},
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"play_on_awake": False, "loop": True}}]},
        {"name": "SpawnPoints", "children": [point("Spawn%d" % i, (x, 0, z), yaw)
                                             for i, (x, z, yaw) in enumerate(SPAWN_POINTS)]},
        {"name": "Doors", "children": doors},
        {"name": "Interiors", "children": anchors},
    ]


def scene():
    global TAKE_LUTE
    s = battle.scene(NAME)
    keep = {"Sun", "Windows", "Network", "Projectiles", "Exploder", "Game"}
    kept_templates = {"templates/camera_rig", "templates/battle_hud"}
    objects = [o for o in s["objects"] if o.get("name") in keep or o.get("template") in kept_templates]
    game = next(o for o in objects if o.get("name") == "Game")["components"][0]["fields"]
    game["game_mod"] = MODE_EMPTY
    TAKE_LUTE = len(game["take_object"])
    game["take_object"] = game["take_object"] + [
        {"name": n, "anim_index": a, "doing": False, "take_object": "templates/town/" + n, "bone": 13}
        for n, a in INSTRUMENTS]
    game["navmesh"] = False
    game["game_setting"]["spawn_area"] = []  # nobody spawns for a battle here
    objects += [
        # The dialogue panel, battle window 8 of the town (its references name it from the top).
        {"template": "templates/gwn_dialog", "active": False},
        {"name": "Physics", "components": [{"type": "PhysicsScene", "fields": {
            "ignored_layer_pairs": ignored_pairs()}}]},
        {"name": "Ground", "layer": layers.TERRAIN, "scale": [6, 1, 6],
         "components": [{"type": "BoxCollider", "fields": {"size": [16, 1, 16], "center": [0, -0.5, 0],
                                                           "material": "stone"}},
                        {"type": "StandinModel", "fields": {"kind": "ground", "color": [0.55, 0.5, 0.42, 1]}}]},
        paths(),
    ] + town_objects() + houses()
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
    for name, make in INTERIOR_TEMPLATES.items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
