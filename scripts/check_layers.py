#!/usr/bin/env python3
"""Checks that every file of src/ and server/ includes only its own layer and those below.

    python3 scripts/check_layers.py [ROOT]

ROOT is the repository root (default: the parent of this script's folder). Prints
each offending include as `file:line: includes X (layer Y above Z)` and exits 1;
prints nothing and exits 0 when the tree keeps its layers. Tests and benchmarks
are outside the check.
"""

import os
import re
import sys

# The layers, lowest first: a folder of src/ (or server/) and the layers its files
# may include besides their own. Game subsystems may include one another.
GAME = ("save", "campaign", "battle", "dialogue", "menu", "ads", "texts", "tools")
LAYERS = {
    "engine": (),
    "engine/desktop": ("engine",),
    "server": ("engine",),
    "data": ("engine",),
    "widgets": ("data", "engine"),
    **{g: ("widgets", "data", "engine") + tuple(x for x in GAME if x != g) for g in GAME},
    "app": ("engine/desktop",) + GAME + ("widgets", "data", "engine"),
}
# How high a layer stands, for the message; game subsystems share one rank.
RANK = {"engine": 0, "server": 0, "engine/desktop": 1, "data": 1, "widgets": 2, "app": 4,
        **{g: 3 for g in GAME}}

# Third-party window and GL headers: only the desktop backend may include them.
WINDOW_HEADERS = re.compile(r"^(SDL|SDL2/|GL/|GLES|EGL/|epoxy/|X11/|wayland|GLFW/|vulkan/|ft2build\.h|freetype/)")
# The only part of the engine allowed those headers.
WINDOW_LAYER = "engine/desktop"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def layer_of_path(rel):
    """The layer of a path relative to the root ("src/data/x.h"), or None outside the check."""
    parts = rel.replace(os.sep, "/").split("/")
    if parts[0] == "server":
        return "server"
    if parts[0] != "src" or len(parts) < 3:
        return None
    if parts[1] == "engine" and len(parts) >= 4 and parts[2] == "desktop":
        return "engine/desktop"
    return parts[1] if parts[1] in LAYERS else None


def layer_of_include(name, including_rel):
    """The layer of a quoted include: a path under src/ ("data/x.h"), or one beside the file."""
    parts = name.split("/")
    if parts[0] == "engine" and len(parts) >= 3 and parts[1] == "desktop":
        return "engine/desktop"
    if parts[0] in LAYERS and len(parts) >= 2:
        return parts[0]
    return layer_of_path(os.path.join(os.path.dirname(including_rel), name))


def check(root):
    problems = []
    for top in ("src", "server"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                own = layer_of_path(rel)
                if own is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        bracket, name = m.groups()
                        if bracket == "<":
                            if WINDOW_HEADERS.match(name) and own != WINDOW_LAYER:
                                problems.append(f"{rel}:{number}: includes {name} "
                                                f"(window/GL header outside {WINDOW_LAYER})")
                            continue
                        target = layer_of_include(name, rel)
                        if target is None or target == own or target in LAYERS[own]:
                            continue
                        where = "above" if RANK[target] > RANK[own] else "beside"
                        problems.append(f"{rel}:{number}: includes {name} (layer {target} {where} {own})")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check_layers: no src/ under {root}", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
