#!/usr/bin/env python3
"""Writes the tactical squad map of the campaign battles and the older squad leaders:

    python3 scripts/gen_squad_map.py

- textures/battle/squad/*.png: the strip's slot pictures (all, foot melee, foot
  ranged, riders, engines), the badges, frames and plus slot, the formation,
  command and engine-target icons, the back, zoom and close buttons, the pan pad
  and the enemy arrow;
- in scenes/Fight_forest.json the hidden "SquadMap" object (replaced whole: the
  squad builder, the map controller, its top-down camera, strips, buttons, pan pad,
  target arrow and the canvas with the title and the enemy arrow), and on "Game" the
  player control's link "squad_menu" to it. Nothing else of the scene is touched;
  re-running rewrites those entries in place;
- templates/battle/squad_old.json: three older squad leaders (all, melee, ranged)
  with two slot lists each and their button menu. No main scene places them.
The output is committed; the build never runs this script.
"""

import json
import math
import os

from gen_menu_pictures import png as write_png

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")
TEX = "textures/battle/squad"
SIZE = 64

INK = (250, 236, 200, 255)
DARK = (40, 30, 22, 220)
GOLD = (235, 190, 70, 255)
RED = (210, 50, 40, 255)
GREEN = (60, 190, 70, 255)


# ---- pictures -----------------------------------------------------------------------------------

def png(rel, width, height, pixel):
    write_png(os.path.join(ROOT, rel + ".png"), width, height, lambda x, y, w, h: pixel(x, y))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_poly(px, py, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


class Icon:
    """Shapes in a 0..1 square, painted in order; the last shape that covers a pixel wins."""

    def __init__(self, back=None):
        self.shapes = []
        self.back = back

    def disc(self, cx, cy, r, color):
        self.shapes.append(lambda x, y: math.hypot(x - cx, y - cy) <= r and color)
        return self

    def ring(self, cx, cy, r, w, color):
        self.shapes.append(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= w / 2 and color)
        return self

    def line(self, ax, ay, bx, by, w, color):
        self.shapes.append(lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= w / 2 and color)
        return self

    def rect(self, x0, y0, x1, y1, color):
        self.shapes.append(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and color)
        return self

    def poly(self, pts, color):
        self.shapes.append(lambda x, y: inside_poly(x, y, pts) and color)
        return self

    def write(self, name, size=SIZE):
        def pixel(px, py):
            x, y = (px + 0.5) / size, (py + 0.5) / size
            out = self.back(x, y) if self.back else (0, 0, 0, 0)
            for s in self.shapes:
                c = s(x, y)
                if c:
                    out = c
            return out

        png(TEX + "/" + name, size, size, pixel)
        return TEX + "/" + name


def plate(x, y):
    """A dark rounded plate with a light rim: the face of every slot and icon."""
    d = max(abs(x - 0.5), abs(y - 0.5))
    if d > 0.48:
        return (0, 0, 0, 0)
    if d > 0.43:
        return (150, 120, 80, 255)
    return (52, 40, 30, 235)


def figure(icon, cx, cy, s, color):
    icon.disc(cx, cy - 0.16 * s, 0.07 * s, color)
    icon.poly([(cx - 0.11 * s, cy + 0.2 * s), (cx + 0.11 * s, cy + 0.2 * s), (cx + 0.07 * s, cy - 0.06 * s),
               (cx - 0.07 * s, cy - 0.06 * s)], color)
    return icon


def sword(icon, cx, cy, s, color, angle=0):
    ca, sa = math.cos(angle), math.sin(angle)

    def p(dx, dy):
        return cx + (dx * ca - dy * sa) * s, cy + (dx * sa + dy * ca) * s

    icon.line(*p(0, -0.32), *p(0, 0.18), 0.06 * s, color)
    icon.line(*p(-0.12, 0.16), *p(0.12, 0.16), 0.05 * s, color)
    icon.line(*p(0, 0.16), *p(0, 0.3), 0.05 * s, color)
    return icon


def bow(icon, cx, cy, s, color):
    for i in range(24):
        a0 = -1.1 + 2.2 * i / 24
        a1 = -1.1 + 2.2 * (i + 1) / 24
        icon.line(cx - 0.12 * s + 0.3 * s * math.cos(a0), cy + 0.3 * s * math.sin(a0),
                  cx - 0.12 * s + 0.3 * s * math.cos(a1), cy + 0.3 * s * math.sin(a1), 0.05 * s, color)
    icon.line(cx - 0.12 * s + 0.3 * s * math.cos(1.1), cy + 0.3 * s * math.sin(1.1),
              cx - 0.12 * s + 0.3 * s * math.cos(-1.1), cy + 0.3 * s * math.sin(-1.1), 0.02 * s, color)
    icon.line(cx - 0.2 * s, cy, cx + 0.3 * s, cy, 0.03 * s, color)
    icon.poly([(cx + 0.34 * s, cy), (cx + 0.24 * s, cy - 0.06 * s), (cx + 0.24 * s, cy + 0.06 * s)], color)
    return icon


def horse(icon, color):
    icon.poly([(0.25, 0.78), (0.32, 0.45), (0.45, 0.3), (0.55, 0.2), (0.62, 0.18), (0.78, 0.32), (0.74, 0.4),
               (0.6, 0.36), (0.55, 0.5), (0.6, 0.78)], color)
    icon.disc(0.6, 0.26, 0.025, (52, 40, 30, 255))
    return icon


def catapult(icon, color):
    icon.rect(0.2, 0.62, 0.8, 0.7, color)
    icon.disc(0.3, 0.74, 0.07, color).disc(0.7, 0.74, 0.07, color)
    icon.line(0.45, 0.64, 0.7, 0.25, 0.06, color)
    icon.disc(0.72, 0.22, 0.07, color)
    icon.line(0.35, 0.64, 0.5, 0.45, 0.05, color)
    return icon


def arrow_up(icon, color, w=0.12):
    icon.line(0.5, 0.8, 0.5, 0.32, w, color)
    icon.poly([(0.5, 0.16), (0.26, 0.42), (0.74, 0.42)], color)
    return icon


def dots(icon, pts, r, color):
    for x, y in pts:
        icon.disc(x, y, r, color)
    return icon


def grid(nx, ny, x0, x1, y0, y1):
    return [(x0 + (x1 - x0) * i / max(1, nx - 1), y0 + (y1 - y0) * j / max(1, ny - 1))
            for i in range(nx) for j in range(ny)]


def pictures():
    out = {}
    # Strip slots: all, foot melee, foot ranged, riders, engines.
    all_ = Icon(plate)
    for cx in (0.3, 0.5, 0.7):
        figure(all_, cx, 0.55, 1.0, INK)
    out["slot_all"] = all_.write("slot_all")
    out["slot_melee"] = sword(Icon(plate), 0.5, 0.5, 1.2, INK, 0.6).write("slot_melee")
    out["slot_ranged"] = bow(Icon(plate), 0.5, 0.5, 1.1, INK).write("slot_ranged")
    out["slot_riders"] = horse(Icon(plate), INK).write("slot_riders")
    out["slot_engines"] = catapult(Icon(plate), INK).write("slot_engines")
    out["badge_on"] = Icon().disc(0.5, 0.5, 0.45, GREEN).line(0.28, 0.52, 0.44, 0.7, 0.12, INK).line(
        0.44, 0.7, 0.74, 0.32, 0.12, INK).write("badge_on", 32)
    out["badge_off"] = Icon().disc(0.5, 0.5, 0.45, (120, 110, 100, 255)).line(0.3, 0.3, 0.7, 0.7, 0.12, INK).line(
        0.7, 0.3, 0.3, 0.7, 0.12, INK).write("badge_off", 32)

    def frame(x, y):
        d = max(abs(x - 0.5), abs(y - 0.5))
        return GOLD if 0.42 < d <= 0.5 else (0, 0, 0, 0)

    out["select"] = Icon(frame).write("select")
    out["plus"] = Icon(lambda x, y: (90, 80, 70, 160) if max(abs(x - 0.5), abs(y - 0.5)) <= 0.44 else (0, 0, 0, 0)) \
        .line(0.5, 0.28, 0.5, 0.72, 0.1, INK).line(0.28, 0.5, 0.72, 0.5, 0.1, INK).write("plus")
    png(TEX + "/strip_back", 8, 8, lambda x, y: (28, 22, 16, 190))
    out["strip_back"] = TEX + "/strip_back"
    # Formations, in EnumSquadType order: random, box, big box, line, wide line.
    out["formation"] = [
        dots(Icon(plate), [(0.3, 0.3), (0.62, 0.26), (0.44, 0.5), (0.72, 0.58), (0.28, 0.7), (0.56, 0.74)], 0.06,
             INK).write("formation_random"),
        dots(Icon(plate), grid(3, 3, 0.34, 0.66, 0.34, 0.66), 0.055, INK).write("formation_box"),
        dots(Icon(plate), grid(3, 3, 0.24, 0.76, 0.24, 0.76), 0.055, INK).write("formation_box_big"),
        dots(Icon(plate), grid(5, 2, 0.24, 0.76, 0.44, 0.58), 0.05, INK).write("formation_line"),
        dots(Icon(plate), grid(4, 2, 0.18, 0.82, 0.38, 0.64), 0.05, INK).write("formation_line_big"),
    ]
    # Commands 0..4: attack, hold, advance, follow the player, go to a point.
    attack = Icon(plate)
    sword(attack, 0.5, 0.5, 1.1, INK, 0.75)
    sword(attack, 0.5, 0.5, 1.1, INK, -0.75)
    hold = Icon(plate).poly([(0.28, 0.24), (0.72, 0.24), (0.72, 0.5), (0.5, 0.8), (0.28, 0.5)], INK)
    follow = figure(Icon(plate), 0.36, 0.58, 1.1, INK).line(0.56, 0.5, 0.8, 0.5, 0.07, GOLD).poly(
        [(0.86, 0.5), (0.74, 0.4), (0.74, 0.6)], GOLD)
    goto = Icon(plate).ring(0.5, 0.5, 0.24, 0.06, INK).disc(0.5, 0.5, 0.07, RED).line(0.5, 0.18, 0.5, 0.32, 0.05, INK)
    out["command"] = [attack.write("command_attack"), hold.write("command_hold"),
                      arrow_up(Icon(plate), INK).write("command_advance"), follow.write("command_follow"),
                      goto.write("command_goto")]
    # Engine target kinds, in sc_siege::EnumTarget order: none, soldiers, engines, gate.
    none = Icon(plate).ring(0.5, 0.5, 0.24, 0.07, INK).line(0.33, 0.67, 0.67, 0.33, 0.07, INK)
    gate = Icon(plate).rect(0.24, 0.3, 0.76, 0.78, INK).rect(0.36, 0.46, 0.64, 0.78, (52, 40, 30, 235)).disc(
        0.5, 0.46, 0.14, (52, 40, 30, 235))
    for x in (0.3, 0.45, 0.6):
        gate.rect(x, 0.22, x + 0.08, 0.3, INK)
    out["target"] = [none.write("target_none"), figure(Icon(plate), 0.5, 0.55, 1.5, INK).write("target_man"),
                     catapult(Icon(plate), INK).write("target_siege"), gate.write("target_gate")]
    out["back"] = Icon(plate).line(0.7, 0.5, 0.32, 0.5, 0.1, INK).poly([(0.22, 0.5), (0.42, 0.3), (0.42, 0.7)],
                                                                         INK).write("back")
    out["zoom_in"] = Icon(plate).line(0.5, 0.3, 0.5, 0.7, 0.1, INK).line(0.3, 0.5, 0.7, 0.5, 0.1, INK).write("zoom_in")
    out["zoom_out"] = Icon(plate).line(0.3, 0.5, 0.7, 0.5, 0.1, INK).write("zoom_out")
    out["close"] = Icon(plate).line(0.32, 0.32, 0.68, 0.68, 0.1, INK).line(0.68, 0.32, 0.32, 0.68, 0.1,
                                                                             INK).write("close")
    pad = Icon(lambda x, y: (30, 24, 18, 120) if math.hypot(x - 0.5, y - 0.5) <= 0.48 else (0, 0, 0, 0))
    pad.ring(0.5, 0.5, 0.46, 0.02, INK)
    for a in range(4):
        ang = a * math.pi / 2
        cx, cy = 0.5 + 0.32 * math.cos(ang), 0.5 + 0.32 * math.sin(ang)
        tip = (0.5 + 0.42 * math.cos(ang), 0.5 + 0.42 * math.sin(ang))
        side = (math.cos(ang + math.pi / 2) * 0.08, math.sin(ang + math.pi / 2) * 0.08)
        pad.poly([tip, (cx + side[0], cy + side[1]), (cx - side[0], cy - side[1])], INK)
    out["pad"] = pad.write("pan_pad", 128)
    out["enemy_arrow"] = arrow_up(Icon(lambda x, y: (0, 0, 0, 0)), RED, 0.16).write("enemy_arrow")
    return out


# ---- scene objects ------------------------------------------------------------------------------

def quat(ex, ey, ez):
    """Euler degrees (z, then x, then y) as the [x, y, z, w] rotation scene data holds."""
    def axis(a, i):
        h = math.radians(a) / 2
        v = [0.0, 0.0, 0.0, math.cos(h)]
        v[i] = math.sin(h)
        return v

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]

    return [round(c, 6) for c in mul(mul(axis(ey, 1), axis(ex, 0)), axis(ez, 2))]


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


def button(name, at, size, texture, **extra):
    """A kit touch button: `at` as fractions of the screen, `size` of (W + H) / 3 (square)."""
    fields = {"proporce": True, "draw_text": False, "texture": texture, "depth": -2,
              "normalColor": [1, 1, 1, 1], "pressedColor": [0.75, 0.75, 0.6, 1]}
    fields.update(extra)
    return {"name": name, "position": [at[0], at[1], 0], "scale": [size, size, 1],
            "components": [comp("gui_button2", **fields)]}


def strip(name, at, textures, select_texture):
    return {"name": name, "position": [at[0], at[1], 0],
            "components": [comp("gui_list_squad_type", slot_size=0.05, max_slot_size=0.62, slot_step=0.06, axis=2,
                                texture_select={"path": select_texture},
                                element=[{"res_texture": {"path": t}} for t in textures])]}


def box(name, kind, color, position, scale, euler=None):
    o = {"name": name, "position": position, "scale": scale, "components": [comp("StandinModel", kind=kind,
                                                                              color=color)]}
    if euler:
        o["rotation"] = quat(*euler)
    return o


# Screen layout (fractions; a vertical pair's second member is a fraction of the width).
MAP_X, MAP_Y = [0.08, 0.19], [0.84, 0.06]            # the map area between the buttons and strips
PAD_AT, PAD_SIZE = (0.835, 0.62), (0.15, 0.21)        # the pan pad's picture
PAD_X, PAD_Y = [0.835, 0.015], [0.83, 0.62 * 720 / 1280]  # its input area at 1280 × 720

SLOTS = [(0, "slot_all"), (3, "slot_melee"), (6, "slot_ranged"), (7, "slot_riders"), (12, "slot_engines")]


def squad_map(p):
    controll = comp(
        "sc_squad_controll", orthographic=True, script_camera="Camera", script_game="Game", script_squad="SquadMap",
        fog="Fog", weather="Weather", joystick="SquadMap/MapCanvas/PanPad", target_arrow="SquadMap/TargetArrow",
        enemy_arrow="SquadMap/MapCanvas/EnemyArrow", texture=[p["badge_on"], p["badge_off"]], but_squad="Input/Squad",
        but_back="SquadMap/Back", button_zoom_plus="SquadMap/ZoomIn", button_zoom_minus="SquadMap/ZoomOut",
        but_target_close="SquadMap/MapCanvas/PanPad/TargetClose", list_squad="SquadMap/Strip",
        list_squad_type="SquadMap/Formations", list_squad_command="SquadMap/Commands",
        list_catapult_command="SquadMap/EngineTargets", main_camera="SquadMap/MapCamera", size_max_x=[-200, 200],
        size_max_y=[-200, 200], zoom_max=[12, 150], limits_x=MAP_X, limits_y=MAP_Y, limits_target_x=PAD_X,
        limits_target_y=PAD_Y)
    camera = {"name": "MapCamera", "tag": "MainCamera", "position": [0, 120, 0], "rotation": quat(90, 0, 0),
              "components": [comp("Camera", orthographic=True, orthographic_size=25, near_clip_plane=1,
                                  far_clip_plane=1000, depth=1)]}
    slots = [{"index": i, "res_image": {"path": p[pic]}, "image_active": p["badge_off"]} for i, pic in SLOTS]
    # Five slot buttons of 0.075 W in a row along the bottom, the plus slot after them.
    strip_row = {"name": "Strip", "position": [0.015, 0.85, 0], "scale": [0.45, 0.135, 1],
                 "components": [comp("sc_squad_list", slot_size=[0.075, 0.075], slot_step=6, scale=len(SLOTS),
                                     scroll_size=[0.001, 0.001], back_round_size=[0.006, 0.008],
                                     texture=p["strip_back"], texture_select=p["select"], texture_plus=p["plus"],
                                     objects=slots)]}
    # The pan pad is a canvas picture over its input area (canvas y counts from the bottom).
    pad = {"name": "PanPad", "active": False, "components": [
        comp("RectTransform", anchor_min=[PAD_AT[0], 1 - PAD_AT[1] - PAD_SIZE[1]],
             anchor_max=[PAD_AT[0] + PAD_SIZE[0], 1 - PAD_AT[1]], size_delta=[0, 0]),
        comp("Image", sprite={"texture": p["pad"], "rect": [0, 0, 128, 128], "pivot": [64, 64]},
             color=[1, 1, 1, 1], raycast_target=False)],
        "children": [button("TargetClose", (0.835, 0.545), 0.065, p["close"])]}
    arrow = {"name": "TargetArrow", "active": False, "children": [
        box("Shaft", "box", [1, 0.85, 0.1, 1], [0, 0.4, 3], [0.8, 0.2, 6]),
        box("Head", "box", [1, 0.85, 0.1, 1], [0, 0.4, 6], [2.4, 0.2, 2.4], [0, 45, 0]),
        box("Foot", "box", [1, 0.85, 0.1, 1], [0, 0.4, 0], [1.6, 0.2, 1.6])]}
    canvas = {"name": "MapCanvas", "components": [
        comp("Canvas", sort_order=2),
        comp("RectTransform", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0])],
        "children": [
            {"name": "Title", "components": [
                comp("RectTransform", anchor_min=[0.5, 0.95], anchor_max=[0.5, 0.95], pivot=[0.5, 0.5],
                     size_delta=[360, 44]),
                comp("Text", text="", font_size=30, color=[0.97, 0.91, 0.76, 1], alignment=4, word_wrap=False,
                     raycast_target=False)]},
            {"name": "EnemyArrow", "components": [
                comp("RectTransform", anchor_min=[0.5, 0.87], anchor_max=[0.5, 0.87], pivot=[0.5, 0.5],
                     size_delta=[56, 56]),
                comp("Image", sprite={"texture": p["enemy_arrow"], "rect": [0, 0, SIZE, SIZE],
                                      "pivot": [SIZE / 2, SIZE / 2]}, color=[1, 1, 1, 1], raycast_target=False)]},
            pad]}
    return {
        "name": "SquadMap",
        "active": False,
        "components": [comp("sc_squad_new", team=0, squad_ob="templates/squad"), controll,
                       # The title: "Squad" of the campaign menu's table, written on every opening.
                       comp("gwnui_language_elements", element=[{"text": "SquadMap/MapCanvas/Title",
                                                                 "language_type": 5, "language_index": 2}])],
        "children": [
            camera, strip_row,
            strip("Formations", (0.945, 0.14), p["formation"], p["select"]),
            strip("Commands", (0.89, 0.14), p["command"], p["select"]),
            strip("EngineTargets", (0.835, 0.14), p["target"], p["select"]),
            button("Back", (0.015, 0.03), 0.1, p["back"]),
            button("ZoomIn", (0.015, 0.32), 0.1, p["zoom_in"]),
            button("ZoomOut", (0.015, 0.46), 0.1, p["zoom_out"]),
            arrow, canvas,
        ],
    }


def object_span(text, name):
    """Start and end of the scene object named `name` (a top-level entry of "objects"), or None."""
    key = '"name": "%s"' % name
    at = text.find(key)
    if at < 0:
        return None
    start = text.rfind("{", 0, at)
    depth = 0
    in_string = False
    i = start
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return start, i + 1
        i += 1
    return None


def patch_forest(p):
    """Replaces the "SquadMap" object and sets the player control's link, as text, so the
    rest of the scene keeps its own layout."""
    path = os.path.join(ROOT, "scenes", "Fight_forest.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    span = object_span(text, "SquadMap")
    assert span, "Fight_forest has no SquadMap object"
    indent = text.rfind("\n", 0, span[0]) + 1
    pad = " " * (span[0] - indent)
    made = json.dumps(squad_map(p), indent=2, ensure_ascii=False).replace("\n", "\n" + pad)
    text = text[:span[0]] + made + text[span[1]:]
    player = text.find('"type": "sc_player"')
    assert player >= 0, "Fight_forest has no sc_player"
    fields = text.find('"fields": {', player) + len('"fields": {')
    body_end = text.find("}", fields)
    link = text.find('"squad_menu"', fields)
    if 0 <= link < body_end:
        line_end = text.find("\n", link)
        value_end = line_end if text[line_end - 1] != "," else line_end - 1
        text = text[:link] + '"squad_menu": "SquadMap"' + text[value_end:]
    else:
        line_start = text.find("\n", fields) + 1
        first = text[line_start:]
        lead = first[:len(first) - len(first.lstrip(" "))]
        text = text[:line_start] + lead + '"squad_menu": "SquadMap",\n' + text[line_start:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# ---- the older squad leaders ----------------------------------------------------------------------

def leader(name, group, team=0):
    # Formation 0 a block of 5 × 4 slots, formation 1 a line of 12 × 2; slot 0 stands at the leader.
    def block(cols, rows, step):
        return [[(c - (cols - 1) / 2) * step, 0, -r * step] for r in range(rows) for c in range(cols)]

    lists = [block(5, 4, 1.6), block(12, 2, 1.6)]
    children = []
    paths = []
    for k, points in enumerate(lists):
        names = []
        for i, at in enumerate([[0, 0, 0]] + points):
            n = "F%d_%02d" % (k, i)
            children.append({"name": n, "position": at})
            names.append("OldSquads/%s/%s" % (name, n))
        paths.append({"_transform": names})
    return {"name": name, "components": [comp("sc_squad", team=team, solders=group, squad=2, command=0, type=paths,
                                              speed_max=3)], "children": children}


def menu_button(name, at, texture=None, text=None):
    fields = {"proporce": True, "texture": texture or "", "depth": -2, "text": text or ""}
    return {"name": name, "position": [at[0], at[1], 0], "scale": [0.075, 0.075, 1],
            "components": [comp("gui_button_active", **fields)]}


def old_template(p):
    rows = {"group": 0.04, "formation": 0.2, "command": 0.36, "cat_com": 0.56, "cat_tar": 0.72}
    groups = [menu_button("Group%d" % i, (0.02 + 0.07 * i, rows["group"]), pic)
              for i, pic in enumerate([p["slot_all"], p["slot_melee"], p["slot_ranged"]])]
    forms = [menu_button("Formation%d" % i, (0.02 + 0.07 * i, rows["formation"]), pic)
             for i, pic in enumerate([p["formation"][1], p["formation"][3], p["formation"][0]])]
    commands = [menu_button("Command%d" % i, (0.02 + 0.07 * i, rows["command"]), pic)
                for i, pic in enumerate([p["command"][1], p["command"][0], p["command"][3], p["command"][2]])]
    cat_com = [menu_button("CatapultOrder%d" % i, (0.02 + 0.07 * i, rows["cat_com"]), pic)
               for i, pic in enumerate([p["command"][1], p["command"][0]])]
    cat_tar = [menu_button("CatapultTarget%d" % i, (0.02 + 0.07 * i, rows["cat_tar"]), pic)
               for i, pic in enumerate(p["target"])]
    children = groups + forms + commands + cat_com + cat_tar
    children.append(button("Close", (0.9, 0.04), 0.08, p["close"]))
    path = lambda o: "OldSquads/Menu/" + o["name"]
    menu = {"name": "Menu", "active": False, "components": [comp(
        "sc_squard_menu", input="Input", squad_menu=[{}, {}, {}], but_squad_player="Input/Squad",
        but_solder=[path(o) for o in groups], but_squad=[path(o) for o in forms],
        but_command=[path(o) for o in commands], but_cat_com=[path(o) for o in cat_com],
        but_cat_tar=[path(o) for o in cat_tar], but_close="OldSquads/Menu/Close",
        squad_ob=["OldSquads/Leader0", "OldSquads/Leader1", "OldSquads/Leader2"], script_player="Game",
        script_game="Game")], "children": children}
    return {"name": "OldSquads", "children": [leader("Leader0", 0), leader("Leader1", 1), leader("Leader2", 2), menu]}


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    p = pictures()
    patch_forest(p)
    write_json("templates/battle/squad_old.json", old_template(p))


if __name__ == "__main__":
    main()
