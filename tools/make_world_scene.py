#!/usr/bin/env python3
"""Writes the world a player drives: assets/scenes/world.json (the map with the garage in town
1), assets/scenes/start.json (the loading screen into it) and assets/scenes/world_workshop.json
(the workshop, whose way back leads to the world's garage).

The map: three towns (a grid of streets, buildings, trees, a cargo depot each) joined by three
highways with curves and gentle hills; two toll plazas, three speed radars with their limit
signs, a fuel station, teleports and the town buttons, culling of the towns' trees. The road
network is a list of junctions and roads (polylines, some one-way); the same network gives the
road surfaces, the colliders of the raised highways and the GPS graph: one directed lane of
points per direction of travel every LANE_STEP metres, lanes joined at every junction.

Object ids the journey and the tests rely on: "truck" (the drivable truck, tag "Player"),
"gps", "destinations" (SeletorDestino), "jobs", "fuel", "station", "toll1"/"toll2",
"radar1".."radar3", the buttons under "garageUI" and "drivingUI". Run it again after changing
the map; its output is committed."""
import heapq
import importlib.util
import math
import pathlib
import random

from interface_words import words
from scene_file import write_scene

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent
SCENES = ROOT / "assets" / "scenes"

TRIGGERS, TRAFFIC, ROUTE_LAYER, ICON_LAYER, BARRIERS = 10, 9, 8, 12, 11
TRAILER_LAYER = 13  # "Trailer" in assets/config/physics.json
# The player's cameras leave out the minimap's route and icons (10 m planes over the truck);
# the minimap sees those and the traffic.
WORLD_VIEW = -1 - (1 << ROUTE_LAYER) - (1 << ICON_LAYER)
MINIMAP_VIEW = (1 << ROUTE_LAYER) | (1 << ICON_LAYER) | (1 << TRAFFIC)
LANE_STEP = 6.0        # metres between GPS points along a lane
LANE_OFFSET = {"highway": 3.5, "street": 3.0}
ROAD_WIDTH = {"highway": 14.0, "street": 12.0}
JUNCTION_SETBACK = 8.0  # lanes start and end this far from a junction's centre
SEGMENT = 10.0          # length of one highway surface box
TRUCK_Y = 1.2
FENCE = 140.0           # each town's boundary wall stands this far from its centre
RAIL_H, RAIL_T = 3.0, 0.4  # the rails' and walls' colliders: taller than the truck's body
WALL_SEEN = 1.1         # the town walls as they are drawn
MPH_PER_KMH = 0.621371  # the speedometer's conversion
LAYBY = 20.0            # the fuel station's apron beside H3, beyond the rail's usual place

BLOCK = 80.0
GRID = [-120.0, -40.0, 40.0, 120.0]
TOWNS = [  # centre, name
    ((0.0, 0.0), "Cidade 1"),
    ((1300.0, 250.0), "Cidade 2"),
    ((500.0, 1250.0), "Cidade 3"),
]
# Highways: (from town, from grid column/row), (to town, ...), control points between, hill.
HIGHWAYS = [
    ("H1", (0, (3, 2)), (1, (0, 2)), [(400, -40), (750, 160), (1000, 320)], 10.0),
    ("H2", (1, (2, 3)), (2, (3, 1)), [(1250, 700), (900, 1000), (760, 1200)], 7.0),
    ("H3", (2, (1, 0)), (0, (1, 3)), [(380, 950), (200, 700), (60, 400)], 9.0),
]
TOLLS = [("toll1", "H1", 0.22, 50.0), ("toll2", "H2", 0.30, 70.0)]
RADARS = [("radar1", "H1", 0.62, 80.0, 150.0), ("radar2", "H2", 0.70, 60.0, 200.0),
          ("radar3", "H3", 0.50, 100.0, 250.0)]
STATION = ("H3", 0.14)
GROUND_CENTRE, GROUND_SIZE = (650.0, 600.0), 4000.0
FUEL_PRICE = 6.0       # per gauge unit: a fill at 60 frames a second costs 100 times this
FUEL_RATE = 0.2        # gauge units per second: a full tank lasts 500 s of driving
FUEL_TIME_LAPSE = 50   # the clock's factor while the pump fills: 500 s of filling in 10 s
CARGO_PAY = [1600, 2400, 3000, 4000, 5000, 6400, 8000]
CARGO_NAMES = ["Soja", "Milho", "Café", "Madeira", "Combustível", "Contêiner", "Carros"]
CARGO_KEYS = ["soja", "milho", "cafe", "madeira", "combustivel", "conteiner", "carros"]
PRICES = [0, 15000, 30000, 45000, 60000, 80000, 100000, 120000, 140000, 160000,
          185000, 210000, 235000, 260000, 290000, 320000, 350000, 385000, 420000, 460000]
TRUCK_NAMES = ["Leve", "Carroceria", "Baú", "Cavalo 4x2", "Prancha", "Cavalo 6x2", "Frigorífico",
               "Tanque", "Sider", "Canavieiro", "Porta-contêiner", "Leiteiro", "Bitrem",
               "Florestal", "Rodotrem", "Combustível", "Graneleiro", "Químico", "Baú 6x4",
               "Baú 8x4"]
CAB_COLOURS = [[0.8, 0.1, 0.1, 1], [0.1, 0.3, 0.8, 1], [0.9, 0.9, 0.9, 1], [0.1, 0.6, 0.2, 1],
               [0.95, 0.7, 0.1, 1]]
WHEEL_SETS = 15
STICKER_FAMILIES = ["Adesivos", "AdesivosP1", "AdesivosP2", "AdesivosP3"]
ABOUT_URL = "https://rodovia.example/sobre"
GARAGE = (-80.0, -80.0)       # the garage building in town 1
TRUCK_START = (-40.0 + 3.0, -100.0)  # on the street east of the garage, heading north
HALF_TRACK, FRONT_AXLE, REAR_AXLE = 1.1, 1.8, -1.8
# The drivable truck's origin rests this high: spawned at TRUCK_Y with the wheels just touching
# (mount 0.2 below the origin, 0.5 of suspension, 0.5 of wheel), its springs settle 0.08 m
# (measured on the street: 1.118 for every truck), so the models' ground is put there.
REST_Y = 1.12
PHYSICS_WHEEL_RADIUS = 0.5
MODEL_WHEEL_RADIUS = 0.52  # tools/make_models.py
WHEEL_SCALE = round(PHYSICS_WHEEL_RADIUS / MODEL_WHEEL_RADIUS, 4)


def _models():
    spec = importlib.util.spec_from_file_location("make_models", TOOLS / "make_models.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


MODELS = _models()


def _art():
    spec = importlib.util.spec_from_file_location("world_art", TOOLS / "world_art.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ART = _art()
# (wheelbase, body kind) of each truck model.
TRUCK_SHAPES = [(t[4], t[5]) for t in MODELS.TRUCKS]
STICKER_TEXTURES = ["lateral", "porta", "capo", "traseira"]  # same order as STICKER_FAMILIES
# Where each family sits, in the truck model's frame (origin on the ground under the front
# axle): the cab's rear side panel and door on both sides, the nose above the grille, and the
# mud flaps behind the rear wheels. (centre, (height, width), outward normal)
def sticker_places(wheelbase):
    return [
        [((s * 1.265, 1.78, -0.35), (0.6, 0.8), (s, 0, 0)) for s in (1, -1)],
        [((s * 1.265, 1.78, 0.62), (0.6, 0.9), (s, 0, 0)) for s in (1, -1)],
        [((0.0, 1.88, 1.215), (0.45, 1.6), (0, 0, 1))],
        [((s * 0.95, 0.5, -wheelbase - 0.62), (0.6, 0.55), (0, 0, -1)) for s in (1, -1)],
    ]


# ---------------------------------------------------------------------------------- helpers
def call(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(oid, name, parent, bindings, position, active=True):
    return {"id": oid, "name": name, "parent": parent, "active": active,
            "position": list(position), "components": [{"type": "Button", "onClick": bindings}]}


def captioned(b, caption):
    b["components"][0]["caption"] = caption
    return b


def label(oid, name, parent, position, text="", active=True, size=24):
    return {"id": oid, "name": name, "parent": parent, "active": active,
            "position": list(position),
            "components": [{"type": "Text", "text": text, "fontSize": size}]}


def mesh(kind, material, colour):
    return {"type": "MeshRenderer", "mesh": kind, "materialName": material,
            "color": list(colour)}


def model(name, material, texture=None):
    """A model under assets/models, drawn in its own colours."""
    m = {"type": "MeshRenderer", "mesh": name, "materialName": material}
    if texture:
        m["texture"] = texture
    return m


def sticker_planes(oid, family, k, origin=(0, -REST_Y, FRONT_AXLE),
                   wheelbase=FRONT_AXLE - REAR_AXLE):
    """The planes of one sticker design, for a truck model at `origin` in the sticker's frame
    whose rear wheels are `wheelbase` behind the front ones: the plane primitive is 10 m square
    facing up, turned to face `normal` and scaled to the place's size."""
    out = []
    for n, (centre, (height, length), normal) in enumerate(sticker_places(wheelbase)[family]):
        if normal[0]:  # a side: the plane's x becomes the height
            rotation, scale = [0, 0, -90 * normal[0]], [height / 10, 1, length / 10]
        else:  # front or back: the plane's z becomes the height
            rotation, scale = [90 * normal[2], 0, 0], [length / 10, 1, height / 10]
        pos = add(centre, origin)
        out.append({"id": f"{oid}_{n}", "name": "Adesivo", "parent": oid, "position": r3(pos),
                    "rotation": rotation, "scale": r3(scale),
                    "components": [dict(model("plane", f"{STICKER_FAMILIES[family]}{k}",
                                              f"textures/sticker_{STICKER_TEXTURES[family]}_{k}.png"),
                                        color=[1, 1, 1, 1])]})
    return out


def box(size, trigger=False, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "isTrigger": trigger,
            "center": list(center)}


def volume(oid, name, position, size, component, yaw=0.0):
    return {"id": oid, "name": name, "layer": TRIGGERS, "position": list(position),
            "rotation": [0, yaw, 0], "components": [box(size, trigger=True), component]}


def r3(v):
    return [round(float(x), 3) for x in v]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def length(a):
    return math.sqrt(sum(x * x for x in a))


def norm(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 0 else a


def right_of(d):
    """The right-hand side of a heading d on the ground (x right, z forward)."""
    return (d[2], 0.0, -d[0])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2]))


def catmull_rom(points, step):
    """Points every `step` metres (roughly) along a Catmull-Rom spline through 2D points."""
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        n = max(2, int(math.dist(p1, p2) / step))
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t +
                                    (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3)
                             for j in range(2)))
    out.append(points[-1])
    return out


def resample(poly, step):
    """Evenly spaced points along a 3D polyline, ends included."""
    total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
    n = max(1, round(total / step))
    out, seg, walked = [], 0, 0.0
    for k in range(n + 1):
        target = total * k / n
        while seg < len(poly) - 2 and walked + math.dist(poly[seg], poly[seg + 1]) < target:
            walked += math.dist(poly[seg], poly[seg + 1])
            seg += 1
        a, b = poly[seg], poly[seg + 1]
        d = math.dist(a, b)
        t = 0 if d == 0 else min(1.0, (target - walked) / d)
        out.append(add(a, mul(sub(b, a), t)))
    return out


def at_fraction(poly, f):
    """The point and heading at a fraction of a polyline's length."""
    total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
    target, walked = total * f, 0.0
    for a, b in zip(poly, poly[1:]):
        d = math.dist(a, b)
        if walked + d >= target:
            t = (target - walked) / d if d else 0
            return add(a, mul(sub(b, a), t)), norm(sub(b, a))
        walked += d
    return poly[-1], norm(sub(poly[-1], poly[-2]))


# ----------------------------------------------------------------------------- road network
class Network:
    def __init__(self):
        self.junctions = []  # positions (x, y, z)
        self.roads = []      # dicts: a, b (junction ids), poly (3D), kind, one_way, name

    def junction(self, p):
        for i, q in enumerate(self.junctions):
            if math.dist(p, q) < 0.5:
                return i
        self.junctions.append(p)
        return len(self.junctions) - 1

    def road(self, a, b, poly, kind, name, one_way=False):
        self.roads.append({"a": a, "b": b, "poly": poly, "kind": kind, "one_way": one_way,
                           "name": name})


def town_junction(town, col, row):
    (cx, cz), _ = TOWNS[town]
    return (cx + GRID[col], 0.0, cz + GRID[row])


def build_network():
    net = Network()
    for t, ((cx, cz), name) in enumerate(TOWNS):
        ids = {(c, r): net.junction(town_junction(t, c, r)) for c in range(4) for r in range(4)}
        for r in range(4):
            for c in range(3):
                a, b = ids[(c, r)], ids[(c + 1, r)]
                # The second street from the south runs one way, eastbound (at the grid's edge
                # a one-way street would leave a lane no one can enter, U-turns being out).
                net.road(a, b, [net.junctions[a], net.junctions[b]], "street",
                         f"{name} rua {r}-{c}", one_way=(r == 1))
        for c in range(4):
            for r in range(3):
                a, b = ids[(c, r)], ids[(c, r + 1)]
                net.road(a, b, [net.junctions[a], net.junctions[b]], "street",
                         f"{name} avenida {c}-{r}")
    for name, (ta, ja), (tb, jb), controls, hill in HIGHWAYS:
        pa, pb = town_junction(ta, *ja), town_junction(tb, *jb)
        flat = catmull_rom([(pa[0], pa[2])] + controls + [(pb[0], pb[2])], 5.0)
        total = sum(math.dist(p, q) for p, q in zip(flat, flat[1:]))
        poly, walked = [], 0.0
        for i, p in enumerate(flat):
            if i:
                walked += math.dist(flat[i - 1], p)
            f = walked / total
            poly.append((p[0], round(hill * math.sin(math.pi * f) ** 2, 3), p[1]))
        net.road(net.junction(pa), net.junction(pb), poly, "highway", name)
    return net


def highway(net, name):
    return next(r for r in net.roads if r["name"] == name)


def lanes(net):
    """GPS points and their directed neighbours: one lane per direction of every road."""
    points = []  # dicts: position, neighbours
    ends = {}    # (junction, road index) -> {"in": last point, "out": first point}
    for ri, road in enumerate(net.roads):
        poly = road["poly"]
        total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
        dense = resample(poly, 1.0)
        n = len(dense) - 1
        s0, s1 = JUNCTION_SETBACK / total, 1 - JUNCTION_SETBACK / total
        count = max(2, round((s1 - s0) * total / LANE_STEP) + 1)
        directions = [(road["a"], road["b"], False)]
        if not road["one_way"]:
            directions.append((road["b"], road["a"], True))
        offset = 0.0 if road["one_way"] else LANE_OFFSET[road["kind"]]
        for start, end, reverse in directions:
            first = len(points)
            for k in range(count):
                f = s0 + (s1 - s0) * k / (count - 1)
                if reverse:
                    f = 1 - f
                i = min(n - 1, int(f * n))
                p, q = dense[i], dense[i + 1]
                d = norm(sub(q, p))
                if reverse:
                    d = mul(d, -1)
                flat_d = norm((d[0], 0.0, d[2]))
                pos = add(add(p, mul(sub(q, p), f * n - i)), mul(right_of(flat_d), offset))
                points.append({"position": r3(pos), "neighbours": []})
                if k:
                    points[-2]["neighbours"].append(len(points) - 1)
            ends.setdefault((start, ri), {})["out"] = first
            ends.setdefault((end, ri), {})["in"] = len(points) - 1
    # A junction is a few points at the corners where each road's arriving lane meets it,
    # passed counter-clockwise (right-hand traffic): a truck turning right passes one corner,
    # going straight two, turning left three, so the point nearest to it stays on its route and
    # the GPS does not search again at every crossing. The corner of road k holds one point per
    # "corners passed so far" (0 for the lanes arriving there, up to n-2), so no way through
    # a junction leads back into the road it came from: U-turns go round a block. Every point
    # of a corner leads to the lane leaving by the next road, whichever way it came.
    by_junction = {}
    for (j, ri), e in ends.items():
        by_junction.setdefault(j, []).append((ri, e))
    for j, items in sorted(by_junction.items()):
        centre = net.junctions[j]
        off = max(LANE_OFFSET[net.roads[ri]["kind"]] for ri, _ in items)
        arms = []
        for ri, e in items:
            road = net.roads[ri]
            poly = road["poly"] if road["a"] == j else list(reversed(road["poly"]))
            u = norm((poly[1][0] - centre[0], 0.0, poly[1][2] - centre[2]))
            corner = add(add(centre, mul(u, off)), mul(right_of(mul(u, -1)), off))
            arms.append((math.atan2(u[2], u[0]), e, corner))
        arms.sort(key=lambda a: a[0])
        n = len(arms)
        levels = max(1, n - 1)
        has_out = [("out" in arms[(k + 1) % n][1]) for k in range(n)]  # the road after k's
        # Only corner points a lane reaches (forward) and that lead to a lane (backward).
        reached = {(0, k) for k in range(n) if "in" in arms[k][1]}
        for level in range(levels - 1):
            reached |= {(level + 1, (k + 1) % n) for (lv, k) in list(reached) if lv == level}
        useful = set()
        for level in reversed(range(levels)):
            for k in range(n):
                if has_out[k] or (level + 1 < levels and (level + 1, (k + 1) % n) in useful):
                    useful.add((level, k))
        keep = sorted(reached & useful)
        node = {}
        for level, k in keep:
            node[(level, k)] = len(points)
            points.append({"position": r3(arms[k][2]), "neighbours": []})
        for level, k in keep:
            here = points[node[(level, k)]]
            if has_out[k]:
                here["neighbours"].append(arms[(k + 1) % n][1]["out"])
            if (level + 1, (k + 1) % n) in node:
                here["neighbours"].append(node[(level + 1, (k + 1) % n)])
        for k, (_, e, _) in enumerate(arms):
            if "in" in e and (0, k) in node:
                points[e["in"]]["neighbours"].append(node[(0, k)])
    return points


def nearest_point(points, pos):
    return min(range(len(points)), key=lambda i: math.dist(points[i]["position"], pos))


# ----------------------------------------------------------------------------------- scene
def road_objects(net):
    objs = []
    for ri, road in enumerate(net.roads):
        w = ROAD_WIDTH[road["kind"]]
        if road["kind"] == "street":
            a, b = road["poly"][0], road["poly"][-1]
            mid, d = mul(add(a, b), 0.5), sub(b, a)
            # The collider; each town's street model draws the surface.
            objs.append({"id": f"road{ri}", "name": road["name"], "parent": "roads",
                         "position": r3((mid[0], 0.02, mid[2])), "rotation": [0, yaw_of(d), 0],
                         "scale": r3((w, 0.04, length(d) + w)), "components": [box((1, 1, 1))]})
            continue
        # Highways: boxes along the centreline, pitched with the hills, down to the ground:
        # the colliders the truck drives on. One model per highway draws the road.
        pts = resample(road["poly"], SEGMENT)
        for k, (a, b) in enumerate(zip(pts, pts[1:])):
            mid, d = mul(add(a, b), 0.5), sub(b, a)
            horiz = math.hypot(d[0], d[2])
            pitch = -math.degrees(math.atan2(d[1], horiz))
            h = max(1.0, mid[1] + 1.0)
            objs.append({"id": f"{road['name']}_{k}", "name": f"{road['name']} km {k * SEGMENT:.0f}",
                         "parent": "roads", "position": r3((mid[0], mid[1] - h / 2, mid[2])),
                         "rotation": r3((pitch, yaw_of(d), 0)),
                         "scale": r3((w, h, length(d) + 0.4)),
                         "components": [box((1, 1, 1))]})
        objs += highway_corridor(road)
    return objs


def town_rect(t):
    (cx, cz), _ = TOWNS[t]
    return (cx - FENCE, cz - FENCE, cx + FENCE, cz + FENCE)


def inside(rect, p):
    return rect[0] < p[0] < rect[2] and rect[1] < p[2] < rect[3]


def rect_crossing(a, b, rect):
    """Where the segment a (inside) to b (outside) leaves the rectangle."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if inside(rect, add(a, mul(sub(b, a), mid))):
            lo = mid
        else:
            hi = mid
    return add(a, mul(sub(b, a), hi))


def clip_between_towns(line, ta, tb):
    """The part of a polyline (from inside town ta to inside town tb) between the two
    towns' walls, its ends exactly on the walls."""
    ra, rb = town_rect(ta), town_rect(tb)
    i0 = max(i for i, p in enumerate(line) if inside(ra, p))
    i1 = min(i for i, p in enumerate(line) if inside(rb, p))
    return ([rect_crossing(line[i0], line[i0 + 1], ra)] + line[i0 + 1:i1] +
            [rect_crossing(line[i1], line[i1 - 1], rb)])


def highway_towns(name):
    hw = next(h for h in HIGHWAYS if h[0] == name)
    return hw[1][0], hw[2][0]


def right_edge(name, s, total):
    """How far right of the centre line the rail stands, s metres along: the fuel station's
    lay-by widens H3 on the side of the pump."""
    hw, f = STATION
    if name != hw:
        return ART.RAIL
    off = abs(s - f * total)
    w = 1.0 if off < 35 else max(0.0, 1 - (off - 35) / 20)
    return ART.RAIL + LAYBY * w


def corridor_rows(road):
    pts = resample(road["poly"], SEGMENT)
    total = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
    rows, walked = [], 0.0
    for k, p in enumerate(pts):
        if k:
            walked += math.dist(pts[k - 1], p)
        q, o = (pts[k + 1], p) if k + 1 < len(pts) else (p, pts[k - 1])
        d = norm((q[0] - o[0], 0.0, q[2] - o[2]))
        rows.append((p, right_of(d), ART.RAIL, right_edge(road["name"], walked, total), walked))
    return rows


def highway_corridor(road):
    """The highway's rails from the wall of the town it leaves to that of the town it reaches
    (so the only way between towns is the road, through its tolls and radars), the lay-by's
    apron, and the model that draws them."""
    name = road["name"]
    ta, tb = highway_towns(name)
    rows = corridor_rows(road)
    objs, rails = [], []
    for side in (1, -1):
        line = [add(p, mul(r, side * (re if side > 0 else le))) for p, r, le, re, _ in rows]
        line = clip_between_towns(line, ta, tb)
        rails.append(line)
        for k, (a, b) in enumerate(zip(line, line[1:])):
            mid, d = mul(add(a, b), 0.5), sub(b, a)
            horiz = math.hypot(d[0], d[2])
            out = mul(norm(right_of(norm((d[0], 0, d[2])))), side)
            centre = add(mid, mul(out, RAIL_T / 2))
            objs.append({"id": f"{name}Rail{'R' if side > 0 else 'L'}{k}", "name": "GuardRail",
                         "parent": "roads",
                         "position": r3(add(centre, (0, RAIL_H / 2 - 0.5, 0))),
                         "rotation": r3((-math.degrees(math.atan2(d[1], horiz)), yaw_of(d), 0)),
                         "scale": r3((RAIL_T, RAIL_H, length(d) + 0.3)),
                         "components": [box((1, 1, 1))]})
    # The lay-by's apron: a platform at the road's height out to the widened rail.
    for k, ((p, r, _, re, _), (q, rq, _, rb, _)) in enumerate(zip(rows, rows[1:])):
        width = max(re, rb) - ART.ASPHALT + 0.5
        if width < 1.0:
            continue
        mid = mul(add(p, q), 0.5)
        d = sub(q, p)
        rt = norm(add(r, rq))
        h = max(1.0, mid[1] + 1.0)
        centre = add(mid, mul(rt, ART.ASPHALT - 0.5 + width / 2))
        objs.append({"id": f"{name}Apron{k}", "name": "Patio", "parent": "roads",
                     "position": r3((centre[0], mid[1] - h / 2, centre[2])),
                     "rotation": r3((-math.degrees(math.atan2(d[1], math.hypot(d[0], d[2]))),
                                     yaw_of(d), 0)),
                     "scale": r3((width, h, length(d) + 0.4)),
                     "components": [box((1, 1, 1))]})
    outward = []
    for side, line in zip((1, -1), rails):
        pts = []
        for k, p in enumerate(line):
            a, b = line[max(0, k - 1)], line[min(len(line) - 1, k + 1)]
            pts.append((p, mul(right_of(norm((b[0] - a[0], 0, b[2] - a[2]))), side)))
        outward.append(pts)
    MODEL_FILES[f"road_{name}.glb"] = ART.highway_glb(rows, outward)
    objs.append({"id": f"{name}Model", "name": f"Rodovia {name}", "parent": "roads",
                 "components": [dict(model(f"road_{name}", "AsfaltoRodovia",
                                           "textures/asphalt.png"), color=[1, 1, 1, 1])]})
    return objs


def walls():
    """Each town's boundary wall, open where its highways leave (the rails take over there),
    and the map's edge."""
    objs = []
    gaps = {t: [] for t in range(len(TOWNS))}
    net = build_network()
    for road in net.roads:
        if road["kind"] != "highway":
            continue
        ta, tb = highway_towns(road["name"])
        rows = corridor_rows(road)
        for side in (1, -1):
            line = [add(p, mul(r, side * (re if side > 0 else le))) for p, r, le, re, _ in rows]
            line = clip_between_towns(line, ta, tb)
            gaps[ta].append(line[0])
            gaps[tb].append(line[-1])
    for t in range(len(TOWNS)):
        x0, z0, x1, z1 = town_rect(t)
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        for side in range(4):
            a, b = corners[side], corners[(side + 1) % 4]
            span = math.dist(a, b)
            u = ((b[0] - a[0]) / span, (b[1] - a[1]) / span)
            # Distances along this side where a gap opens and closes.
            cuts = sorted(((g[0] - a[0]) * u[0] + (g[2] - a[1]) * u[1]) for g in gaps[t]
                          if abs((g[0] - a[0]) * -u[1] + (g[2] - a[1]) * u[0]) < 0.01)
            pieces, at = [], 0.0
            for k in range(0, len(cuts) - 1, 2):
                pieces.append((at, cuts[k]))
                at = cuts[k + 1]
            pieces.append((at, span))
            for n, (s0, s1) in enumerate(pieces):
                s0, s1 = s0 - RAIL_T / 2, s1 + RAIL_T / 2
                if s1 - s0 < 0.5:
                    continue
                mid = (a[0] + u[0] * (s0 + s1) / 2, a[1] + u[1] * (s0 + s1) / 2)
                out = (u[1], -u[0])  # the rectangle runs counter-clockwise: outward is right
                c = (mid[0] + out[0] * RAIL_T / 2, mid[1] + out[1] * RAIL_T / 2)
                objs.append({"id": f"town{t + 1}Wall{side}{n}", "name": "Muro",
                             "parent": f"town{t + 1}Walls",
                             "position": r3((c[0], WALL_SEEN / 2, c[1])),
                             "rotation": [0, round(yaw_of((u[0], 0, u[1])), 3), 0],
                             "scale": r3((RAIL_T, WALL_SEEN, s1 - s0)),
                             "components": [box((1, RAIL_H / WALL_SEEN, 1),
                                                center=(0, (RAIL_H / WALL_SEEN - 1) / 2, 0)),
                                            mesh("cube", "Muro", (0.78, 0.74, 0.66, 1))]})
        objs.insert(0, {"id": f"town{t + 1}Walls", "name": f"Muros {TOWNS[t][1]}"})
    (gx, gz), half = GROUND_CENTRE, GROUND_SIZE / 2
    for n, (dx, dz, sx, sz) in enumerate([(0, -half, GROUND_SIZE, 1), (0, half, GROUND_SIZE, 1),
                                          (-half, 0, 1, GROUND_SIZE), (half, 0, 1, GROUND_SIZE)]):
        objs.append({"id": f"mapEdge{n}", "name": "FimDoMapa",
                     "position": [gx + dx, 5, gz + dz], "components": [box((sx, 10, sz))]})
    return objs


MODEL_FILES = {}  # file name under assets/models -> bytes, written with the scenes


# Facade colours: warm plasters, a cool grey, brick (the last item names the material).
FACADE_COLOURS = [(0.93, 0.86, 0.72, 1, 0), (0.78, 0.82, 0.88, 1, 1), (0.95, 0.78, 0.62, 1, 2),
                  (0.72, 0.5, 0.4, 1, 3), (0.86, 0.9, 0.8, 1, 4), (0.96, 0.93, 0.86, 1, 5),
                  (0.85, 0.66, 0.55, 1, 6), (0.7, 0.74, 0.78, 1, 7)]


def town_objects(rng):
    objs, culled = [], [[] for _ in TOWNS]
    for t, ((cx, cz), name) in enumerate(TOWNS):
        objs.append({"id": f"town{t + 1}", "name": name, "position": [cx, 0, cz]})
        streets = [((GRID[c], GRID[r]), (GRID[c + 1], GRID[r])) for r in range(4) for c in range(3)]
        streets += [((GRID[c], GRID[r]), (GRID[c], GRID[r + 1])) for c in range(4) for r in range(3)]
        MODEL_FILES[f"streets_town{t + 1}.glb"] = ART.streets_glb(
            streets, [(x, z) for x in GRID for z in GRID], ROAD_WIDTH["street"])
        objs.append({"id": f"town{t + 1}Streets", "name": "Ruas", "parent": f"town{t + 1}",
                     "components": [dict(model(f"streets_town{t + 1}", "Asfalto",
                                               "textures/asphalt.png"), color=[1, 1, 1, 1])]})
        n = 0
        for bx in range(3):
            for bz in range(3):
                # Each block holds four buildings around a yard.
                x0, z0 = GRID[bx] + BLOCK / 2, GRID[bz] + BLOCK / 2
                for qx in (-1, 1):
                    for qz in (-1, 1):
                        if t == 0 and (bx, bz) == (0, 0):
                            continue  # the garage's block
                        if (bx, bz) == (1, 2) and qz == -1:
                            continue  # the depot's yard
                        hgt = rng.choice([6, 9, 12, 15, 21, 30])
                        size = (rng.uniform(14, 20), hgt, rng.uniform(14, 20))
                        pos = (x0 + qx * 16, 0, z0 + qz * 16)
                        tone = rng.choice(range(4))
                        colour = FACADE_COLOURS[(tone * 3 + n) % len(FACADE_COLOURS)]
                        floors = int(hgt // ART.FLOOR)
                        base = ART.BUILDING_BASE
                        objs.append({"id": f"building{t + 1}_{n}", "name": f"Predio {n}",
                                     "parent": f"town{t + 1}", "position": r3(pos),
                                     "rotation": [0, 0 if qz < 0 else 180, 0],
                                     "scale": r3((size[0] / base, 1, size[2] / base)),
                                     "components": [
                                         box((base, hgt, base), center=(0, hgt / 2, 0)),
                                         dict(model(f"building_{floors}", f"Fachada{colour[4]}",
                                                    "textures/facade.png"),
                                              color=list(colour[:4]))]})
                        MODEL_FILES[f"building_{floors}.glb"] = ART.building_glb(floors)
                        n += 1
                # Street lights along the block's south and west streets.
                for k, along in enumerate((-20.0, 20.0)):
                    for n_side, (px, pz, yaw) in enumerate([(along, -33.0, 0), (-33.0, along, 90)]):
                        objs.append({"id": f"light{t + 1}_{bx}{bz}{k}{n_side}", "name": "Poste",
                                     "parent": f"town{t + 1}",
                                     "position": r3((x0 + px, 0.1, z0 + pz)),
                                     "rotation": [0, 180 + yaw, 0],
                                     "components": [box((0.3, 8, 0.3), center=(0, 4, 0)),
                                                    model("streetlight", "PosteLuz")]})
                # Kerbs and pavements round the block, 3 m wide and 15 cm up.
                for n_side, (px, pz, sx, sz) in enumerate([(0, -32.5, 68, 3), (0, 32.5, 68, 3),
                                                          (-32.5, 0, 3, 62), (32.5, 0, 3, 62)]):
                    objs.append({"id": f"kerb{t + 1}_{bx}{bz}{n_side}", "name": "Calcada",
                                 "parent": f"town{t + 1}",
                                 "position": r3((x0 + px, 0.075, z0 + pz)),
                                 "scale": [sx, 0.15, sz],
                                 "components": [box((1, 1, 1)),
                                                mesh("cube", "Calcada", (0.7, 0.69, 0.66, 1))]})
                # Trees line the block's edges; they are culled far from the player.
                for k in range(4):
                    side = rng.choice([-1, 1])
                    pos = (x0 + side * rng.uniform(30, 33), 0, z0 + rng.uniform(-30, 30))
                    if k % 2:
                        pos = (x0 + rng.uniform(-30, 30), 0, z0 + side * rng.uniform(30, 33))
                    oid = f"tree{t + 1}_{bx}{bz}{k}"
                    objs.append({"id": oid, "name": "Arvore", "parent": f"town{t + 1}",
                                 "position": r3(pos),
                                 "components": [box((0.7, 4.0, 0.7), center=(0, 2.0, 0)),
                                                mesh("tree", "Arvore", (0.1, 0.5, 0.15, 1))]})
                    culled[t].append(oid)
    return objs, culled


def cargo_destination(depot, cargo):
    """The depot (0..2) cargo `cargo` (0..6) taken at `depot` goes to: never the same one."""
    return (depot + 1 + cargo % 2) % 3


def depot_spot(t):
    (cx, cz), _ = TOWNS[t]
    return (cx, 0, cz + 43)


def route_metres(points, a, b):
    """The length of the shortest way along the lanes from the point nearest a to that near b."""
    start, goal = nearest_point(points, a), nearest_point(points, b)
    best, todo = {start: 0.0}, [(0.0, start)]
    while todo:
        d, p = heapq.heappop(todo)
        if p == goal:
            return d
        if d > best[p]:
            continue
        for n in points[p]["neighbours"]:
            nd = d + math.dist(points[p]["position"], points[n]["position"])
            if nd < best.get(n, 1e18):
                best[n] = nd
                heapq.heappush(todo, (nd, n))
    raise ValueError(f"no way along the lanes from {a} to {b}")


def cargo_caption(button_obj, cargo, destination, metres):
    """A cargo's button names the cargo, the town whose depot it goes to and its pay: "Soja » 2:
    R$ 1.600". The way's length along the roads is its third argument: a phone's two rows of
    buttons under the minimap have no room for it in the words."""
    c = button_obj["components"][0]
    c["captionKey"] = "cargo.offer"
    c["captionArgs"] = [f"@cargo.{CARGO_KEYS[cargo]}", str(destination + 1),
                        f"tenths:{metres / 1000:.1f}", f"money:{CARGO_PAY[cargo]}"]
    return button_obj


def depot_objects(t, points):
    (cx, cz), name = TOWNS[t]
    k = t + 1
    panel = f"depotPanel{k}"
    objs = [
        # The warehouse with its loading bays on the street side, where the panel opens.
        {"id": f"depot{k}", "name": f"Depósito {name}", "position": [cx, 0, cz + 62],
         "components": [box((30, 10, 14), center=(0, 5, 0)), model("warehouse", "Deposito")]},
        {"id": f"depot{k}Dock", "name": "Doca", "position": [cx, 0.6, cz + 53.5],
         "components": [box((28, 1.2, 3))]},
        {"id": f"depot{k}Sign", "name": "PlacaDeposito", "position": [cx, 8.3, cz + 52.7],
         "rotation": [-90, 0, 0], "scale": [1.2, 1, 0.25],
         "components": [mesh("plane", "PlacaDeposito", (1, 1, 1, 1)),
                        {"type": "CorRandom", "tempoParaTrocar": 2, "velocidadeCor": 2}]},
        # Where the GPS takes the player: the street in front of the depot.
        {"id": f"depot{k}Spot", "name": f"Destino Depósito {k}", "position": list(depot_spot(t))},
        volume(f"depot{k}Zone", f"ZonaDeposito{k}", (cx, 3, cz + 40), (50, 6, 22),
               {"type": "OffCanvas", "Canvas1": panel}),
        {"id": panel, "name": f"PainelDeposito{k}", "parent": "drivingUI", "active": False,
         "position": [0, 260, 0]},
    ]
    for c in range(7):
        # Taking a cargo here names the depot it goes to and routes the GPS there.
        to = cargo_destination(t, c)
        offer = button(f"depot{k}Cargo{c + 1}", f"Carga {CARGO_NAMES[c]}", panel,
                       [call("jobs", "Trabalho", f"SetCarga{c + 1}"),
                        call("deliveries", "Entregas", "Aceitar", to)],
                       (-360 + 100 * c, 0, 0))
        objs.append(cargo_caption(offer, c, to, route_metres(points, depot_spot(t),
                                                              depot_spot(to))))
    objs.append(button(f"depot{k}Deliver", "EntregarCarga", panel,
                       [call("jobs", "Trabalho", "EntregarCarga")], (400, 0, 0)))
    return objs


TEXTURE_FILES = {}  # file name under assets/textures -> bytes, written with the scenes


def road_sign(oid, name, at, heading, texture, material, size, lateral=9.0):
    """A sign on a post right of traffic going along `heading`, beyond the rail, facing it."""
    h = norm((heading[0], 0, heading[2]))
    foot = add(at, mul(right_of(h), lateral))
    width, height = size
    top = 2.4 + height
    return [
        {"id": oid, "name": name, "position": r3(add(foot, (0, top - height / 2, 0))),
         "rotation": [-90, round(yaw_of(h), 3), 0], "scale": r3((width / 10, 1, height / 10)),
         "components": [dict(model("plane", material, texture), color=[1, 1, 1, 1])]},
        # The post reaches down into the embankment under it.
        {"id": f"{oid}Post", "name": "PostePlaca", "position": r3(add(foot, (0, top / 2 - 1.5, 0))),
         "scale": r3((0.12, top / 2 + 1.5, 0.12)),
         "components": [mesh("cylinder", "PostePlaca", (0.55, 0.56, 0.58, 1))]},
    ]


def guide_signs(net):
    """Green signs: the town a highway reaches, near its end, for each direction; "toll
    ahead" 500 m before each plaza, both ways; the fuel station 1 km and 500 m before it."""
    objs = []
    for name, (ta, _), (tb, _), _, _ in HIGHWAYS:
        poly = highway(net, name)["poly"]
        total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
        for end, town, f in (("B", tb, 1 - 260 / total), ("A", ta, 260 / total)):
            q, e = at_fraction(poly, f)
            heading = e if end == "B" else mul(e, -1)
            label_text = TOWNS[town][1].upper()
            tex = f"sign_town_{town + 1}.png"
            TEXTURE_FILES[tex] = ART.guide_sign_png([label_text])
            objs += road_sign(f"{name}TownSign{end}", f"Placa {TOWNS[town][1]}", q, heading,
                              f"textures/{tex}", f"PlacaCidade{town + 1}", (3.2, 1.6))
        # Leaving a town, how far the next one is (to its wall, where the highway ends).
        for end, town, f in (("A", tb, 200 / total), ("B", ta, 1 - 200 / total)):
            q, e = at_fraction(poly, f)
            heading = e if end == "A" else mul(e, -1)
            km = f"{(total - 200) / 1000:.1f}".replace(".", ",")
            tex = f"sign_town_{town + 1}_{name}.png"
            TEXTURE_FILES[tex] = ART.guide_sign_png([TOWNS[town][1].upper(), f"{km} km"])
            objs += road_sign(f"{name}DistanceSign{end}", f"Placa {TOWNS[town][1]} {km} km", q,
                              heading, f"textures/{tex}", f"PlacaDistancia{name}{end}",
                              (3.2, 1.6))
    TEXTURE_FILES["sign_toll_500.png"] = ART.guide_sign_png(["PEDÁGIO", "500 m"])
    for oid, hw, f, _ in TOLLS:
        poly = highway(net, hw)["poly"]
        total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
        for end, g in (("A", f - 500 / total), ("B", f + 500 / total)):
            q, e = at_fraction(poly, g)
            heading = e if end == "A" else mul(e, -1)
            objs += road_sign(f"{oid}AheadSign{end}", "Placa Pedágio 500 m", q, heading,
                              "textures/sign_toll_500.png", "PlacaPedagio", (3.2, 1.6))
    hw, f = STATION
    poly = highway(net, hw)["poly"]
    total = sum(math.dist(a, b) for a, b in zip(poly, poly[1:]))
    # Coming from town 3 the station is just past the town's wall; from town 1 it is across
    # the road, announced well before.
    for metres, label_text, way in ((150, "150 m", -1), (1000, "1 km", 1), (500, "500 m", 1)):
        tex = f"sign_fuel_{metres}.png"
        TEXTURE_FILES[tex] = ART.guide_sign_png(["POSTO", label_text])
        q, e = at_fraction(poly, f + way * metres / total)
        objs += road_sign(f"stationAheadSign{metres}", f"Placa Posto {label_text}", q,
                          mul(e, -way), f"textures/{tex}", f"PlacaPosto{metres}", (3.2, 1.6))
    return objs


def toll_plaza(oid, n, p, yaw, rt, price):
    """A booth on an island between the two carriageways under a canopy, and a barrier
    across each carriageway from the rail to the island: with the rails on both sides, every
    lane passes an arm. The arms are solid for the player (traffic, on its own layer,
    passes) and rise as a truck that has paid comes."""
    objs = [
        {"id": oid, "name": f"Pedágio {n}", "position": r3(add(p, (0, 0.55, 0))),
         "rotation": [0, yaw, 0], "scale": [2.4, 1.2, 22],
         "components": [{"type": "Pedagio", "ValorPedagio": price, "PedagioPago": False},
                        box((1, 1, 1)), mesh("cube", "Ilha", (0.85, 0.85, 0.8, 1))]},
        {"id": f"{oid}Booth", "name": "Cabine", "parent": oid, "position": [0, 1.55, 0],
         "scale": [0.75, 2.2, 0.16],
         "components": [mesh("cube", "Cabine", (0.95, 0.75, 0.15, 1))]},
        {"id": f"{oid}BoothWindows", "name": "Janelas", "parent": oid,
         "position": [0, 2.3, 0], "scale": [0.8, 0.9, 0.14],
         "components": [mesh("cube", "Vidro", (0.35, 0.55, 0.7, 1))]},
        {"id": f"{oid}Canopy", "name": "Cobertura", "position": r3(add(p, (0, 6.8, 0))),
         "rotation": [0, yaw, 0], "scale": [19, 0.7, 12],
         "components": [mesh("cube", "Cobertura", (0.92, 0.92, 0.94, 1))]},
        {"id": f"{oid}CanopyBand", "name": "FaixaCobertura", "position": r3(add(p, (0, 6.3, 0))),
         "rotation": [0, yaw, 0], "scale": [19.2, 0.4, 12.2],
         "components": [mesh("cube", "FaixaPedagio", (0.1, 0.35, 0.75, 1))]},
    ]
    for side in (1, -1):
        objs.append({"id": f"{oid}Column{'R' if side > 0 else 'L'}", "name": "Pilar",
                     "position": r3(add(p, add(mul(rt, side * 8.6), (0, 3.0, 0)))),
                     "rotation": [0, yaw, 0], "scale": [0.6, 7.2, 0.6],
                     "components": [box((1, 1, 1)), mesh("cube", "Pilar", (0.7, 0.7, 0.72, 1))]})
    # Arm A bars the lane on the right of the highway's direction, arm B the other one.
    for suffix, side in (("", 1), ("B", -1)):
        post = add(p, mul(rt, side * 8.2))
        objs += [
            {"id": f"{oid}Post{suffix}", "name": "PosteCancela",
             "position": r3(add(post, (0, 1, 0))), "rotation": [0, yaw if side > 0 else yaw + 180, 0],
             "components": [mesh("cylinder", "Poste", (0.8, 0.8, 0.8, 1))]},
            {"id": f"{oid}Arm{suffix}", "name": "Cancela", "parent": f"{oid}Post{suffix}",
             "position": [0, 0.5, 0]},
            {"id": f"{oid}ArmBar{suffix}", "name": "Braco", "parent": f"{oid}Arm{suffix}",
             "layer": BARRIERS, "position": [-3.55, 0, 0], "scale": [7.1, 0.3, 0.3],
             "components": [box((1, 1, 1)), mesh("cube", "Cancela", (0.9, 0.1, 0.1, 1))]},
            volume(f"{oid}Gate{suffix}", "TriggerCancela", r3(add(p, (0, 3, 0))), (16, 6, 28),
                   {"type": "TriggerCancela", "Cancela": f"{oid}Arm{suffix}", "script": oid,
                    "RotateAberto": [0, 0, -80], "RotateFechado": [0, 0, 0],
                    "AbreCancela": False}, yaw),
        ]
    objs += [
        # The pay button shows on the approach, from either side.
        volume(f"{oid}Approach", "PracaPedagio", r3(add(p, (0, 3, 0))), (20, 6, 90),
               {"type": "OffCanvas", "Canvas1": f"{oid}Panel"}, yaw),
        {"id": f"{oid}Panel", "name": f"PainelPedagio{n}", "parent": "drivingUI",
         "active": False, "position": [360, 0, 0]},
        label(f"{oid}Price", "ValorPedagio", f"{oid}Panel", (0, 50, 0), f"Pedágio: {price:.0f}"),
        button(f"{oid}Pay", "PagarPedagio", f"{oid}Panel",
               [call(oid, "Pedagio", "CobrarPedagio")], (0, 0, 0)),
    ]
    return objs


def economy_objects(net):
    objs = []
    for oid, hw, f, price in TOLLS:
        p, d = at_fraction(highway(net, hw)["poly"], f)
        yaw = yaw_of(d)
        n = oid[-1]
        rt = right_of(norm((d[0], 0, d[2])))
        objs += toll_plaza(oid, n, p, yaw, rt, price)
    for oid, hw, f, limit, fine in RADARS:
        poly = highway(net, hw)["poly"]
        p, d = at_fraction(poly, f)
        rt = right_of(norm((d[0], 0, d[2])))
        # The trap reaches from rail to rail.
        objs.append(volume(oid, "Radar", r3(add(p, (0, 3, 0))), (2 * ART.RAIL + 0.4, 6, 4),
                           {"type": "Radar", "AvisoMulta": "fineWarning",
                            "VelocidadePermitida": limit, "Script": "truck",
                            "ValorMulta": fine}, yaw_of(d)))
        objs.append({"id": f"{oid}Pole", "name": "PosteRadar",
                     "position": r3(add(p, add(mul(rt, 8.6), (0, 2.5, 0)))),
                     "scale": [0.3, 2.5, 0.3],
                     "components": [mesh("cylinder", "Poste", (0.5, 0.5, 0.5, 1))]})
        objs.append({"id": f"{oid}Camera", "name": "CameraRadar",
                     "position": r3(add(p, add(mul(rt, 8.3), (0, 5.2, 0)))),
                     "rotation": [0, yaw_of(d), 0], "scale": [0.6, 0.5, 0.9],
                     "components": [mesh("cube", "CaixaRadar", (0.95, 0.95, 0.95, 1))]})
        # The limit on a sign before the radar, for each direction, in the speedometer's unit:
        # a face in km/h and one in mph (the radar's limit, converted, rounded down so that a
        # speed the sign allows is never fined), the one of the unit in use shown.
        mph = math.floor(limit * MPH_PER_KMH)
        TEXTURE_FILES[f"sign_limit_{limit:.0f}.png"] = ART.limit_sign_png(limit, "km/h")
        TEXTURE_FILES[f"sign_limit_{mph}mph.png"] = ART.limit_sign_png(mph, "mph")
        for side, g in (("A", f - 0.05), ("B", f + 0.05)):
            q, e = at_fraction(poly, g)
            heading = e if side == "A" else mul(e, -1)
            sign = road_sign(f"{oid}Sign{side}", f"Placa {limit:.0f} km/h", q, heading,
                             f"textures/sign_limit_{limit:.0f}.png", f"PlacaLimite{limit:.0f}",
                             (1.2, 1.2))
            face = dict(sign[0], id=f"{oid}Sign{side}Mph", name=f"Placa {mph} mph",
                        active=False, components=[dict(
                            model("plane", f"PlacaLimite{mph}mph",
                                  f"textures/sign_limit_{mph}mph.png"), color=[1, 1, 1, 1])])
            sign[0]["components"].append(
                {"type": "PlacaVelocidade", "Velocimetro": "truck",
                 "PlacaKmh": f"{oid}Sign{side}", "PlacaMph": f"{oid}Sign{side}Mph"})
            # The switch lives on the post, which stays active whichever face shows.
            sign[1]["components"].append(sign[0]["components"].pop())
            objs += sign + [face]
    objs += guide_signs(net)
    hw, f = STATION
    p, d = at_fraction(highway(net, hw)["poly"], f)
    rt = right_of(norm((d[0], 0, d[2])))
    yaw = yaw_of(d)
    for side in (-1, 1):
        for k, along in enumerate((-7.0, 7.0)):
            objs.append({"id": f"stationColumn{'R' if side > 0 else 'L'}{k}", "name": "Pilar",
                         "position": r3(add(p, add(add(mul(rt, 16 + side * 5), mul(d, along)),
                                                   (0, 2.75, 0)))),
                         "scale": [0.4, 5.6, 0.4],
                         "components": [box((1, 1, 1)), mesh("cube", "Pilar", (0.7, 0.7, 0.72, 1))]})
    for k, lateral in enumerate((13.5, 18.5)):
        objs.append({"id": f"stationIsland{k}", "name": "IlhaBomba",
                     "position": r3(add(p, add(mul(rt, lateral), (0, 0.1, 0)))),
                     "rotation": [0, yaw, 0], "scale": [1.4, 0.3, 8],
                     "components": [box((1, 1, 1)), mesh("cube", "Ilha", (0.85, 0.85, 0.8, 1))]})
        for j, along in enumerate((-2.0, 2.0)):
            objs.append({"id": f"stationPump{k}{j}", "name": "Bomba",
                         "position": r3(add(p, add(add(mul(rt, lateral), mul(d, along)),
                                                   (0, 1.15, 0)))),
                         "rotation": [0, yaw, 0], "scale": [0.7, 1.8, 1.0],
                         "components": [box((1, 1, 1)),
                                        mesh("cube", "Bomba", (0.85, 0.15, 0.1, 1))]})
    objs += [
        {"id": "stationSpot", "name": "Posto de combustível", "position": r3(p)},
        # On the lay-by's apron: the shop at the back, a canopy over two pump islands.
        {"id": "stationBuilding", "name": "Posto", "position": r3(add(p, add(mul(rt, 25), (0, 1.95, 0)))),
         "rotation": [0, yaw, 0], "scale": [4.5, 4, 14],
         "components": [box((1, 1, 1)), mesh("cube", "Posto", (0.93, 0.93, 0.95, 1))]},
        {"id": "stationShopBand", "name": "FaixaPosto",
         "position": r3(add(p, add(mul(rt, 22.7), (0, 3.3, 0)))), "rotation": [0, yaw, 0],
         "scale": [0.2, 0.8, 14], "components": [mesh("cube", "FaixaPosto", (0.1, 0.6, 0.2, 1))]},
        {"id": "stationCanopy", "name": "CoberturaPosto",
         "position": r3(add(p, add(mul(rt, 16), (0, 5.6, 0)))), "rotation": [0, yaw, 0],
         "scale": [12, 0.6, 20], "components": [mesh("cube", "Cobertura", (0.92, 0.92, 0.94, 1))]},
        {"id": "stationCanopyBand", "name": "FaixaCoberturaPosto",
         "position": r3(add(p, add(mul(rt, 16), (0, 5.2, 0)))), "rotation": [0, yaw, 0],
         "scale": [12.2, 0.35, 20.2], "components": [mesh("cube", "FaixaPosto", (0.1, 0.6, 0.2, 1))]},
        {"id": "stationSign", "name": "PlacaPosto", "position": r3(add(add(p, mul(rt, 10)),
                                                                      (0, 8, 0))),
         "components": [mesh("cube", "PlacaPosto", (0.1, 0.6, 0.2, 1)),
                        {"type": "Rotate", "x": 0, "y": 60, "z": 0}]},
        {"id": "stationSignPole", "name": "PostePlaca",
         "position": r3(add(add(p, mul(rt, 10)), (0, 3.75, 0))), "scale": [0.3, 3.75, 0.3],
         "components": [mesh("cylinder", "Poste", (0.5, 0.5, 0.5, 1))]},
        volume("stationZone", "ZonaPosto", r3(add(add(p, mul(rt, 10)), (0, 3, 0))), (38, 6, 50),
               {"type": "OffCanvas", "Canvas1": "fuelPanel"}, yaw),
        # The price board lights up as the truck comes near.
        {"id": "stationBoard", "name": "PainelPrecos", "active": False,
         "position": r3(add(add(p, mul(rt, 12)), (0, 4, 0))),
         "components": [mesh("plane", "Precos", (1, 0.9, 0.2, 1))]},
        volume("stationBoardZone", "MostrarPrecos", r3(add(p, (0, 3, 0))), (60, 6, 80),
               {"type": "Trigger", "Objeto": "stationBoard"}, yaw_of(d)),
    ]
    return objs


def garage_objects():
    gx, gz = GARAGE
    objs = [
        {"id": "garage", "name": "Garagem", "position": [gx, 0, gz]},
        # The shed, with the showroom on its forecourt facing the street.
        {"id": "garageYard", "name": "Patio", "parent": "garage", "position": [9.75, 0.03, 0],
         "scale": [20.5, 0.06, 34], "components": [mesh("cube", "Patio", (0.72, 0.71, 0.68, 1))]},
        {"id": "garageShell", "name": "Galpao", "parent": "garage", "position": [-12, 0, 0],
         "components": [box((24, 9, 30), center=(0, 4.5, 0)), model("garage", "Galpao")]},
        # The LED sign board stands on the roof over the doors, its foot in the roof's slope.
        {"id": "garageSign", "name": "LetreiroGaragem", "parent": "garage",
         "position": [-1.2, 10.15, 0], "scale": [0.3, 1.8, 12],
         "components": [mesh("cube", "LED", (1, 0, 0, 1))]},
        {"id": "garageSignLed", "name": "LedGaragem", "parent": "garage",
         "components": [dict({"type": "LedRGB", "Velocidade": 1.5, "Material": "garageSign",
                              "Value": "garageLedTime"},
                             **{f"Cor{i + 1}": c for i, c in enumerate(
                                 [[1, 0, 0, 1], [1, 0.5, 0, 1], [0, 1, 0, 1], [0, 0.4, 1, 1],
                                  [0.7, 0, 1, 1]])})]},
        {"id": "garageLedTime", "name": "LedTempo", "parent": "garageUI", "active": True,
         "position": [-560, 260, 0],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 2}]},
        {"id": "garageCam", "name": "CameraGaragem", "tag": "MainCamera", "parent": "garage",
         "position": [20, 3.5, -6], "rotation": [12, -67, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "cullingMask": WORLD_VIEW},
                        {"type": "ActiveSwitch"}]},
        {"id": "showroom", "name": "Vitrine", "parent": "garage", "position": [6, 0, 0]},
    ]
    for i in range(20):
        # The model on show stands on its own wheels, at its own wheelbase.
        wheelbase, _ = TRUCK_SHAPES[i]
        objs.append({"id": f"model{i}", "name": f"Modelo {TRUCK_NAMES[i]}", "parent": "showroom",
                     "rotation": [0, 150, 0],
                     "components": [model(f"truck{i:02}", f"Modelo{i}")]})
        if MODELS.has_trailer(i):
            objs.append(showroom_trailer(f"model{i}", i))
        for j, (wx, wz) in enumerate([(-HALF_TRACK, 0), (HALF_TRACK, 0),
                                      (-HALF_TRACK, -wheelbase), (HALF_TRACK, -wheelbase)]):
            objs.append({"id": f"model{i}Wheel{j}", "name": "Roda", "parent": f"model{i}",
                         "position": r3((wx, MODEL_WHEEL_RADIUS, wz)),
                         "rotation": [0, 180 if wx < 0 else 0, 0],
                         "components": [model("wheel00", "RodaVitrine")]})
    return objs


def mount(part):
    """Puts an object at the mount point `part` of the drivable truck's shown body."""
    return {"type": "VehicleMount", "mount": part, "vehicle": "truck"}


def showroom_trailer(parent, i):
    """Truck i's semi-trailer on show behind it, where its fifth wheel holds it."""
    front, back = MODELS.trailer_span(i)
    return {"id": f"{parent}Trailer", "name": "Carreta", "parent": parent,
            "position": r3((0, MODELS.HITCH_HEIGHT, (front + back) / 2)),
            "components": [model(f"truck{i:02}_trailer", f"Carreta{i}")]}


def trailer_objects():
    """The semi-trailer the selected truck pulls, a body of its own on the fifth wheel (layer
    "Trailer": no trigger sees it, so the rig meets each one once, as its tractor). Its Trailer
    shows the model of the selected truck's trailer and sizes the body from its data."""
    x, z = TRUCK_START
    objs = [
        {"id": "trailerRig", "name": "Semirreboque", "parent": "drivable",
         "components": [{"type": "Trailer", "tractor": "truck", "body": "trailer"}]},
        {"id": "trailer", "name": "Carreta", "parent": "trailerRig", "active": False,
         "layer": TRAILER_LAYER, "position": [x, TRUCK_Y, z - 8],
         "components": [{"type": "RigidBody", "mass": 20000, "angularDrag": 0.3},
                        box((2.5, 2.0, 10.0), center=(0, 1.0, 0))]},
    ]
    for i in range(20):
        if MODELS.has_trailer(i):
            objs.append({"id": f"trailer{i}", "name": f"truck{i:02}", "parent": "trailer",
                         "active": False,
                         "components": [model(f"truck{i:02}_trailer", f"Carreta{i}")]})
    return objs


def truck_objects():
    x, z = TRUCK_START
    wheels = [("wheelFL", -HALF_TRACK, FRONT_AXLE), ("wheelFR", HALF_TRACK, FRONT_AXLE),
              ("wheelRL", -HALF_TRACK, REAR_AXLE), ("wheelRR", HALF_TRACK, REAR_AXLE)]
    objs = [
        {"id": "drivable", "name": "CarrosProgramados", "active": False},
        {"id": "truck", "name": "Caminhão", "tag": "Player", "parent": "drivable",
         "position": [x, TRUCK_Y, z], "components": [
             {"type": "RigidBody", "mass": 4000, "angularDrag": 0.3},
             box((2.2, 1.4, 6.0), center=(0, 0.5, 0)),
             # The selected body's VehicleModel builds the rest from its model's data
             # (assets/config/vehicles.json): axles, mass, engine, gears, brakes, collider.
             {"type": "VehicleController", "halfTrack": HALF_TRACK, "frontAxle": FRONT_AXLE,
              "rearAxle": REAR_AXLE, "wheelObjects": [w[0] for w in wheels],
              "engineForce": 16000, "reverseForce": 8000, "brakeForce": 30000,
              "handbrakeForce": 30000, "maxSteerAngle": 32, "steerFadeSpeed": 14,
              "dragCoefficient": 2.0, "frictionSlip": 2.5, "rollInfluence": 0.05},
             {"type": "SpeedOMeter", "speedText": "speed", "previousText": "",
              "speedUnit": "kmh", "decimalPlaces": 0},
             # The diesel follows speed and throttle; tyres and brakes are heard as they work.
             {"type": "VehicleSound", "engineClip": "sounds/engine_loop.wav",
              "skidClip": "sounds/tyre_skid.wav", "brakeClip": "sounds/brake.wav",
              "idlePitch": 0.8, "maxPitch": 2.0, "idleVolume": 0.35, "maxVolume": 1.0,
              "gears": 6, "topSpeed": 28, "shiftRevs": 0.45, "throttleRevs": 0.3,
              "response": 8, "skidMinSlip": 2, "skidFullSlip": 7, "skidVolume": 0.8,
              "brakeMinSpeed": 4, "brakeVolume": 0.9},
             {"type": "AparenciaCaminhao",
              "Rodas": [f"wheelSet{k}_{j}" for k in range(WHEEL_SETS) for j in range(4)],
              "RodasPorConjunto": 4, "RodasPadrao": [f"wheelStock_{j}" for j in range(4)],
              **{fam: [f"sticker{fam}_{k}" for k in range(9)] for fam in STICKER_FAMILIES},
              "Px": "pxPart", "Aerofolio": "spoiler"}]},
    ]
    # One drivable body per truck of the garage; the selector keeps the selected one alone.
    # Each body is its model with the model's front axle on the controller's, on the ground
    # when the truck rests; its VehicleModel builds the controller from that model's data, so
    # the wheels follow the model's own axles.
    model_origin = [0, -REST_Y, FRONT_AXLE]
    for i in range(20):
        _, kind = TRUCK_SHAPES[i]
        body = {"type": "VehicleModel", "model": f"truck{i:02}"}
        if kind in ("tank", "trailer"):
            body["separateTrailer"] = True  # pulled by trailerRig
        objs.append({"id": f"truck{i}", "name": f"Cabine {TRUCK_NAMES[i]}", "parent": "truck",
                     "active": i == 0, "position": model_origin,
                     "components": [model(f"truck{i:02}", f"Cabine{i}"), body]})
    for oid, wx, wz in wheels:
        objs.append({"id": oid, "name": "Roda", "parent": "truck",
                     "position": r3((wx, PHYSICS_WHEEL_RADIUS - TRUCK_Y, wz))})
    # The wheel models face outwards with their spokes: the left ones turn round.
    for j, (oid, wx, _) in enumerate(wheels):
        turn = [0, 180 if wx < 0 else 0, 0]
        scale = [WHEEL_SCALE] * 3
        objs.append({"id": f"wheelStock_{j}", "name": "RodaOriginal", "parent": oid,
                     "rotation": turn, "scale": scale,
                     "components": [model("wheel00", "RodaOriginal")]})
        for k in range(WHEEL_SETS):
            objs.append({"id": f"wheelSet{k}_{j}", "name": f"Roda{k}", "parent": oid,
                         "active": False, "rotation": turn, "scale": scale,
                         "components": [model(f"wheel{k:02}", f"Roda{k}")]})
    for f, fam in enumerate(STICKER_FAMILIES):
        for k in range(9):
            oid = f"sticker{fam}_{k}"
            objs.append({"id": oid, "name": f"{fam} {k + 1}", "parent": "truck",
                         "active": False})
            objs += sticker_planes(oid, f, k)
    # The Px part and the spoiler fit whichever body is shown: each piece goes to its mount
    # point in that model's data (VehicleMount), so it sits on that cab and between its axles.
    objs += [
        {"id": "pxPart", "name": "Px", "parent": "truck", "active": False},
        {"id": "pxRoof", "name": "PxTeto", "parent": "pxPart",
         "components": [model("px", "Px"), mount("px")]},
        {"id": "pxSkirts", "name": "PxSaias", "parent": "pxPart",
         "components": [model("px_skirts", "PxSaias"), mount("pxSkirts")]},
        {"id": "spoiler", "name": "Aerofolio", "parent": "truck", "active": False,
         "components": [model("spoiler", "Aerofolio"), mount("spoiler")]},
    ]
    # Each cargo its own model, on the bed behind the cab (the bed is 1.2 m over the ground).
    for k, name in enumerate(ART.CARGO_FILES):
        MODEL_FILES[f"{name}.glb"] = ART.cargo_glb(name)
        objs.append({"id": f"cargo{k + 1}", "name": f"Carga {CARGO_NAMES[k]}", "parent": "truck",
                     "active": False, "position": [0, 0.05, -1.9],
                     "components": [model(name, f"Carga{k}")]})
    return objs


def driving_ui():
    objs = [
        {"id": "drivingUI", "name": "DrivingUI", "parent": "canvas", "active": False,
         "components": [{"type": "ActiveSwitch"}]},
        label("speed", "Velocimetro", "drivingUI", (520, -300, 0), size=36),
        {"id": "fuelGauge", "name": "BarraGasolina", "parent": "drivingUI",
         "position": [-520, -300, 0],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 100,
                         "wholeNumbers": False, "value": 100}]},
        label("fuelWarning", "AvisoSemGasolina", "drivingUI", (0, 200, 0),
              "Sem combustível! Vá ao posto.", active=False, size=32),
        label("fineWarning", "AvisoMulta", "drivingUI", (0, 140, 0),
              "Multa por excesso de velocidade!", active=False, size=32),
        {"id": "fuelPanel", "name": "PainelPosto", "parent": "drivingUI", "active": False,
         "position": [-360, -160, 0]},
        label("fuelPrice", "ValorCombustivel", "fuelPanel", (0, 40, 0)),
        label("fuelTotal", "TotalCombustivel", "fuelPanel", (0, 0, 0)),
        button("refuel", "Abastecer", "fuelPanel",
               [call("station", "Abastecer", "AbastecerTruck")], (0, -40, 0)),
        {"id": "camSwitch", "name": "TrocaCam", "parent": "drivingUI",
         "components": [{"type": "TrocaCam", "Camera1": "chaseCam", "Camera2": "orbitCam",
                         "Camera3": "followCam"}]},
        button("camButton", "BotaoCamera", "drivingUI",
               [call("camSwitch", "TrocaCam", "TrocarCam", 1)], (560, 320, 0)),
        {"id": "zoomSlider", "name": "Zoom", "parent": "drivingUI", "position": [560, 0, 0],
         "components": [{"type": "Slider", "minValue": 5, "maxValue": 20, "value": 10}]},
        {"id": "zoom", "name": "ZoomCamera", "parent": "drivingUI",
         "components": [{"type": "zoomcamera", "camera": "followCam", "zoom": "zoomSlider"}]},
        button("toGarage", "Garagem", "drivingUI",
               [call("menu", "Menu", "ChangeScene", "world")], (560, 240, 0)),
        button("pauseButton", "Pausa", "drivingUI",
               [call("settings", "Configuracoes", "AlternarPausa")], (480, 320, 0)),
        button("gpsButton", "GPS", "drivingUI",
               [call("destinationsPanel", "ActiveSwitch", "Toggle")], (400, 320, 0)),
        {"id": "destinationsPanel", "name": "Destinos", "parent": "drivingUI", "active": False,
         "position": [-560, 100, 0], "components": [{"type": "ActiveSwitch"}]},
        # Recover (and the key r): upright on the nearest lane after a short fade.
        captioned(button("recoverButton", "Recuperar", "drivingUI",
                         [call("recover", "Recuperar", "RecuperarCaminhao")], (200, 240, 0)),
                  "Recuperar caminhão"),
        # The recover's fade: a modal screen whose backdrop Recuperar darkens and clears.
        {"id": "recoverScreen", "name": "TelaRecuperar", "parent": "drivingUI", "active": False,
         "components": [{"type": "Stack", "anchor": "MiddleCenter", "vertical": True,
                         "modal": True, "backdrop": [0, 0, 0, 0]}]},
        label("recoverFade", "TextoRecuperar", "recoverScreen", (0, 80, 0),
              "Recuperando o caminhão...", size=32),
    ]
    for i, (oid, _) in enumerate(DESTINATIONS):
        objs.append(button(f"dest{i}", f"Destino {DESTINATION_NAMES[i]}", "destinationsPanel",
                           [call("destinations", "SeletorDestino", "Escolher", i),
                            call("destinationsPanel", "ActiveSwitch", "Hide")],
                           (0, -40 * i, 0)))
    for i in (1, 2, 3):
        objs.append(button(f"city{i}Button", f"Cidade{i}", "drivingUI",
                           [call("tpButtons", "TP_Script", f"City{i}")], (560, 200 - 60 * i, 0)))
    return objs


DESTINATIONS = [("town1Spot", 0), ("town2Spot", 1), ("town3Spot", 2), ("depot1Spot", 0),
                ("depot2Spot", 1), ("depot3Spot", 2), ("stationSpot", None), ("garageSpot", 0)]
DESTINATION_NAMES = ["Cidade 1", "Cidade 2", "Cidade 3", "Depósito 1", "Depósito 2",
                     "Depósito 3", "Posto", "Garagem"]


def garage_ui():
    objs = [
        {"id": "garageUI", "name": "GarageUI", "parent": "canvas",
         "components": [{"type": "ActiveSwitch"}]},
        {"id": "price", "name": "Price", "parent": "garageUI", "position": [0, -240, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 32, "color": [1, 1, 1, 1]}]},
        # Price or "owned" over the one main button (drive, or buy in the lock overlay).
        {"id": "garageBottom", "name": "GarageBottom", "parent": "garageUI",
         "components": [stack("LowerCenter", True, 0, 0)]},
        {"id": "lock", "name": "Cadeado", "parent": "garageBottom"},
        arrow(button("next", "Proximo", "garageUI", [call("selector", "SelectionCar", "Proximo")],
                     (520, 0, 0)), "next"),
        arrow(button("previous", "Anterior", "garageUI",
                     [call("selector", "SelectionCar", "Anterior")], (-520, 0, 0)), "previous"),
        button("toWorkshop", "Oficina", "garageUI",
               [call("levelLoader", "LevelLoader", "LoadLevel", "world_workshop")],
               (520, 320, 0)),
        button("about", "Sobre", "garageUI",
               [call("browser", "OpenBrowser", "OpenHTML", ABOUT_URL)], (520, 240, 0)),
        button("showInterstitial", "Anuncio", "garageUI",
               [call("ads", "AdManager", "ShowInterstitial")], (-520, 240, 0)),
        button("watchAd", "AssistirAnuncio", "garageUI",
               [call("ads", "AdManager", "WatchAd")], (-520, 160, 0)),
        {"id": "garageLedLabel", "name": "LuzesLetreiro", "parent": "garageUI",
         "components": [{"type": "Text", "fontSize": 20, "color": [1, 1, 1, 1],
                         "textKey": "garage.lights"}]},
        button("fpsToggle", "MostrarFPS", "garageUI",
               [call("settings", "Configuracoes", "AlternarFPS")], (-520, -160, 0), active=False),
        # The settings: the pause panel, which holds the frame-rate switch too.
        button("garageSettings", "Ajustes", "garageUI",
               [call("settings", "Configuracoes", "Pausar")], (520, 160, 0)),
    ]
    # A start button turns the drivable truck on, hides the garage and its camera and shows
    # the driving screen, whose camera switcher then brings up the chase camera.
    for i in range(20):
        op = f"Começar{i + 1:02d}"
        objs.append(button(f"start{i}", f"Começar{i}", "garageUI",
                           [call("selector", "SelectionCar", op),
                            call("garageUI", "ActiveSwitch", "Hide"),
                            call("garageCam", "ActiveSwitch", "Hide"),
                            call("drivingUI", "ActiveSwitch", "Show")],
                           (0, -300, 0), active=i == 0))
    for i in range(20):
        op = "Comprar0" if i == 0 else f"Comprar{i:02d}"
        objs.append(button(f"buy{i}", f"Comprar{i}", "lock",
                           [call("bar", "BarBloqueio", op)], (0, -300, 0), active=False))
        objs[-1]["components"][0]["icon"] = "lock"
    # The one main button, large: drive an owned truck, or buy a locked one.
    for o in objs:
        if o["id"].startswith(("start", "buy")):
            o["scale"] = [2.2, 1.3, 1]
    byid = {o["id"]: o for o in objs}
    byid["watchAd"]["components"][0]["icon"] = "play"
    # The card right after the price, so "owned" and the price stand in the same place.
    at = next(i for i, o in enumerate(objs) if o["id"] == "price") + 1
    return objs[:at] + truck_card() + objs[at:]


# ---- The selected truck's card: name, class, figures, "owned" or the price, the lock.
def arrow(b, icon):
    """A large arrow at the screen's side: a symbol, no words."""
    b["scale"] = [1.3, 2.2, 1]
    b["components"][0].update({"icon": icon, "caption": ""})
    return b


def truck_card():
    def text(oid, name, parent, size, key=None):
        t = label(oid, name, parent, (0, 0, 0), size=size)
        t["components"][0]["color"] = [1, 1, 1, 1]
        if key:
            t["components"][0]["textKey"] = key
        return t

    return [
        {"id": "truckCard", "name": "FichaCaminhao", "parent": "garageUI", "components": [
            {"type": "FichaCaminhao", "Nome": "truckName", "Classe": "truckClass",
             "Ficha": "truckStats", "Preco": "price", "Possuido": "owned", "Barra": "bar",
             "Modelos": [f"truck{i:02}" for i in range(20)]}]},
        text("truckName", "NomeCaminhao", "garageUI", 40),
        text("truckClass", "ClasseCaminhao", "garageUI", 24),
        text("truckStats", "DadosCaminhao", "garageUI", 24),
        text("owned", "NaGaragem", "garageUI", 32, "garage.owned"),
        # The padlock over a locked truck (a child of the lock overlay, shown with it).
        {"id": "lockArt", "name": "ArteCadeado", "parent": "lock"},
        {"id": "lockIcon", "name": "IconeCadeado", "parent": "lockArt", "position": [0, 40, 0],
         "scale": [1.2, 1.2, 1],
         "components": [{"type": "Image", "icon": "lock", "color": [1, 0.85, 0.2, 0.95]}]},
    ]


def cameras():
    return [
        {"id": "chaseCam", "name": "CameraChase", "tag": "MainCamera", "active": False,
         "position": [TRUCK_START[0], 3, TRUCK_START[1] - 7],
         "components": [{"type": "Camera", "fieldOfView": 60, "cullingMask": WORLD_VIEW},
                        {"type": "CamConfig", "car": "truck", "distance": 9, "height": 3.2}]},
        {"id": "orbitCam", "name": "CameraOrbit", "tag": "MainCamera", "parent": "truck",
         "active": False, "position": [0, 3, -10], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "cullingMask": WORLD_VIEW},
                        {"type": "CameraScript", "target": "truck", "minFov": 20,
                         "maxFov": 90, "sensitivity": 10}]},
        {"id": "followCam", "name": "CameraFollow", "tag": "MainCamera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 60, "cullingMask": WORLD_VIEW},
                        {"type": "VehicleCamera", "target": "truck", "distance": 10,
                         "height": 3.5}]},
        # Each truck's cameras from its model's framing, whenever the body changes.
        {"id": "framing", "name": "Enquadramento", "components": [
            {"type": "Enquadramento", "Veiculo": "truck", "Perseguicao": "chaseCam",
             "Seguir": "followCam", "Orbita": "orbitCam", "Zoom": "zoomSlider"}]},
        # The minimap rides above the truck, looking down, and draws the route and icons in
        # the top of the screen, right of the middle (clear of the button columns).
        {"id": "minimapCam", "name": "CameraMinimapa", "parent": "truck",
         "position": [0, 150, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 120,
                         "depth": 1, "rect": [0.6, 0.62, 0.21, 0.34],
                         "cullingMask": MINIMAP_VIEW}]},
    ]


def gps_objects(points):
    objs = [
        {"id": "gps", "name": "GPS", "components": [
            {"type": "RouteDrawer", "materialLinha": {"name": "LinhaGPS",
                                                      "color": [0.1, 0.55, 1.0, 1.0]},
             "larguraLinha": 5},
            {"type": "GPS", "playerReal": "truck", "playerIcone": "playerIcon",
             "distanciadestino": 20, "mostrarGizmos": False,
             "points": [{"origin": 0, "neighbours": p["neighbours"], "position": p["position"],
                         "weight": 0} for p in points]}]},
        {"id": "minimap", "name": "Minimapa"},
        {"id": "playerIcon", "name": "IconeJogador", "parent": "minimap", "layer": ICON_LAYER,
         "components": [mesh("plane", "IconeJogador", (1, 1, 1, 1))]},
        {"id": "destinations", "name": "SeletorDestino", "components": [
            {"type": "SeletorDestino", "gps": "gps", "origem": "truck",
             "Destinos": [d for d, _ in DESTINATIONS]}]},
    ]
    icons = []
    for i, (oid, _) in enumerate(DESTINATIONS):
        icons.append(f"icon{i}")
        objs.append({"id": f"icon{i}", "name": f"Icone {DESTINATION_NAMES[i]}",
                     "parent": "minimap", "layer": ICON_LAYER,
                     "components": [mesh("plane", "IconeDestino", (1, 0.8, 0, 1))]})
    objs.append({"id": "icons", "name": "Icones", "components": [
        {"type": "BillBoardIcones", "icones": icons, "cameraMinimapa": "minimapCam"}]})
    return objs


# The driving HUD's own pieces: the minimap and the lines under it, the fuel icon, the toasts.
PLACE_KEYS = ["hud.place.town1", "hud.place.town2", "hud.place.town3", "hud.place.depot1",
              "hud.place.depot2", "hud.place.depot3", "hud.place.station", "hud.place.garage"]
TOAST_CARGO_KEYS = [f"cargo.{k}" for k in CARGO_KEYS]


def hud_objects():
    def line(oid, name, size):
        o = label(oid, name, "drivingUI", (0, 0, 0), size=size)
        o["components"][0]["color"] = [1, 1, 1, 1]
        return o
    toast = line("toast", "Aviso", 30)
    return [
        {"id": "minimapView", "name": "MinimapaTela", "parent": "drivingUI",
         "components": [{"type": "MapView", "width": 320, "height": 220, "span": 500}]},
        line("routeInfo", "Rota", 20),
        line("nextTurn", "ProximaCurva", 20),
        {"id": "fuelIcon", "name": "IconeCombustivel", "parent": "drivingUI",
         "components": [{"type": "Icon", "icon": "fuel", "color": [1, 0.75, 0.2, 1],
                         "size": 36}]},
        toast,
        {"id": "minimapFeed", "name": "MapaGPS", "parent": "drivingUI", "components": [{
            "type": "MapaGPS", "gps": "gps", "Mapa": "minimapView", "Velocimetro": "truck",
            "Lugares": [d for d, _ in DESTINATIONS], "NomesLugares": PLACE_KEYS, "Cidades": 3,
            "Destino": "routeInfo", "ProximaCurva": "nextTurn", "VelocidadePlanejada": 40}]},
        {"id": "touchLayout", "name": "ControlesToque",
         "components": [{"type": "ControlesToque", "Layout": 0,
                         "Botoes": ["touchLayout0", "touchLayout1"]}]},
        {"id": "toasts", "name": "Avisos", "parent": "drivingUI", "components": [{
            "type": "Avisos", "Mensagem": "toast", "Duracao": 3.5,
            "Pedagios": [t[0] for t in TOLLS], "Radares": [r[0] for r in RADARS],
            "Trabalhos": "jobs", "NomesCargas": TOAST_CARGO_KEYS, "Combustivel": "fuel",
            "Posto": "station"}]},
    ]


def hud_look(objs):
    """The speed in large white figures; the 3D minimap's camera gives way to the drawn map."""
    byid = {o["id"]: o for o in objs}
    # Bottom right, top to bottom: the fuel icon over its gauge, then the speed.
    objs.remove(byid["fuelIcon"])
    objs.remove(byid["speed"])
    at = objs.index(byid["fuelGauge"])
    objs[at:at + 1] = [byid["fuelIcon"], byid["fuelGauge"], byid["speed"]]
    wallet = byid["wallet"]["components"][0]
    wallet["fontSize"] = 34
    wallet["color"] = [1, 1, 1, 1]
    speed = byid["speed"]["components"][0]
    speed["fontSize"] = 56
    speed["color"] = [1, 1, 1, 1]
    warning = byid["fuelWarning"]["components"][0]
    warning["fontSize"] = 36
    warning["color"] = [1, 0.35, 0.25, 1]
    for c in byid["minimapCam"]["components"]:
        if c["type"] == "Camera":
            c["enabled"] = False


# The cab strip's pictures, each beside its word.
CAB_ICONS = {"camButton": "camera", "portaButton": "trunk", "doorButton": "door",
             "hornButton": "horn", "hornStopButton": "hornOff", "mufflerButton": "muffler"}


def hud_stacks(objs):
    """The top right buttons keep clear of the minimap, and the road's panels of the speed and
    fuel column, however large they are drawn."""
    panels = ["fuelPanel", "toll1Panel", "toll2Panel"]
    for o in objs:
        if o["id"] == "hudTopRight" or o["id"] in panels:
            stack = next(c for c in o["components"] if c["type"] == "Stack")
            stack["clearOf"] = "hudMap" if o["id"] == "hudTopRight" else "hudSpeed"
        # A depot's offers are a choice made standing still: over the road, in the middle.
        if o["id"] in ("depotPanel1", "depotPanel2", "depotPanel3"):
            stack = next(c for c in o["components"] if c["type"] == "Stack")
            stack.update({"anchor": "MiddleCenter", "modal": True})
            stack.pop("offsetY", None)
    for o in objs:
        if o["id"] in CAB_ICONS:
            next(c for c in o["components"] if c["type"] == "Button")["icon"] = CAB_ICONS[o["id"]]
    # The on-screen steering's two layouts, chosen in the pause panel, after the view's options.
    at = max(i for i, o in enumerate(objs) if o.get("parent") == "pauseView") + 1
    objs[at:at] = [button(f"touchLayout{k}", name, "pauseView",
                          [call("touchLayout", "ControlesToque", "Definir", k)], (0, 0, 0))
                   for k, name in enumerate(["ToqueBotoes", "ToqueVolante"])]


def place_spots(objs, points):
    """Town spots (teleport targets, destinations) on the lane points nearest to them."""
    spots = {}
    for t, ((cx, cz), _) in enumerate(TOWNS):
        spots[f"town{t + 1}Spot"] = (cx + GRID[2] + 3.0, 0.0, cz)  # avenue, northbound lane
    spots["garageSpot"] = (TRUCK_START[0], 0.0, TRUCK_START[1] + 10)
    byid = {o["id"]: o for o in objs}
    for oid, p in spots.items():
        byid_obj = {"id": oid, "name": oid, "position": r3(p)}
        if oid in byid:
            byid[oid].update(byid_obj)
        else:
            objs.append(byid_obj)
    # The icons sit on their places.
    for i, (oid, _) in enumerate(DESTINATIONS):
        pos = next(o for o in objs if o["id"] == oid)["position"]
        byid[f"icon{i}"]["position"] = [pos[0], 0.5, pos[2]]
    # Teleport targets lift the truck onto its wheels.
    for t in range(3):
        objs.append({"id": f"tp{t + 1}", "name": f"TP Cidade {t + 1}",
                     "position": r3(add(spots[f"town{t + 1}Spot"], (0, TRUCK_Y + 0.3, 0)))})


def fit_truck_parts(objs):
    """The tailgate and the speaker box as models at their mount points on the shown body: the
    tailgate closes the back of the load and drops open; the speaker box stands behind it, its
    cone on the face towards the tail."""
    byid = {o["id"]: o for o in objs}
    lid = byid["trunkLid"]
    lid.pop("position")
    lid.pop("scale")
    lid["components"] = [model("tailgate", "Tampa")]
    box = byid["speakerBox"]
    box.pop("position")
    box.pop("rotation")
    box["components"] = [model("speaker_box", "CaixaSom")] + box["components"]
    # On a rig both ride on the trailer's body: their fitters stay on the truck, which is
    # always active, and move them between the two.
    for oid, part in (("trunkLid", "tailgate"), ("speakerBox", "speaker")):
        objs.append({"id": f"{oid}Mount", "name": f"Encaixe {byid[oid]['name']}",
                     "parent": "truck",
                     "components": [dict(mount(part), part=oid, trailer="trailer")]})
    cone = byid["speakerCone"]
    cone["rotation"] = [90, 0, 0]
    cone["scale"] = [0.7, 0.04, 0.7]


def effects_objects(culled):
    """The driving drive's lights, speaker and cab controls, on the world's truck."""
    spec = importlib.util.spec_from_file_location("driving_scene_extras",
                                                  TOOLS / "driving_scene_extras.py")
    extras = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(extras)
    objs = extras._lights() + extras._speaker() + extras._cab_controls()
    fit_truck_parts(objs)
    for o in objs:
        if o.get("parent") == "canvas":
            o["parent"] = "drivingUI"
        # On the road the speaker plays the radio's song, with its heavy bass line.
        for c in o.get("components", []):
            if c.get("clip") == "sounds/music_loop.wav":
                c["clip"] = "sounds/radio_song.wav"
    (cx, cz), _ = TOWNS[0]
    objs += [
        # A remote picture on a billboard at the edge of town 1, and adverts in the garage.
        {"id": "billboard", "name": "Outdoor", "position": [cx + 150, 8, cz + 20],
         "rotation": [0, -90, 0], "scale": [12, 6, 1],
         "components": [mesh("plane", "Outdoor", (1, 1, 1, 1)), {"type": "URL_texture"}]},
        {"id": "ads", "name": "AdManager", "components": [
            {"type": "AdManager"},
            {"type": "AdOverlay", "closeButton": "adClose", "picture": "adArt"}]},
        # What a full-screen advert shows under its close button (in its panel, drawn first).
        {"id": "adArt", "name": "ArteAnuncio", "parent": "adScreen", "active": False},
        {"id": "adPicture", "name": "FundoAnuncio", "parent": "adArt", "scale": [11.5, 6.0, 1],
         "components": [{"type": "Image", "color": [0.16, 0.42, 0.78, 1],
                         "fillMethod": "Horizontal"}]},
        dict(label("adTitle", "TituloAnuncio", "adArt", (0, 60, 0), size=56),
             components=[{"type": "Text", "fontSize": 56, "color": [1, 1, 1, 1],
                          "textKey": "ad.title"}]),
        dict(label("adBody", "TextoAnuncio", "adArt", (0, -20, 0), size=28),
             components=[{"type": "Text", "fontSize": 28, "color": [1, 1, 1, 1],
                          "textKey": "ad.body"}]),
        button("adClose", "FecharAnuncio", "canvas",
               [call("ads", "AdOverlay", "Close")], (600, 340, 0), active=False),
        {"id": "browser", "name": "OpenBrowser", "components": [{"type": "OpenBrowser"}]},
        {"id": "fps", "name": "FPS", "parent": "canvas", "active": False,
         "components": [{"type": "FPSDisplay"}]},
        # Teleports: the town buttons, and a portal at the far edge of town 3 back to town 1.
        {"id": "tpButtons", "name": "TP", "parent": "drivingUI",
         "components": [{"type": "TP_Script", "Target": "truck", "TPLoc1": "tp1",
                         "TPLoc2": "tp2", "TPLoc3": "tp3"}]},
        volume("portal3", "Portal", (TOWNS[2][0][0] - 120, 3, TOWNS[2][0][1] + 132), (16, 6, 6),
               {"type": "Teleporting", "teleportTarget": "tp1", "thePlayer": "truck"}),
        {"id": "portal3Arch", "name": "ArcoPortal",
         "position": [TOWNS[2][0][0] - 120, 6, TOWNS[2][0][1] + 132],
         "components": [mesh("cube", "Portal", (0.3, 0.1, 0.8, 1))]},
    ]
    # Culling of each town's trees, run while driving (it needs the player at its start).
    for t, trees in enumerate(culled):
        objs.append({"id": f"culling{t + 1}", "name": f"Otimizacao {t + 1}", "parent": "drivable",
                     "components": [{"type": "Otimizacao", "_OBJETOS": trees,
                                     "DistanciaMaxima": 300}]})
    return objs


def run_objects():
    """What drives the drive: fuel, jobs, settings, traffic, the store and the flow."""
    return [
        {"id": "fuel", "name": "Gasolina", "parent": "drivable", "components": [{
            "type": "Gasolina", "GasolinaTruck": 100, "Velocidade": FUEL_RATE,
            "PrecoLitro": FUEL_PRICE, "PrecoTotal": 0, "GasolinaUI": "fuelGauge",
            "AvisoAcabouGasolina": "fuelWarning", "Script": "station"}]},
        {"id": "station", "name": "Posto", "parent": "drivable", "components": [{
            "type": "Abastecer", "enabled": False, "Script": "fuel", "Abastecendo": False,
            "ValorCombustivel": "fuelPrice", "TotalCombustivel": "fuelTotal"}]},
        {"id": "recover", "name": "Recuperar", "parent": "drivable", "components": [{
            "type": "Recuperar", "Veiculo": "truck", "gps": "gps", "Tela": "recoverScreen"}]},
        # An empty tank cuts the engine; the pump holds the truck while it fills, in a time lapse.
        {"id": "tank", "name": "Tanque", "parent": "drivable", "components": [{
            "type": "Tanque", "Combustivel": "fuel", "Posto": "station", "Veiculo": "truck",
            "AceleraTempo": FUEL_TIME_LAPSE}]},
        {"id": "deliveries", "name": "Entregas", "components": [{
            "type": "Entregas", "Trabalhos": "jobs", "Seletor": "destinations",
            "Entregar": [f"depot{k}Deliver" for k in (1, 2, 3)],
            "EntradaDoDeposito": [3, 4, 5]}]},
        {"id": "jobs", "name": "Trabalho", "components": [{
            "type": "Trabalho", "Cargas": [f"cargo{k + 1}" for k in range(7)], "IdCarga": 0,
            "ValorCargas": CARGO_PAY}]},
        {"id": "traffic", "name": "Trafego", "parent": "drivable", "components": [{
            # 72 km/h: on the highways the cars keep ahead of a truck that keeps the limits.
            "type": "GeradorTrafego", "gps": "gps", "Jogador": "truck", "Quantidade": 20,
            "VelocidadeMaxima": 20, "DistanciaVisivel": 250,
            "RaioMaximo": 700}]},
        {"id": "settings", "name": "Configuracoes", "components": [{
            "type": "Configuracoes", "Velocimetro": "truck",
            "Radares": [r[0] for r in RADARS], "Veiculo": "truck", "Gerador": "traffic",
            "FPS": "fps", "Culling": [f"culling{t + 1}" for t in range(3)],
            "PainelPausa": "pausePanel"}]},
        {"id": "pausePanel", "name": "PainelPausa", "parent": "canvas", "active": False},
        button("resume", "Continuar", "pausePanel",
               [call("settings", "Configuracoes", "Continuar")], (0, 0, 0)),
    ] + pause_menu() + [
        {"id": "menu", "name": "Menu", "components": [{"type": "Menu"}]},
        {"id": "levelLoader", "name": "LevelLoader", "components": [{"type": "LevelLoader"}]},
        # The selector runs before the bar: for a locked truck the bar has the last word on
        # the start buttons both of them set.
        {"id": "selector", "name": "Selector", "components": [{
            "type": "SelectionCar", "BotaoProximo": "next", "BotaoAnterior": "previous",
            "Veiculos": [f"model{i}" for i in range(20)],
            "VeiculosProgramados": [f"truck{i}" for i in range(20)],
            "BotaoComeçar": [f"start{i}" for i in range(20)],
            "CarrosProgramadosObject": "drivable", "QuantidadeVeiculos": 19}]},
        {"id": "bar", "name": "PurchaseBar", "components": [{
            "type": "BarBloqueio", "BotoesComecar": [f"start{i}" for i in range(20)],
            "BotoesComprar": [f"buy{i}" for i in range(20)], "BlocksCar": "lock",
            "BoolsCars": [i == 0 for i in range(20)], "ValorVeiculos": PRICES,
            "ValorVeiculoUI": "price"}]},
    ]


def pause_menu():
    """The settings a player changes while paused, a row each between the title and the
    resume button; each option is marked while it is the current choice."""
    def row(rid):
        return {"id": rid, "name": rid[0].upper() + rid[1:], "parent": "pausePanel",
                "components": [stack("UpperCenter", False, 0, 0)]}

    def option(oid, parent, key, args, operation, argument, setting, value):
        b = button(oid, oid, parent, [call("settings", "Configuracoes", operation, argument)],
                   (0, 0, 0))
        b["components"][0]["captionKey"] = key
        if args:
            b["components"][0]["captionArgs"] = args
        if setting:
            b["components"].append({"type": "AjusteNaTela", "Ajustes": "settings",
                                    "Ajuste": setting, "Valor": value})
        return b

    def slider(oid, parent, key, setting):
        caption = label(f"{oid}Label", f"{oid}Label", parent, (0, 0, 0), size=20)
        caption["components"][0].update({"textKey": key, "color": [1, 1, 1, 1]})
        return [caption, {"id": oid, "name": oid, "parent": parent, "components": [
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1},
            {"type": "AjusteNaTela", "Ajustes": "settings", "Ajuste": setting}]}]

    out = [row("pauseSound")]
    out += slider("masterVolume", "pauseSound", "settings.sound", "VolumeGeral")
    out += slider("musicVolume", "pauseSound", "settings.music", "VolumeMusica")
    out.append(row("pauseView"))
    out += [option("unitKmh", "pauseView", "settings.unitKmh", None, "DefinirUnidade", 1,
                   "Unidade", 1),
            option("unitMph", "pauseView", "settings.unitMph", None, "DefinirUnidade", 0,
                   "Unidade", 0),
            option("pauseFps", "pauseView", "settings.fps", None, "AlternarFPS", None,
                   "MostrarFPS", 1),
            option("keysReset", "pauseView", "settings.defaultKeys", None, "RedefinirTeclas",
                   None, None, 0)]
    out.append(row("pauseLanguage"))
    out += [option(f"locale{i}", "pauseLanguage", key, None, "DefinirIdioma", i, "Idioma", i)
            for i, key in enumerate(["settings.deviceLanguage", "language.pt_BR",
                                     "language.en_US", "language.es_ES"])]
    out.append(row("pauseQuality"))
    out += [option(f"quality{q}", "pauseQuality", key, None, "DefinirQualidade", q,
                   "Qualidade", q)
            for q, key in enumerate(["settings.qualityLow", "settings.qualityMedium",
                                     "settings.qualityHigh"])]
    out.append(row("pauseTraffic"))
    out += [option(f"traffic{n}", "pauseTraffic", "settings.traffic", [str(n)], "DefinirTrafego",
                   n, "Trafego", n) for n in (0, 10, 20, 50)]
    # The chase camera's distance and the truck lights' cycle, each after its words, on the
    # sound's line.
    for oid, key in (("zoomSlider", "settings.zoom"), ("ledSlider", "settings.lights")):
        caption = label(f"{oid}Label", f"{oid}Label", "pauseSound", (0, 0, 0), size=20)
        caption["components"][0].update({"textKey": key, "color": [1, 1, 1, 1]})
        out.append(caption)
    return out


# ---- First-run hints: one short panel at a time in the middle of the screen (over the truck,
# clear of the edges' controls), each put away for good with a tap.
HINTS = [("hintDrive", "hint.drive", "drivingUI"), ("hintMoney", "hint.money", "drivingUI"),
         ("hintGps", "hint.gps", "drivingUI"), ("hintDepots", "hint.depots", "drivingUI"),
         ("hintPump", "hint.pump", "fuelPanel")]


def first_run_hints():
    objs = [{"id": "hints", "name": "DicasIniciais", "components": [{
        "type": "DicasIniciais", "Dicas": [h[0] for h in HINTS],
        "Quando": [h[2] for h in HINTS]}]}]
    for oid, key, _ in HINTS:
        objs += [
            {"id": oid, "name": oid[0].upper() + oid[1:], "parent": "canvas", "active": False,
             "components": [{"type": "Stack", "anchor": "MiddleCenter", "vertical": True}]},
            # A dark card under the words (not a member of the column: a child of a child).
            {"id": f"{oid}Card", "name": f"{oid}Card", "parent": oid},
            {"id": f"{oid}Back", "name": f"{oid}Back", "parent": f"{oid}Card",
             "scale": [10.0, 1.7, 1],
             "components": [{"type": "Image", "color": [0.05, 0.07, 0.12, 0.8],
                             "fillMethod": "Horizontal"}]},
            {"id": f"{oid}Text", "name": f"{oid}Text", "parent": oid,
             "components": [{"type": "Text", "fontSize": 30, "color": [1, 1, 1, 1],
                             "textKey": key}]},
            button(f"{oid}Ok", "FecharAviso", oid, [call("hints", "DicasIniciais", "Dispensar")],
                   (0, 0, 0)),
        ]
    return objs


def world_scene():
    rng = random.Random(7)
    net = build_network()
    points = lanes(net)
    towns, culled = town_objects(rng)
    objs = [
        {"id": "store", "name": "DataStore", "tag": "DATA", "components": [{"type": "DataGame"}]},
        # The ground's collider is flat (the walls and rails keep the truck where it is);
        # the terrain model rises only away from the roads and towns.
        {"id": "ground", "name": "Chao", "position": [GROUND_CENTRE[0], -0.5, GROUND_CENTRE[1]],
         "components": [box((GROUND_SIZE, 1, GROUND_SIZE))]},
        {"id": "terrain", "name": "Terreno",
         "components": [dict(model("terrain", "Grama", "textures/grass.png"), color=[1, 1, 1, 1])]},
        {"id": "roads", "name": "Estradas"},
        {"id": "canvas", "name": "Canvas"},
        {"id": "wallet", "name": "Wallet", "parent": "canvas", "position": [-560, 320, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 28},
                        {"type": "Dinheiro", "DinheiroUI": "wallet"}]},
    ]
    objs += garage_ui() + driving_ui() + garage_objects() + truck_objects() + trailer_objects()
    objs += cameras()
    objs += road_objects(net) + walls() + towns
    for t in range(3):
        objs += depot_objects(t, points)
    objs += economy_objects(net) + gps_objects(points) + effects_objects(culled)
    objs += run_objects() + hud_objects() + first_run_hints()
    hud_look(objs)
    place_spots(objs, points)
    arrange_interface(objs)
    hud_stacks(objs)
    MODEL_FILES["terrain.glb"] = ART.terrain_glb(GROUND_CENTRE, GROUND_SIZE,
                                                 lambda x, z: open_distance(net, x, z))
    return {"name": "world", "objects": objs}, points


def open_distance(net, x, z):
    """How far (x, z) is from the nearest road or town: the terrain stays flat near them."""
    best = 1e9
    for t in range(len(TOWNS)):
        x0, z0, x1, z1 = town_rect(t)
        dx, dz = max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1)
        best = min(best, math.hypot(dx, dz))
    for road in net.roads:
        if road["kind"] == "highway":
            for p in road["poly"][::4]:
                best = min(best, math.hypot(p[0] - x, p[2] - z))
    return best


# The interface in rows and columns anchored to the screen's edges (engine "Stack"): a stack's
# children line up from its corner, so nothing overlaps from a 4:3 tablet to a 21:9 phone.
# (stack id, parent, anchor, vertical, offset x, offset y, [widget ids in order])
INTERFACE_STACKS = [
    ("hudMoney", "canvas", "UpperLeft", True, 0, 0, ["wallet"]),
    ("garageTopLeft", "garageUI", "UpperLeft", True, 0, 64, ["garageLedLabel", "garageLedTime"]),
    ("garageOffers", "garageUI", "LowerLeft", True, 0, 0, ["watchAd", "showInterstitial"]),
    ("garageTopRight", "garageUI", "UpperRight", False, 0, 0,
     ["toWorkshop", "about", "garageSettings"]),
    ("garagePrevious", "garageUI", "MiddleLeft", True, 0, 0, ["previous"]),
    ("garageNext", "garageUI", "MiddleRight", True, 0, 0, ["next"]),
    ("garageCard", "garageUI", "UpperCenter", True, 0, 0, ["truckName", "truckClass",
                                                           "truckStats"]),
    ("garagePrice", "garageBottom", "LowerCenter", True, 0, 0, ["price", "owned"]),
    ("garageStart", "garageBottom", "LowerCenter", True, 0, 0, [f"start{i}" for i in range(20)]),
    # The minimap in the top right corner, the buttons to its left.
    ("hudMap", "drivingUI", "UpperRight", True, 0, 0, ["minimapView", "routeInfo", "nextTurn"]),
    ("hudTopRight", "drivingUI", "UpperRight", False, 0, 0,
     ["recoverButton", "gpsButton", "pauseButton"]),
    ("hudMessages", "drivingUI", "UpperCenter", True, 0, 90,
     ["fuelWarning", "fineWarning", "toast"]),
    ("hudSpeed", "drivingUI", "LowerRight", True, 0, 0, ["fuelIcon", "fuelGauge", "speed"]),
    ("hudCab", "drivingUI", "LowerLeft", False, 0, 0,
     ["camButton", "portaButton", "doorButton", "hornButton", "hornStopButton",
      "mufflerButton"]),
    # The full-screen advert covers everything; its close button sits in the top right corner.
    ("adScreen", "canvas", "UpperRight", True, 0, 0, ["adClose"], True),
]
# Panels that are stacks themselves: (panel id, anchor, vertical, offset x, offset y).
INTERFACE_PANELS = [
    ("fuelPanel", "LowerCenter", True, 0, 100),
    ("toll1Panel", "LowerCenter", True, 0, 100),
    ("toll2Panel", "LowerCenter", True, 0, 100),
    ("depotPanel1", "LowerCenter", False, 0, 100),
    ("depotPanel2", "LowerCenter", False, 0, 100),
    ("depotPanel3", "LowerCenter", False, 0, 100),
    ("pausePanel", "MiddleCenter", True, 0, 0, True),
    # The GPS button opens the destinations; choosing one closes them.
    ("destinationsPanel", "MiddleCenter", False, 0, 0, True),
    ("lock", "LowerCenter", True, 0, 0),
]


def stack(anchor, vertical, ox, oy, modal=False):
    c = {"type": "Stack", "anchor": anchor, "vertical": vertical}
    if modal:
        c["modal"] = True
    if ox:
        c["offsetX"] = ox
    if oy:
        c["offsetY"] = oy
    return c


def arrange_interface(objs):
    byid = {o["id"]: o for o in objs}
    # The map panel (the GPS button's) holds the teleports and the way back to the garage.
    for m in ["city1Button", "city2Button", "city3Button", "toGarage"]:
        byid[m]["parent"] = "destinationsPanel"
        byid[m]["components"][0]["onClick"].append(
            call("destinationsPanel", "ActiveSwitch", "Hide"))
    byid["toGarage"]["components"][0]["captionKey"] = "button.backToGarage"
    # The camera zoom and the lights' pace are settings, in the pause panel.
    for m in ["zoomSlider", "ledSlider"]:
        byid[m]["parent"] = "pauseSound"
        # Each slider right after its words, so the row reads "Zoom [----]".
        objs.remove(byid[m])
        objs.insert(next(i for i, o in enumerate(objs) if o["id"] == f"{m}Label") + 1, byid[m])
    for oid, anchor, vertical, ox, oy, *modal in INTERFACE_PANELS:
        byid[oid].setdefault("components", []).append(stack(anchor, vertical, ox, oy, *modal))
    for sid, parent, anchor, vertical, ox, oy, members, *modal in INTERFACE_STACKS:
        # Right after its last member, so the stack draws where its widgets did.
        at = max(next(i for i, o in enumerate(objs) if o["id"] == m) for m in members)
        at = max(at, next(i for i, o in enumerate(objs) if o["id"] == parent)) + 1
        objs.insert(at, {"id": sid, "name": sid[0].upper() + sid[1:], "parent": parent,
                         "components": [stack(anchor, vertical, ox, oy, *modal)]})
        for m in members:
            byid[m]["parent"] = sid
    # The pause panel's title line, first in its column: the title, and the resume button.
    at = next(i for i, o in enumerate(objs) if o["id"] == "pausePanel") + 1
    title = label("pauseTitle", "Titulo", "pauseTitleBox", (0, 0, 0), "Pausa", size=40)
    title["components"][0]["color"] = [1, 1, 1, 1]
    resume = objs.pop(next(i for i, o in enumerate(objs) if o["id"] == "resume"))
    resume["parent"] = "pauseTitleBox"
    objs[at:at] = [{"id": "pauseTitleBox", "name": "TituloPausa", "parent": "pausePanel",
                    "components": [stack("UpperCenter", False, 0, 0)]}, title, resume]


def start_scene():
    return {"name": "start", "objects": [
        {"id": "canvas", "name": "Canvas"},
        {"id": "bar", "name": "BarraCarregamento", "parent": "canvas", "position": [0, -200, 0],
         "components": [{"type": "Image"}]},
        {"id": "progress", "name": "TextoProgresso", "parent": "canvas",
         "position": [0, -150, 0], "components": [{"type": "Text", "text": "Carregando"}]},
        {"id": "loader", "name": "Loader", "components": [
            {"type": "LOAD", "cenaACarregar": "world", "TipoDeCarregamento": "Carregamento",
             "barraDeCarregamento": "bar", "TextoProgresso": "progress"}]},
    ]}


def workshop_scene():
    spec = importlib.util.spec_from_file_location("make_workshop_scene",
                                                  TOOLS / "make_workshop_scene.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    scene = module.scene("world_workshop", back_to="world")
    # The truck on show wears the stickers and parts too (its model is at z 2.4, ground level,
    # wheels 4.6 m apart; each sticker and part object has its own place in the truck).
    origin = (0.0, 0.0, 2.4)
    byid = {o["id"]: o for o in scene["objects"]}
    for f, (suffix, *_rest) in enumerate(module.STICKER_FAMILIES):
        for k in range(9):
            oid = module.sticker_id(suffix, k)
            here = byid[oid]["position"]
            scene["objects"] += sticker_planes(oid, f, k, sub(origin, tuple(here)), 4.6)
    # The parts stand at truck 15's own mount points.
    mounts = MODELS.mounts(15)
    pieces = {"Px": [("px", "px"), ("px_skirts", "pxSkirts")], "Spoiler": [("spoiler", "spoiler")]}
    for suffix, _, _, _, pos in module.ADD_ONS:
        oid = f"{suffix[0].lower()}{suffix[1:]}0"
        for n, (name, where) in enumerate(pieces[suffix]):
            at = mounts[where]
            part = {"id": f"{oid}Model" + ("" if n == 0 else str(n)), "name": name,
                    "parent": oid, "position": r3(sub(add(origin, tuple(at["position"])), pos)),
                    "components": [model(name, name.capitalize())]}
            if "scale" in at:
                part["scale"] = at["scale"]
            scene["objects"].append(part)
    return scene


def write(name, scene):
    """One object per line, so that a change to the map reads as a few changed lines."""
    words(scene["objects"])
    write_scene(SCENES / f"{name}.json", scene)


def main():
    scene, points = world_scene()
    write("world", scene)
    for name, data in sorted(MODEL_FILES.items()):
        (ROOT / "assets" / "models" / name).write_bytes(data)
    for name, data in sorted(TEXTURE_FILES.items()):
        (ROOT / "assets" / "textures" / name).write_bytes(data)
    for name, make in (("garage", ART.garage_glb), ("warehouse", ART.warehouse_glb),
                       ("streetlight", ART.streetlight_glb)):
        (ROOT / "assets" / "models" / f"{name}.glb").write_bytes(make())
    for name in ("traffic_car", "traffic_van", "traffic_bus", "traffic_truck"):
        (ROOT / "assets" / "models" / f"{name}.glb").write_bytes(ART.traffic_glb(name))
    (ROOT / "assets" / "textures" / "facade.png").write_bytes(ART.facade_png())
    (ROOT / "assets" / "textures" / "grass.png").write_bytes(ART.grass_png())
    (ROOT / "assets" / "textures" / "asphalt.png").write_bytes(ART.asphalt_png())
    write("start", start_scene())
    write("world_workshop", workshop_scene())
    edges = sum(len(p["neighbours"]) for p in points)
    print(f"world: {len(scene['objects'])} objects, GPS {len(points)} points, {edges} lanes")


if __name__ == "__main__":
    main()
