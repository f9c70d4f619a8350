#!/usr/bin/env python3
"""Writes the templates of the campaign map's camp windows under content/templates/.

    python3 scripts/gen_camp_windows.py

The camp menu (window 74): make camp, or start hunting, fishing, forging or
reading. Laid out like the town windows (fractions of the screen, y from the
top); the scripts reach the map's objects by name. The output is committed; the
build never runs this script.
"""

from gen_politics_windows import button, frame, label, window, write_templates
from gen_town_windows import localised

GWN_OTHER, SKILLS = 4, 13  # text tables of the layout's localiser
HUNTING, FISHING, READING = 104, 105, 113  # gwn_other
BLACKSMITHING = 24  # skills


def camp():
    root = "CampMenu"
    refs = {"button_back": "Back", "button_camp": "Camp", "button_hunting": "Hunting",
            "button_fishing": "Fishing", "button_forging": "Forging", "button_reading": "Reading",
            "lab_name": "Title", "lab_info": "Info"}
    activities = ["Hunting", "Fishing", "Forging", "Reading"]
    step = 0.17
    left = 0.5 - step * (len(activities) - 1) / 2
    w = window(root, "gwn_camp", refs, [
        frame((0.76, 0.8)), label("Title", (0.5, 0.17), (0.5, 0.07), size=2.2),
        label("Info", (0.5, 0.33), (0.66, 0.2), wrap=True, size=1.3),
        button("Camp", (0.5, 0.5), (0.3, 0.085))]
        + [button(a, (left + step * i, 0.65), (0.155, 0.085)) for i, a in enumerate(activities)]
        + [button("Back", (0.5, 0.8), (0.22, 0.075))])
    # The activities' faces are the layout's own.
    w["components"].append(localised(root, [("Hunting", GWN_OTHER, HUNTING), ("Fishing", GWN_OTHER, FISHING),
                                            ("Forging", SKILLS, BLACKSMITHING), ("Reading", GWN_OTHER, READING)]))
    return w


WINDOWS = {"gwn_camp": camp}


if __name__ == "__main__":
    write_templates(WINDOWS)
