"""The physics layers of every battle scene and which of them touch: one table that
gen_battle_scenes.py writes into each scene and gen_battle_content.py into the
templates. src/battle/battle_layers.h names the same numbers for the code."""

TERRAIN = 0      # ground and height fields: the soldiers' ground rays hit it
SCENERY = 8      # walls, houses, trees, rocks: obstacles and cover
WALKABLE = 9     # walkways, bridges and floors soldiers stand on
PROJECTILE = 10  # stones and missiles that fly as bodies
SOLDIER = [11, 12, 18]  # soldiers of teams 0, 1, 2 (a horse takes its rider's team)
WEAPON = [13, 14, 19]   # melee triggers of teams 0, 1, 2
NO_SIDE = 15     # riderless horses and objects of no side
ENGINE = 16      # siege engines
LOCAL_PLAYER = 17
SHIELD = 31      # shield colliders: they meet only weapons

BODIES = [TERRAIN, SCENERY, WALKABLE, PROJECTILE, NO_SIDE, ENGINE, LOCAL_PLAYER] + SOLDIER


def ignored_pairs():
    pairs = set()

    def ignore(a, b):
        pairs.add((min(a, b), max(a, b)))

    for t, weapon in enumerate(WEAPON):
        ignore(weapon, SOLDIER[t])  # own weapons miss own soldiers (and their horses)
        for other in WEAPON:
            if other == weapon:
                ignore(weapon, other)
        # A swing is not stopped by the ground it passes near, nor by missiles.
        ignore(weapon, TERRAIN)
        ignore(weapon, WALKABLE)
        ignore(weapon, PROJECTILE)
    for layer in BODIES + [SHIELD]:
        ignore(SHIELD, layer)
    ignore(PROJECTILE, PROJECTILE)
    return sorted([a, b] for a, b in pairs)


def mask(*layer_lists):
    m = 0
    for layer in layer_lists:
        for x in (layer if isinstance(layer, list) else [layer]):
            m |= 1 << x
    # The controller keeps masks in a signed 32-bit field: the shield layer is its sign bit.
    return m - (1 << 32) if m >= 1 << 31 else m


# The battle controller's masks.
LAYER_MASK_KICK = mask(SOLDIER, LOCAL_PLAYER, NO_SIDE, ENGINE, SHIELD, TERRAIN, SCENERY, WALKABLE)
LAYER_MASK_UNIT = mask(SOLDIER, LOCAL_PLAYER, NO_SIDE, ENGINE, SCENERY, WALKABLE)
LAYER_MASK_STATIC = mask(TERRAIN, SCENERY, WALKABLE)
LAYER_MASK_STATIC_DEFAULT = mask(TERRAIN, WALKABLE)
