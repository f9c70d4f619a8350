#!/usr/bin/env python3
"""Writes the battle's content: stand-in model templates, the catalogue's models and
attack kinds, the soldier's, horse's and engines' clips and the soldier's animator,
and the object templates the battle spawns.

    python3 scripts/gen_battle_content.py

Outputs (committed; the build never runs this script):
  content/templates/battle/models/*.json    stand-in models worn, held, ridden or crewed
  content/templates/battle/*.json           soldier, horse, weapon trigger, carrying points,
                                            projectiles, flag, bomb, explosions, engines
  content/textures/battle/flag_*.png        the teams' flag cloths
  content/animation/bomb/                   the bomb's fuse and wreck clips and controllers
  content/catalogue/campaign/objects.json   res_objects of every item the battle draws, set
                                            from its kind; ranged kinds and projectiles
  content/catalogue/battle/kick_type.json   attack kinds by the item's second type
  content/catalogue/battle/looks.json       heads, hair, colours and gauntlets by body kind
  content/textures/battle/face_*.png        characters' face pictures
  content/catalogue/menu/fight_opt.json     the display presets' animation levels
  content/catalogue/battle/anim_legasy.json the distant soldiers' clip grids by weapon
  content/catalogue/battle/animation_man_setting.json  their bone channels by level
  content/animation/...                     clips and the soldier's controller

The baked clips themselves (content/animation/baked/, catalogue/battle/animation_man_clip.json)
are recorded from the soldier's clips by build/ravenmarch-bake-clips after this script.

Clips are keyed on the stand-in skeletons: the soldier's body faces -z in its own
space (its wearer turns it half round), so a limb swung forward turns by +x; the
item bones are never keyed, since the soldier renames them.
"""

import json
import math
import os
import struct
import zlib

import battle_layers as layers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
MODELS = "templates/battle/models/"

# ---- writing ----------------------------------------------------------------------------


def write_json(rel, data, compact=False):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
        else:
            json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def standin(kind, color=(1, 1, 1, 1), **extra):
    fields = {"kind": kind, "color": list(color)}
    fields.update(extra)
    return {"type": "StandinModel", "fields": fields}


# ---- colours ----------------------------------------------------------------------------

STEEL = (0.72, 0.74, 0.78, 1)
IRON = (0.42, 0.43, 0.46, 1)
BRONZE = (0.72, 0.5, 0.22, 1)
LEATHER = (0.45, 0.3, 0.16, 1)
DARK_LEATHER = (0.22, 0.15, 0.1, 1)
WOOD = (0.55, 0.38, 0.2, 1)
DARK_WOOD = (0.35, 0.22, 0.12, 1)
HORSE_COATS = {"bay": (0.45, 0.28, 0.15, 1), "black": (0.12, 0.1, 0.09, 1),
               "grey": (0.62, 0.6, 0.58, 1), "chestnut": (0.6, 0.32, 0.14, 1)}

# Metal by culture: the first word of the item's name picks it.
CULTURE_METAL = {"european": STEEL, "scandinavian": IRON, "slavic": STEEL, "byzantine": BRONZE,
                 "arabic": BRONZE, "central": IRON, "east": IRON, "plain": IRON}


def culture(item):
    return item.get("name", "plain").split(" ")[0]


# ---- stand-in model templates ------------------------------------------------------------

MODEL_TEMPLATES = {}


def model(name, component, scale=None, children=None):
    desc = {"name": name, "components": [component]}
    if scale:
        desc["scale"] = scale
    if children:
        desc["children"] = children
    MODEL_TEMPLATES[name] = desc
    return MODELS + name


# The baked player's bone table: each of the sixteen bones under its parent's entry
# (-1: the body itself), in the order of the player's bone names.
BAKED_BONE_PARENTS = [-1, 0, 1, 2, 2, 2, 4, 5, 6, 7, 8, 9, 0, 0, 12, 13]


def baked_bones():
    return [{"name": i, "root": parent, "update_position": True, "update_rotation": True}
            for i, parent in enumerate(BAKED_BONE_PARENTS)]


def body_model():
    desc = {"name": "body", "components": [
        standin("soldier_body"),
        {"type": "Animator", "fields": {"controller": "animation/soldier.controller.json",
                                        "culling_mode": "cull_update_transforms"}},
        # Off until the soldier's level asks for it.
        {"type": "sc_animation_man", "enabled": False, "fields": {"skip_frame": 1, "bone": baked_bones()}}]}
    MODEL_TEMPLATES["body"] = desc
    return MODELS + "body"


def horse_model(coat):
    clips = ["animation/horse/%s.clip.json" % c for c in HORSE_CLIPS]
    desc = {"name": "horse_" + coat, "components": [
        standin("horse_rig", HORSE_COATS[coat]),
        {"type": "LegacyAnimation", "fields": {"clips": clips, "clip": "idle", "wrap_mode": "loop"}}]}
    MODEL_TEMPLATES["horse_" + coat] = desc
    return MODELS + "horse_" + coat


def metal_name(color):
    for name, c in (("steel", STEEL), ("iron", IRON), ("bronze", BRONZE)):
        if c == color:
            return name
    return "steel"


# ---- the soldiers' look tables ------------------------------------------------------------

HAIR_COLOURS = [(0.18, 0.12, 0.07, 1), (0.4, 0.26, 0.12, 1), (0.62, 0.48, 0.26, 1), (0.1, 0.09, 0.08, 1)]
CHARACTER_HAIR_COLOURS = HAIR_COLOURS + [(0.55, 0.2, 0.08, 1), (0.7, 0.7, 0.68, 1)]
BODY_KINDS = 2  # men and women, as body_type lists them


HEADS, HAIRS, BEARDS = 7, 9, 4  # entries the units' looks name (0 .. the highest used)
PLAYER_BEARDS = 18  # a character's head carries every beard the appearance editor steps through
FACE_SKINS = [(222, 176, 140), (198, 150, 112), (150, 104, 72)]


def write_png(rel, width, height, pixel):
    """A small RGB picture; pixel(x, y) gives the colour, rows from the top."""
    rows = b"".join(b"\x00" + bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def face_pictures():
    """Characters' faces: a skin tone with eyes and a mouth, 8 x 8."""
    paths = []
    for i, skin in enumerate(FACE_SKINS):
        def pixel(x, y, skin=skin):
            if y == 2 and x in (2, 5):
                return (40, 30, 25)
            if y == 5 and 2 <= x <= 5:
                return (150, 70, 60)
            return skin
        rel = "textures/battle/face_%d" % i
        write_png(rel + ".png", 8, 8, pixel)
        paths.append(rel)
    return paths


def looks():
    """Heads, hair and beards by body kind. The stand-in body carries its own head, so
    an ordinary soldier's head model is an empty group; a character's has a "root" with
    a face plate for the face picture and the "beards"; hair is one painted piece, its
    first child."""
    MODEL_TEMPLATES["head"] = {"name": "head", "children": [{"name": "root"}]}
    MODEL_TEMPLATES["head_player"] = {"name": "head_player", "children": [
        {"name": "root", "children": [{"name": "face", "components": [standin("face", (1, 1, 1, 1))]}]},
        {"name": "beards", "children": [{"name": "beard_%d" % i, "active": False,
                                         "components": [standin("beard", (1, 1, 1, 1))]} for i in range(PLAYER_BEARDS)]}]}
    MODEL_TEMPLATES["hair"] = {"name": "hair", "children": [{"name": "hair", "components": [standin("hair", (1, 1, 1, 1))]}]}
    gauntlet = model("gauntlet", standin("hand", DARK_LEATHER))
    # Entry 0 of the hair tables is never worn (hair 0 is none).
    hair = [MODELS + "head"] + [MODELS + "hair"] * (HAIRS - 1)
    faces = face_pictures()
    return {
        "res_head": [{"path": [MODELS + "head"] * HEADS}] * BODY_KINDS,
        "res_head_player": [{"path": [MODELS + "head_player"] * HEADS}] * BODY_KINDS,
        "res_hair": [{"path": hair}] * BODY_KINDS,
        "res_hair_player": [{"path": hair}] * BODY_KINDS,
        "res_tex_face": [{"path": faces}] * BODY_KINDS,
        "color_hair": [list(c) for c in HAIR_COLOURS],
        "color_player_hair": [list(c) for c in CHARACTER_HAIR_COLOURS],
        "hand": [gauntlet, gauntlet],
    }


# ---- catalogue models by kind ----------------------------------------------------------

HELMET_STANDIN, BODY_STANDIN, BOOTS_STANDIN, HANDS_OBJECT, BANNERS = 379, 968, 869, 1440, (817, 818, 819)
BOW, CROSSBOW, JAVELINS = 9, 8, 10  # second types of the ranged kinds
RANGED_BY_OLD_TYPE2 = {0: BOW, 1: CROSSBOW, 2: JAVELINS}
PROJECTILE_OF = {BOW: 0, CROSSBOW: 1, JAVELINS: 5}  # EnumProjectile the weapon shoots


def item_models(index, item):
    t = item.get("type", 0)
    metal = CULTURE_METAL.get(culture(item), STEEL)
    if index == HANDS_OBJECT:
        hand = model("hand", standin("hand", (0.85, 0.68, 0.55, 1)))
        return [hand, hand, hand, hand]
    if t == 0:
        face_shows = bool(item.get("value", [False])[0]) if item.get("value") else False
        kind = "helmet_open" if face_shows or index in (0, HELMET_STANDIN) else "helmet_closed"
        if index == 0:
            return None
        return [model("%s_%s" % (kind, metal_name(metal)), standin(kind, metal))]
    if t == 1:
        return [body_model()]
    if t == 2:
        color = DARK_LEATHER if culture(item) in ("european", "scandinavian", "slavic") else LEATHER
        name = "boot_dark" if color == DARK_LEATHER else "boot"
        boot = model(name, standin("boot", color))
        return [boot, boot]
    if t == 3:
        wood = DARK_WOOD if culture(item) in ("scandinavian", "slavic", "central") else WOOD
        name = "shield_dark" if wood == DARK_WOOD else "shield"
        return [model(name, standin("shield", wood, collider_layer=layers.SHIELD, collider_tag="shield"))]
    if t == 4:
        k = item.get("type2", 0)
        if index == 380 or k == 0:
            return None  # bare hands draw nothing
        if k == 6 and (len(item.get("value", [])) > 1 and item["value"][1]):
            return [model("banner", standin("banner"))]
        kinds = {1: ("sword", 1), 2: ("two_handed", 1), 3: ("axe", 1), 4: ("axe", 1.35), 5: ("polearm", 0.9),
                 6: ("polearm", 1.05), 7: ("mace", 1)}
        kind, size = kinds.get(k, ("sword", 1))
        name = "%s_%s%s" % (kind, metal_name(metal), "_big" if size > 1.2 else "")
        return [model(name, standin(kind, metal), scale=[size, size, size] if size != 1 else None)]
    if t == 5:
        k = item.get("type2", 0)
        if k == BOW:
            return [model("bow", standin("bow", WOOD)), model("quiver", standin("quiver", LEATHER)),
                    model("arrow", standin("arrow", IRON))]
        if k == CROSSBOW:
            return [model("crossbow", standin("crossbow", IRON)), model("quiver_bolts", standin("quiver", DARK_LEATHER)),
                    model("bolt", standin("bolt", IRON))]
        return [model("javelin", standin("javelin", IRON)), model("javelins", standin("throwing", IRON)),
                model("javelin", standin("javelin", IRON))]
    if t == 6:
        coats = list(HORSE_COATS)
        return [horse_model(coats[index % len(coats)])]
    if t in (8, 9, 10):
        return ["templates/battle/engines/" + ENGINE_OF_OBJECT[index]["name"]] if index in ENGINE_OF_OBJECT else None
    return None


def update_objects():
    path = os.path.join(CONTENT, "catalogue", "campaign", "objects.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    objects = json.loads(text)
    for i, item in enumerate(objects):
        if item.get("type") == 5:
            old = item.get("type2", 0)
            k = RANGED_BY_OLD_TYPE2.get(old, old)
            item["type2"] = k
            info = item.setdefault("info", [0, 0, 0, 0])
            while len(info) < 2:
                info.append(0)
            info[1] = PROJECTILE_OF.get(k, 0)
        models = item_models(i, item)
        if models:
            item["res_objects"] = {"path": models}
    # One object a line, as the file was written.
    lines = [json.dumps(o, ensure_ascii=False) for o in objects]
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n  " + ",\n  ".join(lines) + "\n]\n")
    return objects


# ---- attack kinds --------------------------------------------------------------------------

# type_anim (animator "weapon") and select_anim (animator "select_weapon") values.
ANIM_HANDS, ANIM_ONE, ANIM_TWO, ANIM_POLE, ANIM_BOW, ANIM_CROSSBOW, ANIM_THROW = 0, 1, 2, 3, 4, 5, 6
DRAW_HIP, DRAW_BACK, DRAW_RANGED = 1, 2, 3

# Attack directions: (name, animator "kick" value, damage, guard direction, stagger side,
# clip motion, timing (start, middle, end fractions, full length s), baked clip number).
SWINGS = {
    ANIM_HANDS: [("punch", 1, 1.0, (0, 0), (0, 0), "thrust", (0.35, 0.45, 0.55, 0.9), 68),
                 ("punch low", 2, 1.0, (0, -1), (0, -1), "low", (0.35, 0.45, 0.55, 0.9), 69),
                 ("hook left", 3, 1.0, (-1, 0), (-1, 0), "left", (0.35, 0.45, 0.55, 0.9), 70),
                 ("hook right", 4, 1.0, (1, 0), (1, 0), "right", (0.35, 0.45, 0.55, 0.9), 71)],
    ANIM_ONE: [("left to right", 11, 1.0, (-1, 0), (1, 0), "left", (0.4, 0.5, 0.6, 1.2), 19),
               ("right to left", 12, 1.0, (1, 0), (-1, 0), "right", (0.4, 0.5, 0.6, 1.2), 20),
               ("thrust", 13, 0.9, (0, 0), (0, 0), "thrust", (0.4, 0.5, 0.6, 1.1), 21),
               ("overhead", 14, 1.2, (0, 1), (0, 1), "overhead", (0.45, 0.55, 0.65, 1.3), 22)],
    ANIM_TWO: [("left to right", 21, 1.0, (-1, 0), (1, 0), "left", (0.45, 0.55, 0.65, 1.5), 42),
               ("right to left", 22, 1.0, (1, 0), (-1, 0), "right", (0.45, 0.55, 0.65, 1.5), 43),
               ("thrust", 23, 0.9, (0, 0), (0, 0), "thrust", (0.45, 0.55, 0.65, 1.4), 40),
               ("overhead", 24, 1.3, (0, 1), (0, 1), "overhead", (0.5, 0.6, 0.7, 1.6), 41)],
    ANIM_POLE: [("thrust", 31, 1.0, (0, 0), (0, 0), "thrust", (0.45, 0.55, 0.65, 1.4), 65),
                ("overhead", 32, 1.2, (0, 1), (0, 1), "overhead", (0.5, 0.6, 0.7, 1.6), 65),
                ("low thrust", 33, 0.9, (0, -1), (0, -1), "low", (0.45, 0.55, 0.65, 1.4), 65)],
    ANIM_BOW: [("shot", 41, 1.0, (0, 0), (0, 0), "bow", (0.6, 0.6, 0.6, 1.6), 66)],
    ANIM_CROSSBOW: [("shot", 51, 1.0, (0, 0), (0, 0), "crossbow", (0.5, 0.5, 0.5, 2.0), 67)],
    ANIM_THROW: [("throw", 61, 1.0, (0, 0), (0, 0), "throw", (0.55, 0.55, 0.55, 1.4), 75)],
}

# (name, ranged, type_anim, select_anim, bone, bone_object, bone_quiver, weapon_point,
#  skill, shield, defence, IK, reach)
KINDS = [
    ("bare hands", False, ANIM_HANDS, 0, 13, 13, 0, 0, -1, True, False, False, 0.5),
    ("one-handed sword", False, ANIM_ONE, DRAW_HIP, 13, 13, 0, 1, 1, True, True, True, 1.0),
    ("two-handed sword", False, ANIM_TWO, DRAW_BACK, 13, 13, 0, 2, 2, False, True, True, 1.3),
    ("axe", False, ANIM_ONE, DRAW_HIP, 13, 13, 0, 3, 1, True, True, True, 0.8),
    ("two-handed axe", False, ANIM_TWO, DRAW_BACK, 13, 13, 0, 4, 2, False, True, True, 1.1),
    ("spear", False, ANIM_POLE, DRAW_BACK, 13, 13, 0, 2, 3, True, True, False, 2.2),
    ("polearm", False, ANIM_POLE, DRAW_BACK, 13, 13, 0, 2, 3, False, True, False, 2.6),
    ("mace", False, ANIM_ONE, DRAW_HIP, 13, 13, 0, 3, 1, True, True, True, 0.8),
    ("crossbow", True, ANIM_CROSSBOW, DRAW_RANGED, 13, 11, 5, 6, 8, False, False, False, 0),
    ("bow", True, ANIM_BOW, DRAW_RANGED, 12, 11, 2, 5, 7, False, False, False, 0),
    ("throwing weapons", True, ANIM_THROW, DRAW_HIP, 13, 11, 1, 7, 9, True, False, False, 0),
]


def kick_types():
    out = []
    for name, ranged, anim, select, bone, bone_object, bone_quiver, point, skill, shield, defence, ik, reach in KINDS:
        swings = SWINGS[anim]
        directions = [{"name": "none", "animation": 0}]  # element 0 is never chosen
        for sname, number, damage, guard, hit, _motion, (start, middle, end, full), baked in swings:
            directions.append({"name": sname, "animation": number, "damage": damage,
                               "time_kick_start": start, "time_kick_middle": middle, "time_kick_end": end,
                               "time_kick_full": full, "animation_legasy": baked,
                               "direction": list(guard), "hit_direction": list(hit)})
        n = len(directions) - 1
        # Swipe directions 0 (none), up, down, left, right, thrust onto the attack directions.
        swipe = [min(i, n) if i else 1 for i in (0, 4, 2, 1, 2, 3)] if n >= 4 else [1] + [min(i, n) for i in (1, 2, 1, 2, 1)]
        out.append({"name": name, "type": 1 if ranged else 0, "bone": bone, "bone_object": bone_object,
                    "bone_quiver": bone_quiver, "weapon_point": point, "base_skill": 1 if ranged else 0,
                    "skill": skill, "type_anim": anim, "select_anim": select, "distance": reach,
                    "shield": shield, "defence": defence, "IK": ik, "attack_direction": swipe,
                    "direction": directions})
    return out


# ---- clips ---------------------------------------------------------------------------------

def key_track(bone, keys):
    """keys: list of (time, (x, y, z)) Euler degrees."""
    return {"bone": bone, "rotation": [{"time": round(t, 4), "value": [round(v, 2) for v in e]} for t, e in keys]}


def pos_track(bone, keys):
    return {"bone": bone, "position": [{"time": round(t, 4), "value": [round(v, 4) for v in p]} for t, p in keys]}


def clip(name, length, tracks, events=(), wrap="once"):
    data = {"name": name, "length": length, "wrap": wrap, "bones": tracks}
    if events:
        data["events"] = [{"time": round(t, 4), "function": fn} for t, fn in events]
    return data


CLIPS = {}  # asset path -> clip


def mirrored(data):
    """The soldier's clips are posed for a left side at -x; the body, turned half round by
    its wearer, has its left side at +x: mirroring through x = 0 negates the y and z turns."""
    copy = dict(data)
    copy["bones"] = []
    for track in data["bones"]:
        t = dict(track)
        if "rotation" in t:
            t["rotation"] = [{"time": k["time"], "value": [k["value"][0], -k["value"][1] + 0.0, -k["value"][2] + 0.0]}
                             for k in t["rotation"]]
        copy["bones"].append(t)
    return copy


def add_clip(folder, data):
    if folder == "soldier":
        data = mirrored(data)
    path = "animation/%s/%s.clip.json" % (folder, data["name"])
    CLIPS[path] = data
    return path


def cycle(period, fn, steps=8):
    return [(period * i / steps, fn(2 * math.pi * i / steps)) for i in range(steps + 1)]


def locomotion(fwd, side):
    """One cell of the 5 x 5 grid: forward and sideways cells -2..2."""
    speed = max(abs(fwd), abs(side))
    name = "move_f%d_s%d" % (fwd, side)
    if speed == 0:
        breathe = cycle(2.0, lambda a: (1.5 * math.sin(a), 0, 0), 4)
        return clip("idle", 2.0, [key_track("thorax", breathe),
                                  key_track("upperarm.L", [(0, (0, 0, -4)), (2, (0, 0, -4))]),
                                  key_track("upperarm.R", [(0, (0, 0, 4)), (2, (0, 0, 4))])], wrap="loop")
    period = 1.0 if speed == 1 else 0.62
    swing = 22 if speed == 1 else 40
    f = fwd / speed
    s = side / speed
    lean = -6 * f if speed == 2 else -2 * f
    tracks = [
        key_track("thigh.L", cycle(period, lambda a: (swing * f * math.sin(a), 0, -12 * s * math.sin(a)))),
        key_track("thigh.R", cycle(period, lambda a: (-swing * f * math.sin(a), 0, 12 * s * math.sin(a)))),
        key_track("calf.L", cycle(period, lambda a: (-swing * 0.9 * max(0, math.sin(a + 1.2)), 0, 0))),
        key_track("calf.R", cycle(period, lambda a: (-swing * 0.9 * max(0, math.sin(a + 1.2 + math.pi)), 0, 0))),
        key_track("upperarm.L", cycle(period, lambda a: (-swing * 0.6 * f * math.sin(a), 0, -5))),
        key_track("upperarm.R", cycle(period, lambda a: (swing * 0.6 * f * math.sin(a), 0, 5))),
        key_track("spine", [(0, (lean, 0, 0)), (period, (lean, 0, 0))]),
        pos_track("abdomen", cycle(period, lambda a: (0, 0.95 + 0.03 * speed * abs(math.sin(a)), 0))),
    ]
    return clip(name, period, tracks, wrap="loop")


ARM_REST = (0, 0, 5)


def swing_tracks(motion, length, start, end):
    """Right-arm swing keyed over the clip: wind-up, strike between start and end, recover.
    Held blades run along the fist's +y, which points up and back from an arm reaching
    forward: the wrist turns through the strike so the blade leads toward the foe. The
    sideways cuts reach forward and sweep with the chest, square to the foe mid-strike."""
    t0, t1, t2 = length * start * 0.8, length * (start + end) * 0.5, length * min(0.95, end + 0.15)
    poses = {  # wind-up and strike arm, chest twist from and to, wrist at the strike
        "left": ((90, 0, 10), (90, 0, 0), 40, -40, -150),
        "right": ((90, 0, 10), (90, 0, 0), -40, 40, -150),
        "thrust": ((40, 0, 10), (95, 0, 0), 0, 0, -150),
        "overhead": ((170, 0, 10), (60, 0, 0), 0, 0, -140),
        "low": ((30, 0, 10), (70, 0, 0), 0, 0, -150),
    }
    wind, hit, twist_a, twist_b, wrist = poses.get(motion, poses["thrust"])
    return [
        key_track("upperarm.R", [(0, ARM_REST), (t0, wind), (t1, hit), (t2, hit), (length, ARM_REST)]),
        key_track("forearm.R", [(0, (0, 0, 0)), (t0, (50, 0, 0)), (t1, (10, 0, 0)), (length, (0, 0, 0))]),
        key_track("hand.R", [(0, (0, 0, 0)), (t0, (0, 0, 0)), (t1, (wrist, 0, 0)), (t2, (wrist, 0, 0)),
                             (length, (0, 0, 0))]),
        key_track("thorax", [(0, (0, 0, 0)), (t0, (0, twist_a, 0)), (t1, (0, (twist_a + twist_b) / 2, 0)),
                             (t2, (0, twist_b, 0)), (length, (0, 0, 0))]),
        key_track("upperarm.L", [(0, (30, 0, -10)), (length, (30, 0, -10))]),
    ]


def ranged_tracks(motion, length):
    if motion == "bow":
        return [key_track("upperarm.L", [(0, (0, 0, -5)), (0.3 * length, (90, 0, -10)), (0.8 * length, (90, 0, -10)), (length, (0, 0, -5))]),
                key_track("upperarm.R", [(0, ARM_REST), (0.3 * length, (80, 0, 40)), (0.58 * length, (90, 40, 60)), (0.7 * length, (85, 10, 40)), (length, ARM_REST)]),
                key_track("forearm.R", [(0, (0, 0, 0)), (0.58 * length, (100, 0, 0)), (length, (0, 0, 0))]),
                key_track("thorax", [(0, (0, 0, 0)), (0.3 * length, (0, 60, 0)), (0.8 * length, (0, 60, 0)), (length, (0, 0, 0))])]
    if motion == "crossbow":
        return [key_track("upperarm.L", [(0, (40, 0, -10)), (0.4 * length, (80, 0, -10)), (length, (40, 0, -10))]),
                key_track("upperarm.R", [(0, (40, 0, 10)), (0.4 * length, (80, 0, 10)), (length, (40, 0, 10))]),
                key_track("head", [(0, (0, 0, 0)), (0.4 * length, (10, 0, 0)), (length, (0, 0, 0))])]
    return [key_track("upperarm.R", [(0, ARM_REST), (0.4 * length, (160, 0, 20)), (0.6 * length, (70, 0, 0)), (length, ARM_REST)]),
            key_track("thorax", [(0, (0, 0, 0)), (0.4 * length, (0, -30, 0)), (0.6 * length, (0, 20, 0)), (length, (0, 0, 0))])]


def strip_events(data, name):
    copy = dict(data)
    copy["name"] = name
    copy.pop("events", None)
    # The upper-body layer keys the arms and chest only.
    copy["bones"] = [t for t in data["bones"] if t["bone"] not in ("thigh.L", "thigh.R", "calf.L", "calf.R", "abdomen")]
    return copy


HORSE_CLIPS = ["idle", "back", "left", "right", "forward_0", "forward_1", "forward_2", "back_left", "back_right",
               "forward_1_left", "forward_1_right", "forward_2_left", "forward_2_right", "death_0", "death_1"]


def horse_clip(name):
    if name.startswith("death"):
        side = 1 if name.endswith("0") else -1
        return clip(name, 1.5, [key_track("abdomen", [(0, (0, 0, 0)), (1.2, (0, 0, 85 * side)), (1.5, (0, 0, 85 * side))]),
                                pos_track("abdomen", [(0, (0, 1.25, -0.3)), (1.2, (0, 0.45, -0.3)), (1.5, (0, 0.45, -0.3))]),
                                key_track("neck", [(0, (0, 0, 0)), (1.5, (30, 0, 0))])], wrap="clamp_forever")
    gait = {"idle": 0, "back": -1, "left": 1, "right": 1, "back_left": -1, "back_right": -1, "forward_0": 1,
            "forward_1": 2, "forward_2": 3}
    speed = gait.get(name.replace("_left", "").replace("_right", "") if name.startswith("forward") else name, 1)
    turn = -12 if name.endswith("left") else 12 if name.endswith("right") else 0
    if speed == 0:
        return clip(name, 3.0, [key_track("neck", cycle(3.0, lambda a: (8 * math.sin(a), 0, 0), 4))], wrap="loop")
    period = {1: 1.0, 2: 0.7, 3: 0.5, -1: 1.2}[speed]
    amp = {1: 18, 2: 28, 3: 40, -1: -15}[speed]
    tracks = [key_track(leg, cycle(period, lambda a, ph=ph: (amp * math.sin(a + ph), 0, 0)))
              for leg, ph in (("leg_fl", 0), ("leg_br", 0.3), ("leg_fr", math.pi), ("leg_bl", math.pi + 0.3))]
    tracks.append(key_track("neck", cycle(period, lambda a: (6 * math.sin(2 * a), turn, 0), 8)))
    return clip(name, period, tracks, wrap="loop")


ENGINE_PARTS = {"engine_catapult": "arm", "engine_ram": "beam", "engine_ballista": "bow", "engine_tower": "bridge"}


def engine_clips(kind):
    bone = ENGINE_PARTS[kind]
    if kind == "engine_ram":
        rest, cocked, fired = (0, 0, 0), (0, 0, 0), (0, 0, 0)
        return [clip("idle", 1.0, [pos_track(bone, [(0, (0, 1.6, 0)), (1, (0, 1.6, 0))])], wrap="loop"),
                clip("move", 1.0, [pos_track(bone, cycle(1.0, lambda a: (0, 1.6 + 0.03 * math.sin(a), 0), 4))], wrap="loop"),
                clip("load", 1.2, [pos_track(bone, [(0, (0, 1.6, 0)), (1.2, (0, 1.6, -1.0))])]),
                clip("fire", 0.4, [pos_track(bone, [(0, (0, 1.6, -1.0)), (0.4, (0, 1.6, 0.6))])])]
    if kind == "engine_tower":
        # The siege tower's driver turns its bridge; a clip keying it would hold it shut.
        return [clip("idle", 1.0, [], wrap="loop"), clip("move", 1.0, [], wrap="loop"),
                clip("load", 1.0, []), clip("fire", 2.0, [], wrap="clamp_forever")]
    rest, cocked = ((-35, 0, 0), (35, 0, 0)) if kind == "engine_catapult" else ((0, 0, 0), (0, 0, 0))
    if kind == "engine_ballista":
        return [clip("idle", 1.0, [key_track(bone, [(0, (0, 0, 0)), (1, (0, 0, 0))])], wrap="loop"),
                clip("move", 1.0, [key_track(bone, [(0, (0, 0, 0)), (1, (0, 0, 0))])], wrap="loop"),
                clip("load", 1.5, [pos_track(bone, [(0, (0, 1.1, 0)), (1.5, (0, 1.1, -0.25))])]),
                clip("fire", 0.3, [pos_track(bone, [(0, (0, 1.1, -0.25)), (0.3, (0, 1.1, 0))])])]
    return [clip("idle", 1.0, [key_track(bone, [(0, rest), (1, rest)])], wrap="loop"),
            clip("move", 1.0, [key_track(bone, [(0, rest), (1, rest)])], wrap="loop"),
            clip("load", 3.0, [key_track(bone, [(0, cocked), (3.0, rest)])]),
            clip("fire", 0.6, [key_track(bone, [(0, rest), (0.35, cocked), (0.6, cocked)])])]


# ---- the soldier's controller ------------------------------------------------------------

# Every parameter the soldier's frame update, combat, mounts and gestures write.
PARAMETERS = [
    ("shield", "bool"), ("fight", "bool"), ("have_shield", "bool"), ("have_projectile", "bool"),
    ("death", "bool"), ("horse", "bool"),
    ("direction_fwd", "float"), ("direction_bwd", "float"), ("direction_defend_x", "float"),
    ("direction_defend_y", "float"), ("speed", "float"), ("rotation_ver", "float"), ("rotation_hor", "float"),
    ("direction_hit_x", "float"), ("direction_hit_y", "float"),
    ("param_speed", "float"), ("param_one_handed", "float"), ("param_two_handed", "float"),
    ("param_polearm", "float"), ("param_throwing", "float"), ("param_bow", "float"), ("param_crossbow", "float"),
    ("kick", "int"), ("hit", "int"), ("doing", "int"), ("doing_local", "int"), ("doing_condition", "int"),
    ("weapon", "int"), ("weapon_type", "int"), ("select_weapon", "int"), ("param_shield", "int"),
]
FLOAT_DEFAULTS = {"param_speed": 1, "param_one_handed": 1, "param_two_handed": 1, "param_polearm": 1,
                  "param_throwing": 1, "param_bow": 1, "param_crossbow": 1}

# Animator "doing" values: dismount 1, mount from the left 2 and the right 9, the couched
# lance 3 (upper body), the engine places, and the town activities of the EnumDoing table.
DOING_DISMOUNT, DOING_MOUNT_LEFT, DOING_MOUNT_RIGHT, DOING_KNIGHT = 1, 2, 9, 3
DOING_DISMOUNT_RIGHT = 10
PLACE_PUSH, PLACE_CRANK, PLACE_AIM, PLACE_CLIMB = 4, 5, 6, 7
DOING_MAN = [0, 0, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17]
UPPER_BODY = ["spine", "thorax", "head", "shoulder.L", "upperarm.L", "forearm.L", "hand.L",
              "shoulder.R", "upperarm.R", "forearm.R", "hand.R"]


def cond(parameter, mode, threshold=0):
    c = {"parameter": parameter, "mode": mode}
    if mode not in ("if", "if_not"):
        c["threshold"] = threshold
    return c


def state(name, clip_path, transitions=(), speed_parameter=""):
    s = {"name": name, "clip": clip_path, "transitions": list(transitions)}
    if speed_parameter:
        s["speed_parameter"] = speed_parameter
    return s


def to(target, conditions, duration=0.15, exit_time=None):
    t = {"to": target, "conditions": conditions, "duration": duration}
    if exit_time is not None:
        t["exit_time"] = exit_time
    return t


def build_soldier():
    grid = {}
    for f in range(-2, 3):
        for s in range(-2, 3):
            grid[(f, s)] = add_clip("soldier", locomotion(f, s))
    # Cells by the animator floats: the local speed over half the full speed, rounded.
    edges = {-2: (-99, -0.75), -1: (-0.75, -0.25), 0: (-0.25, 0.25), 1: (0.25, 0.75), 2: (0.75, 99)}
    body_states = [state("idle", grid[(0, 0)], speed_parameter="param_speed")]
    body_any = []
    for (f, s), path in grid.items():
        name = "idle" if (f, s) == (0, 0) else "move_f%d_s%d" % (f, s)
        if (f, s) != (0, 0):
            body_states.append(state(name, path, speed_parameter="param_speed"))
        lo_f, hi_f = edges[f]
        lo_s, hi_s = edges[s]
        # "direction_fwd"/"direction_bwd" are the local velocity over the full speed and a
        # grid cell is half the full speed wide: cell edges at 0.25 and 0.75.
        body_any.append(to(name, [cond("direction_fwd", "greater", lo_f), cond("direction_fwd", "less", hi_f),
                                  cond("direction_bwd", "greater", lo_s), cond("direction_bwd", "less", hi_s),
                                  cond("doing", "equals", 0), cond("horse", "if_not"), cond("death", "if_not")], 0.2))

    def full(name, length, tracks, events=(), wrap="once"):
        return add_clip("soldier", clip(name, length, tracks, events, wrap))

    death_front = full("death_front", 1.2, [key_track("abdomen", [(0, (0, 0, 0)), (0.9, (-85, 0, 0)), (1.2, (-88, 0, 0))]),
                                            pos_track("abdomen", [(0, (0, 0.95, 0)), (0.9, (0, 0.2, 0)), (1.2, (0, 0.15, 0))]),
                                            key_track("upperarm.L", [(0, ARM_REST), (1.2, (150, 0, -20))]),
                                            key_track("upperarm.R", [(0, ARM_REST), (1.2, (150, 0, 20))])], wrap="clamp_forever")
    death_back = full("death_back", 1.2, [key_track("abdomen", [(0, (0, 0, 0)), (0.9, (85, 0, 0)), (1.2, (88, 0, 0))]),
                                          pos_track("abdomen", [(0, (0, 0.95, 0)), (0.9, (0, 0.2, 0)), (1.2, (0, 0.15, 0))])], wrap="clamp_forever")
    ride_legs = [key_track("thigh.L", [(0, (70, 0, -35)), (1, (70, 0, -35))]), key_track("thigh.R", [(0, (70, 0, 35)), (1, (70, 0, 35))]),
                 key_track("calf.L", [(0, (-70, 0, 0)), (1, (-70, 0, 0))]), key_track("calf.R", [(0, (-70, 0, 0)), (1, (-70, 0, 0))])]
    ride_idle = full("ride_idle", 1.0, ride_legs + [pos_track("abdomen", [(0, (0, 0.95, 0)), (1, (0, 0.95, 0))])], wrap="loop")
    ride_gallop = full("ride_gallop", 0.5, ride_legs + [pos_track("abdomen", cycle(0.5, lambda a: (0, 0.95 + 0.05 * math.sin(a), 0), 4)),
                                                       key_track("spine", [(0, (-10, 0, 0)), (0.5, (-10, 0, 0))])], wrap="loop")

    def mounting(name, side, up, event):
        # Side +1: the horse stands to the soldier's right. Rising into the saddle or climbing down.
        a, b = ((0, (0, 0.95, 0)), (1.3, (0, 1.9, 0))) if up else ((0, (0, 1.9, 0)), (1.3, (0, 0.95, 0)))
        leg = "thigh.R" if side > 0 else "thigh.L"
        return full(name, 1.4, [pos_track("abdomen", [a, b, (1.4, b[1])]),
                                key_track(leg, [(0, (0, 0, 0)), (0.5, (80, 0, 40 * side)), (1.0, (70, 0, 35 * side)), (1.4, (70, 0, 35 * side) if up else (0, 0, 0))]),
                                key_track("upperarm.L", [(0, ARM_REST), (0.4, (150, 0, 0)), (1.4, ARM_REST)]),
                                key_track("upperarm.R", [(0, ARM_REST), (0.4, (150, 0, 0)), (1.4, ARM_REST)])],
                    [(1.3, event)])

    mount_left = mounting("mount_left", 1, True, "Mount")
    mount_right = mounting("mount_right", -1, True, "Mount")
    dismount_left = mounting("dismount_left", 1, False, "Dismount")
    dismount_right = mounting("dismount_right", -1, False, "Dismount")
    push = full("seat_push", 1.0, [key_track("upperarm.L", [(0, (80, 0, -10)), (1, (80, 0, -10))]),
                                   key_track("upperarm.R", [(0, (80, 0, 10)), (1, (80, 0, 10))]),
                                   key_track("spine", [(0, (-25, 0, 0)), (1, (-25, 0, 0))])] +
                [key_track("thigh.L", cycle(1.0, lambda a: (20 * math.sin(a), 0, 0))),
                 key_track("thigh.R", cycle(1.0, lambda a: (-20 * math.sin(a), 0, 0)))], wrap="loop")
    crank = full("seat_crank", 1.0, [key_track("upperarm.R", cycle(1.0, lambda a: (60 + 25 * math.sin(a), 0, 10))),
                                     key_track("upperarm.L", cycle(1.0, lambda a: (60 + 25 * math.sin(a + math.pi), 0, -10))),
                                     key_track("spine", [(0, (-15, 0, 0)), (1, (-15, 0, 0))])], wrap="loop")
    aim = full("seat_aim", 1.0, [key_track("upperarm.L", [(0, (70, 0, -15)), (1, (70, 0, -15))]),
                                 key_track("upperarm.R", [(0, (70, 0, 15)), (1, (70, 0, 15))])], wrap="loop")
    sit = full("sit", 1.0, [key_track("thigh.L", [(0, (90, 0, 0)), (1, (90, 0, 0))]), key_track("thigh.R", [(0, (90, 0, 0)), (1, (90, 0, 0))]),
                            key_track("calf.L", [(0, (-90, 0, 0)), (1, (-90, 0, 0))]), key_track("calf.R", [(0, (-90, 0, 0)), (1, (-90, 0, 0))]),
                            pos_track("abdomen", [(0, (0, 0.5, 0)), (1, (0, 0.5, 0))])], wrap="loop")

    any_state_body = [to("death_front", [cond("death", "if"), cond("direction_hit_y", "greater", -0.5)], 0.1),
                      to("death_back", [cond("death", "if"), cond("direction_hit_y", "less", -0.5)], 0.1),
                      to("mount_left", [cond("doing", "equals", DOING_MOUNT_LEFT), cond("death", "if_not")], 0.1),
                      to("mount_right", [cond("doing", "equals", DOING_MOUNT_RIGHT), cond("death", "if_not")], 0.1),
                      to("dismount_left", [cond("doing", "equals", DOING_DISMOUNT), cond("death", "if_not")], 0.1),
                      to("dismount_right", [cond("doing", "equals", DOING_DISMOUNT_RIGHT), cond("death", "if_not")], 0.1),
                      to("ride_idle", [cond("horse", "if"), cond("doing", "equals", 0), cond("speed", "less", 1.5), cond("death", "if_not")], 0.2),
                      to("ride_gallop", [cond("horse", "if"), cond("doing", "equals", 0), cond("speed", "greater", 1.5), cond("death", "if_not")], 0.2),
                      to("seat_push", [cond("doing", "equals", PLACE_PUSH), cond("death", "if_not")], 0.2),
                      to("seat_crank", [cond("doing", "equals", PLACE_CRANK), cond("death", "if_not")], 0.2),
                      to("seat_aim", [cond("doing", "equals", PLACE_AIM), cond("death", "if_not")], 0.2),
                      to("seat_push", [cond("doing", "equals", PLACE_CLIMB), cond("death", "if_not")], 0.2)]
    for value in range(11, 18):
        any_state_body.append(to("sit", [cond("doing", "equals", value), cond("death", "if_not")], 0.3))
    body_states += [state("death_front", death_front), state("death_back", death_back),
                    state("mount_left", mount_left), state("mount_right", mount_right),
                    state("dismount_left", dismount_left), state("dismount_right", dismount_right),
                    state("ride_idle", ride_idle), state("ride_gallop", ride_gallop, speed_parameter="param_speed"),
                    state("seat_push", push), state("seat_crank", crank), state("seat_aim", aim), state("sit", sit)]
    body_layer = {"name": "Body", "weight": 1, "default_state": "idle", "states": body_states,
                  "any_state": any_state_body + body_any}

    # Actions: the same states on the full-body "Base" layer (standing) and the
    # upper-body "Kick" layer (moving); only the base layer's clips raise events.
    actions = []  # (state name, clip data, any-state conditions, back-to-empty conditions, speed parameter)
    skill_of = {ANIM_HANDS: "", ANIM_ONE: "param_one_handed", ANIM_TWO: "param_two_handed", ANIM_POLE: "param_polearm",
                ANIM_BOW: "param_bow", ANIM_CROSSBOW: "param_crossbow", ANIM_THROW: "param_throwing"}
    for anim, swings in SWINGS.items():
        for sname, number, _d, _g, _h, motion, (start, middle, end, full_len), _b in swings:
            name = "swing_%d" % number
            if motion in ("bow", "crossbow", "throw"):
                tracks = ranged_tracks(motion, full_len)
                release = full_len * start
                events = [(0.1 * full_len, "ActivateArrow"), (release, "Shoot"), (release, "BowReleaseSound"),
                          (release + 0.05, "ActivateArrowFalse"), (0.97 * full_len, "KickFalse")]
            else:
                tracks = swing_tracks(motion, full_len, start, end)
                events = [(0.15 * full_len, "DefenceEnemy"), (start * full_len, "StartKick"),
                          (end * full_len, "EndKick"), (0.97 * full_len, "KickFalse")]
            data = clip(name, full_len, tracks, events)
            actions.append((name, data, [cond("kick", "equals", number)], [cond("kick", "equals", 0)], skill_of[anim]))
    hit_front = clip("hit_front", 0.6, [key_track("spine", [(0, (0, 0, 0)), (0.15, (15, 0, 0)), (0.6, (0, 0, 0))]),
                                        key_track("head", [(0, (0, 0, 0)), (0.15, (20, 0, 0)), (0.6, (0, 0, 0))])],
                     [(0.55, "HitFalse")])
    hit_back = clip("hit_back", 0.6, [key_track("spine", [(0, (0, 0, 0)), (0.15, (-15, 0, 0)), (0.6, (0, 0, 0))]),
                                      key_track("head", [(0, (0, 0, 0)), (0.15, (-15, 0, 0)), (0.6, (0, 0, 0))])],
                    [(0.55, "HitFalse")])
    actions.append(("hit_front", hit_front, [cond("hit", "equals", 1)], [cond("hit", "equals", 0)], ""))
    actions.append(("hit_back", hit_back, [cond("hit", "equals", 2)], [cond("hit", "equals", 0)], ""))
    guard_shield = clip("guard_shield", 1.0, [key_track("upperarm.L", [(0, (75, 0, -30)), (1, (75, 0, -30))]),
                                              key_track("forearm.L", [(0, (60, 0, 0)), (1, (60, 0, 0))])], wrap="loop")
    actions.append(("guard_shield", guard_shield, [cond("shield", "if"), cond("have_shield", "if")],
                    [cond("shield", "if_not")], ""))
    for side, x_cond in (("left", cond("direction_defend_x", "less", -0.3)),
                         ("right", cond("direction_defend_x", "greater", 0.3))):
        turn = -40 if side == "left" else 40
        parry = clip("parry_" + side, 1.0, [key_track("upperarm.R", [(0, (90, turn, 20)), (1, (90, turn, 20))]),
                                           key_track("forearm.R", [(0, (40, 0, 0)), (1, (40, 0, 0))])], wrap="loop")
        actions.append(("parry_" + side, parry, [cond("shield", "if"), cond("have_shield", "if_not"), x_cond],
                        [cond("shield", "if_not")], ""))
    parry_up = clip("parry_up", 1.0, [key_track("upperarm.R", [(0, (150, 0, 20)), (1, (150, 0, 20))]),
                                      key_track("forearm.R", [(0, (60, 0, 0)), (1, (60, 0, 0))])], wrap="loop")
    actions.append(("parry_up", parry_up, [cond("shield", "if"), cond("have_shield", "if_not"),
                                           cond("direction_defend_x", "greater", -0.3),
                                           cond("direction_defend_x", "less", 0.3)], [cond("shield", "if_not")], ""))
    couched = clip("couched_lance", 1.0, [key_track("upperarm.R", [(0, (60, 0, 15)), (1, (60, 0, 15))]),
                                          key_track("forearm.R", [(0, (30, 0, 0)), (1, (30, 0, 0))])], wrap="loop")
    actions.append(("couched_lance", couched, [cond("doing", "equals", DOING_KNIGHT)], [cond("doing", "not_equal", DOING_KNIGHT)], ""))
    for number, where in ((DRAW_HIP, (40, -30, 30)), (DRAW_BACK, (170, 0, 30)), (DRAW_RANGED, (150, 0, 10))):
        draw = clip("draw_%d" % number, 0.6, [key_track("upperarm.R", [(0, ARM_REST), (0.25, where), (0.6, ARM_REST)]),
                                              key_track("forearm.R", [(0, (0, 0, 0)), (0.25, (90, 0, 0)), (0.6, (0, 0, 0))])],
                    [(0.25, "SelectWeaponSound"), (0.55, "SelectWeaponFalse")])
        actions.append(("draw_%d" % number, draw, [cond("select_weapon", "equals", number)],
                        [cond("select_weapon", "equals", 0)], ""))
    cheer = clip("cheer", 1.6, [key_track("upperarm.R", [(0, ARM_REST), (0.3, (170, 0, 20)), (0.6, (150, 0, 20)),
                                                          (0.9, (170, 0, 20)), (1.6, ARM_REST)]),
                                key_track("head", [(0, (0, 0, 0)), (0.3, (-15, 0, 0)), (1.6, (0, 0, 0))])],
                [(1.5, "DoingLocalFalse")])
    command = clip("command", 1.2, [key_track("upperarm.R", [(0, ARM_REST), (0.3, (95, -20, 10)), (0.8, (95, -20, 10)),
                                                              (1.2, ARM_REST)])], [(1.1, "DoingLocalFalse")])
    actions.append(("cheer", cheer, [cond("doing_local", "equals", 1)], [cond("doing_local", "equals", 0)], ""))
    actions.append(("command", command, [cond("doing_local", "equals", 3)], [cond("doing_local", "equals", 0)], ""))
    carry = clip("carry", 1.0, [key_track("upperarm.R", [(0, (60, 0, 30)), (1, (60, 0, 30))]),
                                key_track("forearm.R", [(0, (70, 0, 0)), (1, (70, 0, 0))])], wrap="loop")
    actions.append(("carry", carry, [cond("doing_local", "equals", 4)], [cond("doing_local", "not_equal", 4)], ""))

    def action_layer(name, upper):
        states = [{"name": "empty", "clip": "", "transitions": []}]
        any_state = []
        for sname, data, enter, leave, speed_parameter in actions:
            variant = strip_events(data, data["name"] + "_upper") if upper else data
            path = add_clip("soldier", variant)
            once = data.get("wrap", "once") == "once"
            transitions = [to("empty", leave, 0.15)]
            if once:
                transitions.append(to("empty", [], 0.15, exit_time=1.0))
            states.append(state(sname, path, transitions, speed_parameter))
            any_state.append(to(sname, enter + [cond("death", "if_not")], 0.1))
        layer = {"name": name, "weight": 0 if upper else 1, "default_state": "empty", "states": states,
                 "any_state": any_state}
        if upper:
            layer["mask"] = UPPER_BODY
        else:
            layer["ik_pass"] = True
        return layer

    controller = {
        "parameters": [dict({"name": n, "type": t}, **({"default": FLOAT_DEFAULTS[n]} if n in FLOAT_DEFAULTS else {}))
                       for n, t in PARAMETERS],
        "layers": [body_layer, action_layer("Base", False), action_layer("Kick", True)],
        "look_at": {"head": "head", "body": ["spine", "thorax"]},
    }
    return controller


# ---- object templates -------------------------------------------------------------------

# Per kind: sc_siege type, stone or arrow kind, ranges, speed at full throttle,
# health, target kinds (1 soldier, 2 engine, 3 gate) and whether a crew drives it.
ENGINE_KINDS = {
    "catapult": {"type": 0, "projectile": 3, "range": 120, "range_min": 25, "speed": 1.5, "health": 1000,
                 "target_type": [1, 2], "controlled": True},
    "ram": {"type": 1, "projectile": 0, "range": 40, "range_min": 0, "speed": 1.5, "health": 1500,
            "target_type": [3], "controlled": False},
    "siege_tower": {"type": 2, "projectile": 0, "range": 40, "range_min": 0, "speed": 1.0, "health": 2000,
                    "target_type": [], "controlled": False},
    "ballista": {"type": 3, "projectile": 2, "range": 120, "range_min": 5, "speed": 0, "health": 800,
                 "target_type": [1, 2], "controlled": True},
    "tower": {"type": 4, "projectile": 0, "range": 80, "range_min": 3, "speed": 0, "health": 2500,
              "target_type": [1], "controlled": False},
}

ENGINES = [
    # name, catalogue object, stand-in, engine kind, crew places (point, animator value)
    {"name": "ram", "object": 84, "kind": "engine_ram", "engine": "ram", "places": [((-1.3, 0, -1), PLACE_PUSH), ((1.3, 0, -1), PLACE_PUSH), ((-1.3, 0, 1), PLACE_PUSH), ((1.3, 0, 1), PLACE_PUSH)], "ram": True, "takeover": False},
    {"name": "ram_covered", "object": 85, "kind": "engine_ram", "engine": "ram", "places": [((-0.6, 0, -1.2), PLACE_PUSH), ((0.6, 0, -1.2), PLACE_PUSH), ((-0.6, 0, 1.0), PLACE_PUSH), ((0.6, 0, 1.0), PLACE_PUSH)], "ram": True, "takeover": False},
    {"name": "siege_tower", "object": 86, "kind": "engine_tower", "engine": "siege_tower", "places": [((-1, 0, -2), PLACE_CLIMB), ((1, 0, -2), PLACE_CLIMB)], "tower": True, "takeover": False, "static": True},
    {"name": "siege_tower_light", "object": 87, "kind": "engine_tower", "engine": "siege_tower", "places": [((0, 0, -2), PLACE_CLIMB)], "tower": True, "takeover": False, "static": True},
    {"name": "catapult", "object": 91, "kind": "engine_catapult", "engine": "catapult", "places": [((0, 0, -2), PLACE_CRANK), ((-1.4, 0, 0), PLACE_CRANK)]},
    {"name": "trebuchet", "object": 92, "kind": "engine_catapult", "engine": "catapult", "places": [((0, 0, -2), PLACE_CRANK), ((1.4, 0, 0), PLACE_CRANK)], "scale": 1.4, "range": 150},
]
DEFENCE = [
    {"name": "siege_defence_ballista", "kind": "engine_ballista", "engine": "ballista", "places": [((0, 0, -1.2), PLACE_AIM)], "static": True, "turret": True},
    {"name": "siege_defence_catapult", "kind": "engine_catapult", "engine": "catapult", "places": [((0, 0, -2), PLACE_CRANK)], "static": True},
    # A castle tower shoots by itself: no crew, and it keeps the side it is placed for.
    {"name": "siege_defence_tower", "kind": "tower", "engine": "tower", "places": [], "static": True, "takeover": False},
]
ENGINE_OF_OBJECT = {e["object"]: e for e in ENGINES}
DEBRIS = "templates/battle/engines/debris"


def engine_template(e):
    kind = e["kind"]
    k = ENGINE_KINDS[e["engine"]]
    n = e["name"]
    tall = kind in ("engine_tower", "tower")
    places = []
    children = []
    for i, (point, anim) in enumerate(e["places"]):
        children.append({"name": "place_%d" % i, "position": list(point)})
        places.append({"point": "%s/place_%d" % (n, i), "anim": anim})
    children.append({"name": "target_point", "position": [0, 1, 60]})
    children.append({"name": "camera_point", "position": [0, 4, -8]})
    # Where the crew boards: behind the engine, but a ram's crew pushes from all round,
    # and one coming from the gate's side must not walk into the ram to reach its back.
    children.append({"name": "find_point", "position": [0, 0, 0] if e.get("ram") else [0, 0, -2.5]})
    children.append({"name": "see_point", "position": [0, 10 if tall else 3, 0]})
    # The health bar: the holder turns to the camera, the bar's x scale is the health left.
    bar = 14 if kind == "tower" else (11 if tall else 4)  # a castle tower's bar clears its roof
    children.append({"name": "health_parent", "position": [0, bar, 0], "scale": [2.5, 0.4, 1],
                     "children": [{"name": "health_mesh", "components": [standin("cloth", (0.85, 0.1, 0.1, 1))]}]})
    fields = {"type": k["type"], "projectile": k["projectile"], "place": places, "range": e.get("range", k["range"]),
              "range_min": k["range_min"], "speed": k["speed"], "health": k["health"], "health_max": k["health"],
              "target_type": k["target_type"], "controlled": k["controlled"], "takeover": e.get("takeover", True),
              "target_point": n + "/target_point", "camera_point": n + "/camera_point",
              "find_point": n + "/find_point", "see_point": n + "/see_point", "find_radius": 2.5,
              "health_parent": n + "/health_parent", "health_mesh": n + "/health_parent/health_mesh",
              "center_point": n + "/see_point", "death_object": DEBRIS, "kill_icon": k["type"]}
    # A siege tower's bridge is the template's own, which its driver turns: its model is
    # the plain tower on wheels, without the stand-in's raised plank.
    model = standin("siege_tower" if kind == "engine_tower" else kind)
    if kind == "engine_tower":
        children += [{"name": "wheel_%d" % i, "position": [x, 0.6, z], "scale": [0.4, 1.2, 1.2],
                      "components": [standin("box", DARK_WOOD)]} for i, (x, z) in
                     enumerate([(-1.6, -1.1), (1.6, -1.1), (-1.6, 1.1), (1.6, 1.1)])]
    comps = []
    if e.get("turret"):
        # The bow turns on its stand: the model is the turret's, the shot leaves its tip.
        children.append({"name": "turret_horizontal", "position": [0, 0, 0], "components": [model],
                         "children": [{"name": "turret_vertical", "position": [0, 1.3, 0],
                                       "children": [{"name": "shot_point", "position": [0, 0, 1.3]}]}]})
        fields["turret_horizontal"] = n + "/turret_horizontal"
        fields["turret_vertical"] = n + "/turret_horizontal/turret_vertical"
        fields["shot_point"] = n + "/turret_horizontal/turret_vertical/shot_point"
    elif kind == "tower":
        # The castle's dressing gives the body the wall's material and the cap the roof's
        # (a castle without roofs hides the cap), so each is a renderer of its own; the
        # driver finds them by these names, since stand-ins make theirs only at creation.
        children.append({"name": "body", "components": [model]})
        children.append({"name": "roof", "position": [0, 11.6, 0], "scale": [5.2, 2.4, 5.2],
                         "components": [standin("box", (1, 1, 1, 1))]})  # tinted by the castle's roof
        children.append({"name": "shot_point_parent", "position": [0, 9.5, 1.6],
                         "children": [{"name": "shot_point", "position": [0, 0, 0]}]})
        fields["shot_point"] = n + "/shot_point_parent/shot_point"
    else:
        comps.append(model)
        shot = [0, 9.5, 1.6] if tall else [0, 2.6, 1.0]
        children.append({"name": "shot_point_parent", "position": shot,
                          "children": [{"name": "shot_point", "position": [0, 0, 0]}]})
        fields["shot_point"] = n + "/shot_point_parent/shot_point"
        if k["type"] == 0:
            fields["shot_point_parent"] = n + "/shot_point_parent"
            children.append({"name": "loaded_stone", "position": [0, 2.1, -1.1], "scale": [0.6, 0.6, 0.6],
                             "components": [standin("stone", (0.55, 0.55, 0.5, 1))]})
            fields["visual_projectile"] = n + "/loaded_stone"
    if kind != "tower":
        clips = ["animation/engines/%s/%s.clip.json" % (kind, c) for c in ("idle", "move", "load", "fire")]
        comps.append({"type": "LegacyAnimation", "fields": {"clips": clips, "clip": "idle", "wrap_mode": "loop"}})
    comps += [{"type": "BoxCollider", "fields": {"size": [2.4, 9 if tall else 2.5, 3.5],
                                                  "center": [0, 4.5 if tall else 1.25, 0], "material": "wood"}},
              {"type": "AudioSource"},
              {"type": "sc_siege", "fields": fields}]
    if not e.get("static"):
        comps.insert(len(comps) - 3, {"type": "Rigidbody", "fields": {"mass": 800, "constraints": 112}})
    # Made over the network by the master client; offline the stream component removes the view.
    comps.insert(0, {"type": "NetView"})
    comps.append({"type": "sc_siege_network"})
    if e.get("ram"):
        comps.append({"type": "sc_ram"})
    if e.get("tower"):
        comps.append(siege_tower_parts(n, children))
    if e["engine"] in ENGINE_DRIVERS:
        comps.append({"type": ENGINE_DRIVERS[e["engine"]]})
    desc = {"name": n, "layer": layers.ENGINE, "components": comps, "children": children}
    if e.get("scale"):
        desc["scale"] = [e["scale"]] * 3
    return desc


# The computer crew's commander of each engine kind (the ram's comes with its waypoints).
ENGINE_DRIVERS = {"catapult": "sc_catapult", "ballista": "sc_balista", "tower": "sc_tower"}


def siege_tower_parts(n, children):
    """The bridge on top (hinged at its wall end's far side, raised while the tower
    rolls), its rails, and the standing points of the archers on top and of the
    swordsmen on the deck below."""
    children.append({"name": "bridge", "position": [0, 9, 1.8], "children": [
        {"name": "deck", "position": [0, 0, 2], "scale": [2.2, 0.15, 4], "components": [standin("box", WOOD)]}]})
    children.append({"name": "bridge_rail", "position": [0, 9.6, 1.8], "children": [
        {"name": "rail", "position": [1.05, 0, 2], "scale": [0.1, 0.6, 4], "components": [standin("box", DARK_WOOD)]}]})
    children.append({"name": "archer_points", "children": [
        {"name": "archer_%d" % i, "position": [x, 9.2, z]} for i, (x, z) in enumerate([(-0.7, -0.8), (0.7, -0.8), (0, 0.4)])]})
    children.append({"name": "swordsman_points", "children": [
        {"name": "swordsman_%d" % i, "position": [x, 5, z]} for i, (x, z) in enumerate([(-0.6, -0.5), (0.6, -0.5), (-0.6, 0.8), (0.6, 0.8)])]})
    return {"type": "sc_siege_tower", "fields": {
        "platform": n + "/bridge", "platforms": [n + "/bridge_rail"], "archer_points": n + "/archer_points",
        "swordsman_points": n + "/swordsman_points", "platform_angle": -80, "platform_angle_open": 0}}


def debris():
    # Planks that tumble off where the engine stood, each gone after a few seconds.
    pieces = []
    for i, (x, z, yaw) in enumerate([(-0.8, -0.6, 20), (0.7, -0.9, 75), (0.2, 0.8, 140), (-0.5, 1.1, 210),
                                     (1.0, 0.3, 300), (-1.1, 0.1, 340)]):
        pieces.append({"name": "piece_%d" % i, "layer": layers.PROJECTILE, "position": [x, 0.8 + 0.3 * i, z],
                       "rotation": euler_quat((0, yaw, 0)), "scale": [0.4, 0.3, 2.0],
                       "components": [standin("stone", (0.45, 0.32, 0.18, 1)),
                                      {"type": "Rigidbody", "fields": {"mass": 40}},
                                      {"type": "BoxCollider", "fields": {"size": [0.7, 0.7, 0.7], "material": "wood"}}]})
    return {"name": "debris", "components": [{"type": "AudioSource"}], "children": pieces}


GATE = "templates/battle/gate"
GATE_WIDTH = 6    # the gateway, metres
GATE_HEIGHT = 5


def gate_template():
    # Two leaves on hinges at the gateway's sides: a leaf torn off its hinge breaks on
    # its own. The root's collider and obstacle close the gateway while the gate stands;
    # each broken leaf is a stump whose planks fall in front of the wall.
    half = GATE_WIDTH / 2
    leaves, children = [], []
    for i, side in enumerate((-1, 1)):
        x = side * half / 2
        children.append({"name": "leaf_%d" % i, "position": [x, GATE_HEIGHT / 2, 0], "components": [
            {"type": "Rigidbody", "fields": {"mass": 400, "use_gravity": False, "angular_drag": 5}},
            {"type": "HingeJoint", "fields": {"anchor": [side * half / 2, 0, 0], "axis": [0, 1, 0],
                                               "break_force": 400000, "break_torque": 400000,
                                               "use_limits": True, "min_angle": 0, "max_angle": 0}}],
            "children": [{"name": "model", "position": [0, -GATE_HEIGHT / 2, 0], "scale": [half - 0.05, GATE_HEIGHT, 0.4],
                          "components": [standin("box", WOOD)]}]})
        pieces = []
        for k, (px, py, yaw) in enumerate([(-0.9, 0.6, 10), (0.1, 1.4, 80), (0.8, 0.9, 160), (-0.3, 2.2, 250)]):
            pieces.append({"name": "plank_%d" % k, "layer": layers.PROJECTILE,
                           "position": [px, py, -1.2 - 0.3 * k], "rotation": euler_quat((0, yaw, 70)),
                           "components": [{"type": "Rigidbody", "fields": {"mass": 30}},
                                          {"type": "BoxCollider", "fields": {"size": [0.3, 2.2, 0.3], "material": "wood"}}],
                           "children": [{"name": "model", "position": [0, -1.1, 0], "scale": [0.3, 2.2, 0.3],
                                         "components": [standin("box", DARK_WOOD)]}]})
        children.append({"name": "broken_%d" % i, "active": False, "position": [x, 0, 0], "components": [
            standin("box", DARK_WOOD)], "scale": [1, 1, 1], "children": pieces})
        leaves.append({"gate": "Gate/leaf_%d" % i, "gate_damage": "Gate/broken_%d" % i,
                       "rigid_body": "Gate/leaf_%d" % i, "joint": "Gate/leaf_%d" % i})
    # The stump of a broken leaf: a low box in its place.
    for c in children:
        if c["name"].startswith("broken_"):
            c["components"] = []
            c["children"].append({"name": "stump", "scale": [half - 0.3, 1.0, 0.4],
                                  "components": [standin("box", DARK_WOOD)]})
    children.append({"name": "center", "position": [0, GATE_HEIGHT / 2, 0]})
    children.append({"name": "health_parent", "position": [0, GATE_HEIGHT + 0.8, 0], "scale": [4, 0.5, 1],
                     "children": [{"name": "health_mesh", "components": [standin("cloth", (0.85, 0.1, 0.1, 1))]}]})
    fields = {"unit_type": 1, "team": 1, "health": 10000, "health_max": 10000, "collision": "Gate", "net_view": "Gate",
              "center_point": "Gate/center", "stop_object": "Gate", "audio_source": "Gate",
              "sound_damage": {"volume": 0.8, "sound": ["sounds/gate_hit"]},
              "sound_crash": {"volume": 1, "sound": ["sounds/gate_crash"]},
              "health_parent": "Gate/health_parent", "health_mesh": "Gate/health_parent/health_mesh", "gate": leaves}
    return {"name": "Gate", "layer": layers.ENGINE, "components": [
        {"type": "BoxCollider", "fields": {"size": [GATE_WIDTH, GATE_HEIGHT, 0.8], "center": [0, GATE_HEIGHT / 2, 0],
                                           "material": "wood"}},
        {"type": "NavObstacle", "fields": {"shape": "box", "size": [GATE_WIDTH + 0.4, GATE_HEIGHT, 2],
                                           "center": [0, GATE_HEIGHT / 2, 0]}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        # A scene view owned by the room; the stream component removes it offline.
        {"type": "NetView", "fields": {"view_id": 2}},
        {"type": "sc_gate", "fields": fields},
        {"type": "sc_gate_network", "fields": {"script_gate": "Gate"}}],
        "children": children}


def man_object():
    # The rigid body and capsule are the root's own (the soldier finds them when it
    # is created); the three sound sources sit on children so each can be named.
    label = {"type": "TextMesh", "fields": {"text": "", "font_size": 18}}
    shadow = {"type": "TextMesh", "fields": {"text": "", "font_size": 18, "color": [0, 0, 0, 1]}}
    return {
        "name": "Man", "layer": layers.SOLDIER[0],
        "components": [
            # The view comes first: the stream component reads its ownership when created.
            {"type": "NetView"},
            {"type": "Rigidbody", "fields": {"mass": 80, "constraints": 112}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0],
                                                   "material": "flesh", "friction": 1.5}},
            {"type": "sc_man", "fields": {"optimize_grounded": True, "material": 0, "rb_constraints": 112,
                                          "capsule_collider": ".", "audio_source": "Man/audio_effect", "audio_source_voice": "Man/audio_voice",
                                          "audio_source_step": "Man/audio_step",
                                          "aim_point_parent": "Man/aim_point_parent",
                                          "aim_point": "Man/aim_point_parent/aim_point",
                                          "text_name": "Man/name", "text_name_fon": "Man/name/shadow",
                                          "script_squad_gui": "Man/squad_marker"}},
            {"type": "sc_man_network"},
        ],
        "children": [
            {"name": "audio_effect", "position": [0, 1.2, 0], "components": [{"type": "AudioSource"}]},
            {"name": "audio_voice", "position": [0, 1.6, 0], "components": [{"type": "AudioSource"}]},
            {"name": "audio_step", "components": [{"type": "AudioSource"}]},
            {"name": "aim_point_parent", "position": [0, 1.5, 0],
             "children": [{"name": "aim_point", "position": [0, 0, 10]}]},
            {"name": "name", "position": [0, 2.2, 0], "active": False, "components": [label],
             "children": [{"name": "shadow", "position": [0.01, -0.01, 0.01], "components": [shadow]}]},
            {"name": "squad_marker", "components": [{"type": "sc_scuad_soldier", "fields": {"plane_select": "Man/squad_marker/select"}}],
             "children": [{"name": "select", "active": False, "position": [0, 0.05, 0], "scale": [1.6, 0.05, 1.6],
                           "components": [standin("stone", (0.95, 0.85, 0.2, 1))]}]},
        ],
    }


def horse_object():
    # The root's box carries the horse on the ground; the hit boxes are children, the
    # head's named as the blows that strike it look for.
    return {
        "name": "Horse", "layer": layers.NO_SIDE,
        "components": [
            {"type": "NetView"},
            {"type": "Rigidbody", "fields": {"mass": 450, "constraints": 80}},
            {"type": "BoxCollider", "fields": {"size": [0.6, 0.9, 1.8], "center": [0, 0.6, 0.1], "material": "flesh"}},
            {"type": "sc_horse", "fields": {"collision": "Horse/collision", "collision_head": "Horse/collider_head", "bone": "Horse/saddle",
                                            "collision_move": ".", "audio_source": "Horse/audio",
                                            "audio_source_voice": "Horse/audio_voice",
                                            "health": 500, "health_max": 500, "material": 1}},
            {"type": "sc_horse_network"},
        ],
        "children": [
            {"name": "collision", "layer": layers.NO_SIDE,
             "components": [{"type": "BoxCollider", "fields": {"size": [0.7, 0.8, 2.1], "center": [0, 1.3, 0.1],
                                                               "material": "flesh"}}]},
            {"name": "collider_head", "layer": layers.NO_SIDE, "position": [0, 1.95, 1.2],
             "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.45, 0.6], "material": "flesh"}}]},
            {"name": "saddle", "position": [0, 1.55, 0]},
            {"name": "audio", "components": [{"type": "AudioSource"}]},
            {"name": "audio_voice", "position": [0, 1.9, 1.1], "components": [{"type": "AudioSource"}]},
        ],
    }


def blast(radius, damage):
    falloff = {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}
    return {"name": "Blast", "components": [{"type": "sc_explosion", "fields": {
        "radius": radius, "damage": damage, "curve_damage": falloff}}]}


def projectile(name, kind, color, component="sc_arrow"):
    comps = [standin(kind, color)]
    if component == "sc_stone":
        # A stone bursts with dust on the ground and a splash in water; the fire
        # stone's area damage burns.
        comps += [{"type": "Rigidbody", "fields": {"mass": 60}},
                  {"type": "SphereCollider", "fields": {"radius": 0.35, "material": "stone"}},
                  {"type": "sc_stone", "fields": {
                      "projectile": [p[0] for p in PROJECTILES].index(name), "fire": name == "fire_stone",
                      "collision": name, "effect": [STONE_DUST, STONE_SPLASH]}}]
    else:
        # The visible part holds the flight model and the one shown once it struck;
        # a thrown axe spins about its own side axis.
        fields = {"speed": {"arrow": 60, "bolt": 75, "bolt_big": 80, "javelin": 35, "dart": 45,
                            "throwing_axe": 30}[kind],
                  "projectile": [p[0] for p in PROJECTILES].index(name),
                  "root": name + "/root", "transform_0": name + "/root/flight", "transform_1": name + "/root/hit"}
        if kind == "throwing_axe":
            fields["rotate_axis"] = [1, 0, 0]
        return {"name": name, "layer": layers.PROJECTILE,
                "components": [{"type": "sc_arrow", "fields": fields}],
                "children": [{"name": "root", "active": False, "children": [
                    {"name": "flight", "components": [standin(kind, color)]},
                    {"name": "hit", "active": False, "components": [standin(kind, color)]}]}]}
    return {"name": name, "layer": layers.PROJECTILE, "components": comps}


STONE_DUST = "templates/battle/stone_dust"
STONE_SPLASH = "templates/battle/stone_splash"

PROJECTILES = [("arrow", "arrow", IRON), ("bolt", "bolt", IRON), ("bolt_big", "bolt_big", IRON),
               ("stone", "stone", (0.55, 0.55, 0.5, 1)), ("fire_stone", "stone", (0.95, 0.45, 0.1, 1)),
               ("javelin", "javelin", IRON), ("dart", "dart", IRON), ("axe", "throwing_axe", IRON)]


# ---- the mode objects: the capture-the-flag flag and the bomb -----------------------------

# The cloth of each team's flag, in the team colours of the battle's team table.
FLAG_COLOURS = [(51, 191, 51), (217, 38, 31), (38, 89, 230)]
POLE = (0.45, 0.3, 0.15, 1)
BOMB_IRON = (0.15, 0.15, 0.15, 1)


def flag_cloth_pictures():
    """Each team's cloth, 16 x 8: the team colour with a pale band near the pole."""
    paths = []
    for i, colour in enumerate(FLAG_COLOURS):
        def pixel(x, y, colour=colour):
            return tuple(min(255, v + 70) for v in colour) if 2 <= x <= 3 else colour
        rel = "textures/battle/flag_%d" % i
        write_png(rel + ".png", 16, 8, pixel)
        paths.append(rel)
    return paths


def flag_on_pole(name, cloth_colour=(1, 1, 1, 1)):
    """A cloth on a pole, the pole a child of the cloth so that hiding the cloth hides both
    and only the cloth wears the team's picture."""
    return {"name": name, "position": [0.45, 2.3, 0], "components": [standin("cloth", cloth_colour)],
            "children": [{"name": "pole", "position": [-0.47, -1.0, 0], "scale": [0.05, 5.2, 2.5],
                          "components": [standin("cloth", POLE)]}]}


def carried_flags():
    """The flag a carrier holds on his right item bone, in his enemy's (the flag's) colours."""
    paths = []
    for i, colour in enumerate(FLAG_COLOURS):
        rgba = tuple(round(v / 255, 3) for v in colour) + (1,)
        name = "carried_flag_%d" % i
        MODEL_TEMPLATES[name] = {"name": name, "children": [
            {"name": "flag", "position": [0, -1.2, 0], "children": [flag_on_pole("cloth", rgba)]}]}
        paths.append(MODELS + name)
    return paths


def flag_template():
    standing = flag_on_pole("cloth")
    lying = flag_on_pole("cloth")
    lying["position"] = [0.45, 0.08, 1.0]
    lying["rotation"] = euler_quat((90, 0, 0))
    return {"name": "Flag",
            "components": [{"type": "NetView"},
                           {"type": "sc_flag", "fields": {"mesh": "Flag/mesh", "dropped": "Flag/dropped",
                                                          "texture": flag_cloth_pictures()}}],
            "children": [{"name": "mesh", "children": [standing]},
                         {"name": "dropped", "children": [lying]}]}


BOMB_FUSE = 20  # seconds: the countdown the burning spark takes along the rope
WRECK_PIECES = [(-0.3, 0.2, 0.1), (0.25, 0.15, -0.2), (0.05, 0.3, 0.3), (0.1, 0.1, -0.35)]


def bomb_clips():
    """The spark running down the fuse, and the wreck's pieces flying apart."""
    add_clip("bomb", clip("fuse_out", 1.0, [pos_track("rope/spark", [(0, (0, 0.95, 0)), (1, (0, 0.95, 0))])],
                          wrap="loop"))
    add_clip("bomb", clip("fuse_burn", BOMB_FUSE,
                          [pos_track("rope/spark", [(0, (0, 0.95, 0)), (BOMB_FUSE, (0, 0.45, 0))])],
                          wrap="clamp_forever"))
    add_clip("bomb", clip("wreck_whole", 1.0, [pos_track("piece_%d" % i, [(0, p), (1, p)])
                                                for i, p in enumerate(WRECK_PIECES)], wrap="loop"))
    add_clip("bomb", clip("wreck_break", 0.8, [pos_track("piece_%d" % i, [(0, p), (0.8, (p[0] * 4, 0.05, p[2] * 4))])
                                                for i, p in enumerate(WRECK_PIECES)], wrap="clamp_forever"))
    write_json("animation/bomb/fuse.controller.json", bool_controller("fire", "out", "burn", "fuse_out", "fuse_burn"))
    write_json("animation/bomb/wreck.controller.json", bool_controller("play", "whole", "break", "wreck_whole",
                                                                       "wreck_break"))


def bool_controller(parameter, off_state, on_state, off_clip, on_clip):
    return {"parameters": [{"name": parameter, "type": "bool"}],
            "layers": [{"name": "Base", "default_state": off_state, "states": [
                {"name": off_state, "clip": "animation/bomb/%s.clip.json" % off_clip,
                 "transitions": [{"to": on_state, "conditions": [{"parameter": parameter, "mode": "if"}]}]},
                {"name": on_state, "clip": "animation/bomb/%s.clip.json" % on_clip,
                 "transitions": [{"to": off_state, "conditions": [{"parameter": parameter, "mode": "if_not"}]}]}]}]}


def bomb_template():
    bomb_clips()
    MODEL_TEMPLATES["bomb_carried"] = {"name": "bomb_carried", "scale": [0.7, 0.7, 0.7],
                                       "components": [standin("stone", BOMB_IRON)]}
    return {
        "name": "Bomb", "layer": layers.NO_SIDE,
        "components": [
            {"type": "NetView"},
            {"type": "sc_bomb", "fields": {"mesh": "Bomb/mesh", "mesh_destroy": "Bomb/mesh_destroy",
                                           "health_parent": "Bomb/health_parent",
                                           "health_mesh": "Bomb/health_parent/health_mesh",
                                           "script_rope": "Bomb/mesh/fuse", "explosion": 0,
                                           "collision": "Bomb"}},
            # Solid, so that soldiers bump into it and blows land; off while it is carried.
            {"type": "SphereCollider", "fields": {"radius": 0.5, "center": [0, 0.4, 0]}}],
        "children": [
            {"name": "mesh", "children": [
                {"name": "body", "position": [0, 0.35, 0], "components": [standin("stone", BOMB_IRON)]},
                {"name": "fuse", "position": [0, 0, 0],
                 "components": [{"type": "Animator", "fields": {"controller": "animation/bomb/fuse.controller.json"}},
                                # The rope's renderer is made with its stand-in: the fuse finds it.
                                {"type": "sc_rope_fire", "fields": {"animator": "Bomb/mesh/fuse"}}],
                 "children": [{"name": "rope", "active": False, "children": [
                     {"name": "cord", "position": [0, 0.7, 0], "scale": [0.03, 0.9, 1.5],
                      "components": [standin("cloth", (0.6, 0.5, 0.3, 1))]},
                     {"name": "spark", "position": [0, 0.95, 0], "scale": [0.25, 0.25, 0.25],
                      "components": [standin("stone", (1, 0.6, 0.1, 1))]}]}]}]},
            {"name": "mesh_destroy", "active": False,
             "components": [{"type": "Animator", "fields": {"controller": "animation/bomb/wreck.controller.json"}},
                            {"type": "AudioSource"}],
             "children": [{"name": "piece_%d" % i, "position": list(p), "scale": [0.4, 0.4, 0.4],
                           "components": [standin("stone", BOMB_IRON)]} for i, p in enumerate(WRECK_PIECES)]},
            {"name": "health_parent", "position": [0, 1.5, 0], "children": [
                {"name": "health_mesh", "position": [-0.45, 0, 0], "children": [
                    {"name": "bar", "position": [0.45, 0, 0], "scale": [1, 0.2, 1],
                     "components": [standin("cloth", (0.2, 0.85, 0.2, 1))]}]}]},
        ]}


def templates():
    out = {
        "templates/battle/man_object": man_object(),
        "templates/battle/horse_object": horse_object(),
        # The trigger is the first child: the soldier scales it to the weapon's reach
        # along its z, which is turned to run down the blade (the held item's +y) from
        # just above the fist.
        "templates/battle/weapon_controller": {
            "name": "WeaponController",
            "children": [{"name": "trigger", "layer": layers.WEAPON[0], "position": [0, 0.1, 0],
                          "rotation": euler_quat((-90, 0, 0)),
                          "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [1, 1, 1],
                                                                            "center": [0, 0, 0.5]}},
                                         {"type": "Rigidbody", "fields": {"is_kinematic": True, "use_gravity": False}},
                                         {"type": "sc_weapon_controller", "fields": {"hit_point": "WeaponController/trigger/hit_point"}}],
                          "children": [{"name": "hit_point", "position": [0, 0, 0.9]}]}]},
        "templates/battle/flag": flag_template(),
        "templates/battle/flag_base": {"name": "FlagBase", "components": [standin("stone", (0.5, 0.5, 0.48, 1))],
                                       "scale": [2.5, 0.3, 2.5]},
        "templates/battle/bomb": bomb_template(),
        "templates/battle/explosion": {"name": "Explosion", "components": [
            {"type": "ParticleSystem", "fields": {"emission_rate": 0, "max_particles": 80, "lifetime": 1.2,
                                                  "start_size": 0.6, "start_color": [1, 0.55, 0.1, 1],
                                                  "velocity_spread": [6, 6, 6], "gravity": [0, -2, 0]}},
            {"type": "AudioSource"}, {"type": "sc_explosion_effect", "fields": {"destroy_timer": 5}}]},
        "templates/battle/explosion_fire_stone": {"name": "ExplosionFireStone", "components": [
            {"type": "ParticleSystem", "fields": {"emission_rate": 0, "max_particles": 40, "lifetime": 2,
                                                  "start_size": 0.4, "start_color": [1, 0.35, 0.05, 1],
                                                  "velocity_spread": [3, 4, 3], "gravity": [0, -1, 0]}},
            {"type": "AudioSource"}, {"type": "sc_explosion_effect", "fields": {"destroy_timer": 5}}]},
        # A stone's impact bursts, kept by the stone for its next flights.
        STONE_DUST: {"name": "StoneDust", "active": False, "components": [
            {"type": "ParticleSystem", "fields": {"emission_rate": 0, "max_particles": 40, "lifetime": 1.5,
                                                  "start_size": 0.8, "start_color": [0.6, 0.52, 0.4, 1],
                                                  "velocity_spread": [3, 3, 3], "gravity": [0, -1, 0]}},
            {"type": "AudioSource", "fields": {"play_on_awake": False}}]},
        STONE_SPLASH: {"name": "StoneSplash", "active": False, "components": [
            {"type": "ParticleSystem", "fields": {"emission_rate": 0, "max_particles": 50, "lifetime": 1.2,
                                                  "start_size": 0.5, "start_color": [0.75, 0.85, 0.95, 1],
                                                  "velocity_spread": [2, 7, 2], "gravity": [0, -6, 0]}},
            {"type": "AudioSource", "fields": {"clip": "stone_splash", "play_on_awake": False}}]},
        # The damaging halves: full power at the centre, none at the rim.
        "templates/battle/blast": blast(30, 10000),
        "templates/battle/blast_fire_stone": blast(6, 2000),
    }
    # Carrying points on the back and hip, by weapon-point kind; 7 also slings the shield.
    places = {1: ((-0.2, -0.15, 0.05), (0, 0, 160)), 2: ((0.1, 0.2, 0.16), (0, 0, 200)),
              3: ((0.2, -0.15, 0.05), (0, 0, 200)), 4: ((-0.1, 0.2, 0.16), (0, 0, 160)),
              5: ((0, 0.1, 0.17), (0, 0, 200)), 6: ((0, 0.1, 0.17), (0, 0, 180)), 7: ((0, 0.05, 0.16), (0, 0, 0))}
    for k, (pos, rot) in places.items():
        out["templates/battle/weapon_point_%d" % k] = {
            "name": "weapon_point_%d" % k, "children": [{"name": "holder", "position": list(pos), "rotation": euler_quat(rot)}]}
    for name, kind, color in PROJECTILES:
        out["templates/battle/projectiles/" + name] = projectile(
            name, kind, color, "sc_stone" if name in ("stone", "fire_stone") else "sc_arrow")
    for e in ENGINES + DEFENCE:
        out["templates/battle/engines/" + e["name"]] = engine_template(e)
    out[DEBRIS] = debris()
    out[GATE] = gate_template()
    carried_flags()
    return out


def euler_quat(deg):
    x, y, z = (math.radians(d) / 2 for d in deg)
    # The engine's Euler order: z, then x, then y (as its euler() composes them).
    qx = (math.sin(x), 0, 0, math.cos(x))
    qy = (0, math.sin(y), 0, math.cos(y))
    qz = (0, 0, math.sin(z), math.cos(z))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    q = mul(mul(qy, qx), qz)
    return [round(v, 5) for v in q]


# ---- display presets ---------------------------------------------------------------------

def update_fight_opt():
    path = os.path.join(CONTENT, "catalogue", "menu", "fight_opt.json")
    with open(path, encoding="utf-8") as f:
        presets = json.load(f)
    # Per level of the body model (near, middle, far): animation level and ground-ray wait,
    # which is also the baked player's level at the middle distance (1: a pose every fifth
    # frame). Near bodies run the animator, middle ones the baked player, far ones the clock.
    tables = [([0, 1, 2], [1, 1, 3]), ([0, 1, 2], [1, 1, 2]), ([0, 1, 2], [0, 1, 2]), ([0, 0, 1], [0, 0, 1])]
    for i, p in enumerate(presets):
        lod, wait = tables[min(i, len(tables) - 1)]
        p["lod"] = lod
        p["lod_visible"] = wait
    with open(path, "w", encoding="utf-8") as f:
        json.dump(presets, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- the animal tables of the battle controller -------------------------------------------

def animal_grid():
    # Rows by speed class -1 (backing) .. 3 (fastest), columns by steering left, straight, right.
    rows = [("back", ["back_left", "back", "back_right"]),
            ("stand", ["left", "idle", "right"]),
            ("walk", ["forward_0", "forward_0", "forward_0"]),
            ("trot", ["forward_1_left", "forward_1", "forward_1_right"]),
            ("gallop", ["forward_2_left", "forward_2", "forward_2_right"])]
    return [{"anim": [{"name": name, "anim": [HORSE_CLIPS.index(c) + 1 for c in clips], "speed": [1, 1, 1]}
                      for name, clips in rows]}]


def update_scenes():
    # Only the controller's animal tables: the level content owns the rest of each file.
    folder = os.path.join(CONTENT, "scenes")
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        changed = False
        for o in scene.get("objects", []):
            for c in o.get("components", []):
                if o.get("name") == "Game" and c.get("type") == "sc_game":
                    c["fields"]["anim_animal"] = animal_grid()
                    c["fields"]["clip_animal"] = [{"clip": ["animation/horse/%s.clip.json" % n for n in HORSE_CLIPS]}]
                    changed = True
        if changed:
            with open(path, "w", encoding="utf-8") as f:
                json.dump(scene, f, indent=2, ensure_ascii=False)
                f.write("\n")


# ---- baked animation of distant soldiers ------------------------------------------------

# Clip numbers of the locomotion sets: idle, then walking and running forward, back, left,
# right, forward-left, forward-right, back-left, back-right.
BAKED_SET = {"plain": 1, "sword": 23, "axe": 44}
BAKED_DIRS = [(1, 0), (-1, 0), (0, -1), (0, 1), (1, -1), (1, 1), (-1, -1), (-1, 1)]
# The set each weapon animation type (ANIM_*) walks with.
BAKED_SET_OF_TYPE = ["plain", "sword", "sword", "plain", "plain", "plain", "axe"]


def baked_cell(base, fwd, side):
    speed = max(abs(fwd), abs(side))
    if speed == 0:
        return base
    d = ((fwd > 0) - (fwd < 0), (side > 0) - (side < 0))
    return base + 1 + BAKED_DIRS.index(d) + (8 if speed == 2 else 0)


def anim_legasy():
    """Per weapon animation type, rows by forward cell -2..2, columns by sideways cell -2..2."""
    out = []
    for kind in BAKED_SET_OF_TYPE:
        base = BAKED_SET[kind]
        out.append({"anim": [{"name": "%s forward %d" % (kind, f), "anim": [baked_cell(base, f, s) for s in range(-2, 3)]}
                             for f in range(-2, 3)]})
    return out


# Bones whose turn still reads far away: the trunk, the legs and the sword arm.
BAKED_FAR_BONES = {0, 1, 7, 9, 12, 13, 14, 15}


def animation_man_setting():
    """Channels written after a clip's first frame, by baked level 0..3: the trunk's height
    near by, every bone's turn at levels 0 and 1, the bones that read far away beyond."""
    bones = []
    for i in range(16):
        levels = []
        for level in range(4):
            levels.append({"update_position": i == 0 and level <= 1,
                           "update_rotation": level <= 1 or i in BAKED_FAR_BONES})
        bones.append({"name": i, "bone_lod": levels})
    return {"bone": bones}


def main():
    update_objects()
    update_scenes()
    write_json("catalogue/battle/anim_legasy.json", anim_legasy())
    write_json("catalogue/battle/animation_man_setting.json", animation_man_setting())
    write_json("catalogue/battle/kick_type.json", kick_types())
    write_json("catalogue/battle/looks.json", looks())
    update_fight_opt()
    controller = build_soldier()
    write_json("animation/soldier.controller.json", controller)
    for name in HORSE_CLIPS:
        add_clip("horse", horse_clip(name))
    for kind in ENGINE_PARTS:
        for c in engine_clips(kind):
            add_clip("engines/" + kind, c)
    made = templates()  # adds the mode objects' clips and carried models
    for path, data in CLIPS.items():
        write_json(path, data, compact=True)
    for path, data in made.items():
        write_json(path + ".json", data)
    for name, desc in MODEL_TEMPLATES.items():
        write_json(MODELS + name + ".json", desc)


if __name__ == "__main__":
    main()
