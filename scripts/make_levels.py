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

import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "levels")

CELL = 2.0
HALF_WIDTH = 7.0      # half the width of the track area between the walls
WALL_HEIGHT = 4.0
RUN_OUT = 28.0        # straight run from the finish line to the end volume
LEAD_IN = 40.0        # the ground stays level this far back from the start, under the waiting train
FENCE_SECTION = 2.0   # length of one fence section (the "fence" mesh)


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
    def __init__(self, index, name, control, hills, ponds=(), gaps=(), seed=1):
        self.index = index
        self.name = name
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
        self.ponds = [self.place(*p) for p in ponds]   # water to steer around
        self.gaps = [self.place(*g) for g in gaps]     # deep holes

    def clearance(self, x, z, hx, hz):
        return min(self.across(x + dx * (hx + CELL), z + dz * (hz + CELL))[0] for dx in (-1, 0, 1) for dz in (-1, 0, 1))

    def place(self, z, offset, hx, hz):
        # Pushed out from the route until its basin keeps clear of the line.
        step = 0.2 if offset > 0 else -0.2
        while abs(offset) <= 9.0:
            x, pz, _, _ = self.beside(z, offset, hx, hz)
            if self.clearance(x, pz, hx, hz) >= 1.2:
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
    def across(self, x, z, lead_in=False):
        best = (1e9, 0.0)
        pts = self.route
        if lead_in:
            pts = [(pts[0][0], pts[0][1] - LEAD_IN)] + pts
        for i in range(len(pts) - 1):
            ax, az = pts[i]
            bx, bz = pts[i + 1]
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
                           {"type": "TerrainRenderer", "sandHeight": -0.15, "hillHeight": 3.2}]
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
        route = [[round(x, 2), round(self.route_height(x, z), 2), round(z, 2)] for x, z in self.route[::2]]
        return {"objects": [{
            "name": name,
            "components": [
                {"type": "LevelMessage", "virtualCamera": {"ref": name + "/LevelCamera"},
                 "sellPos_": {"ref": name + "/SellPoint_A"}, "_sellPos": {"ref": name + "/SellPoint_B"},
                 "playerEndPos": {"ref": name + "/EndPos"}},
                {"type": "BotRoute", "points": route},
            ],
            "children": children,
        }]}

    def near_hazard(self, x, z, margin=2.5):
        for hx0, hz0, hx, hz in self.ponds + self.gaps:
            if abs(x - hx0) <= hx + CELL + margin and abs(z - hz0) <= hz + CELL + margin:
                return True
        return False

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
                side = rng.choice((-2.0, -1.0, 0.0, 0.0, 1.0, 2.0))
                x, z = ax + (bx - ax) * t + nx * side, az + (bz - az) * t + nz * side
                if not self.near_hazard(x, z):
                    out.append({"name": "Good_%02d" % n_good, "position": [round(x, 2), round(self.ground(x, z) + 0.8, 2), round(z, 2)],
                                "scale": [0.9, 0.9, 0.9],
                                "components": [
                                    {"type": "BoxCollider", "isTrigger": True, "size": [1.75, 1.75, 1.75]},
                                    {"type": "Diamond", "value": 10, "time": 0.55, "offestY": 2.5,
                                     "endScale": [0.5, 0.5, 0.5], "startScale": [0.3, 0.3, 0.3]}],
                                # The spin turns the model only: a volume that never moves costs the
                                # physics nothing until the character comes by.
                                "children": [{"name": "Model", "components": [
                                    {"type": "BaseRotation", "direction": "Y", "speed": 90},
                                    {"type": "MeshRenderer", "mesh": "gem"}]}]})
                    n_good += 1
                next_good += rng.uniform(6.0, 9.0)
            while next_coins <= travelled + seg:
                t = (next_coins - travelled) / seg
                side = rng.choice((-1.8, 0.0, 1.8))
                for k in range(3):
                    tk = min(1.0, t + k * 1.4 / seg)
                    x = ax + (bx - ax) * tk + nx * side
                    z = az + (bz - az) * tk + nz * side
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
        ex, ez = self.end_x, self.end_z
        sx, sz = ex + HALF_WIDTH + 3.5, ez - 6
        name = "Level_%02d" % self.index
        confetti = lambda n, dx, c0, c1: {
            "name": n, "position": [dx, 2.5, 0], "rotation": [-90, 0, 0],
            "components": [{"type": "ParticleSystem", "count": 60, "lifetime": 1.6, "startSpeed": 7, "shape": "Cone",
                            "coneAngle": 30, "startSize": 0.35, "endSize": 0.1, "startColor": c0, "endColor": c1,
                            "gravity": 6, "playOnAwake": False}]}
        out.append({"name": "Station", "position": [round(sx, 2), round(self.ground(sx, sz), 2), round(sz, 2)], "rotation": [0, -90, 0],
                    "components": [
                        {"type": "Station", "particles": [{"ref": name + "/Station/ConfettiA"}, {"ref": name + "/Station/ConfettiB"}]},
                        {"type": "MeshRenderer", "mesh": "station"}],
                    "children": [confetti("ConfettiA", -1.5, [1.0, 0.85, 0.2, 1], [1.0, 0.4, 0.3, 0.0]),
                                 confetti("ConfettiB", 1.5, [0.4, 0.85, 1.0, 1], [0.6, 1.0, 0.5, 0.0])]})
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
        for n, (gx, gz, hx, hz) in enumerate(self.gaps):
            out.append({"name": "Gap_%d" % n, "tag": "Failed", "position": [gx, -8.5, gz],
                        "components": [{"type": "BoxCollider", "isTrigger": True,
                                        "size": [2 * hx + 2.4, 8.2, 2 * hz + 2.4], "center": [0, 4.1, 0]}]})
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
             "components": [self.mesh("station")]},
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
                    if kind < 0.58:
                        mesh, scale, sink = "tree", rng.uniform(0.8, 1.45), 0.15
                    elif kind < 0.84:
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
                out.append(self.scatter(name, mesh, items, castShadow=False, receiveShadow=False))
        return out

    def in_end_view(self, x, z):
        # Near the level camera or between it and the end: nothing tall there.
        ex, ez = self.end_x, self.end_z
        cx, cz = ex + 13.0, ez - 15.0
        lx, lz = ex, ez + 3.0
        dx, dz = lx - cx, lz - cz
        t = max(0.0, min(1.0, ((x - cx) * dx + (z - cz) * dz) / (dx * dx + dz * dz)))
        return math.hypot(x - (cx + dx * t), z - (cz + dz * t)) < 7.0 or math.hypot(x - cx, z - cz) < 10.0

    def level_camera(self, ex, gy, ez):
        cam = (ex + 13.0, gy + 11.0, ez - 15.0)
        look = (ex, gy + 1.0, ez + 3.0)
        dx, dy, dz = look[0] - cam[0], look[1] - cam[1], look[2] - cam[2]
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        return {"name": "LevelCamera", "position": [round(c, 3) for c in cam], "rotation": [round(pitch, 3), round(yaw, 3), 0],
                "components": [{"type": "VirtualCamera", "priority": 9, "fieldOfView": 50}]}


LEVELS = [
    Level(1, "Meadow Run",
          control=[(0, 0), (0, 20), (3, 45), (-2, 70), (0, 100)],
          hills=[(52, 16, 1.6)]),
    Level(2, "River Bend",
          control=[(0, 0), (0, 18), (8, 42), (10, 62), (2, 88), (0, 112)],
          hills=[(30, 12, 1.2), (80, 14, 2.0)],
          ponds=[(48, -5.8, 1.2, 3)]),
    Level(3, "Hill Country",
          control=[(0, 0), (0, 16), (-6, 40), (-8, 64), (0, 90), (8, 116), (4, 140), (0, 148)],
          hills=[(34, 14, 3.0), (72, 16, 4.0), (118, 14, 3.0)],
          ponds=[(86, 5.8, 1.2, 3)]),
    Level(4, "Lakeside",
          control=[(0, 0), (0, 16), (10, 40), (16, 66), (6, 96), (-8, 124), (-10, 152), (-2, 176), (0, 184)],
          hills=[(56, 14, 2.5), (140, 16, 3.5)],
          ponds=[(52, 5.8, 1.2, 4), (116, -5.8, 1.2, 4)],
          gaps=[(160, -5.8, 1.2, 3)]),
    Level(5, "Canyon Loop",
          control=[(0, 0), (0, 18), (-12, 44), (-20, 74), (-8, 104), (10, 130), (20, 160), (10, 192), (0, 216), (0, 228)],
          hills=[(40, 14, 3.0), (96, 18, 4.5), (150, 14, 3.5), (200, 14, 2.5)],
          ponds=[(60, 5.8, 1.2, 4), (146, -5.8, 1.2, 4)],
          gaps=[(112, -5.8, 1.2, 3), (200, 5.8, 1.2, 3)]),
]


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


def main():
    os.makedirs(OUT, exist_ok=True)
    for level in LEVELS:
        doc = level.build()
        path = os.path.join(OUT, "level_%02d.json" % level.index)
        with open(path, "w") as f:
            f.write(dumps(doc) + "\n")
        print("%s: %s, route %.0f units" % (os.path.basename(path), level.name,
                                             sum(math.dist(a, b) for a, b in zip(level.route, level.route[1:]))))


if __name__ == "__main__":
    main()
