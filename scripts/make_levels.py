#!/usr/bin/env python3
"""Writes the level templates under assets/levels/ from the compact
descriptions below: a route's centre line, the hills along it, ponds and
gaps beside it. The JSON files are the level data the game loads; this
script only saves typing them by hand. Run it after editing a level:

    python3 scripts/make_levels.py

Each level is laid out along +z from the origin, where the character starts
facing +z. The terrain is a height grid (2-unit cells); walls are box
colliders on the "Wall" layer along both sides of the route; ponds and gaps
are volumes tagged "Failed"; the finish line, the end volume, the two sell
points, the end point and the level camera sit at the end of the route.

Scenery is drawn only: the terrain's renderer, fence sections along the
walls, a finish arch, a station and a buffer stop at the end, water in the
ponds, and trees, bushes and rocks on
the banks beyond the walls (from a fixed seed per level, so the files only
change when the levels do). None of it collides or triggers.
"""

import argparse
import json
import math
import os
import random
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "levels")
# The station is drawn from a glTF file exported from its builder
# (scripts/export_models.sh): the shipped proof that model files load.
STATION_MODEL = "models/station.glb"

CELL = 2.0
HALF_WIDTH = 7.0      # half the width of the track area between the walls
WALL_HEIGHT = 4.0
RUN_OUT = 28.0        # straight run from the finish line to the end volume
LEAD_IN = 40.0        # the ground stays level this far back from the start, under the waiting train
FENCE_SECTION = 2.0   # length of one fence section (the "fence" mesh)
END_VIEW_OFFSET = (3.0, 15.0, -26.0)  # the level camera, from the end point
END_VIEW_AIM = (0.0, 0.5, 2.5)        # and where it looks, from the end point
WEAVE = 1.6           # how far goods and coins stray from the centre line
GOOD_SCALE = 1.5      # goods read from afar on a phone


def rgb(hex_colour, alpha=1.0):
    return [round(((hex_colour >> k) & 0xFF) / 255.0, 3) for k in (16, 8, 0)] + [alpha]


# A look: the ground's colours (TerrainRenderer), tints and the mix of the
# bank scenery (MeshScatter), and the sky, fog and sunlight (Atmosphere).
LOOKS = {
    "meadow": {
        "terrain": {},  # the renderer's own greens and sand
        "tint": {"tree": rgb(0xFFFFFF), "bush": rgb(0xFFFFFF), "rock": rgb(0xFFFFFF)},
        "mix": (0.58, 0.84),  # shares of trees, then bushes; the rest are rocks
        "atmosphere": None,   # the renderer's own summer sky
        "props": {},          # the shared tree, bush and rocks
        "station": STATION_MODEL,
    },
    "desert": {
        "terrain": {"lowColor": rgb(0xE9C98A), "lowLightColor": rgb(0xF3D9A0), "highColor": rgb(0xD7A866),
                    "hillColor": rgb(0xC98F55), "steepColor": rgb(0xB98556), "shoreColor": rgb(0xF1E2B8),
                    "shoreDarkColor": rgb(0xE0C98F)},
        "tint": {"tree": rgb(0xFFFFFF), "bush": rgb(0xFFFFFF), "rock": rgb(0xE8B890)},
        "mix": (0.22, 0.55),
        "props": {"tree": "cactus", "bush": "dune"},
        "station": "station_desert",
        "atmosphere": {"horizon": rgb(0xF2D6A8), "zenith": rgb(0x7FB2E0), "fogDensity": 0.022, "fogStart": 20.0,
                       "light": rgb(0xFFE2B8), "intensity": 0.74, "ambient": rgb(0xA89C90)},
    },
    "snow": {
        "terrain": {"lowColor": rgb(0xEEF3F8), "lowLightColor": rgb(0xFFFFFF), "highColor": rgb(0xD5E0EC),
                    "hillColor": rgb(0xC4D2E2), "steepColor": rgb(0x9AA6B4), "shoreColor": rgb(0xC8D8E6),
                    "shoreDarkColor": rgb(0xB4C6D8)},
        "tint": {"tree": rgb(0xFFFFFF), "bush": rgb(0xC8D8D8), "rock": rgb(0xFFFFFF)},
        "mix": (0.62, 0.8),
        "props": {"tree": "pine_snow", "rock": "rock_snow", "rock2": "rock2_snow"},
        "station": "station_snow",
        "atmosphere": {"horizon": rgb(0xDCE6EF), "zenith": rgb(0x8CB4D8), "fogDensity": 0.03, "fogStart": 16.0,
                       "light": rgb(0xF0F4FF), "intensity": 0.6, "ambient": rgb(0xA0B0C8)},
    },
}


def catmull_rom(points, step=2.0):
    """Samples a centripetal-free (uniform) Catmull-Rom through 2D points."""
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        seg = math.dist(p1, p2)
        n = max(1, int(seg / step))
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t +
                                    (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(points[-1])
    return out


def smooth_bump(d, radius):
    if d >= radius:
        return 0.0
    return 0.5 * (1 + math.cos(math.pi * d / radius))


class Level:
    def __init__(self, index, name, control, hills, ponds=(), gaps=(), seed=1, look="meadow"):
        self.index = index
        self.name = name
        self.look_name = look
        self.look = LOOKS[look]
        self.control = control          # route control points (x, z) up to the finish line
        self.hills = hills              # (z, half-length, height): bumps along the route
        self.rng = random.Random(seed)
        finish = control[-1]
        self.finish = finish
        self.end_x = finish[0]
        self.end_z = finish[1] + RUN_OUT
        run = control + [(finish[0], finish[1] + RUN_OUT * 0.5), (finish[0], self.end_z + 14)]
        self.route = catmull_rom(run)
        # Ponds and gaps are given as (z, offset across the route, half-x, half-z)
        # and placed beside the route, so the line itself stays clear.
        self.ponds = self.place_all(ponds)   # water to steer around
        self.gaps = self.place_all(gaps)     # deep holes
        # Goods and coins lie on a gentle weave about the centre line, and the
        # bot's route follows it, as a player steers from pick-up to pick-up.
        wrng = random.Random(index * 104729 + 3)
        self.weave_length = wrng.uniform(34.0, 46.0)
        self.weave_phase = wrng.uniform(0.0, 2 * math.pi)

    def clearance(self, x, z, hx, hz):
        return min(self.across(x + dx * (hx + CELL), z + dz * (hz + CELL))[0] for dx in (-1, 0, 1) for dz in (-1, 0, 1))

    def place_all(self, hazards):
        # Where a bend leaves no room beside the line, a little further on.
        out = []
        for z, offset, hx, hz in hazards:
            for shift in (0.0, 6.0, -6.0, 12.0, -12.0):
                try:
                    out.append(self.place(z + shift, offset, hx, hz))
                    break
                except ValueError:
                    continue
            else:
                raise ValueError("%s: no room for a hazard near z = %.1f" % (self.name, z))
        return out

    def place(self, z, offset, hx, hz):
        # Pushed out from the route until its basin keeps clear of the line.
        step = 0.2 if offset > 0 else -0.2
        while abs(offset) <= 9.0:
            x, pz, _, _ = self.beside(z, offset, hx, hz)
            if self.clearance(x, pz, hx, hz) >= 2.2:  # room to stray a little
                return (x, pz, hx, hz)
            offset += step
        raise ValueError("%s: no room for a hazard at z = %.1f" % (self.name, z))

    def beside(self, z, offset, hx, hz):
        # Out from the route along its normal at that z.
        for (ax, az), (bx, bz) in zip(self.route, self.route[1:]):
            if az <= z <= bz and bz > az:
                t = (z - az) / (bz - az)
                px, pz = ax + (bx - ax) * t, z
                L = math.hypot(bx - ax, bz - az)
                return (px + (bz - az) / L * offset, pz - (bx - ax) / L * offset, hx, hz)
        raise ValueError("no route at z = %.1f" % z)

    # Nearest route point: distance across, and the route's own z there.
    # With lead_in the route also runs straight back from its start, where
    # the train and the first rails wait before the run.
    def segments_near(self, z, lead_in):
        """The route's segments, in order, that may hold the nearest point to a
        point at z: all of them here."""
        pts = self.route
        if lead_in:
            pts = [(pts[0][0], pts[0][1] - LEAD_IN)] + pts
        return zip(pts, pts[1:])

    def across(self, x, z, lead_in=False):
        best = (1e9, 0.0)
        for (ax, az), (bx, bz) in self.segments_near(z, lead_in):
            dx, dz = bx - ax, bz - az
            L2 = dx * dx + dz * dz or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / L2))
            px, pz = ax + dx * t, az + dz * t
            d = math.hypot(x - px, z - pz)
            if d < best[0]:
                best = (d, pz)
        return best

    def ground(self, x, z):
        d, rz = self.across(x, z, lead_in=True)
        h = 0.0
        for hz, half, height in self.hills:
            h += height * smooth_bump(abs(rz - hz), half)
        # The start stays level so the character stands at the origin.
        h *= min(1.0, max(0.0, (rz - 6.0) / 10.0))
        # Banks rise beyond the walls.
        if d > HALF_WIDTH + 1.0:
            h += min(5.0, (d - HALF_WIDTH - 1.0) * 0.6) + 0.4 * math.sin(x * 0.37) * math.cos(z * 0.23)
        # Hazards: a basin that slopes in over one cell, so nothing gets
        # wedged on a cliff edge; its volume covers the whole basin.
        for (px, pz, hx, hzz), depth in [(p, -1.2) for p in self.ponds] + [(g, -8.0) for g in self.gaps]:
            ox = max(0.0, abs(x - px) - hx)
            oz = max(0.0, abs(z - pz) - hzz)
            edge = max(ox, oz)
            if edge < CELL:
                w = 1.0 - edge / CELL
                h = h * (1 - w) + depth * w
        return h

    def route_height(self, x, z):
        return self.ground(x, z)

    def build(self):
        xs = [p[0] for p in self.route]
        zs = [p[1] for p in self.route]
        x0 = math.floor((min(xs) - 30) / CELL) * CELL
        x1 = math.ceil((max(xs) + 30) / CELL) * CELL
        z0 = -30.0
        z1 = math.ceil((max(zs) + 30) / CELL) * CELL
        cols = int((x1 - x0) / CELL) + 1
        rows = int((z1 - z0) / CELL) + 1
        heights = [[round(self.ground(x0 + c * CELL, z0 + r * CELL), 2) for c in range(cols)] for r in range(rows)]
        name = "Level_%02d" % self.index
        children = [{
            "name": "Terrain", "layer": "Terrain", "position": [x0, 0, z0],
            "components": [{"type": "TerrainCollider", "grid": {"cellSize": CELL, "heights": heights}},
                           dict({"type": "TerrainRenderer", "sandHeight": -0.15, "hillHeight": 3.2}, **self.look["terrain"])]
        }]
        walls = self.walls()
        children.append(self.fence_wall(name))
        children += self.volumes()
        children += self.cargo()
        ex, ez = self.end_x, self.end_z
        gy = self.ground(ex, ez)
        marker = [{"name": "Marker", "rotation": [0, 180, 0],
                   "components": [{"type": "MeshRenderer", "mesh": "sellpoint"}]}]
        children += [
            {"name": "SellPoint_A", "position": [ex - 5.5, gy, ez + 7], "children": marker},
            {"name": "SellPoint_B", "position": [ex + 5.5, gy, ez + 7], "children": marker},
            {"name": "EndPos", "position": [ex, gy, ez]},
            self.level_camera(ex, gy, ez),
        ]
        children.append({"name": "Scenery", "children": self.scenery(walls)})
        route = [[round(x, 2), round(self.route_height(x, z), 2), round(z, 2)] for x, z in self.bot_route()[::2]]
        return {"objects": [{
            "name": name,
            "components": [
                {"type": "LevelMessage", "virtualCamera": {"ref": name + "/LevelCamera"},
                 "sellPos_": {"ref": name + "/SellPoint_A"}, "_sellPos": {"ref": name + "/SellPoint_B"},
                 "playerEndPos": {"ref": name + "/EndPos"}},
                {"type": "BotRoute", "points": route},
            ] + ([dict({"type": "Atmosphere"}, **self.look["atmosphere"])] if self.look["atmosphere"] else []),
            "children": children,
        }]}

    def near_hazard(self, x, z, margin=2.5):
        for hx0, hz0, hx, hz in self.ponds + self.gaps:
            if abs(x - hx0) <= hx + CELL + margin and abs(z - hz0) <= hz + CELL + margin:
                return True
        return False

    def hazard_distance(self, x, z):
        best = 1e9
        for hx0, hz0, hx, hz in self.ponds + self.gaps:
            best = min(best, max(abs(x - hx0) - hx - CELL, abs(z - hz0) - hz - CELL))
        return best

    def weave(self, s, x, z):
        """Offset across the route at travel s: zero at the start, near the
        finish and beside hazards, where the line itself must be followed."""
        fx, fz = self.finish
        ramp = min(1.0, max(0.0, (s - 8.0) / 12.0), max(0.0, (fz - 8.0 - z) / 10.0))
        ramp *= min(1.0, max(0.0, (self.hazard_distance(x, z) - 2.0) / 6.0))
        return WEAVE * ramp * math.sin(2 * math.pi * s / self.weave_length + self.weave_phase)

    def bot_route(self):
        out, s = [], 0.0
        pts = self.route
        for i, (x, z) in enumerate(pts):
            if i > 0:
                s += math.dist(pts[i - 1], pts[i])
            a, b = pts[max(0, i - 1)], pts[min(len(pts) - 1, i + 1)]
            L = math.dist(a, b) or 1.0
            nx, nz = (b[1] - a[1]) / L, -(b[0] - a[0]) / L
            w = self.weave(s, x, z)
            out.append((x + nx * w, z + nz * w))
        return out

    def cargo(self):
        """Goods every few units along the route, coin rows between them, and a
        station beside the end that celebrates the finish."""
        out = []
        rng = random.Random(self.index * 7919 + 11)
        pts = self.route
        fx, fz = self.finish
        travelled, next_good, next_coins, n_good, n_coin = 0.0, 10.0, 18.0, 0, 0
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            seg = math.hypot(bx - ax, bz - az)
            if seg <= 0 or az > fz - 4:
                travelled += seg
                continue
            nx, nz = (bz - az) / seg, -(bx - ax) / seg
            while next_good <= travelled + seg:
                t = (next_good - travelled) / seg
                cx, cz = ax + (bx - ax) * t, az + (bz - az) * t
                side = self.weave(next_good, cx, cz) + rng.uniform(-0.3, 0.3)
                x, z = cx + nx * side, cz + nz * side
                if not self.near_hazard(x, z):
                    out.append({"name": "Good_%02d" % n_good, "position": [round(x, 2), round(self.ground(x, z) + 0.8, 2), round(z, 2)],
                                "scale": [GOOD_SCALE] * 3,
                                "components": [
                                    {"type": "BoxCollider", "isTrigger": True, "size": [round(1.575 / GOOD_SCALE, 3)] * 3},
                                    {"type": "Diamond", "value": 10, "time": 0.55, "offestY": 2.5,
                                     "endScale": [0.5, 0.5, 0.5], "startScale": [0.6, 0.6, 0.6],
                                     "heapSpread": 0.9, "landBounce": 0.12}],
                                # The spin turns the model only: a volume that never moves costs the
                                # physics nothing until the character comes by.
                                "children": [{"name": "Model", "components": [
                                    {"type": "BaseRotation", "direction": "Y", "speed": 90},
                                    {"type": "MeshRenderer", "mesh": "gem"}]},
                                    # A pool of light on the ground under the gem; it stays behind when the gem jumps.
                                    {"name": "Glow", "position": [0, round(-0.78 / GOOD_SCALE, 3), 0], "scale": [0.6, 1, 0.6],
                                     "components": [self.mesh("glow", color=[0.55, 0.95, 1.0, 0.4], castShadow=False,
                                                              receiveShadow=False)]}]})
                    n_good += 1
                next_good += rng.uniform(6.0, 9.0)
            while next_coins <= travelled + seg:
                t = (next_coins - travelled) / seg
                for k in range(3):
                    tk = min(1.0, t + k * 1.4 / seg)
                    cx, cz = ax + (bx - ax) * tk, az + (bz - az) * tk
                    side = self.weave(next_coins + k * 1.4, cx, cz)
                    x, z = cx + nx * side, cz + nz * side
                    if self.near_hazard(x, z):
                        continue
                    out.append({"name": "Coin_%02d" % n_coin, "position": [round(x, 2), round(self.ground(x, z) + 0.9, 2), round(z, 2)],
                                "scale": [0.9, 0.9, 0.9],
                                "components": [
                                    {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 1.4, 1.4]},
                                    {"type": "CoinCollect"}],
                                "children": [{"name": "Model", "components": [
                                    {"type": "BaseRotation", "direction": "Y", "speed": 160},
                                    {"type": "MeshRenderer", "mesh": "coin"}]}]})
                    n_coin += 1
                next_coins += rng.uniform(20.0, 30.0)
            travelled += seg
        # The station that celebrates sits at the finish line, where the
        # runner is when the moment comes: confetti either side of the
        # runner, inside the shot of either camera.
        fx, fz = self.finish
        name = "Level_%02d" % self.index
        # Paper thrown high that tumbles, glints and flutters down slowly:
        # confetti, not dust.
        paper = [[1.0, 0.85, 0.2, 1], [1.0, 0.35, 0.55, 1], [0.35, 0.8, 1.0, 1],
                 [0.55, 0.95, 0.35, 1], [1.0, 0.55, 0.15, 1], [0.75, 0.5, 1.0, 1]]
        confetti = lambda n, dx: {
            "name": n, "position": [dx, 3.0, 1.0], "rotation": [-90, 0, 0],
            "components": [{"type": "ParticleSystem", "count": 110, "lifetime": 3.4, "startSpeed": 13, "shape": "Cone",
                            "coneAngle": 40, "startSize": 0.42, "endSize": 0.42, "startColor": [1, 1, 1, 1],
                            "endColor": [1, 1, 1, 0.75], "gravity": 4.0, "drag": 1.4, "look": "Paper",
                            "paperAspect": 0.6, "spinSpeed": 620, "flutter": 1.6, "colors": paper,
                            "playOnAwake": False}]}
        out.append({"name": "Station", "position": [round(fx, 2), round(self.ground(fx, fz), 2), round(fz, 2)],
                    "components": [
                        {"type": "Station", "particles": [{"ref": name + "/Station/ConfettiA"}, {"ref": name + "/Station/ConfettiB"}]}],
                    "children": [confetti("ConfettiA", -3.0), confetti("ConfettiB", 3.0)]})
        return out

    def fence_path(self):
        """The closed outline of the track area, as (name, x, y, z) corner
        points: up the left side every few route samples, across beyond the
        end, down the right side and across behind the start. The level's
        FenceWall builds one wall along each segment when the level loads."""
        pts = self.route
        step = 3
        idx = list(range(0, len(pts) - 1, step)) + [len(pts) - 1]
        ex, ez = self.end_x, self.end_z
        front = ez + 12

        def offset(i, side):
            # Mitred corner: HALF_WIDTH from both segments that meet there.
            normals = []
            for a, b in ((i - 1, i), (i, i + 1)):
                if 0 <= a and b < len(idx):
                    (ax, az), (bx, bz) = pts[idx[a]], pts[idx[b]]
                    L = math.hypot(bx - ax, bz - az)
                    if L > 1e-6:
                        normals.append(((bz - az) / L, -(bx - ax) / L))
            nx, nz = sum(n[0] for n in normals), sum(n[1] for n in normals)
            nl = math.hypot(nx, nz) or 1.0
            nx, nz = nx / nl, nz / nl
            scale = HALF_WIDTH / max(0.5, min(nx * n[0] + nz * n[1] for n in normals))
            px, pz = pts[idx[i]]
            return px + nx * scale * side, pz + nz * scale * side

        def point(name, x, z):
            return (name, x, self.ground(x, z) - 1.5, z)

        out = []
        for label, side, order in (("L", -1, range(len(idx))), ("R", 1, reversed(range(len(idx))))):
            if label == "R":
                out += [point("FL", ex - HALF_WIDTH, front), point("FR", ex + HALF_WIDTH, front)]
            for i in order:
                x, z = offset(i, side)
                if z < front - 1.0:
                    out.append(point("%s%02d" % (label, i), x, z))
        x0 = pts[0][0]
        out += [point("BR", x0 + HALF_WIDTH, -4.0), point("BL", x0 - HALF_WIDTH, -4.0)]
        return out

    def fence_wall(self, name):
        """The level's walls as a FenceWall over its path points."""
        path = [{"name": n, "position": [round(x, 3), round(y, 3), round(z, 3)]} for n, x, y, z in self.fence_path()]
        return {"name": "Walls",
                "components": [{"type": "FenceWall", "PathParent": {"ref": name + "/Walls/Path"}, "IsClose": True, "IsGizmos": True,
                                "Size": [1, WALL_HEIGHT + 1.5], "BareSize": 0.8, "buildOnLoad": True}],
                "children": [{"name": "Path", "children": path}]}

    def walls(self):
        """Where the FenceWall's walls stand, in the form the scenery reads
        (centre, yaw, size with the length along z); those behind the start
        are named Wall_Back."""
        walls = []
        path = self.fence_path()
        for (n1, ax, ay, az), (n2, bx, by, bz) in zip(path, path[1:] + path[:1]):
            dx, dz = bx - ax, bz - az
            L = math.hypot(dx, dz)
            back = n1 in ("BR", "BL") or n2 in ("BR", "BL")
            walls.append({
                "name": "Wall_Back" if back else n1 + "->" + n2,
                "position": [(ax + bx) / 2, min(ay, by), (az + bz) / 2],
                "rotation": [0, math.degrees(math.atan2(dx, dz)), 0],
                "components": [{"type": "BoxCollider", "size": [1, WALL_HEIGHT + 1.5, L + 0.8]}]})
        return walls

    def volumes(self):
        out = []
        fx, fz = self.finish
        out.append({"name": "FinishLine", "tag": "FinishLine", "position": [fx, self.ground(fx, fz), fz],
                    "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2 * HALF_WIDTH, 8, 1],
                                    "center": [0, 3, 0]}]})
        ex, ez = self.end_x, self.end_z
        out.append({"name": "End", "tag": "End", "position": [ex, self.ground(ex, ez), ez],
                    "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2 * HALF_WIDTH, 8, 1],
                                    "center": [0, 3, 0]}]})
        # A hazard's volume spans its basin up to just below the rim: stepping
        # onto the slope in fails the run.
        for n, (px, pz, hx, hz) in enumerate(self.ponds):
            out.append({"name": "Water_%d" % n, "tag": "Failed", "layer": "Water", "position": [px, -1.6, pz],
                        "components": [{"type": "BoxCollider", "isTrigger": True,
                                        "size": [2 * hx + 2.4, 1.9, 2 * hz + 2.4], "center": [0, 0.95, 0]}]})
        # A gap's slope is too steep to climb back out of: its volume reaches
        # over the whole slope, so no one is left wedged on it.
        for n, (gx, gz, hx, hz) in enumerate(self.gaps):
            out.append({"name": "Gap_%d" % n, "tag": "Failed", "position": [gx, -8.5, gz],
                        "components": [{"type": "BoxCollider", "isTrigger": True,
                                        "size": [2 * hx + 2 * CELL - 0.6, 8.2, 2 * hz + 2 * CELL - 0.6],
                                        "center": [0, 4.1, 0]}]})
        return out

    # ---- Scenery: drawn, never collides -----------------------------------

    def scenery(self, walls):
        out = [self.finish_arch()]
        out += self.end_pieces()
        out += self.fences(walls)
        out += self.hazard_looks()
        out += self.banks()
        return out

    @staticmethod
    def mesh(name, **fields):
        c = {"type": "MeshRenderer", "mesh": name}
        c.update(fields)
        return c

    def finish_arch(self):
        fx, fz = self.finish
        return {"name": "FinishArch", "position": [fx, round(self.ground(fx, fz), 2), fz],
                "components": [self.mesh("finish")]}

    def end_pieces(self):
        ex, ez = self.end_x, self.end_z
        sz, bz = ez - 3.0, ez + 10.0
        x0 = self.route[0][0]
        return [
            # Flags either side of the start line.
            {"name": "StartFlag_L", "position": [round(x0 - HALF_WIDTH - 0.7, 2), 0.0, 0.5], "rotation": [0, 180, 0],
             "components": [self.mesh("flag")]},
            {"name": "StartFlag_R", "position": [round(x0 + HALF_WIDTH + 0.7, 2), 0.0, 0.5],
             "components": [self.mesh("flag")]},
            # The platform's edge runs beside the track, on the left.
            {"name": "Station", "position": [round(ex - 2.15, 2), round(self.ground(ex - 2.15, sz), 2), sz],
             "components": [self.mesh(self.look["station"])]},
            {"name": "BufferStop", "position": [ex, round(self.ground(ex, bz), 2), bz],
             "components": [self.mesh("bufferstop")]},
        ]

    @staticmethod
    def scatter(name, mesh, items, **fields):
        c = {"type": "MeshScatter", "mesh": mesh}
        c.update(fields)
        c["items"] = items
        return {"name": name, "components": [c]}

    def fences(self, walls):
        # Sections laid end to end along each wall, stood on the ground; the
        # last one of a wall overlaps the next wall's first at the bends.
        items = []
        for wall in walls:
            if wall["name"] == "Wall_Back":
                continue  # behind the start: it would cut through the waiting train
            size = wall["components"][0]["size"]
            mx, mz = wall["position"][0], wall["position"][2]
            if wall["name"] == "Wall_Front":
                length, dx, dz = size[0], 1.0, 0.0  # across the route
            else:
                yaw = wall["rotation"][1]
                length, dx, dz = size[2] - 0.8, math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
            count = max(1, int(math.ceil(length / FENCE_SECTION - 0.05)))
            section_yaw = round(math.degrees(math.atan2(dx, dz)), 1)
            for k in range(count):
                t = (k + 0.5 - count * 0.5) * FENCE_SECTION
                x, z = mx + dx * t, mz + dz * t
                y = self.ground(x, z)
                if y < -0.4:
                    continue  # over a pond or a gap: a fence would hang in the air
                items.append([round(x, 2), round(y, 2), round(z, 2), section_yaw])
        # Along the level ground behind the start, where the train waits.
        x0 = self.route[0][0]
        for side in (-1, 1):
            z = -FENCE_SECTION * 0.5
            while z > -LEAD_IN * 0.6:
                items.append([round(x0 + side * HALF_WIDTH, 2), 0.0, round(z, 2), 0.0])
                z -= FENCE_SECTION
        # Scenery neither casts nor takes shadows: casters are drawn twice, and
        # the shadow lookup costs the software rasteriser on every fragment.
        return [self.scatter("Fences", "fence", items, castShadow=False, receiveShadow=False)]

    def hazard_looks(self):
        out = []
        for n, (px, pz, hx, hz) in enumerate(self.ponds):
            # The surface sits just below the rim, so the shore shows as sand.
            out.append({"name": "Pond_%d" % n, "position": [round(px, 2), -0.3, round(pz, 2)],
                        "scale": [round(2 * hx + 2 * CELL, 2), 1, round(2 * hz + 2 * CELL, 2)],
                        "components": [self.mesh("water", color=[1, 1, 1, 0.88], castShadow=False)]})
        # Gaps need nothing more: the terrain renderer darkens deep ground.
        return out

    def banks(self):
        # Trees, bushes and rocks on the banks, thinning out with distance.
        rng = random.Random(7919 * self.index)
        xs = [p[0] for p in self.route]
        zs = [p[1] for p in self.route]
        x0, x1 = min(xs) - 28.0, max(xs) + 28.0
        z0, z1 = -24.0, max(zs) + 26.0
        kinds = {"tree": [], "bush": [], "rock": [], "rock2": []}
        step = 3.2
        z = z0
        while z < z1:
            x = x0
            while x < x1:
                px, pz = x + rng.uniform(0, step), z + rng.uniform(0, step)
                d, _ = self.across(px, pz, lead_in=True)
                roll = rng.random()
                near = HALF_WIDTH + 2.2
                if d > near and roll < 0.5 * max(0.2, 1.0 - (d - near) / 24.0) and not self.in_end_view(px, pz):
                    kind = rng.random()
                    yaw = round(rng.uniform(0, 360), 0)
                    trees, bushes = self.look["mix"]
                    if kind < trees:
                        mesh, scale, sink = "tree", rng.uniform(0.8, 1.45), 0.15
                    elif kind < bushes:
                        mesh, scale, sink = "bush", rng.uniform(0.7, 1.3), 0.05
                    else:
                        mesh, scale, sink = rng.choice(("rock", "rock2")), rng.uniform(0.6, 1.7), 0.1
                    kinds[mesh].append([round(px, 2), round(self.ground(px, pz) - sink, 2), round(pz, 2), yaw,
                                        round(scale, 2)])
                x += step
            z += step
        # Neighbours next to each other in the list, so the batches cull in whole chunks.
        tile = 10.0
        out = []
        for mesh, name in (("tree", "Trees"), ("bush", "Bushes"), ("rock", "Rocks"), ("rock2", "Stones")):
            items = sorted(kinds[mesh], key=lambda i: (math.floor(i[2] / tile), math.floor(i[0] / tile)))
            if items:
                tint = self.look["tint"]["rock" if mesh == "rock2" else mesh]
                drawn = self.look["props"].get(mesh, mesh)
                out.append(self.scatter(name, drawn, items, color=tint, castShadow=False, receiveShadow=False))
        return out

    def in_end_view(self, x, z):
        # Near the level camera or between it and the end: nothing tall there.
        ex, ez = self.end_x, self.end_z
        cx, cz = ex + END_VIEW_OFFSET[0], ez + END_VIEW_OFFSET[2]
        lx, lz = ex + END_VIEW_AIM[0], ez + END_VIEW_AIM[2] + 6.0  # on to the sell points
        dx, dz = lx - cx, lz - cz
        t = max(0.0, min(1.0, ((x - cx) * dx + (z - cz) * dz) / (dx * dx + dz * dz)))
        return math.hypot(x - (cx + dx * t), z - (cz + dz * t)) < 7.0 or math.hypot(x - cx, z - cz) < 10.0

    def level_camera(self, ex, gy, ez):
        cam = (ex + END_VIEW_OFFSET[0], gy + END_VIEW_OFFSET[1], ez + END_VIEW_OFFSET[2])
        look = (ex + END_VIEW_AIM[0], gy + END_VIEW_AIM[1], ez + END_VIEW_AIM[2])
        dx, dy, dz = look[0] - cam[0], look[1] - cam[1], look[2] - cam[2]
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        # Behind and above the end, over the track: from the finish line on it
        # sees the runner come in, then the stopped train below and both sell
        # points ahead, with the goods' flight between.
        return {"name": "LevelCamera", "position": [round(c, 3) for c in cam], "rotation": [round(pitch, 3), round(yaw, 3), 0],
                "components": [{"type": "VirtualCamera", "priority": 9, "fieldOfView": 50}]}


NAMES = {
    "meadow": ["Meadow Run", "River Bend", "Clover Hills", "Lakeside", "Windmill Way",
               "Orchard Loop", "Millpond", "Haystack Hills", "Green Valley", "Long Meadow"],
    "desert": ["Dune Road", "Cactus Flats", "Red Mesa", "Oasis Bend", "Dry Gulch",
               "Sandstorm Pass", "Canyon Rim", "Mirage Lake", "Scorpion Trail", "Sunset Ridge"],
    "snow": ["Frost Line", "Pine Hollow", "Icy Lakes", "Snowdrift", "Glacier Bend",
             "Avalanche Run", "Frozen Falls", "Blizzard Pass", "Polar Loop", "Summit"],
}
LOOK_ORDER = ("meadow", "desert", "snow")
COUNT = 30


# The rail budget a player has at each level who, between levels, buys the
# cheapest upgrade card they can afford (what `sim --bot --career` does):
# read off its report. Routes are measured against it.
RAIL_PLAN = [130, 130, 165, 165, 165, 165, 205, 205, 205, 205,
             250, 250, 250, 250, 300, 300, 300, 300, 360, 360,
             360, 360, 360, 360, 360, 360, 360, 360, 360, 360]
RAILS_PER_UNIT = 0.95  # paid rails per unit of route to the finish line: bends are cut a little


def career_level(index):
    """Level `index` of the list, harder as it goes: wider and sharper turns,
    higher hills, more ponds and gaps beside the line, and a route that
    leaves fewer of the planned budget's rails to spare: a fifth of them at
    first, a fifteenth at the end."""
    d = (index - 1) / (COUNT - 1)
    rng = random.Random(1000 + index)
    look = LOOK_ORDER[((index - 1) // 5) % len(LOOK_ORDER)]
    name = NAMES[look][((index - 1) // 15) * 5 + (index - 1) % 5]
    spare = 0.21 - 0.14 * d
    length = RAIL_PLAN[index - 1] * (1 - spare) / RAILS_PER_UNIT  # route length to the finish line
    swing = 3.0 + 10.0 * d                   # how far a bend reaches across
    step = 28.0 - 4.0 * d                    # forward run between bends: shorter is sharper
    sharp = 0.3 + 0.3 * d                    # the most a bend turns: across per forward
    control, x, z, side = [(0, 0), (0, 16)], 0.0, 16.0, rng.choice((-1, 1))
    travelled = 16.0
    while length - travelled > 1.8 * step:
        dz = step * rng.uniform(0.9, 1.1)
        nx = max(-24.0, min(24.0, side * swing * rng.uniform(0.5, 1.0) + x * 0.25))
        nx = max(x - sharp * dz, min(x + sharp * dz, nx))
        travelled += math.hypot(nx - x, dz)
        z += dz
        x, side = nx, -side if rng.random() < 0.8 else side
        control.append((round(x, 1), round(z, 1)))
    # A calmer run into the finish, as long as the length still asks.
    rest = length - travelled
    fx = x * 0.5
    control.append((round(fx, 1), round(z + math.sqrt(max(1.0, rest * rest - (fx - x) ** 2)), 1)))
    finish_z = control[-1][1]
    hills = []
    for k in range(1 + int(round(3 * d))):
        hz = 30 + (finish_z - 50) * (k + 0.5) / (1 + round(3 * d))
        hills.append((round(hz, 1), round(rng.uniform(12, 16), 1), round((1.2 + 3.3 * d) * rng.uniform(0.75, 1.0), 2)))
    hazards = int(round(6 * d + 0.4)) if index > 1 else 0
    ponds, gaps = [], []
    for k in range(hazards):
        hz = 34 + (finish_z - 60) * (k + 0.5) / hazards
        for hill_z, half, _ in hills:  # not on a hill's flank: no cliffs beside the line
            if abs(hz - hill_z) < half + 4:
                hz = hill_z + (half + 4) * (1 if hz >= hill_z else -1)
        spot = (round(hz, 1), 5.8 if k % 2 == 0 else -5.8, 1.2, round(rng.uniform(3, 4), 1))
        (gaps if index >= 4 and k % 3 == 2 else ponds).append(spot)
    return Level(index, name, control=control, hills=hills, ponds=ponds, gaps=gaps, look=look)


LEVELS = [career_level(i) for i in range(1, COUNT + 1)]


class LongLevel(Level):
    """A generated level of any length with the shipped levels' rules, for the
    benchmarks: only ever written into a build folder, never shipped. The
    nearest-route search looks only at route points near z, so that building
    a 10 km level takes seconds rather than hours."""

    BUCKET = 20.0

    def __init__(self, length, seed=5):
        rng = random.Random(seed)
        control = [(0, 0), (0, 18)]
        z = 18.0
        while z < length:
            z += 26.0
            control.append((round(rng.uniform(-14.0, 14.0), 1), z))
        hills = [(hz, 14, round(rng.uniform(1.5, 4.0), 1)) for hz in range(50, int(length) - 30, 60)]
        ponds = [(pz, 5.8 if i % 2 else -5.8, 1.2, 3) for i, pz in enumerate(range(90, int(length) - 40, 150))]
        gaps = [(gz, -5.8 if i % 2 else 5.8, 1.2, 3) for i, gz in enumerate(range(165, int(length) - 40, 300))]
        self._buckets = None
        super().__init__(6, "Long Run", control, hills, ponds, gaps, seed)

    def segments_near(self, z, lead_in):
        if self._buckets is None:
            pts = [(self.route[0][0], self.route[0][1] - LEAD_IN)] + self.route
            self._segments = list(zip(pts, pts[1:]))
            self._buckets = {}
            for i, ((ax, az), (bx, bz)) in enumerate(self._segments):
                for b in range(int(math.floor(min(az, bz) / self.BUCKET)) - 2, int(math.floor(max(az, bz) / self.BUCKET)) + 3):
                    self._buckets.setdefault(b, []).append(i)
        # Segment 0 is the lead-in.
        return [self._segments[i] for i in self._buckets.get(int(math.floor(z / self.BUCKET)), ()) if i > 0 or lead_in]


def dumps(value, indent=0):
    """JSON with objects indented and lists of numbers kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        flat = json.dumps(value)
        if not value or (all(not isinstance(v, (dict, list)) for v in value.values()) and len(flat) < 70):
            return flat
        items = ['%s  %s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        if all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            return "[\n" + ",\n".join(pad + "  " + dumps(v) for v in value) + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def write_long_assets(length, out):
    """A copy of the assets folder whose level list ends with a generated
    level of `length` units, after the shipped ones."""
    src = os.path.join(HERE, "..", "assets")
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    shutil.copytree(src, tmp)
    with open(os.path.join(tmp, "levels", "level_long.json"), "w") as f:
        f.write(dumps(LongLevel(length).build()) + "\n")
    main_path = os.path.join(tmp, "scenes", "main.json")
    with open(main_path) as f:
        text = f.read()
    last = '{"asset": "levels/level_%02d.json"}' % LEVELS[-1].index
    if last not in text:
        raise ValueError("main.json: no entry " + last)
    with open(main_path, "w") as f:
        f.write(text.replace(last, last + ', {"asset": "levels/level_long.json"}', 1))
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--long", type=float, metavar="UNITS",
                        help="instead, write a copy of assets/ with a generated level this long added after the shipped ones")
    parser.add_argument("--out", metavar="DIR", help="where --long writes its assets folder")
    args = parser.parse_args()
    if args.long is not None:
        if not args.out:
            parser.error("--long needs --out")
        write_long_assets(args.long, args.out)
        return
    os.makedirs(OUT, exist_ok=True)
    for level in LEVELS:
        doc = level.build()
        path = os.path.join(OUT, "level_%02d.json" % level.index)
        with open(path, "w") as f:
            f.write(dumps(doc) + "\n")
        print("%s: %s (%s), route %.0f units" % (os.path.basename(path), level.name, level.look_name,
                                                  sum(math.dist(a, b) for a, b in zip(level.route, level.route[1:]))))


if __name__ == "__main__":
    main()
