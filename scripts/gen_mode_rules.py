#!/usr/bin/env python3
"""Gives every battle scene the rules of the quick-battle and online modes:

    python3 scripts/gen_mode_rules.py

Outputs (committed; the build never runs this script): the battle controller's
"game_mod_info" rows of each scene in content/scenes/ (Fight_forest, FightCastleNew,
FightVillageNew, FightBigTownTower, Fight_sea, Fight_port, NewArena). A mode with rounds
needs points to lose: a scene whose row starts a team with none ends each match in its
first frame, with no winner. Only those rows are rewritten; the rest of a scene stays.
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
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
