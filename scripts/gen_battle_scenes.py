#!/usr/bin/env python3
"""Writes the first scene files of the battle scenes under content/scenes/.

    python3 scripts/gen_battle_scenes.py

Every battle scene starts from the same field: flat ground, a sun, the battle
camera rig and the HUD, two spawn areas with their flag points, the window manager, the room
layer and the inactive controller "Game" with the rules of every game mode 0..10,
one object list per mode and three team slots. The campaign levels also hold the
campaign-battle manager "Fight". The level content replaces the field with the
real layouts. The output is committed; the build never runs this script.
"""

import json
import os

import battle_layers as layers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "scenes")

CAMPAIGN_LEVELS = ["Fight_forest", "FightCastleNew", "FightVillageNew", "FightBigTownTower", "Fight_sea", "Fight_port"]
ARENA = "NewArena"
MODE_CHANGE = -1  # the mode comes from the settings store ("game_mod"), or the room
MODE_ARENA_SCENE = 0  # the arena runs its bouts as a battle of mode Battle
TEAM_SLOTS = 3

# Rules of each mode, by mode value: start team, score, round time, respawn, buy
# time, start/winner/loser/max money, money per kill, experience per ladder step.
MODE_RULES = [
    (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, []),                              # Battle
    (0, 5, 120, 5, 15, 800, 3000, 1500, 16000, 30, []),              # Standard
    (0, 100, 0, 5, 0, 0, 0, 0, 0, 0, [100, 200, 300, 400]),          # BattleOfNations
    (0, 100, 0, 3, 0, 0, 0, 0, 0, 0, [20, 20, 20, 20, 20, 20]),      # WeaponRace
    (0, 100, 0, 5, 0, 0, 0, 0, 0, 0, [100, 200, 300, 400]),          # Mercenaries
    (0, 3, 600, 5, 0, 0, 0, 0, 0, 0, []),                            # CaptureFlag
    (0, 5, 120, 5, 15, 800, 3000, 1500, 16000, 30, []),              # Bomb
    (0, 200, 0, 5, 0, 500, 0, 0, 16000, 30, []),                     # Dynamic
    (0, 100, 0, 3, 0, 0, 0, 0, 0, 0, []),                            # OneKick
    (0, 100, 0, 0, 0, 0, 0, 0, 0, 0, []),                            # Arena
    (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, []),                              # Empty
]


def mode_info(mode, rules):
    start_team, score, timer, spawn, buy, start, win, lose, most, kill, ladder = rules
    return {"game_mod": mode, "start_team": start_team, "score": score, "game_timer": timer,
            "spawn_timer": spawn, "buy_timer": buy, "start_money": start, "winner_money": win,
            "loser_money": lose, "max_money": most, "money_for_kill": kill, "experience_max": ladder}


def spawn_area(i, z, tactic):
    return {"name": "SpawnArea%d" % i, "position": [0, 0, z],
            "components": [{"type": "sc_area", "fields": {"width": 30, "height": 8}}],
            "children": [{"name": "FlagPoint%d" % i, "position": [0, 0, 0]}]}, {
        "area": ["SpawnArea%d" % i], "flag_point": "SpawnArea%d/FlagPoint%d" % (i, i), tactic: True}


# The battle mesh: half-metre voxels are fine enough for soldiers on open ground.
NAV_SETTINGS = {"cell_size": 0.5, "tile_size": 64}

PROJECTILES = ["arrow", "bolt", "bolt_big", "stone", "fire_stone", "javelin", "dart", "axe"]  # EnumProjectile


def take_objects():
    # Entry f + 1 is team f's flag in capture the flag, entry 4 the bomb.
    none = {"name": "none"}
    flags = [{"name": "flag %d" % t, "anim_index": 1, "doing": True, "normal_object": "templates/battle/flag",
              "take_object": "templates/battle/models/banner", "bone": 13} for t in range(TEAM_SLOTS)]
    bomb = {"name": "bomb", "anim_index": 1, "doing": True, "normal_object": "templates/battle/bomb",
            "take_object": "templates/battle/bomb", "bone": 13}
    return [none] + flags + [bomb]


def material_tables():
    # Rows and columns as the impact-sound tables read them: weapon physic_material 0..5,
    # physic_material2 0..3, damage materials 0..5. Each value is a sound-set index.
    return {
        "weapon_material": [{"value": [0, 1, 2, 3]} for _ in range(4)],
        "shield_material": [{"value": [0, 0, 1, 1, 2, 3]} for _ in range(4)],
        "damage_material": [{"value": [0, 1, 2, 3, 4, 5]} for _ in range(3)],
        "other_material": [{"value": [0, 1, 2, 3, 4, 5]} for _ in range(4)],
    }


def battle_objects():
    return {
        "man_object": "templates/battle/man_object",
        "horse_object": "templates/battle/horse_object",
        "weapon_controller": "templates/battle/weapon_controller",
        "weapon_point": [""] + ["templates/battle/weapon_point_%d" % k for k in range(1, 8)],
        "res_projectile": {"path": ["templates/battle/projectiles/" + p for p in PROJECTILES]},
        "projectile": [{} for _ in PROJECTILES],
        "explosion": ["templates/battle/blast", "templates/battle/blast_fire_stone"],
        "res_explosion_effect": {"path": ["templates/battle/explosion", "templates/battle/explosion_fire_stone"]},
        "siege_defence": [{"name": ""}, {"name": "templates/battle/engines/siege_defence_ballista"},
                          {"name": "templates/battle/engines/siege_defence_catapult"}],
        "take_object": take_objects(),
        "doing_man": [0, 0, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17],
        "layer_mask_kick": layers.LAYER_MASK_KICK,
        "layer_mask_unit": layers.LAYER_MASK_UNIT,
        "layer_mask_static": layers.LAYER_MASK_STATIC,
        "layer_mask_static_default": layers.LAYER_MASK_STATIC_DEFAULT,
        "player_material": "flesh",
    }


# Formation origins of a field battle, near to far: the player's side at negative z.
FIELD_SPAWN_Z = [15, 30, 45]


def fight_objects(name):
    """The campaign-battle manager with its formation points, the horn and the ready button."""
    fields = {"fight_sit": [{}, {}], "FU_all": [{}, {}]}
    objects = []
    if name == "Fight_forest":
        points = []
        for i, z in enumerate(FIELD_SPAWN_Z):
            points += [{"name": "SpawnUnit%d" % (2 * i), "position": [0, 0, -z]},
                       {"name": "SpawnUnit%d" % (2 * i + 1), "position": [0, 0, z]}]
        fields.update({
            "spawn_unit": ["Fight/" + p["name"] for p in points],
            # One pair per range: near, middle, far.
            "spawn_combination": [{"value": [0, 1]}, {"value": [2, 3]}, {"value": [4, 5]}],
            "fight_near_commbin": 1, "fight_far_commbin": 2,
            "audio_horn": "Fight/Horn", "button_ready": "ReadyButton",
        })
        points.append({"name": "Horn", "components": [{"type": "AudioSource", "fields": {
            "clip": "sounds/horn", "play_on_awake": False}}]})
        objects.append({"name": "Fight", "components": [{"type": "sc_fight", "fields": fields}],
                        "children": points})
        # Shown while the enemy waits for the player; its text comes from the text tables.
        objects.append({"name": "ReadyButton", "active": False, "position": [0.5, 0.86, 0],
                        "scale": [0.18, 0.07, 1], "components": [
                            {"type": "gui_box", "fields": {"center": True, "axis": 0, "color": [0.1, 0.1, 0.1, 0.8]}},
                            {"type": "gui_button2", "fields": {"center": True, "font_size": 1.2, "gui_style_text": {
                                "alignment": 4, "normal": {"text_color": [1, 1, 1, 1]}}}}]})
        return objects
    objects.append({"name": "Fight", "components": [{"type": "sc_fight", "fields": fields}]})
    return objects


def scene(name):
    campaign = name in CAMPAIGN_LEVELS
    area0, setting0 = spawn_area(0, -40, "attack")
    area1, setting1 = spawn_area(1, 40, "defence")
    game = {
        "game_mod": MODE_ARENA_SCENE if name == ARENA else MODE_CHANGE,
        "game_mod_info": [mode_info(m, r) for m, r in enumerate(MODE_RULES)],
        "game_setting": {
            "catapults": campaign, "horses": True, "spawn_height": 2.5,
            "spawn_area": [setting0, setting1],
            "mod": [{"game_mod": m} for m in range(len(MODE_RULES))],
            "projectiles": "Projectiles",
        },
        "team_controll": [{} for _ in range(TEAM_SLOTS)],
        "res_object": {"flag": "templates/battle/flag", "flag_base": "templates/battle/flag_base",
                       "bomb": "templates/battle/bomb"},
        # The soldier's animator: the full-body actions on layer 1, the upper-body ones on 2.
        "settings": {"animator_base_layer": 1, "animator_kick_layer": 2,
                     # The stand-in rig stands on its feet, pelvis 0.95 up, at one unit a metre.
                     "mount_pelvis_height": 0.95, "dismount_pelvis_height": 0.95, "pelvis_scale": 1},
        "light": "Sun", "script_windows": "Windows", "script_network": "Network",
        "script_camera": "Camera", "script_input": "Input",
        "navmesh": True,
    }
    game.update(battle_objects())
    game.update(material_tables())
    objects = [
        {"name": "Sun", "rotation": [0.4082, 0.2346, -0.1094, 0.8754],
         "components": [{"type": "Light", "fields": {"color": [1, 0.96, 0.88, 1], "intensity": 1.1}}]},
        {"name": "Physics", "components": [{"type": "PhysicsScene", "fields": {
            "ignored_layer_pairs": layers.ignored_pairs()}}]},
        {"name": "Ground", "layer": layers.TERRAIN,
         "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400], "center": [0, -0.5, 0],
                                                           "material": "grass"}},
                        {"type": "NavMeshSource", "fields": {"shape": "colliders"}}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": NAV_SETTINGS}]},
        # The camera rig and the HUD come from their templates (scripts/gen_battle_hud.py).
        {"template": "templates/camera_rig", "position": [0, 35, -95]},
        {"template": "templates/battle_hud"},
        area0, area1,
        {"template": "templates/battle_windows", "name": "Windows"},
        {"template": "templates/room_layer", "name": "Network"},
        # Live arrows and stones fly under one container; spent shields break on "Exploder".
        {"name": "Projectiles"},
        {"name": "Exploder", "components": [{"type": "shield_exploder"}]},
    ]
    if campaign:
        objects.extend(fight_objects(name))
    # Inactive: the builder hands it the battle catalogue before it wakes.
    # Its network view carries the round and match announcements to every client of a room.
    game["net_view"] = "Game"
    objects.append({"name": "Game", "active": False, "components": [
        {"type": "sc_game", "fields": game}, {"type": "NetView", "fields": {"view_id": 1}}]})
    return {"objects": objects}


def main():
    for name in CAMPAIGN_LEVELS + [ARENA]:
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(scene(name), f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
