#!/usr/bin/env python3
"""Writes the unit preview stage: its backdrop templates (the map's landscape kinds
with two variants each, a town yard, a hall) and the stage object "BodyScreen" in the
campaign map and menu scenes and, as a template, in the battle window template (stands, horse stand, camera points, layouts, camera
buttons, drag area, banner, attach-point templates, carrying table, mannequin).

The stage sits far below the map, hidden, and its camera draws the right part of the
screen. Run from the repository root; rewrites only what it owns."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Ground colour of each landscape kind the map reports under the army (9 is water).
LANDSCAPES = [
    (0.36, 0.52, 0.25), (0.3, 0.45, 0.2), (0.55, 0.5, 0.32), (0.78, 0.7, 0.45), (0.85, 0.88, 0.9),
    (0.45, 0.42, 0.38), (0.28, 0.36, 0.22), (0.6, 0.55, 0.35), (0.4, 0.48, 0.3), (0.2, 0.35, 0.55),
]
LEAVES = (0.2, 0.42, 0.16, 1)

# How each weapon subtype is carried: the battle's attack kinds, by subtype.
WEAPON_TYPES = [
    ("bare hands", 0, 0), ("one-handed sword", 0, 1), ("two-handed sword", 0, 2), ("axe", 0, 3),
    ("two-handed axe", 0, 4), ("spear", 0, 2), ("polearm", 0, 2), ("mace", 0, 3), ("crossbow", 1, 6),
    ("bow", 1, 5), ("throwing weapons", 1, 7),
]


def write(rel, data, indent=1):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=indent, ensure_ascii=False)
        f.write("\n")


def standin(name, kind, color=(1, 1, 1, 1), position=None, rotation=None):
    o = {"name": name}
    if position:
        o["position"] = list(position)
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = [{"type": "StandinModel", "fields": {"kind": kind, "color": list(color)}}]
    return o


def landscape(kind, variant):
    ground = LANDSCAPES[kind] + (1,)
    children = [standin("ground", "ground", ground)]
    if kind == 9:  # water: a far shore only
        children.append(standin("shore", "ground", (0.55, 0.5, 0.32, 1), (0, 0.02, 14)))
    else:
        spots = [(-3.2, 4.5), (3.6, 5.5), (-5.5, 8)] if variant == 0 else [(2.8, 4), (-4, 6.5), (5.5, 9), (-1, 10)]
        for i, (x, z) in enumerate(spots):
            children.append(standin("tree_%d" % i, "tree", LEAVES, (x, 0, z)))
    return {"name": "landscape_%d_%d" % (kind, variant), "children": children}


def templates():
    kinds = []
    for k in range(len(LANDSCAPES)):
        paths = []
        for v in range(2):
            rel = "templates/body_screen/landscape_%d_%d" % (k, v)
            write(rel + ".json", landscape(k, v))
            paths.append(rel)
        kinds.append({"path": paths})
    write("templates/body_screen/interior_map.json", {
        "name": "interior_map",
        "components": [{"type": "sc_bs_landscape_interior", "fields": {"res_lanscape": kinds}}],
    })
    write("templates/body_screen/interior_town.json", {
        "name": "interior_town",
        "children": [
            standin("ground", "ground", (0.5, 0.48, 0.44, 1)),
            standin("wall", "wall", (0.55, 0.55, 0.5, 1), (-5, 0, 6)),
            standin("tower", "tower", (0.55, 0.55, 0.5, 1), (5, 0, 8)),
        ],
    })
    write("templates/body_screen/interior_hall.json", {
        "name": "interior_hall",
        "children": [
            standin("floor", "ground", (0.32, 0.22, 0.14, 1)),
            standin("wall", "wall", (0.42, 0.36, 0.3, 1), (-5, 0, 3)),
        ],
    })
    write("templates/body_screen/mannequin_body.json", {
        "name": "mannequin_body",
        "components": [
            {"type": "StandinModel", "fields": {"kind": "soldier_body", "color": [0.86, 0.82, 0.74, 1]}},
            {"type": "Animator", "fields": {"controller": "animation/soldier.controller.json",
                                            "culling_mode": "always_animate"}},
        ],
    })


def stage(at="BodyScreen"):
    """The stage object; `at` is its path in the scene, which its references start with."""
    cameras = [  # whole figure, face, rider, wide, the three side by side
        ((0, 1.2, -6.2), (4, 0, 0)), ((0, 1.6, -1.8), (2, 0, 0)), ((0, 2.0, -7.5), (8, 0, 0)),
        ((-2.2, 1.3, -5.8), (4, 20, 0)), ((0, 1.2, -6.4), (4, 0, 0)),
    ]
    gui = [  # nothing, a window's preview, the same without drag, the side-by-side avatars
        {"touch_area": False, "buttons": False}, {"touch_area": True, "buttons": True},
        {"touch_area": False, "buttons": True}, {"touch_area": False, "buttons": False},
    ]
    buttons = []
    for i in range(len(cameras)):
        buttons.append({
            "name": "Camera%d" % i, "position": [0.54 + i * 0.045, 0.05, 0], "scale": [0.035, 0.06, 1],
            "components": [{"type": "gui_button2", "fields": {
                "center": True, "draw_text": False, "texture": "gui/bar_frame",
                "normalColor": [0.95, 0.8, 0.45, 1], "pressedColor": [0.6, 0.5, 0.3, 1]}}],
        })
    return {
        "name": "BodyScreen",
        "active": False,
        "position": [0, -1000, 0],
        "components": [{"type": "sc_body_screen", "fields": {
            "create_point": [f"{at}/Stand0", f"{at}/Stand1", f"{at}/Stand2"],
            "gui": gui,
            "create_point_horse": f"{at}/HorseStand",
            "cameras": f"{at}/Cameras",
            "buttons": f"{at}/Buttons",
            "controller": "animation/soldier.controller.json",
            "touch_area": f"{at}/Drag",
            "button_camera": [f"{at}/Buttons/Camera%d" % i for i in range(len(cameras))],
            "point_weapon": [""] + ["templates/battle/weapon_point_%d" % k for k in range(1, 8)]
                            + ["templates/battle/weapon_point_3"],
            "weapon_type": [{"name": n, "type": t, "weapon_point": p, "shield": t == 0 and p in (1, 3)}
                            for n, t, p in WEAPON_TYPES],
            "armour_preview": {
                "head": {"path": "templates/battle/models/head"},
                "body": {"path": "templates/body_screen/mannequin_body"},
                "hair": {"path": "templates/battle/models/hair"},
                "boots": {"path": ["templates/battle/models/boot", "templates/battle/models/boot"]},
                "hands": {"path": ["templates/battle/models/gauntlet", "templates/battle/models/gauntlet"]},
            },
            "camera_tr": f"{at}/StageCamera",
            "weapon_point": f"{at}/WeaponPoint",
            "flag": f"{at}/Flag",
            "camera_point": [f"{at}/Cameras/Point%d" % i for i in range(len(cameras))],
            "res_interior": {"path": ["templates/body_screen/interior_map", "templates/body_screen/interior_town",
                                      "templates/body_screen/interior_hall"]},
        }}],
        "children": [
            {"name": "Stand0"},
            {"name": "Stand1", "position": [-1.0, 0, 0.4]},
            {"name": "Stand2", "position": [1.0, 0, 0.4]},
            {"name": "HorseStand"},
            {"name": "WeaponPoint", "position": [0, 1.2, 0]},
            {"name": "Cameras", "children": [
                {"name": "Point%d" % i, "position": list(p), "rotation": list(r)} for i, (p, r) in enumerate(cameras)]},
            {"name": "StageCamera", "position": list(cameras[0][0]), "rotation": list(cameras[0][1]),
             "components": [{"type": "Camera", "fields": {
                 "depth": 5, "viewport": [0.5, 0.1, 0.45, 0.8], "field_of_view": 40,
                 "near_clip_plane": 0.1, "far_clip_plane": 60}}]},
            {"name": "Flag", "position": [-2.0, 0, 1.8], "children": [
                standin("pole", "icon", (0.45, 0.3, 0.15, 1)),
                standin("flag", "cloth", (1, 1, 1, 1), (0.5, 1.65, -0.04)),
            ]},
            {"name": "Buttons", "children": buttons},
            {"name": "Drag", "position": [0.5, 0.1, 0], "scale": [0.45, 0.8, 1],
             "components": [{"type": "gui_touch_area"}]},
        ],
    }


def put_stage(scene, indent, windows):
    path = os.path.join(ROOT, "scenes", scene + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    objects = [o for o in data["objects"] if o.get("name") != "BodyScreen"]
    objects.append(stage())
    data["objects"] = objects
    for o in objects:
        for c in o.get("components", []):
            if windows and c.get("type") == windows:
                c.setdefault("fields", {})["body_screen"] = "BodyScreen"
    write(os.path.join("scenes", scene + ".json"), data, indent)


def battle_stage():
    # The battle scenes take the stage from the window template, beside the windows that show it.
    write("templates/body_screen/battle_stage.json", stage("Windows/BodyScreen"))


def main():
    templates()
    battle_stage()
    put_stage("GlobalMap_2", 2, "global_windows")
    put_stage("MenuNew", 1, None)


if __name__ == "__main__":
    main()
