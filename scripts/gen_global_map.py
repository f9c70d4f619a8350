#!/usr/bin/env python3
"""Generates the "WHOLE WORLD" campaign map under content/maps/whole_world/.

    python3 scripts/gen_global_map.py

Writes the landscape template (landscape.json with the height field heights.r16),
the building set (buildings.json) and the map's armies (armies.json). The output is
committed; the build never runs this script. Standard library only; the result is
the same on every run (fixed seed, no clock).

Map frame: x = (longitude - 68) * 22, z = (latitude - 38) * 30, water surface at y 0.
"""

import json
import math
import os
import random
import struct
import sys

sys.dont_write_bytecode = True  # leave no cache beside the data modules
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_global_map_geo as geo  # noqa: E402
import gen_global_map_places as pl  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(CONTENT, "maps", "whole_world")
ASSET = "maps/whole_world"

LON0, LAT0, KX, KZ = 68.0, 38.0, 22.0, 30.0
HALF_X, HALF_Z = 1800.0, 1200.0
STEP = 10.0  # height-field sample spacing
NX = int(2 * HALF_X / STEP) + 1
NZ = int(2 * HALF_Z / STEP) + 1
GROUND_Y, GROUND_RANGE = -60.0, 320.0  # height field spans GROUND_Y .. GROUND_Y + GROUND_RANGE
LS_CELL = 20.0  # landscape-kind cell
LS_Y = -57.0  # landscape tag boxes lie under all ground, reached by the landscape ray only

LAYER_WATER, LAYER_GROUND, LAYER_LANDSCAPE, LAYER_BORDER = 4, 8, 9, 10
LS_TAGS = ["ls_g", "ls_s", "ls_d", "ls_em_g", "ls_em_s", "ls_em_d", "ls_m_g", "ls_m_s", "ls_m_d",
           "ls_g2", "ls_em_g2"]

# Building kinds: (type, type_level, scale, min, max, profit, gate, gate_weapon, tower, siege)
TOWN = (1, 4, 4, 60, 150, 10000, 3, 1, [1, 1, 1, 1], True)
CASTLE = (1, 2, 3, 30, 80, 5000, 2, 0, [1, 1, 0, 0], True)
VILLAGE = (2, 3, 2, 8, 25, 2000, 1, 0, [0, 0, 0, 0], False)
PORT = (3, 8, 3, 15, 40, 4000, 1, 0, [1, 0, 0, 0], False)

NAME_VILLAGE, NAME_PORT = 224, 225

# A new campaign sets an army down within this many units (in x and in z) of its home
# or of a building of its clan; a town, castle or village moves up to 16 units inland
# to keep the ground that far round it dry, so that only armies at ports, or at towns
# on islands too small for that, start on the water.
ARMY_SPREAD = 10.0


def to_map(lon, lat):
    return ((lon - LON0) * KX, (lat - LAT0) * KZ)


def to_geo(x, z):
    return (x / KX + LON0, z / KZ + LAT0)


def rnd(v, d=2):
    r = round(v, d)
    return 0.0 if r == 0 else r


# ---- geometry -------------------------------------------------------------------

class Poly:
    def __init__(self, pts):
        self.pts = [to_map(a, b) for a, b in pts]
        xs = [p[0] for p in self.pts]
        zs = [p[1] for p in self.pts]
        self.box = (min(xs), min(zs), max(xs), max(zs))

    def contains(self, x, z):
        x0, z0, x1, z1 = self.box
        if x < x0 or x > x1 or z < z0 or z > z1:
            return False
        inside = False
        pts = self.pts
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, zi = pts[i]
            xj, zj = pts[j]
            if (zi > z) != (zj > z) and x < (xj - xi) * (z - zi) / (zj - zi) + xi:
                inside = not inside
            j = i
        return inside


def seg_dist(px, pz, ax, az, bx, bz):
    dx, dz = bx - ax, bz - az
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / ll))
    qx, qz = ax + t * dx - px, az + t * dz - pz
    return math.sqrt(qx * qx + qz * qz)


def hash01(i, j, seed):
    h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, z, cell, seed):
    fx, fz = x / cell, z / cell
    i, j = math.floor(fx), math.floor(fz)
    tx, tz = fx - i, fz - j
    tx, tz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)
    a = hash01(i, j, seed) * (1 - tx) + hash01(i + 1, j, seed) * tx
    b = hash01(i, j + 1, seed) * (1 - tx) + hash01(i + 1, j + 1, seed) * tx
    return a * (1 - tz) + b * tz


# ---- the height field ---------------------------------------------------------------

def build_land():
    main = Poly(geo.MAINLAND)
    waters = [Poly(p) for p in geo.INLAND_WATER.values()]
    islands = [Poly(p) for p in geo.ISLANDS.values()]
    land = bytearray(NX * NZ)
    for k in range(NZ):
        z = -HALF_Z + k * STEP
        for i in range(NX):
            x = -HALF_X + i * STEP
            on = main.contains(x, z) and not any(w.contains(x, z) for w in waters)
            if not on:
                on = any(s.contains(x, z) for s in islands)
            land[k * NX + i] = 1 if on else 0
    return land


def build_heights(land):
    ridges = []
    for line, crest, width in geo.RIDGES:
        pts = [to_map(a, b) for a, b in line]
        w = width * KZ
        xs = [p[0] for p in pts]
        zs = [p[1] for p in pts]
        ridges.append((pts, crest, w, (min(xs) - 2 * w, min(zs) - 2 * w, max(xs) + 2 * w, max(zs) + 2 * w)))
    plateaus = [(Poly(p), h) for p, h in geo.PLATEAUS]

    # Distance to the shore in samples, for the sea floor.
    INF = 1 << 30
    dist = [0 if land[n] else INF for n in range(NX * NZ)]
    frontier = [n for n in range(NX * NZ) if land[n]]
    while frontier:
        nxt = []
        for n in frontier:
            k, i = divmod(n, NX)
            for dk, di in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                kk, ii = k + dk, i + di
                if 0 <= kk < NZ and 0 <= ii < NX:
                    m = kk * NX + ii
                    if dist[m] > dist[n] + 1:
                        dist[m] = dist[n] + 1
                        nxt.append(m)
        frontier = nxt

    heights = [0.0] * (NX * NZ)
    for k in range(NZ):
        z = -HALF_Z + k * STEP
        for i in range(NX):
            x = -HALF_X + i * STEP
            n = k * NX + i
            if not land[n]:
                d = dist[n] if dist[n] < INF else 50
                heights[n] = -min(3.0 + 3.0 * d, 50.0)
                continue
            h = 2.0 + 8.0 * value_noise(x, z, 60.0, 1) + 4.0 * value_noise(x, z, 17.0, 2)
            top = 0.0
            for pts, crest, w, (bx0, bz0, bx1, bz1) in ridges:
                if x < bx0 or x > bx1 or z < bz0 or z > bz1:
                    continue
                d = min(seg_dist(x, z, *pts[s], *pts[s + 1]) for s in range(len(pts) - 1))
                if d < 2 * w:
                    f = math.exp(-(d * d) / (w * w))
                    top = max(top, crest * f * (0.75 + 0.5 * value_noise(x, z, 25.0, 3)))
            for poly, extra in plateaus:
                if poly.contains(x, z):
                    top = max(top, extra + top * 0.4)
            heights[n] = max(1.0, h + top)
    return heights


def sample(heights, x, z):
    fx = (x + HALF_X) / STEP
    fz = (z + HALF_Z) / STEP
    i = max(0, min(NX - 2, int(math.floor(fx))))
    k = max(0, min(NZ - 2, int(math.floor(fz))))
    tx, tz = min(1.0, max(0.0, fx - i)), min(1.0, max(0.0, fz - k))
    h00, h10 = heights[k * NX + i], heights[k * NX + i + 1]
    h01, h11 = heights[(k + 1) * NX + i], heights[(k + 1) * NX + i + 1]
    # The two triangles of the game's terrain collider, split from (i+1, k) to (i, k+1),
    # so that markers put at this height sit on the ground the map's rays find.
    if tx + tz <= 1:
        return h00 + (h10 - h00) * tx + (h01 - h00) * tz
    return h11 + (h01 - h11) * (1 - tx) + (h10 - h11) * (1 - tz)


def quantise(heights):
    # The collider sees the 16-bit samples; the generator then works from the same values.
    q = []
    for h in heights:
        u = int(round((h - GROUND_Y) / GROUND_RANGE * 65535))
        q.append(max(0, min(65535, u)))
    return q, [GROUND_Y + u / 65535.0 * GROUND_RANGE for u in q]


# ---- landscape kinds ----------------------------------------------------------------

def in_boxes(lon, lat, boxes):
    return any(a <= lon <= c and b <= lat <= d for a, b, c, d in boxes)


def landscape_kind(lon, lat, h):
    desert = in_boxes(lon, lat, geo.DESERTS) and not in_boxes(lon, lat, geo.OASES)
    snow = (lat > 62 or (lat > 57 and lon > 60) or h > 150) and not desert
    relief = 0 if h < 22 else (1 if h < 60 else 2)
    if snow:
        return (1, 4, 7)[relief]
    if desert:
        return (2, 5, 8)[relief]
    if relief < 2 and in_boxes(lon, lat, geo.STEPPES):
        return (9, 10)[relief]
    return (0, 3, 6)[relief]


def landscape_cells(heights):
    nx, nz = int(2 * HALF_X / LS_CELL), int(2 * HALF_Z / LS_CELL)
    grid = [[-1] * nx for _ in range(nz)]
    for k in range(nz):
        for i in range(nx):
            x0, z0 = -HALF_X + i * LS_CELL, -HALF_Z + k * LS_CELL
            hs = [sample(heights, x0 + a, z0 + b) for a in (0, 5, 10, 15, 20) for b in (0, 5, 10, 15, 20)]
            land = [h for h in hs if h > 0]
            if not land:
                continue
            lon, lat = to_geo(x0 + LS_CELL / 2, z0 + LS_CELL / 2)
            grid[k][i] = landscape_kind(lon, lat, sum(land) / len(land))
    # Greedy rectangles of one kind.
    used = [[False] * nx for _ in range(nz)]
    boxes = []
    for k in range(nz):
        for i in range(nx):
            kind = grid[k][i]
            if kind < 0 or used[k][i]:
                continue
            w = 1
            while i + w < nx and grid[k][i + w] == kind and not used[k][i + w]:
                w += 1
            d = 1
            while k + d < nz and all(grid[k + d][i + a] == kind and not used[k + d][i + a] for a in range(w)):
                d += 1
            for b in range(d):
                for a in range(w):
                    used[k + b][i + a] = True
            boxes.append((kind, -HALF_X + i * LS_CELL, -HALF_Z + k * LS_CELL, w * LS_CELL, d * LS_CELL))
    return grid, boxes


# ---- places ---------------------------------------------------------------------------

def is_land(heights, x, z, margin=1.0):
    """Land all round: the four height samples of the cell hold land, so the ground's
    triangles and the sampled height agree closely."""
    if abs(x) > HALF_X - 20 or abs(z) > HALF_Z - 20:
        return False
    i = int(math.floor((x + HALF_X) / STEP))
    k = int(math.floor((z + HALF_Z) / STEP))
    corners = (heights[k * NX + i], heights[k * NX + i + 1], heights[(k + 1) * NX + i], heights[(k + 1) * NX + i + 1])
    return min(corners) > margin


def dry_around(heights, x, z, reach=ARMY_SPREAD + 1.0):
    """Land under the building and over the square where its armies are set down."""
    if not is_land(heights, x, z, 1.5):
        return False
    if abs(x) + reach > HALF_X - 20 or abs(z) + reach > HALF_Z - 20:
        return False
    n = 8
    for i in range(n + 1):
        for k in range(n + 1):
            if sample(heights, x - reach + 2 * reach * i / n, z - reach + 2 * reach * k / n) < 0.5:
                return False
    return True


def snap_to_land(heights, x, z, dry_reach=16):
    """The nearest spot with dry ground all round (see dry_around) within `dry_reach`
    units; on an island or spit too small for that, the nearest spot on land."""
    for test, reach in ((dry_around, dry_reach), (lambda h, px, pz: is_land(h, px, pz, 1.5), 80)):
        if test(heights, x, z):
            return x, z
        for r in range(1, reach):
            for a in range(0, 360, 10):
                px, pz = x + r * math.cos(math.radians(a)), z + r * math.sin(math.radians(a))
                if test(heights, px, pz):
                    return px, pz
    raise SystemExit("no land near %.1f %.1f" % (x, z))


def water_near(heights, x, z, lo=6, hi=42):
    for r in range(lo, hi):
        for a in range(0, 360, 8):
            px, pz = x + r * math.cos(math.radians(a)), z + r * math.sin(math.radians(a))
            if abs(px) < HALF_X - 20 and abs(pz) < HALF_Z - 20 and sample(heights, px, pz) < -2.0:
                return px, pz
    return None


def on_ground(heights, p, x, z):
    """Where a land building may be pushed: dry all round when it stood so, else on land."""
    if dry_around(heights, p["x"], p["z"]):
        return dry_around(heights, x, z)
    return is_land(heights, x, z, 1.5)


def separate(items, heights, rounds=400):
    """Pushes overlapping buildings apart, keeping ports on water and the rest on land."""
    for _ in range(rounds):
        moved = False
        for a in range(len(items)):
            for b in range(a + 1, len(items)):
                pa, pb = items[a], items[b]
                dx, dz = pb["x"] - pa["x"], pb["z"] - pa["z"]
                need = pa["scale"] + pb["scale"] + 2.0
                if abs(dx) > need or abs(dz) > need:
                    continue
                d = math.hypot(dx, dz)
                if d >= need:
                    continue
                if d < 1e-6:
                    dx, dz, d = 1.0, 0.3, math.hypot(1.0, 0.3)
                push = (need - d) / 2 + 0.05
                ux, uz = dx / d, dz / d
                for p, s in ((pa, -1), (pb, 1)):
                    nx_, nz_ = p["x"] + s * ux * push, p["z"] + s * uz * push
                    ok = (sample(heights, nx_, nz_) < -1.0) if p["water"] else on_ground(heights, p, nx_, nz_)
                    if ok:
                        p["x"], p["z"] = nx_, nz_
                    else:
                        # Blocked by the shore: slide sideways instead.
                        tx, tz = p["x"] - s * uz * push, p["z"] + s * ux * push
                        ok2 = (sample(heights, tx, tz) < -1.0) if p["water"] else on_ground(heights, p, tx, tz)
                        if ok2:
                            p["x"], p["z"] = tx, tz
                moved = True
        if not moved:
            return
    raise SystemExit("buildings still overlap after separation")


def load_names():
    with open(os.path.join(CONTENT, "texts", "unit_name.json"), encoding="utf-8") as f:
        return json.load(f)["languages"][0]


def lord_types():
    """unit_name index -> unit type of clan 4 holding that named lord."""
    with open(os.path.join(CONTENT, "catalogue", "campaign", "clan.json"), encoding="utf-8") as f:
        clans = json.load(f)
    with open(os.path.join(CONTENT, "catalogue", "campaign", "unit.json"), encoding="utf-8") as f:
        units = json.load(f)
    out = {}
    for t, u in enumerate(clans[4]["units"]):
        if not u.get("character") or u.get("hero") or not u.get("unit"):
            continue
        ch = units[u["unit"]]
        if "second" in ch.get("name", ""):
            continue  # a spare copy of a lord another entry already holds
        out.setdefault(ch.get("name_index", 0), t)
    return out


def build_record(kind, clan, name_index, name, near=0):
    t, level, scale, mn, mx, profit, gate, gw, tower, siege = kind
    rec = {
        "clan": clan, "old_clan": clan, "name": name, "name_index": name_index,
        "type": t, "type_level": level, "scale": scale, "min_units": mn, "max_units": mx,
        "profit": profit, "gate": gate, "gate_weapon": gw, "tower": list(tower),
        "type_castle": culture_castle(clan),
    }
    if near:
        rec["name_index_near"] = near
    return rec, siege


def culture_castle(clan):
    # Wall material, roof material, roof model: stone and slate in the west, timber in
    # the Rus lands, sand stone in Islamic lands, tiles and curved roofs in the east.
    if clan in (pl.RUS, pl.POLAND, pl.VIKINGS, pl.NORWAY):
        return [1, 1, 1, 0]
    if clan in (pl.OTTOMAN, pl.RUM, pl.KHWARAZM, pl.AYYUBID, pl.DELHI, pl.INDIA, pl.PIRATES, pl.HORDE):
        return [2, 2, 0, 0]
    if clan in (pl.SONG, pl.JIN, pl.JAPAN, pl.MONGOLS, pl.AINU):
        return [3, 3, 2, 0]
    return [0, 0, 0, 0]


def place_buildings(heights, names):
    items = []
    for idx, lon, lat, clan, flags in pl.PLACES:
        name = names[idx]
        x, z = snap_to_land(heights, *to_map(lon, lat))
        capitals = name.upper() == name and any(c.isalpha() for c in name)
        kind = TOWN if capitals or "T" in flags else CASTLE
        rec, siege = build_record(kind, clan, idx, name)
        items.append({"x": x, "z": z, "scale": kind[2], "water": False, "rec": rec, "siege": siege,
                      "clan": clan, "flags": flags, "idx": idx, "label": name})
    rng = random.Random(1240)
    extra = []
    for it in items:
        if "V" in it["flags"]:
            for _ in range(200):
                a = rng.uniform(0, 2 * math.pi)
                r = rng.uniform(12, 20)
                x, z = it["x"] + r * math.cos(a), it["z"] + r * math.sin(a)
                if dry_around(heights, x, z):
                    break
            else:
                x, z = snap_to_land(heights, it["x"] + 12, it["z"])
            rec, siege = build_record(VILLAGE, it["clan"], NAME_VILLAGE, "village", it["idx"])
            extra.append({"x": x, "z": z, "scale": VILLAGE[2], "water": False, "rec": rec, "siege": siege,
                          "clan": it["clan"], "flags": "", "idx": NAME_VILLAGE,
                          "label": "village " + it["label"]})
        if "P" in it["flags"]:
            w = water_near(heights, it["x"], it["z"])
            if w is None:
                print("  no shore within reach of", it["label"], "- no port")
                continue
            rec, siege = build_record(PORT, it["clan"], NAME_PORT, "Port", it["idx"])
            extra.append({"x": w[0], "z": w[1], "scale": PORT[2], "water": True, "rec": rec, "siege": siege,
                          "clan": it["clan"], "flags": "", "idx": NAME_PORT, "label": "Port " + it["label"]})
    ainu_town = next(i for i in items if i["clan"] == pl.AINU)
    for lon, lat in pl.AINU_VILLAGES:
        x, z = snap_to_land(heights, *to_map(lon, lat))
        rec, siege = build_record(VILLAGE, pl.AINU, NAME_VILLAGE, "village", ainu_town["idx"])
        extra.append({"x": x, "z": z, "scale": VILLAGE[2], "water": False, "rec": rec, "siege": siege,
                      "clan": pl.AINU, "flags": "", "idx": NAME_VILLAGE, "label": "village Ainu %.0f" % lon})
    items += extra
    separate(items, heights)
    # Each clan's first town is its capital: a larger garrison and income.
    seen = set()
    for it in items:
        r = it["rec"]
        if r["type"] == 1 and r["type_level"] == 4 and it["clan"] not in seen:
            seen.add(it["clan"])
            r["min_units"], r["max_units"], r["profit"] = 100, 220, 15000
    return items


# ---- armies ---------------------------------------------------------------------------

def build_armies(items, names, lord_of):
    armies = [{
        "player": True, "clan": 0, "old_clan": 0, "name_index": 0, "name": "Player", "type": 0,
        "min_units": 10, "max_units": 30, "friend": pl.RUS,
        "commander": {"clan": 0, "type": 0, "count": 1, "count_alive": 1},
    }]
    by_clan = {}
    for it in items:
        by_clan.setdefault(it["clan"], []).append(it)

    def lord(clan, idx, king, mn, mx, squad=-1, friend=None):
        rec = {
            "clan": clan, "old_clan": clan, "name_index": idx, "name": names[idx], "type": 0,
            "king": king, "min_units": mn, "max_units": mx, "squad": squad,
            "friend": clan if friend is None else friend,
            "commander": {"clan": 4, "type": lord_of[idx], "count": 1, "count_alive": 1, "lord": True},
        }
        armies.append(rec)
        return len(armies) - 1

    for clan, people in pl.LORDS:
        people = [p for p in people if p in lord_of]
        holds = [b for b in by_clan.get(clan, []) if b["rec"]["type"] == 1]
        holds.sort(key=lambda b: 0 if b["rec"]["type_level"] == 4 else 1)  # towns first, keep order
        positions = []  # flat index of each army of this clan, in clan order
        for n, p in enumerate(people):
            king = 1 if n == 0 else (2 if n == 1 else 0)
            mn, mx = {1: (60, 150), 2: (40, 110)}.get(king, (20, 60))
            positions.append(lord(clan, p, king, mn, mx))
        for n, flat in enumerate(positions):
            if not holds:
                break
            b = holds[n % len(holds)]["rec"]
            if "owner" not in b:
                b["owner"] = flat
            else:
                b.setdefault("owners", []).append(n)  # position in the clan's army list

    # Corsairs and rebels: leaders of their clans, raiding the lands of others.
    pirate_positions = []
    for idx, shore in pl.PIRATE_CAPTAINS:
        pirate_positions.append(lord(pl.PIRATES, idx, 0, 15, 45, friend=shore))
    holds = [b["rec"] for b in by_clan[pl.PIRATES] if b["rec"]["type"] == 1]
    n_home = 0
    for n, (idx, shore) in enumerate(pl.PIRATE_CAPTAINS):
        if shore == pl.PIRATES:
            b = holds[n_home % len(holds)]
            n_home += 1
            b["owner"] = pirate_positions[n]
    for idx, land in pl.REBEL_LEADERS:
        lord(pl.REBELS, idx, 0, 20, 60, friend=land)

    # Bandits: a leader's band and plain bands of each kind in the lands they haunt.
    for squad, band, leader, ctype, lands in pl.BANDIT_KINDS:
        lord(pl.BANDITS, leader, 0, 20, 50, squad=squad, friend=lands[0])
        for n, land in enumerate(lands * 2):
            armies.append({
                "clan": pl.BANDITS, "old_clan": pl.BANDITS, "name_index": band, "name": names[band],
                "type": 0, "min_units": 8, "max_units": 25, "squad": squad, "friend": land,
                "commander": {"clan": pl.BANDITS, "type": ctype, "count": 1, "count_alive": 1, "lord": True},
            })
    return armies


# ---- points and target areas ------------------------------------------------------------

def line_on_land(heights, a, b):
    n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 5) + 1
    return all(is_land(heights, a[0] + (b[0] - a[0]) * t / n, a[1] + (b[1] - a[1]) * t / n, 0.5)
               for t in range(n + 1))


def build_points(heights):
    grid = {}
    spacing = 120.0
    for k in range(int(2 * HALF_Z / spacing) + 1):
        for i in range(int(2 * HALF_X / spacing) + 1):
            x, z = -HALF_X + 60 + i * spacing, -HALF_Z + 60 + k * spacing
            if is_land(heights, x, z, 1.0):
                grid[(i, k)] = (x, z)
    names = {key: "P_%02d_%02d" % key for key in grid}
    points = []
    for key, (x, z) in sorted(grid.items(), key=lambda kv: (kv[0][1], kv[0][0])):
        near = []
        for di in (-1, 0, 1):
            for dk in (-1, 0, 1):
                other = (key[0] + di, key[1] + dk)
                if other != key and other in grid and line_on_land(heights, (x, z), grid[other]):
                    near.append("GlobalMap/Points/" + names[other])
        points.append({"name": names[key], "position": [rnd(x), rnd(sample(heights, x, z)), rnd(z)],
                       "near": near})
    areas = []
    cell = 200.0
    for k in range(int(2 * HALF_Z / cell)):
        for i in range(int(2 * HALF_X / cell)):
            x0, z0 = -HALF_X + i * cell, -HALF_Z + k * cell
            hx = hz = cell / 2 - 20
            cx, cz = x0 + cell / 2, z0 + cell / 2
            ok = all(is_land(heights, cx + a * hx / 4, cz + b * hz / 4, 1.0)
                     for a in range(-4, 5) for b in range(-4, 5))
            if ok:
                areas.append({"name": "T_%02d_%02d" % (i, k),
                              "position": [rnd(cx), rnd(sample(heights, cx, cz)), rnd(cz)],
                              "size": [hx, hz]})
    return points, areas


# ---- output ----------------------------------------------------------------------------

def box(name, tag, layer, pos, size):
    return {"name": name, "tag": tag, "layer": layer, "position": [rnd(p) for p in pos],
            "components": [{"type": "BoxCollider", "fields": {"size": [rnd(s) for s in size]}}]}


def write_json(path, data, compact=False):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if compact:
            # One object per line: small diffs, still readable.
            f.write(json.dumps(data, ensure_ascii=False, separators=(",", ":")))
        else:
            json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def landscape_template(boxes, points, areas):
    ls_children = []
    for n, (kind, x0, z0, w, d) in enumerate(boxes):
        ls_children.append(box("%s_%d" % (LS_TAGS[kind], n), LS_TAGS[kind], LAYER_LANDSCAPE,
                               (x0 + w / 2, LS_Y, z0 + d / 2), (w, 2, d)))
    border = [
        box("North", "map_collider", LAYER_BORDER, (0, 100, HALF_Z + 10), (2 * HALF_X + 40, 400, 20)),
        box("South", "map_collider", LAYER_BORDER, (0, 100, -HALF_Z - 10), (2 * HALF_X + 40, 400, 20)),
        box("East", "map_collider", LAYER_BORDER, (HALF_X + 10, 100, 0), (20, 400, 2 * HALF_Z)),
        box("West", "map_collider", LAYER_BORDER, (-HALF_X - 10, 100, 0), (20, 400, 2 * HALF_Z)),
    ]
    return {
        "name": "GlobalMap",
        "children": [
            {"name": "Ground", "tag": "map_ground", "layer": LAYER_GROUND,
             "position": [-HALF_X, GROUND_Y, -HALF_Z],
             "components": [{"type": "TerrainCollider", "fields": {
                 "resolution_x": NX, "resolution_z": NZ, "size": [2 * HALF_X, GROUND_RANGE, 2 * HALF_Z],
                 "heights_file": ASSET + "/heights.r16"}}]},
            dict(box("Water", "global_water", LAYER_WATER, (0, -5, 0), (2 * HALF_X, 10, 2 * HALF_Z)),
                 children=[{"name": "Surface", "position": [0, 5, 0], "components": [
                     {"type": "Water", "fields": {"size": [2 * HALF_X, 2 * HALF_Z], "color": [0.1, 0.25, 0.45, 1]}}]}]),
            {"name": "Landscape", "children": ls_children},
            {"name": "Border", "children": border},
            {"name": "Points", "children": [
                {"name": p["name"], "position": p["position"],
                 "components": [{"type": "sc_global_point", "fields": {"radius": 10, "near_point": p["near"]}}]}
                for p in points]},
            {"name": "Targets", "children": [
                {"name": a["name"], "position": a["position"],
                 "components": [{"type": "sc_global_place", "fields": {"size": a["size"]}}]}
                for a in areas]},
        ],
    }


def buildings_template(items, heights):
    groups = {}
    used_names = set()
    for it in items:
        label = it["label"]
        while label in used_names:
            label += "+"
        used_names.add(label)
        it["object"] = label
        groups.setdefault(it["clan"], []).append(it)
    children, refs = [], []
    for clan in sorted(groups):
        group = "Clan_%02d" % clan
        kids = []
        for it in groups[clan]:
            y = 0.0 if it["water"] else sample(heights, it["x"], it["z"])
            rec = dict(it["rec"])
            kids.append({"name": it["object"], "position": [rnd(it["x"]), rnd(y), rnd(it["z"])],
                         "components": [{"type": "sc_global_build_set", "fields": {
                             "unit": rec, "build": {"siege": it["siege"], "interior": [0, 0, 0, 0, 0]}}}]})
            refs.append("GlobalBuilds/%s/%s" % (group, it["object"]))
        children.append({"name": group, "children": kids})
    return {"name": "GlobalBuilds",
            "components": [{"type": "sc_add_global_builds", "fields": {"building_points": refs}}],
            "children": children}


def main():
    names = load_names()
    lord_of = lord_types()
    print("land mask ...", flush=True)
    land = build_land()
    print("heights ...", flush=True)
    q, heights = quantise(build_heights(land))
    print("landscape kinds ...", flush=True)
    _, boxes = landscape_cells(heights)
    print("places ...", flush=True)
    items = place_buildings(heights, names)
    armies = build_armies(items, names, lord_of)
    points, areas = build_points(heights)

    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "heights.r16"), "wb") as f:
        f.write(struct.pack("<%dH" % len(q), *q))
    write_json(os.path.join(OUT, "landscape.json"), landscape_template(boxes, points, areas))
    write_json(os.path.join(OUT, "buildings.json"), buildings_template(items, heights))
    write_json(os.path.join(OUT, "armies.json"), {"global_unit": armies})
    kinds = {}
    for it in items:
        kinds[it["rec"]["type_level"]] = kinds.get(it["rec"]["type_level"], 0) + 1
    print("buildings %d (by level %s), armies %d, landscape boxes %d, points %d, areas %d" %
          (len(items), sorted(kinds.items()), len(armies), len(boxes), len(points), len(areas)))


if __name__ == "__main__":
    main()
