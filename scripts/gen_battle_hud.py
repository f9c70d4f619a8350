#!/usr/bin/env python3
"""Writes the battle HUD and the battle camera rig as templates:

    python3 scripts/gen_battle_hud.py

content/templates/battle_hud.json is the canvas "Input" with its holder sc_input:
the movement joystick, the attack and defence sticks, the swipe attack area, the
canvas buttons, crosses, health pictures and bars, the texts, the panels (on foot,
riding, spectator, timer, voice, vote prompt, team scores) and the lists; under the
team scores the drawn score strip (score boxes and captured points round the top
centre) with its pictures in content/textures/battle/hud/.
content/templates/win_button_opt.json is the control layout editor that the
battle windows template (gen_battle_windows.py) holds as window row 2.
content/templates/camera_rig.json is the rig "Camera" with its presets (third
person, the aiming zoom as preset 1, first person, engine view), its node chain,
"ray_point" and the view camera. gen_battle_scenes.py places both in every battle
scene. The output is committed; the build never runs this script.
"""

import json
import os

import battle_layers as layers
from gen_menu_pictures import png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates")
PICTURES = os.path.join(ROOT, "content", "textures", "battle", "hud")
HUD = "Input"

WOOD = [0.42, 0.29, 0.16, 0.9]
DARK = [0.1, 0.08, 0.06, 0.7]
GOLD = [0.95, 0.78, 0.3, 1]
PALE = [0.97, 0.91, 0.76, 1]
RED = [0.78, 0.12, 0.1, 1]
GREEN = [0.25, 0.7, 0.25, 1]
BLUE = [0.25, 0.45, 0.85, 1]
STEEL = [0.7, 0.72, 0.75, 0.85]


def rect(x, y, w, h, pivot=(0.5, 0.5)):
    """A rectangle of w x h canvas units whose pivot sits at (x, y) of the screen (y up)."""
    return {"type": "RectTransform", "fields": {"anchor_min": [x, y], "anchor_max": [x, y],
                                                "pivot": list(pivot), "size_delta": [w, h]}}


def stretch(x0, y0, x1, y1):
    return {"type": "RectTransform", "fields": {"anchor_min": [x0, y0], "anchor_max": [x1, y1],
                                                "size_delta": [0, 0]}}


def shifted(rect_component, dx, dy):
    rect_component["fields"]["anchored_position"] = [dx, dy]
    return rect_component


def wrapped(text_component):
    text_component["fields"]["word_wrap"] = True
    return text_component


def image(color, raycast=False):
    return {"type": "Image", "fields": {"color": color, "raycast_target": raycast}}


def text(size, color=PALE, align=4, value=""):
    return {"type": "Text", "fields": {"text": value, "font_size": size, "color": color, "alignment": align,
                                       "word_wrap": False, "raycast_target": False}}


def obj(name, components, children=None, active=True, position=None, scale=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if scale is not None:
        o["scale"] = scale
    return o


def path(*names):
    # Names the scene's components look up ("Info", "Game", "Camera", "Language" ...) stay unused here.
    return "/".join((HUD,) + names)


def mover(handle=False):
    # The layout editor's drag handle; it acts only while the editor is open. A stick,
    # whose knob hides while it is placed, shows the handle's picture instead.
    fields = {"center": True, "proporce": True}
    if handle:
        fields.update({"texture": "textures/menu/field", "alpha": 0.8})
    return {"type": "gui_move_button", "enabled": False, "fields": fields}


def canvas_button(name, x, y, color, size=64, extra=None):
    children = [obj("Mark", [stretch(0.3, 0.3, 0.7, 0.7), image(PALE)])]
    return obj(name, [rect(x, y, size, size), image(color, True),
                      {"type": "gui_convas_button", "fields": {"image": path(*extra, name, "Mark") if extra else
                                                               path(name, "Mark"),
                                                               "color_normal": PALE, "color_pressing": GOLD}},
                      mover()], children)


def stick(name, fx, fy, base, knob, color, radius_max):
    """A stick node placed in screen fractions (y from the top); `base` is its drag handle's size."""
    # The knob rests at the stick's home and follows the finger; it is the stick's only picture,
    # so a moved stick shows where it now stands.
    return [
        obj(name + "Knob", [rect(fx, 1 - fy, knob, knob), image(color)]),
        obj(name, [{"type": "gui_button_fire", "fields": {"radius_min": 0.5, "radius_max": radius_max,
                                                          "image": path("Man", name + "Knob")}}, mover(True)],
            position=[fx, fy, 0], scale=[round(base / 666.0, 3), round(base / 666.0, 3), 1]),
    ]


def bar(name, x, y, w, h, color, fill_name):
    return obj(name, [rect(x, y, w, h, (0, 0.5)), image(DARK)], [
        obj(fill_name, [rect(0, 0.5, w, h, (0, 0.5)), image(color)]),
    ])


def score_strip():
    # The drawn strip below the canvas rows: each side's score box and one square per
    # point it holds, the sides alternating left and right of the top centre.
    return obj("ScoreStrip", [{"type": "gui_score", "fields": {
        "script_input": HUD, "position": [0.5, 0.09], "size": 0.16, "font_size": 6, "text_offset": 0.02,
        "tex_score": "textures/battle/hud/score", "tex_score_team": "textures/battle/hud/score_team",
        "tex_point_controll": "textures/battle/hud/point",
        "gui_style_text": {"alignment": 4, "normal": {"text_color": [1, 1, 1, 1]}}}}])


def write_score_pictures():
    def box(x, y, w, h):
        edge = min(x, y, w - 1 - x, h - 1 - y) < 2
        return (242, 199, 77, 255) if edge else (26, 20, 15, 190)

    def team(x, y, w, h):
        return (255, 255, 255, 255) if min(x, y, w - 1 - x, h - 1 - y) < 3 else (0, 0, 0, 0)

    def point(x, y, w, h):
        pole = 3 <= x < 6
        cloth = 6 <= x < 26 and 4 <= y < 18
        return (255, 255, 255, 255) if pole or cloth else (0, 0, 0, 0)

    png(os.path.join(PICTURES, "score.png"), 32, 16, box)
    png(os.path.join(PICTURES, "score_team.png"), 32, 16, team)
    png(os.path.join(PICTURES, "point.png"), 32, 32, point)


def hud():
    man_panel = [
        obj("JoystickKnob", [rect(0.14, 0.28, 130, 130), image(STEEL)]),
        obj("Joystick", [{"type": "in_joystick", "fields": {"image": path("Man", "JoystickKnob"),
                                                            "radius_min": 1, "radius_max": 3}}, mover(True)],
            position=[0.14, 0.72, 0], scale=[0.3, 0.3, 1]),
    ]
    man_panel += stick("Fire", 0.86, 0.7, 150, 110, RED, 2)
    man_panel += stick("Defence", 0.7, 0.84, 110, 72, BLUE, 2)
    man_panel += [
        # The swipe area is placed in screen fractions (y from the top) like the sticks; its help,
        # arrow and start marker are siblings so the area's scale does not stretch them.
        obj("AttackHelp", [stretch(0.55, 0.2, 1, 0.8), image([1, 0.9, 0.5, 0.12])], active=False),
        obj("AttackArrow", [rect(0.5, 0.5, 14, 200, (0.5, 0)), image([1, 0.95, 0.8, 0.55])], active=False),
        obj("AttackArrowPoint", [rect(0.5, 0.5, 28, 28), image([1, 0.95, 0.8, 0.8])], active=False),
        obj("AttackArea", [{"type": "gui_attack_area", "fields": {
            "area": path("Man", "AttackHelp"), "arrow": path("Man", "AttackArrow"),
            "arrow_point": path("Man", "AttackArrowPoint"), "press_timer_max": 0.2, "radius_max": 1}},
            mover(True)], active=False, position=[0.55, 0.2, 0], scale=[0.45, 0.6, 1]),
        # The swipe help's text over the area, with its shadow; shown while the help is on.
        obj("HelpFire", [stretch(0.56, 0.68, 0.99, 0.78), {"type": "gui_ui_label", "fields": {
            "label": path("Man", "HelpFire", "Text"), "label_shadow": path("Man", "HelpFire", "Shadow")}}], [
            obj("Shadow", [shifted(stretch(0, 0, 1, 1), 2, -2), wrapped(text(20, [0, 0, 0, 0.8]))], active=False),
            obj("Text", [stretch(0, 0, 1, 1), wrapped(text(20, GOLD))], active=False),
        ]),
        canvas_button("Zoom", 0.95, 0.55, WOOD, extra=("Man",)),
        canvas_button("SelWeap", 0.56, 0.07, WOOD, extra=("Man",)),
        canvas_button("Run", 0.3, 0.07, WOOD, extra=("Man",)),
        canvas_button("Aim", 0.95, 0.68, WOOD, extra=("Man",)),
        canvas_button("Dismount", 0.66, 0.07, WOOD, extra=("Man",)),
        obj("Cross", [rect(0.5, 0.5, 24, 24), image([1, 1, 1, 0.8])]),
        obj("CrossHit", [rect(0.5, 0.5, 40, 40), image([1, 0.2, 0.1, 0.8])], active=False),
        obj("CrossDir", [rect(0.5, 0.5, 60, 8), image([1, 1, 1, 0.5])], active=False),
        obj("CrossKnight", [rect(0.5, 0.45, 30, 30), image([1, 0.9, 0.4, 0.8])], active=False),
        obj("WeaponIcon", [rect(0.56, 0.17, 72, 72), image([1, 1, 1, 0.9])]),
    ]
    horse_panel = [
        obj("HorseHealth", [rect(0.02, 0.83, 48, 48, (0, 0.5)), image([0.6, 0.4, 0.2, 1])]),
        bar("HorseBar", 0.07, 0.83, 200, 14, [0.8, 0.55, 0.25, 1], "Fill"),
    ]
    spectator_panel = [
        obj("Profile", [rect(0.5, 0.88, 420, 90), image(DARK)], [
            obj("Avatar", [rect(0.08, 0.5, 64, 64), image([0.5, 0.5, 0.5, 1])]),
            obj("Name", [stretch(0.2, 0.55, 0.98, 0.95), text(22)]),
            obj("Health", [rect(0.2, 0.3, 48, 24, (0, 0.5)), image([0.8, 0.2, 0.2, 1])]),
            bar("HealthBar", 0.34, 0.3, 250, 14, GREEN, "Fill"),
        ]),
        obj("Prev", [rect(0.08, 0.5, 90, 90), image(WOOD, True), {"type": "Button", "fields": {
            "on_click": [{"target": HUD, "component": "sc_input", "method": "PrevTarget"}]}}]),
        obj("Next", [rect(0.92, 0.5, 90, 90), image(WOOD, True), {"type": "Button", "fields": {
            "on_click": [{"target": HUD, "component": "sc_input", "method": "NextTarget"}]}}]),
    ]
    vote_panel = [
        obj("Back", [stretch(0, 0, 1, 1), image(DARK)]),
        obj("VoteInfo", [stretch(0.04, 0.55, 0.96, 0.95), text(24)]),
        obj("Reason", [stretch(0.04, 0.32, 0.96, 0.55), text(18)]),
        obj("Yes", [rect(0.3, 0.16, 120, 40), image(GREEN, True), {"type": "Button", "fields": {
            "on_click": [{"target": HUD, "component": "sc_input", "method": "VotePlus"}]}}],
            [obj("Caption", [stretch(0, 0, 1, 1), text(18)])]),
        obj("No", [rect(0.7, 0.16, 120, 40), image(RED, True), {"type": "Button", "fields": {
            "on_click": [{"target": HUD, "component": "sc_input", "method": "CloseVoteWindow"}]}}],
            [obj("Caption", [stretch(0, 0, 1, 1), text(18)])]),
    ]
    team_colors = [GREEN, RED, BLUE]
    team_rows = []
    for t in range(3):
        x = 0.5 + (t - 1) * 0.09
        team_rows.append(obj("Team%d" % t, [rect(x, 0.955, 110, 40), image(DARK)], [
            obj("Select", [stretch(0, 0, 1, 0.1), image(GOLD)], active=t == 0),
            obj("Bar", [stretch(0, 0.1, 1, 0.25), image(team_colors[t])]),
            obj("Score", [stretch(0, 0.25, 0.5, 1), text(20, team_colors[t])]),
            obj("Count", [stretch(0.5, 0.25, 1, 1), text(20)]),
        ], active=t < 2))
    voice_buttons = []
    for i, name in enumerate(["VoiceAttack", "VoiceIntimidation", "VoiceVictory", "VoiceLaugh", "VoiceBack"]):
        voice_buttons.append(obj(name, [{"type": "gui_button2", "fields": {"proporce": True, "center": True,
                                                                           "pixel_size": [160, 40]}}],
                                 position=[0.15, 0.3 + i * 0.08, 0], scale=[0.25, 0.06, 1]))
    ready = obj("ReadyFight", [rect(0.5, 0.2, 220, 60), image(GREEN, True)],
                [obj("Caption", [stretch(0, 0, 1, 1), text(26)])], active=False)
    children = [
        obj("Man", [stretch(0, 0, 1, 1)], man_panel),
        obj("Horse", [stretch(0, 0, 1, 1)], horse_panel, active=False),
        obj("Spectator", [stretch(0, 0, 1, 1)], spectator_panel, active=False),
        obj("Timer", [rect(0.5, 0.9, 160, 36), image(DARK)], [obj("Text", [stretch(0, 0, 1, 1), text(24)])]),
        obj("Voice", [stretch(0, 0, 1, 1)], voice_buttons, active=False),
        obj("Vote", [rect(0.5, 0.72, 520, 170)], vote_panel, active=False),
        # The score strip of the custom modes; the team rows sit in it.
        obj("Scores", [stretch(0, 0, 1, 1)], [obj("TeamScore", [stretch(0, 0, 1, 1)], team_rows), score_strip()],
            active=False),
        obj("Avatar", [rect(0.01, 0.97, 64, 64, (0, 1)), image([0.55, 0.5, 0.45, 1])]),
        obj("Health", [rect(0.065, 0.955, 40, 40, (0, 0.5)), image([0.8, 0.15, 0.12, 1])]),
        obj("ShieldHealth", [rect(0.065, 0.905, 40, 26, (0, 0.5)), image([0.55, 0.4, 0.25, 1])]),
        bar("Level", 0.1, 0.955, 180, 12, GOLD, "Fill"),
        bar("Stamina", 0.1, 0.925, 180, 10, [0.3, 0.75, 0.95, 1], "Fill"),
        obj("LevelText", [rect(0.1, 0.985, 180, 22, (0, 0.5)), text(16, PALE, 3)]),
        obj("StaminaText", [rect(0.25, 0.925, 80, 18, (0, 0.5)), text(14, PALE, 3)]),
        obj("HelmetView", [stretch(0, 0, 1, 1), image([0, 0, 0, 0])], active=False),
        obj("Bomb", [rect(0.5, 0.8, 48, 48), image([0.2, 0.2, 0.2, 1])], active=False),
        obj("Soldiers", [rect(0.5, 0.06, 300, 10), image(DARK)], active=False),
        obj("FormationFrame", [rect(0.5, 0.3, 400, 18), image(DARK)],
            [obj("Fill", [rect(0, 0.5, 400, 18, (0, 0.5)), image(GOLD)]),
             obj("Text", [stretch(0, 1, 1, 2.2), text(18)])], active=False),
        ready,
        obj("Winner", [rect(0.5, 0.62, 700, 70), text(40, GOLD)]),
        canvas_button("CameraButton", 0.82, 0.94, WOOD, 56),
        canvas_button("Squad", 0.04, 0.8, WOOD),
        canvas_button("VoiceButton", 0.04, 0.68, WOOD),
        canvas_button("Menu", 0.97, 0.94, WOOD, 56),
        canvas_button("List", 0.92, 0.94, WOOD, 56),
        canvas_button("Chat", 0.87, 0.94, WOOD, 56),
        canvas_button("Exit", 0.5, 0.94, WOOD, 56),
        obj("InfoList", [rect(0.01, 0.82, 420, 200, (0, 1))], [
            obj("Lines", [stretch(0, 0, 1, 1), {"type": "VerticalLayoutGroup", "fields": {"spacing": 2}}]),
        ]),
        # The kill feed: each line the weapon's icon between the killer's and the victim's names.
        obj("KillFeed", [{"type": "gui_kills_list", "fields": {
            "slot_size": [0.04, 0.04], "slot_step": 0.9, "weapon_size": [0.9, 0.9], "text_offset": 0.6,
            "font_size": 0.8, "shadow": True, "color": [0, 0, 0, 0.45],
            "gui_style_text": {"alignment": 5, "normal": {"text_color": [1, 1, 1, 1]}},
            "gui_style_text1": {"alignment": 3, "normal": {"text_color": [1, 1, 1, 1]}}}}],
            position=[0.66, 0.2, 0]),
        obj("Lists", [{"type": "gui_damage", "fields": {"proporce": True, "center": True}},
                      {"type": "gui_weapon_new"},
                      {"type": "gui_ui_label"}]),
        obj("EnemyHits", [{"type": "gui_damage", "fields": {"proporce": True, "center": True}}]),
    ]
    exit_button = next(c for c in children if c["name"] == "Exit")
    exit_button["active"] = False
    fields = {
        "opt_button": [path("Man", n) for n in ("Joystick", "Fire", "Defence", "Zoom", "SelWeap", "Run", "Aim",
                                                "Dismount")] + [path("CameraButton"), path("Squad"), path("VoiceButton")],
        "team_score": [{"count": path("Scores", "TeamScore", "Team%d" % t, "Count"),
                        "score": path("Scores", "TeamScore", "Team%d" % t, "Score"),
                        "select": path("Scores", "TeamScore", "Team%d" % t, "Select"),
                        "bar": path("Scores", "TeamScore", "Team%d" % t, "Bar")} for t in range(3)],
        "ui_but_zoom": path("Man", "Zoom"), "ui_but_camera": path("CameraButton"), "ui_but_sel_weap": path("Man", "SelWeap"),
        "ui_but_squad": path("Squad"), "ui_but_run": path("Man", "Run"), "ui_but_aim": path("Man", "Aim"),
        "ui_but_menu": path("Menu"), "ui_but_list": path("List"), "ui_but_chat": path("Chat"),
        "ui_but_dismount": path("Man", "Dismount"), "ui_but_voice": path("VoiceButton"), "ui_but_exit": path("Exit"),
        "but_v_a": path("Voice", "VoiceAttack"), "but_v_ae": path("Voice", "VoiceIntimidation"),
        "but_v_c": path("Voice", "VoiceVictory"), "but_v_l": path("Voice", "VoiceLaugh"),
        "but_v_b": path("Voice", "VoiceBack"),
        "but_fire": path("Man", "Fire"), "but_defence": path("Man", "Defence"),
        "attack_area": path("Man", "AttackArea"), "joystick": path("Man", "Joystick"),
        "cross_hit": path("Man", "CrossHit"), "cross": path("Man", "Cross"), "cross_dir": path("Man", "CrossDir"),
        "cross_knight": path("Man", "CrossKnight"), "select_weap_icon": path("Man", "WeaponIcon"),
        "helmet_view": path("HelmetView"), "img_health": path("Health"),
        "img_health_horse": path("Horse", "HorseHealth"), "img_health_shield": path("ShieldHealth"),
        "img_health_profile": path("Spectator", "Profile", "Health"), "img_avatar": path("Avatar"),
        "img_spec_avatar": path("Spectator", "Profile", "Avatar"), "bomb": path("Bomb"),
        "bar_level": path("Level", "Fill"), "bar_health": path("Health"), "bar_stamina": path("Stamina", "Fill"),
        "bar_horse_health": path("Horse", "HorseBar", "Fill"), "bar_tarhsform": path("FormationFrame", "Fill"),
        "bar_profile_health": path("Spectator", "Profile", "HealthBar", "Fill"), "bar_soldiers": path("Soldiers"),
        "bar": path("FormationFrame"), "but_ready_fight": path("ReadyFight"),
        "text_bar": path("FormationFrame", "Text"), "text_brt": path("ReadyFight", "Caption"),
        "text_timer": path("Timer", "Text"), "text_vote_info": path("Vote", "VoteInfo"),
        "text_vote_reason": path("Vote", "Reason"), "text_vote_yes": path("Vote", "Yes", "Caption"),
        "text_vote_no": path("Vote", "No", "Caption"), "text_level": path("LevelText"),
        "text_stamina": path("StaminaText"), "text_winner": path("Winner"),
        "text_spec_name": path("Spectator", "Profile", "Name"),
        "input_man": path("Man"), "input_spectator": path("Spectator"),
        "input_spec_profile": path("Spectator", "Profile"), "input_horse": path("Horse"),
        "input_timer": path("Timer"), "input_voice": path("Voice"), "input_vote": path("Vote"),
        "input_team_score": path("Scores", "TeamScore"), "input_scores": path("Scores"),
        "list_info": path("InfoList"), "list_kills": path("KillFeed"), "list_weapon": path("Lists"),
        "damage_player": path("Lists"), "damage_enemy": path("EnemyHits"),
        "label_help_fire": path("Man", "HelpFire"),
        "script_game": "Game",
    }
    info_list = next(c for c in children if c["name"] == "InfoList")
    info_list["components"].append({"type": "ui_info", "fields": {"element_prefab": "templates/map_hud/info_line",
                                                                  "parent": path("InfoList", "Lines")}})
    return obj(HUD, [{"type": "Canvas", "fields": {"sort_order": 1}}, stretch(0, 0, 1, 1),
                     {"type": "sc_input", "fields": fields}], children)


def preset(name, kind, target, zoom, distance, height, flang, rotate_speed, look=0, look_angle=0.0):
    return {"name": name, "type": kind, "target_type": target, "zoom": zoom, "distance": distance,
            "height": height, "flang": flang, "rotate_speed": rotate_speed, "look": look,
            "look_angle": [look_angle, 0, 0]}


TPS, FPS, NONE = 1, 2, 0
MAN, SIEGE = 1, 2
PRESETS = [
    preset("third person", TPS, MAN, 60, -4, 1.8, 0.5, 6),
    preset("aim", TPS, MAN, 32, -2.2, 1.7, 0.6, 3),
    preset("first person", FPS, MAN, 70, 0, 0, 0, 6),
    preset("engine", NONE, SIEGE, 60, -7, 2.5, 0, 4, look=1, look_angle=15),
]


def camera_rig():
    first = PRESETS[0]
    eye = obj("MainCamera", [{"type": "Camera", "fields": {"far_clip_plane": 1000, "near_clip_plane": 0.1,
                                                           "field_of_view": first["zoom"]}}])
    eye["tag"] = "MainCamera"
    boom = obj("Boom", [], [eye], position=[0, 0, first["distance"]])
    children = obj("Children", [], [boom], position=[first["flang"], first["height"], 0])
    root = obj("Root", [], [children])
    rig = obj("Camera", [{"type": "sc_camera2", "fields": {
        "script_game": "Game", "raycast": True, "cam_clamp": True, "mask": layers.LAYER_MASK_STATIC,
        "camera_type_man": PRESETS, "camera_type": first, "index": 0, "rotate_y": 25,
        "camera_root": "Camera/Root", "camera_children": "Camera/Root/Children",
        "camera_transform": "Camera/Root/Children/Boom", "camera_main_transform": "Camera/Root/Children/Boom/MainCamera",
        "main_camera": "Camera/Root/Children/Boom/MainCamera"}}],
        [root, obj("ray_point", [], position=[0, first["height"] + 0.05, 0])])
    return rig


EDITOR = "ButtonOptWindow"
EDITOR_PATH = "Windows/" + EDITOR  # the window manager's template holds the editor


def imgui(name, kind, x, y, w, h, fields):
    return {"name": name, "position": [x, y, 0], "scale": [w, h, 1], "components": [{"type": kind, "fields": fields}]}


def caption_style(align=4):
    return {"alignment": align, "word_wrap": True, "normal": {"text_color": PALE}}


def editor_window():
    """The control layout editor (window row 2): instruction, three options and three buttons."""
    tumbler = {"center": True, "font_size": 1.3, "gui_style_text": caption_style(3),
               "res_texture": {"path": "textures/menu/field"}, "res_texture_box": {"path": "textures/menu/field"},
               "res_texture_true": {"path": "textures/loading/bar_fill"}}
    button = {"center": True, "font_size": 1.3, "gui_style_text": caption_style()}
    children = [
        imgui("Instruction", "gui_box", 0.5, 0.09, 0.6, 0.08, {"center": True, "box": True, "font_size": 1.2,
                                                          "gui_style": caption_style()}),
        imgui("TumblerJoystick", "gui_tumbler", 0.5, 0.2, 0.3, 0.05, dict(tumbler)),
        imgui("TumblerFire", "gui_tumbler", 0.5, 0.26, 0.3, 0.05, dict(tumbler)),
        imgui("TumblerAttack", "gui_tumbler", 0.5, 0.32, 0.3, 0.05, dict(tumbler)),
        imgui("Back", "gui_button2", 0.36, 0.42, 0.12, 0.06, dict(button)),
        imgui("Default", "gui_button2", 0.5, 0.42, 0.12, 0.06, dict(button)),
        imgui("Save", "gui_button2", 0.64, 0.42, 0.12, 0.06, dict(button)),
    ]
    ref = lambda n: EDITOR_PATH + "/" + n
    fields = {"script_windows": "Windows", "but_back": ref("Back"), "but_save": ref("Save"),
              "but_default": ref("Default"), "tumbler_fire": ref("TumblerFire"),
              "tumbler_joystick": ref("TumblerJoystick"), "tumbler_attack": ref("TumblerAttack"), "info": ref("Instruction"),
              "deactivate_elements": [path("InfoList"), path("Lists"), path("KillFeed"), path("Winner"), path("Man", "Cross"),
                                      path("Man", "WeaponIcon")],
              "deactivate_buttons": [path("Spectator", "Prev"), path("Spectator", "Next")]}
    return {"name": EDITOR, "active": False, "components": [{"type": "win_button_opt", "fields": fields}],
            "children": children}


def write(name, tree):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    write_score_pictures()
    write("battle_hud", hud())
    write("camera_rig", camera_rig())
    write("win_button_opt", editor_window())


if __name__ == "__main__":
    main()
