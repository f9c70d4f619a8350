#!/usr/bin/env python3
"""The battle scenes' layer of quick-battle and online modes:

    python3 scripts/gen_mode_layer.py

Outputs (committed; the build never runs this script), in content/scenes/:
  every battle scene (Fight_forest, FightCastleNew, FightVillageNew, FightBigTownTower,
  Fight_sea, Fight_port, NewArena)   the battle controller's "game_mod_info" rows. A mode
                                     with rounds needs points to lose: a scene whose row
                                     starts a team with none ends each match in its first
                                     frame, with no winner.
  FightCastleNew, Fight_port,        the bomb's base by the first side's spawn area and
  Fight_sea                          its two targets either side of the second's: in the
                                     castle before the wall and in the yard, through the
                                     gateway (the gate stands open outside campaign
                                     battles); along the quay; along the beach.
Only these rows and objects are rewritten; the rest of a scene stays as it is.
"""

import json
import os

from gen_battle_scenes import ARENA, CAMPAIGN_LEVELS, MODE_RULES, mode_info

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")


def controller(objects):
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "sc_game":
                return c.setdefault("fields", {})
        found = controller(o.get("children", []))
        if found is not None:
            return found
    return None


# The bomb's points by scene, (x, z) on the ground: the base between the attackers'
# spawn area and the wall, the targets either side of the yard.
BOMB = ["BombBase", "BombTarget0", "BombTarget1"]
BOMB_POINTS = {
    "FightCastleNew": [(0, -28), (-12, 26), (12, 26)],
    "Fight_port": [(0, 20), (-12, 42), (12, 42)],
    "Fight_sea": [(8, 36), (58, 18), (82, 18)],
}


def place_bomb(data, game, points):
    data["objects"] = [o for o in data["objects"] if o.get("name") not in BOMB]
    at = next((i for i, o in enumerate(data["objects"]) if o.get("name") == "Fight"), len(data["objects"]))
    data["objects"][at:at] = [{"name": n, "position": [x, 0, z]} for n, (x, z) in zip(BOMB, points)]
    setting = game.setdefault("game_setting", {})
    setting["bomb_base_point"] = BOMB[0]
    setting["bomb_target_point"] = BOMB[1:]


def main():
    rows = [mode_info(m, r) for m, r in enumerate(MODE_RULES)]
    for name in CAMPAIGN_LEVELS + [ARENA]:
        path = os.path.join(SCENES, name + ".json")
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        game = controller(data["objects"])
        if game is None:
            raise SystemExit(name + ": no battle controller")
        game["game_mod_info"] = rows
        if name in BOMB_POINTS:
            place_bomb(data, game, BOMB_POINTS[name])
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
