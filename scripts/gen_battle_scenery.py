#!/usr/bin/env python3
"""Writes the battle scenery and dresses two battle scenes with it:

    python3 scripts/gen_battle_scenery.py

- pictures under content/textures/battle/scenery/ (two skies, the distant castle's
  walls by castle kind) and materials under content/materials/battle/scenery/
  (ground variants per landscape kind, castle walls and roofs, the skies);
- the weather sounds content/sounds/weather_*.wav with their sound assets;
- templates under content/templates/battle/scenery/: the eleven terrain pieces of
  the landscape indices (plain, snow, desert x flat, hills, mountains, then the
  second plain and hills), each a height field flat where the armies fight and rising
  beyond, its ground plane and its trees; and the tree groups round a castle;
- in content/scenes/Fight_forest.json the objects "Landscape", "FonCastle", "Weather"
  and "Fog"; in content/scenes/FightCastleNew.json "CastleLandscape", "Castle",
  "Weather" and "Fog". Only these objects are touched: they are removed and written
  again at the end of the scene's list, the rest of the file stays as it is.

Run from anywhere; the output is committed and the build never runs this script.
"""

import json
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_menu_pictures import png as menu_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
TEX = "textures/battle/scenery"
MAT = "materials/battle/scenery"
TPL = "templates/battle/scenery"

KINDS = ["plain", "snow", "desert"]
RELIEFS = ["flat", "hills", "mountains"]
WEATHER_KIND = {"plain": 0, "snow": 1, "desert": 2}  # EnumLSWeather rain, snow, desert
PHYSIC = {"plain": "grass", "snow": "snow", "desert": "sand"}
GROUND = {"plain": [0.3, 0.5, 0.2, 1], "snow": [0.9, 0.92, 0.96, 1], "desert": [0.82, 0.7, 0.45, 1]}
PLANE = {"plain": [0.28, 0.46, 0.19, 1], "snow": [0.86, 0.88, 0.93, 1], "desert": [0.78, 0.66, 0.42, 1]}
ROCK = {"plain": [0.48, 0.45, 0.4, 1], "snow": [0.62, 0.63, 0.66, 1], "desert": [0.66, 0.52, 0.36, 1]}
LEAVES = {"plain": [0.2, 0.4, 0.15, 1], "snow": [0.78, 0.84, 0.82, 1], "desert": [0.5, 0.52, 0.25, 1]}
# Ground variants a battle draws from: a near-white tint over the kind's own colours.
VARIANTS = {"plain": [[1, 1, 1, 1], [0.85, 1.0, 0.9, 1]],
            "snow": [[1, 1, 1, 1], [0.94, 0.96, 1.0, 1]],
            "desert": [[1, 1, 1, 1], [1.0, 0.92, 0.85, 1]]}
FIELD = 340        # metres from the centre that stay flat: the armies' ground and the backdrop
FIELD_LIFT = 0.06  # a field's terrain lies just over the plain grass the scene shows before it
HALF = 700         # half the side of a terrain piece
RESOLUTION = 57
RELIEF_HEIGHT = {"flat": 8, "hills": 45, "mountains": 170}
CAMERA_HEIGHT = {"flat": 0, "hills": 2, "mountains": 4}
LIGHT = {"plain": 1.9, "snow": 1.7, "desert": 1.9}  # less a draw of 0..1


# ---- pictures and sounds -------------------------------------------------------------

def png(path, w, h, pixel):
    """A picture under content/ by its asset path."""
    menu_png(os.path.join(CONTENT, path + ".png"), w, h, lambda x, y, _w, _h: pixel(x, y))


def mix(a, b, t):
    return [int(a[i] + (b[i] - a[i]) * t) for i in range(3)] + [255]


def sky_pictures(name, top, horizon, below):
    size = 32
    png(f"{TEX}/{name}_side", size, size, lambda x, y: mix(top, horizon, (y / (size - 1)) ** 1.6))
    png(f"{TEX}/{name}_up", size, size, lambda x, y: mix(top, top, 0))
    png(f"{TEX}/{name}_down", size, size, lambda x, y: mix(below, below, 0))


def castle_picture(index, stone, mortar):
    size = 32

    def pixel(x, y):
        joint = y % 8 == 0 or (x + (8 if (y // 8) % 2 else 0)) % 16 == 0
        return mix(mortar, mortar, 0) if joint else mix(stone, stone, 0)

    png(f"{TEX}/fon_castle_{index}", size, size, pixel)


def sound(name, seconds, sample):
    rate = 11025
    full = os.path.join(CONTENT, "sounds", name + ".wav")
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, sample(i / rate))) * 20000))
                      for i in range(int(seconds * rate)))
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    write_json(f"sounds/{name}.asset", {"kind": "Sound", "length": seconds}, compact=True)


def noise_sound(seed, smooth, gain, envelope=lambda t: 1):
    rnd = random.Random(seed)
    state = [0.0]

    def sample(t):
        state[0] += (rnd.uniform(-1, 1) - state[0]) * smooth
        return state[0] * gain * envelope(t)

    return sample


# ---- files ---------------------------------------------------------------------------

def write_json(path, data, compact=False):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if compact:
            f.write(json.dumps(data) + "\n")
        else:
            f.write(json.dumps(data, indent=1) + "\n")


def material(name, color, shader="lit", texture=None):
    data = {"kind": "Material", "shader": shader, "color": color}
    if texture:
        data["texture"] = texture
    write_json(f"{MAT}/{name}.asset", data, compact=True)
    return f"{MAT}/{name}"


def sky_material(name):
    faces = []
    for suffix in ("1", "2"):
        for face, picture in (("_FrontTex", "side"), ("_BackTex", "side"), ("_LeftTex", "side"),
                              ("_RightTex", "side"), ("_UpTex", "up"), ("_DownTex", "down")):
            faces.append({"name": face + suffix, "texture": f"{TEX}/{name}_{picture}"})
    write_json(f"{MAT}/{name}.asset", {"kind": "SkyMaterial", "shader": "", "color": [1, 1, 1, 1],
                                       "textures": faces})
    return f"{MAT}/{name}"


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def standin(kind, color=None):
    return comp("StandinModel", kind=kind, **({"color": color} if color else {}))


# ---- terrain pieces ------------------------------------------------------------------

def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def heights(relief, seed):
    rnd = random.Random(seed)
    bumps = [(rnd.uniform(-HALF, HALF), rnd.uniform(-HALF, HALF), rnd.uniform(60, 180), rnd.uniform(0.4, 1))
             for _ in range(40)]
    out = []
    for zi in range(RESOLUTION):
        for xi in range(RESOLUTION):
            x = -HALF + 2 * HALF * xi / (RESOLUTION - 1)
            z = -HALF + 2 * HALF * zi / (RESOLUTION - 1)
            d = max(abs(x), abs(z))
            rise = smooth((d - FIELD) / (HALF - FIELD))
            if relief == "mountains":
                rise = rise ** 1.3
            lumps = sum(a * math.exp(-((x - bx) ** 2 + (z - bz) ** 2) / (r * r)) for bx, bz, r, a in bumps)
            h = rise * (0.55 + 0.45 * min(1.0, lumps))
            out.append(round(max(0.0, min(1.0, h)), 3))
    return out


def trees(kind, seed, count, inner, outer, prefix="Tree"):
    rnd = random.Random(seed)
    made = []
    while len(made) < count:
        x, z = rnd.uniform(-outer, outer), rnd.uniform(-outer, outer)
        d = max(abs(x), abs(z))
        if d < inner or d > outer:
            continue
        s = round(rnd.uniform(2.2, 4.0), 2)
        made.append(obj(f"{prefix}{len(made)}", [standin("tree", LEAVES[kind])],
                        position=[round(x, 1), 0, round(z, 1)], scale=[s, s, s]))
    return made


def terrain_piece(index, kind, relief, variant, castle=False):
    """A field battle's terrain piece; the castle scenes' copy sits a little lower, under
    their own ground, and has no material sets of its own."""
    name = f"castle_landscape_{index}" if castle else f"landscape_{index}"
    mats = [material(f"ground_{kind}_{i}", VARIANTS[kind][i]) for i in range(2)]
    planes = [material(f"plane_{kind}_{i}", VARIANTS[kind][i]) for i in range(2)]
    height = RELIEF_HEIGHT[relief]
    terrain = comp("Terrain", resolution=RESOLUTION, size=[2 * HALF, height, 2 * HALF],
                   heights=heights(relief, 100 + index),
                   layers=[{"color": GROUND[kind], "tile": 20, "min_height": 0, "max_slope": 24},
                           {"color": ROCK[kind], "tile": 20, "min_height": 0, "max_slope": 90}])
    root = "Landscape"
    own = [] if castle else [comp("sc_terrain_fight", trees=f"{root}/Trees", mesh_terrain=f"{root}/Terrain",
                                  mesh_terrain_plane=f"{root}/Plane",
                                  res_mat_terrain={"path": mats}, res_mat_terrain_plane={"path": planes})]
    piece = obj(root, own,
                [obj("Terrain", [terrain], position=[-HALF, -0.15 if castle else FIELD_LIFT, -HALF]),
                 obj("Plane", [standin("box", PLANE[kind])], position=[0, -1.2, 0], scale=[6000, 1, 6000]),
                 obj("Trees", [], trees(kind, 300 + index + 17 * variant, 70, 150, 330))])
    write_json(f"{TPL}/{name}.json", piece, compact=True)
    return f"{TPL}/{name}"


def castle_trees(kind):
    group = obj("CastleTrees", [], trees(kind, 900 + KINDS.index(kind), 18, 70, 150))
    write_json(f"{TPL}/castle_trees_{kind}.json", group)
    return f"{TPL}/castle_trees_{kind}"


def rows():
    """The eleven landscape indices: kind and relief of each."""
    table = [(k, r, 0) for r in RELIEFS for k in KINDS]  # 0 plain, 1 snow, 2 desert, 3 hills ...
    table += [("plain", "flat", 1), ("plain", "hills", 1)]
    return table


NAMES = ["Plain", "Snowy plain", "Desert plain", "Hills", "Snowy hills", "Desert hills", "Mountains",
         "Snowy mountains", "Desert mountains", "Second plain", "Second hills"]


# ---- weather -------------------------------------------------------------------------

FOG = [[0.78, 0.84, 0.9, 0.1], [0.6, 0.63, 0.67, 0.35], [0.47, 0.49, 0.53, 0.55], [0.86, 0.89, 0.94, 0.4],
       [0.9, 0.92, 0.96, 0.6], [0.8, 0.68, 0.46, 0.6], [0.93, 0.95, 0.98, 0.75]]
SKY = [[0.45, 0.65, 0.95, 1], [0.55, 0.58, 0.62, 1], [0.4, 0.42, 0.45, 1], [0.7, 0.75, 0.82, 1],
       [0.75, 0.78, 0.84, 1], [0.78, 0.66, 0.45, 1], [0.85, 0.88, 0.92, 1]]


def particles(name, color, size, velocity, spread, lifetime, box):
    return obj(name, [comp("ParticleSystem", emission_rate=0, max_particles=0, lifetime=lifetime, start_size=size,
                           start_color=color, start_velocity=velocity, velocity_spread=spread, box=box)],
               position=[0, 14, 0], active=False)


def weather_object(landscape=None, castle=None):
    fields = {}
    if landscape:
        fields["script_landscape"] = landscape
    if castle:
        fields["script_landscape_castle"] = castle
    fields.update({
        "camera_transform": "Camera",
        "particle_rain": "Weather/Rain", "particle_snow": "Weather/Snow",
        "particle_storm": "Weather/Storm", "particle_storm_snow": "Weather/StormSnow",
        "fog": "Fog",
        "res_sunny_mat": {"path": f"{MAT}/sky_sunny"}, "res_rain_mat": {"path": f"{MAT}/sky_rain"},
        "audio_source": "Weather", "thunder_audio_source": "Weather/Thunder",
        "audio_clip": [None, "sounds/weather_rain", "sounds/weather_rain", "sounds/weather_wind",
                       "sounds/weather_wind", "sounds/weather_wind", "sounds/weather_wind"],
        "thunder_clip": ["sounds/weather_thunder"],
        "sky_color": SKY, "fog_color": FOG,
        "rain_weather_random": [0, 0, 0, 1, 2], "snow_weather_random": [0, 3, 4, 6], "desert_weather_random": [0, 0, 5],
        "rain_weather_notsunny": [1, 2], "snow_weather_notsunny": [3, 4, 6], "desert_weather_notsunny": [5],
    })
    return obj("Weather", [comp("sc_weather_new", **fields),
                           comp("AudioSource", loop=True, play_on_awake=False, volume=0.4)],
               [particles("Rain", [0.7, 0.75, 0.85, 0.8], 0.05, [0, -16, 0], [0.5, 1, 0.5], 1.6, [50, 2, 50]),
                particles("Snow", [1, 1, 1, 1], 0.18, [0, -2.2, 0], [1.2, 0.4, 1.2], 7, [36, 2, 36]),
                particles("Storm", [0.82, 0.7, 0.48, 0.9], 0.12, [9, -1, 2], [2, 1, 2], 5, [60, 14, 60]),
                particles("StormSnow", [1, 1, 1, 1], 0.14, [8, -2, 2], [2, 1, 2], 5, [60, 14, 60]),
                obj("Thunder", [comp("AudioSource", play_on_awake=False, volume=0.8)])])


def fog_object():
    return obj("Fog", [comp("sc_fog", target="Camera",
                            day_color=[0.78, 0.84, 0.9, 0.1], morning_color=[0.9, 0.8, 0.7, 0.2],
                            evening_color=[0.85, 0.6, 0.45, 0.2], night_color=[0.1, 0.12, 0.2, 0.3],
                            color=[0.78, 0.84, 0.9, 0.1])])


# ---- the scenes ----------------------------------------------------------------------

def field_objects(pieces):
    table = []
    for i, (kind, relief, variant) in enumerate(rows()):
        table.append({"name": NAMES[i], "landscape_name": pieces[i], "trees_name": "", "material_name": "",
                      "camera_height": CAMERA_HEIGHT[relief], "light_intensity": LIGHT[kind],
                      "weather_type": WEATHER_KIND[kind]})
    landscape = obj("Landscape", [comp("sc_landscape", script_game="Game", script_weather="Weather",
                                       script_camera="Camera", fon_castle="FonCastle", fog="Fog",
                                       direction_light="Sun", landscape_index=-1, landscape=table)])
    backdrop = obj("FonCastle", [comp("sc_fon_castle", child="FonCastle/Child", mesh_castle="FonCastle/Child/Keep",
                                      mesh_ground="FonCastle/Child/Ground",
                                      tex_castle={"path": [f"{TEX}/fon_castle_{i}" for i in range(3)]})],
                   [obj("Child", [], [
                       obj("Ground", [standin("ground", [1, 1, 1, 1])], scale=[2, 1, 2]),
                       obj("Keep", [standin("tower", [1, 1, 1, 1])], scale=[1.8, 2.0, 1.8]),
                       obj("WallLeft", [standin("wall")], position=[-10, 0, -6], scale=[1.2, 1.2, 1]),
                       obj("WallRight", [standin("wall")], position=[10, 0, -6], scale=[1.2, 1.2, 1]),
                       obj("TowerLeft", [standin("tower")], position=[-16, 0, -6], scale=[1.2, 1.3, 1.2]),
                       obj("TowerRight", [standin("tower")], position=[16, 0, -6], scale=[1.2, 1.3, 1.2]),
                   ], position=[0, 0.12, 330], scale=[1.5, 1.5, 1.5])], active=False)
    return [landscape, backdrop, weather_object(landscape="Landscape"), fog_object()]


WALLS = [[1, 1, 1, 1], [1.0, 0.86, 0.62, 1], [0.72, 0.56, 0.5, 1]]  # stone, sandstone, brick
ROOFS = [[0.72, 0.2, 0.14, 1], [0.28, 0.33, 0.44, 1], [0.22, 0.42, 0.26, 1]]  # red tiles, slate, copper


def ls_castle_object(name, pieces):
    """The landscape manager of a castle, town or village scene: its ground, trees and
    surrounding terrain by the battle's landscape index."""
    table = []
    for i, (kind, relief, variant) in enumerate(rows()):
        table.append({"name": NAMES[i], "trees_name": castle_trees(kind), "terrain_name": pieces[i],
                      "material_name": material(f"castle_ground_{kind}", GROUND[kind]), "floor_name": "",
                      "light_intensity": 1.3, "weather_type": WEATHER_KIND[kind], "physic_material": PHYSIC[kind]})
    return obj(name, [comp("sc_ls_castle", script_game="Game", script_weather="Weather",
                           mesh="Ground", direction_light="Sun", landscape_index=-1, land_scape=table)])


def castle_pieces():
    return [terrain_piece(i, k, r, v, castle=True) for i, (k, r, v) in enumerate(rows())]


def castle_objects(pieces):
    landscape = ls_castle_object("CastleLandscape", pieces)
    bodies = [material(f"castle_wall_{i}", c) for i, c in enumerate(WALLS)]
    roofs = [material(f"castle_roof_{i}", c) for i, c in enumerate(ROOFS)]
    c = "Castle"
    wall_parts = [
        ("WallFrontLeft", [-15, 0, 0], None, [1.6, 1.3, 1]),
        ("WallFrontRight", [15, 0, 0], None, [1.6, 1.3, 1]),
        ("WallLeft", [-25, 0, 25], [0, 90, 0], [5, 1.3, 1]),
        ("WallRight", [25, 0, 25], [0, 90, 0], [5, 1.3, 1]),
        ("WallBack", [0, 0, 50], None, [5, 1.3, 1]),
    ]
    corners = [("TowerFrontLeft", [-25, 0, 0]), ("TowerFrontRight", [25, 0, 0]),
               ("TowerBackLeft", [-25, 0, 50]), ("TowerBackRight", [25, 0, 50])]
    children = [obj(n, [standin("wall", [1, 1, 1, 1])], position=p, rotation=r, scale=s) for n, p, r, s in wall_parts]
    children += [obj(n, [standin("tower", [1, 1, 1, 1])], position=p, scale=[1.3, 1.2, 1.3]) for n, p in corners]
    children += [obj(n + "Cap", [standin("box", [1, 1, 1, 1])], position=[p[0], 12, p[2]], scale=[5.5, 2.5, 5.5])
                 for n, p in corners]
    children += [
        obj("Keep", [standin("tower", [1, 1, 1, 1])], position=[0, 0, 30], scale=[2.2, 2.0, 2.2]),
        obj("RoofTall", [standin("box", [1, 1, 1, 1])], position=[0, 20, 30], scale=[7, 8, 7], active=False),
        obj("RoofFlat", [standin("box", [1, 1, 1, 1])], position=[0, 20, 30], scale=[11, 1.5, 11], active=False),
        obj("Banner", [], [
            obj("Pole", [standin("box", [0.35, 0.25, 0.15, 1])], scale=[0.3, 7, 0.3]),
            obj("Cloth", [standin("cloth", [1, 1, 1, 1])], position=[3.8, 4.6, 0], scale=[8, 7, 1]),
        ], position=[12, 7.8, -1]),
    ]
    corner_caps = [f"{c}/{n}Cap" for n, _ in corners]
    # The curtain wall the gate stands in takes the castle's wall material too.
    with open(os.path.join(CONTENT, "scenes", "FightCastleNew.json")) as f:
        scene = json.load(f)
    curtain = [f"CastleWall/{w['name']}" for o in scene["objects"] if o.get("name") == "CastleWall"
               for w in o.get("children", [])
               if any(k.get("type") == "StandinModel" and k.get("fields", {}).get("kind") == "wall"
                      for k in w.get("components", []))]
    castle = obj(c, [comp("sc_castle", script_game="Game", script_fight="Fight", type_castle=[0, 0, 1, 0],
                          gate_weapon=0, katel="GateCauldron",
                          castle_mesh=f"{c}/Keep",
                          body_meshes=[f"{c}/{n}" for n, _, _, _ in wall_parts] + [f"{c}/{n}" for n, _ in corners]
                          + curtain,
                          roof_meshes=corner_caps,
                          roof=[None, f"{c}/RoofTall", f"{c}/RoofFlat"],
                          roof_mesh=[None, f"{c}/RoofTall", f"{c}/RoofFlat"],
                          type=[{"tex_body": 0, "tex_roof": 0, "roof": 1}, {"tex_body": 1, "tex_roof": 1, "roof": 2},
                                {"tex_body": 2, "tex_roof": 2, "roof": 0}],
                          mat_body=bodies, mat_roof=roofs, flag_mesh=f"{c}/Banner/Cloth")],
                 children, position=[0, 0, 75])
    return [landscape, castle, weather_object(castle="CastleLandscape"), fog_object()]


# ---- patching the scene files ----------------------------------------------------------

def patch_scene(scene, mine, extra_fix=None):
    """Removes this script's objects (kept at the end of the list) and writes them again."""
    path = os.path.join(CONTENT, "scenes", scene + ".json")
    with open(path) as f:
        text = f.read()
    names = [o["name"] for o in mine]
    data = json.loads(text)
    top = [o.get("name") for o in data["objects"]]
    cut = len(text)
    for i, name in enumerate(top):
        if name in names:
            marker = '\n    {\n      "name": "%s"' % name
            at = text.find(marker)
            assert at >= 0, name
            cut = min(cut, at)
    if cut < len(text):
        assert all(n in names for n in top[top.index(next(n for n in top if n in names)):]), \
            "the scenery objects must stay last in " + scene
        head = text[:cut].rstrip().rstrip(",")
    else:
        head = text.rstrip()
        assert head.endswith("]\n}") or head.endswith("]\n}".replace("\n", "\n")), scene
        head = head[: head.rfind("]")].rstrip()
    block = json.dumps(mine, indent=2, ensure_ascii=False)
    block = "\n".join("  " + line for line in block.splitlines()[1:-1])
    out = head + ",\n" + block + "\n  ]\n}\n"
    json.loads(out)
    with open(path, "w") as f:
        f.write(out)


def main():
    sky_pictures("sky_sunny", [70, 120, 205], [200, 220, 240], [150, 160, 150])
    sky_pictures("sky_rain", [88, 92, 100], [160, 165, 172], [100, 102, 100])
    castle_picture(0, [150, 148, 140], [95, 92, 88])
    castle_picture(1, [200, 185, 150], [140, 125, 100])
    castle_picture(2, [120, 90, 80], [70, 55, 50])
    sky_material("sky_sunny")
    sky_material("sky_rain")
    os.makedirs(os.path.join(CONTENT, "sounds"), exist_ok=True)
    sound("weather_rain", 2.0, noise_sound(1, 0.6, 0.5))
    sound("weather_wind", 2.0, noise_sound(2, 0.04, 2.5, lambda t: 0.6 + 0.4 * math.sin(math.pi * t)))
    sound("weather_thunder", 2.5, noise_sound(3, 0.08, 3.0, lambda t: math.exp(-1.6 * t) * (1 + 0.5 * math.sin(9 * t))))
    pieces = [terrain_piece(i, k, r, v) for i, (k, r, v) in enumerate(rows())]
    patch_scene("Fight_forest", field_objects(pieces))
    patch_scene("FightCastleNew", castle_objects(castle_pieces()))


if __name__ == "__main__":
    main()
