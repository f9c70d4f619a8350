#!/usr/bin/env python3
"""Sets where each named character of the "WHOLE WORLD" setting may stay.

    python3 scripts/gen_global_map_unit_info.py

Rewrites content/catalogue/campaign/unit_info.json: every entry's "building_clan"
becomes the clan of its character, so that a new campaign places the character in
a town or castle of that clan. A lord's clan is the clan of his army on the map
(content/maps/whole_world/armies.json, matched by name_index); characters without
an army (wanderers, heroes) and entries no character uses are dealt in turn over
the clans that hold a town or castle. Other fields of an entry are kept. Run it
after scripts/gen_global_map.py; the result is the same on every run.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "content", "catalogue", "campaign")
MAP = os.path.join(ROOT, "content", "maps", "whole_world")
TOWN = 1  # map unit type: town or castle


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def town_clans():
    clans = set()
    for group in load(os.path.join(MAP, "buildings.json"))["children"]:
        for marker in group.get("children", []):
            for comp in marker.get("components", []):
                unit = comp.get("fields", {}).get("unit", {})
                if comp.get("type") == "sc_global_build_set" and unit.get("type") == TOWN:
                    clans.add(unit.get("clan", 0))
    clans.discard(0)
    return sorted(clans)


def main():
    units = load(os.path.join(CATALOGUE, "unit.json"))
    path = os.path.join(CATALOGUE, "unit_info.json")
    entries = load(path)
    towns = town_clans()
    lord_clan = {}
    for army in load(os.path.join(MAP, "armies.json"))["global_unit"]:
        if "name_index" in army and army.get("clan", 0) in towns:
            lord_clan.setdefault(army["name_index"], army["clan"])

    owner = {}  # unit_info entry -> character
    for u in units:
        if u.get("unit_info", 0) > 0:
            owner.setdefault(u["unit_info"], u)
    dealt = 0
    placed = {"lord": 0, "dealt": 0}
    for i in range(1, len(entries)):
        u = owner.get(i)
        clan = lord_clan.get(u.get("name_index")) if u else None
        if clan is None:
            clan = towns[dealt % len(towns)]
            dealt += 1
            placed["dealt"] += 1
        else:
            placed["lord"] += 1
        entries[i]["building_clan"] = clan

    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries))
        f.write("\n]\n")
    print("unit_info: %d by their lord's army, %d dealt over %d town clans"
          % (placed["lord"], placed["dealt"], len(towns)))


if __name__ == "__main__":
    main()
