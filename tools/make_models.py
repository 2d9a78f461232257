#!/usr/bin/env python3
"""Writes the game's low-poly models (glTF 2.0 binary) and sticker textures (PNG).

  assets/models/truck00.glb ... truck19.glb   twenty trucks: cab, chassis, lights, tanks,
                                              stacks; the big ones with a fifth wheel
  assets/models/truckNN_trailer.glb           their semi-trailers, bodies of their own
  assets/models/wheel00.glb ... wheel14.glb   fifteen wheel designs (one wheel, axle along x)
  assets/models/px.glb, px_skirts.glb         the Px body part: roof fairing and side skirts
  assets/models/spoiler.glb                   the roof spoiler
  assets/models/tailgate.glb, speaker_box.glb the tailgate and the speaker box behind it
  assets/textures/sticker_<family>_<n>.png    nine designs for each of the four sticker
                                              families (lateral, porta, capo, traseira)
  assets/config/vehicles.json                 each truck's vehicle data, read from the same
                                              shapes: axles, mass, engine, gears, brakes,
                                              collider boxes, camera framing, its trailer,
                                              where each fitted part goes (its "mounts");
                                              and the same for the four traffic vehicles

Units are metres, y up, the truck's nose towards +z, wheels left out (the scenes place them),
the origin on the ground under the middle of the front axle. Every model is symmetric in x, so
it reads the same in either handedness. One primitive per colour keeps draw calls low.
Standard library only; the output is deterministic.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
MODELS = os.path.join(ROOT, "models")
CONFIG = os.path.join(ROOT, "config")
TEXTURES = os.path.join(ROOT, "textures")


class Mesh:
    """Triangles grouped by material colour."""

    def __init__(self):
        self.parts = {}  # (r, g, b, metal, rough) -> (positions, normals, uvs, indices)

    def _part(self, material):
        return self.parts.setdefault(material, ([], [], [], []))

    def quad(self, material, a, b, c, d, n):
        pos, nor, uv, idx = self._part(material)
        base = len(pos)
        pos += [a, b, c, d]
        nor += [n] * 4
        uv += [(0, 1), (1, 1), (1, 0), (0, 0)]
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]

    def tri(self, material, a, b, c, n):
        pos, nor, uv, idx = self._part(material)
        base = len(pos)
        pos += [a, b, c]
        nor += [n] * 3
        uv += [(0.5, 0.5), (0, 0), (1, 0)]
        idx += [base, base + 1, base + 2]

    def box(self, material, center, size):
        cx, cy, cz = center
        hx, hy, hz = (s / 2 for s in size)
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        # Counter-clockwise seen from outside.
        self.quad(material, (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0))
        self.quad(material, (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (-1, 0, 0))
        self.quad(material, (x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (0, 1, 0))
        self.quad(material, (x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (0, -1, 0))
        self.quad(material, (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (0, 0, 1))
        self.quad(material, (x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (0, 0, -1))

    def cylinder(self, material, center, radius, length, axis, segments=12, caps=True):
        """A cylinder along axis 'x', 'y' or 'z'."""

        def place(u, v, w):  # u, v across the axis, w along it
            x, y, z = {"x": (w, u, v), "y": (v, w, u), "z": (u, v, w)}[axis]
            return (center[0] + x, center[1] + y, center[2] + z)

        h = length / 2
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments
            am = (a0 + a1) / 2
            u0, v0 = radius * math.cos(a0), radius * math.sin(a0)
            u1, v1 = radius * math.cos(a1), radius * math.sin(a1)
            n = place(math.cos(am), math.sin(am), 0)
            n = tuple(n[k] - center[k] for k in range(3))
            self.quad(material, place(u0, v0, -h), place(u1, v1, -h), place(u1, v1, h),
                      place(u0, v0, h), n)
            if caps:
                for sign in (-1, 1):
                    cap_n = tuple(c - center[k] for k, c in enumerate(place(0, 0, sign)))
                    c = place(0, 0, sign * h)
                    p0, p1 = place(u0, v0, sign * h), place(u1, v1, sign * h)
                    if sign > 0:
                        self.tri(material, c, p0, p1, cap_n)
                    else:
                        self.tri(material, c, p1, p0, cap_n)

    def write_glb(self, path, name):
        chunks, views, accessors, materials, primitives = bytearray(), [], [], [], []

        def add(data, target, count, kind, ctype, lo=None, hi=None):
            while len(chunks) % 4:
                chunks.append(0)
            views.append({"buffer": 0, "byteOffset": len(chunks), "byteLength": len(data),
                          "target": target})
            chunks.extend(data)
            acc = {"bufferView": len(views) - 1, "componentType": ctype, "count": count,
                   "type": kind}
            if lo is not None:
                acc["min"], acc["max"] = lo, hi
            accessors.append(acc)
            return len(accessors) - 1

        for (r, g, b, metal, rough), (pos, nor, uv, idx) in sorted(self.parts.items()):
            lo = [round(min(p[k] for p in pos), 5) for k in range(3)]
            hi = [round(max(p[k] for p in pos), 5) for k in range(3)]
            flat = lambda rows: b"".join(struct.pack("<%df" % len(t), *t) for t in rows)
            norm = [tuple(c / (math.sqrt(sum(x * x for x in n)) or 1) for c in n) for n in nor]
            attrs = {
                "POSITION": add(flat(pos), 34962, len(pos), "VEC3", 5126, lo, hi),
                "NORMAL": add(flat(norm), 34962, len(nor), "VEC3", 5126),
                "TEXCOORD_0": add(flat(uv), 34962, len(uv), "VEC2", 5126),
            }
            indices = add(struct.pack("<%dH" % len(idx), *idx), 34963, len(idx), "SCALAR", 5123)
            materials.append({"pbrMetallicRoughness": {
                "baseColorFactor": [r, g, b, 1.0], "metallicFactor": metal,
                "roughnessFactor": rough}})
            primitives.append({"attributes": attrs, "indices": indices,
                               "material": len(materials) - 1})
        doc = {
            "asset": {"version": "2.0", "generator": "rodovia tools/make_models.py"},
            "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
            "meshes": [{"name": name, "primitives": primitives}],
            "materials": materials, "accessors": accessors, "bufferViews": views,
            "buffers": [{"byteLength": len(chunks)}],
        }
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        while len(chunks) % 4:
            chunks.append(0)
        body = (struct.pack("<II", len(text), 0x4E4F534A) + text +
                struct.pack("<II", len(chunks), 0x004E4942) + bytes(chunks))
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


def paint(rgb, metal=0.1, rough=0.6):
    return (round(rgb[0], 4), round(rgb[1], 4), round(rgb[2], 4), metal, rough)


GLASS = paint((0.08, 0.11, 0.14), 0.2, 0.15)
CHROME = paint((0.78, 0.79, 0.8), 0.9, 0.25)
BLACK = paint((0.06, 0.06, 0.07), 0.0, 0.8)
LIGHT = paint((1.0, 0.95, 0.75), 0.0, 0.3)
TAIL = paint((0.8, 0.05, 0.04), 0.0, 0.4)
STEEL = paint((0.35, 0.36, 0.38), 0.6, 0.5)

# Twenty trucks: (cab colour, stripe colour, cab length, cab height, wheelbase, body kind).
# Body kinds: "box" a rigid cargo box, "flat" a flatbed, "tank" a tanker trailer, "trailer" a
# semi-trailer box, "none" a tractor alone.
TRUCKS = [
    ((0.85, 0.1, 0.08), (0.95, 0.95, 0.95), 2.0, 2.9, 3.6, "box"),
    ((0.1, 0.3, 0.75), (0.95, 0.8, 0.1), 2.0, 2.9, 3.6, "flat"),
    ((0.95, 0.95, 0.93), (0.1, 0.45, 0.2), 2.1, 3.0, 3.8, "box"),
    ((0.95, 0.7, 0.05), (0.1, 0.1, 0.1), 2.1, 3.0, 3.8, "none"),
    ((0.15, 0.5, 0.25), (0.95, 0.95, 0.95), 2.2, 3.1, 4.0, "flat"),
    ((0.1, 0.1, 0.12), (0.85, 0.1, 0.08), 2.2, 3.1, 4.0, "none"),
    ((0.55, 0.1, 0.5), (0.95, 0.8, 0.1), 2.2, 3.1, 4.0, "box"),
    ((0.9, 0.4, 0.05), (0.2, 0.2, 0.25), 2.3, 3.2, 4.2, "tank"),
    ((0.6, 0.62, 0.66), (0.1, 0.3, 0.75), 2.3, 3.2, 4.2, "trailer"),
    ((0.05, 0.55, 0.6), (0.95, 0.95, 0.95), 2.3, 3.2, 4.2, "flat"),
    ((0.75, 0.05, 0.15), (0.1, 0.1, 0.1), 2.4, 3.3, 4.4, "trailer"),
    ((0.1, 0.2, 0.45), (0.8, 0.8, 0.82), 2.4, 3.3, 4.4, "tank"),
    ((0.98, 0.85, 0.2), (0.85, 0.1, 0.08), 2.4, 3.3, 4.4, "trailer"),
    ((0.3, 0.32, 0.3), (0.95, 0.7, 0.05), 2.5, 3.4, 4.6, "flat"),
    ((0.95, 0.95, 0.95), (0.05, 0.55, 0.6), 2.5, 3.4, 4.6, "trailer"),
    ((0.2, 0.55, 0.15), (0.98, 0.85, 0.2), 2.5, 3.4, 4.6, "tank"),
    ((0.5, 0.05, 0.05), (0.8, 0.8, 0.82), 2.6, 3.5, 4.8, "trailer"),
    ((0.05, 0.05, 0.3), (0.9, 0.4, 0.05), 2.6, 3.5, 4.8, "tank"),
    ((0.8, 0.8, 0.82), (0.55, 0.1, 0.5), 2.7, 3.6, 5.0, "trailer"),
    ((0.12, 0.12, 0.12), (0.95, 0.7, 0.05), 2.8, 3.7, 5.2, "trailer"),
]

WIDTH = 2.5
BAY = 0.7  # the open end of a cargo box, behind its tailgate, where the speaker box stands
WALL = 0.06


def open_bay(m, paint_, y0, y1, z_back):
    """The last BAY metres of a cargo box: floor, roof and side walls, open at the back (the
    tailgate closes it) and closed in front by the rest of the box."""
    z_mid = z_back + BAY / 2
    m.box(paint_, (0, y0 + WALL / 2, z_mid), (WIDTH, WALL, BAY))
    m.box(paint_, (0, y1 - WALL / 2, z_mid), (WIDTH, WALL, BAY))
    for sx in (-1, 1):
        m.box(paint_, (sx * (WIDTH - WALL) / 2, (y0 + y1) / 2, z_mid), (WALL, y1 - y0, BAY))
    # The bay's inside is darker, so the speaker box reads against it.
    m.box(paint((0.25, 0.25, 0.27), 0.0, 0.9), (0, (y0 + y1) / 2, z_back + BAY - 0.01),
          (WIDTH - 2 * WALL, y1 - y0 - 2 * WALL, 0.02))


def side_stripes(m, paint_, y, height, z, length):
    """A stripe along each side of a box body (not across its open back)."""
    for sx in (-1, 1):
        m.box(paint_, (sx * (WIDTH / 2 + 0.005), y, z), (0.02, height, length))


def truck(index):
    colour, stripe, cab_len, cab_h, wheelbase, body = TRUCKS[index]
    m = Mesh()
    cab, accent = paint(colour, 0.3, 0.35), paint(stripe, 0.2, 0.45)
    half = WIDTH / 2
    front = 1.2  # the cab's nose ahead of the front axle
    # Chassis rails from the nose to past the rear axle.
    rear_end = -(wheelbase + 1.4)
    m.box(STEEL, (0, 0.75, (front + rear_end) / 2), (1.1, 0.3, front - rear_end))
    # Cab: a lower body, a glass band and a roof; a sleeper box behind on the longer cabs.
    cab_back = front - cab_len
    m.box(cab, (0, 1.45, front - cab_len / 2), (WIDTH, 1.4, cab_len))
    # The glass band reaches from the lower body to the roof, whatever the cab's height.
    glass_low, glass_high = 2.15, cab_h - 0.4
    m.box(GLASS, (0, (glass_low + glass_high) / 2, front - cab_len / 2 + 0.05),
          (WIDTH - 0.1, glass_high - glass_low, cab_len - 0.2))
    m.box(cab, (0, cab_h - 0.2, front - cab_len / 2), (WIDTH, 0.4, cab_len))
    m.box(accent, (0, 1.35, front - cab_len / 2), (WIDTH + 0.02, 0.18, cab_len - 0.1))
    if cab_len >= 2.3:
        m.box(cab, (0, cab_h + 0.25, cab_back + 0.6), (WIDTH - 0.3, 0.5, 1.2))
    # Grille, bumper and lights at the nose.
    m.box(CHROME, (0, 1.2, front + 0.03), (1.4, 0.8, 0.06))
    m.box(BLACK, (0, 0.55, front + 0.1), (WIDTH, 0.35, 0.25))
    for sx in (-1, 1):
        m.box(LIGHT, (sx * (half - 0.3), 0.95, front + 0.04), (0.35, 0.2, 0.06))
        m.box(CHROME, (sx * (half + 0.12), 2.2, front - 0.3), (0.06, 0.45, 0.2))  # mirrors
        m.cylinder(CHROME, (sx * 0.9, 0.95, cab_back - 0.6), 0.3, 1.0, "z")  # fuel tanks
        m.cylinder(CHROME, (sx * (half - 0.15), cab_h + 0.3, cab_back - 0.1), 0.08,
                   1.6, "y", 8)  # stacks
        m.box(BLACK, (sx * (half - 0.05), 1.0, -0.05), (0.1, 0.45, 1.3))  # wheel arches
    # What rides behind the cab.
    deck_front, deck_back = cab_back - 0.3, rear_end
    length = deck_front - deck_back
    mid = (deck_front + deck_back) / 2
    if body == "box":
        white = paint((0.92, 0.92, 0.9), 0.1, 0.7)
        m.box(white, (0, 2.1, mid + BAY / 2), (WIDTH, 2.4, length - BAY))
        open_bay(m, white, 0.9, 3.3, deck_back)
        side_stripes(m, accent, 2.1, 0.3, mid, length - 0.4)
    elif body == "flat":
        m.box(paint((0.4, 0.28, 0.15), 0.0, 0.9), (0, 1.0, mid), (WIDTH, 0.15, length))
        m.box(accent, (0, 1.45, deck_front - 0.1), (WIDTH, 0.8, 0.15))
    for sx in (-1, 1):
        m.box(TAIL, (sx * (half - 0.2), 0.8, rear_end - 0.01), (0.3, 0.15, 0.04))
    if body in ("tank", "trailer"):
        m.cylinder(BLACK, (0, 0.95, -wheelbase), 0.5, 0.1, "y", 10)  # the fifth wheel
    return m


HITCH_HEIGHT = 0.95  # the fifth wheel's top over the ground


def trailer_span(index):
    """The trailer's front and back (z in the truck's model frame) behind truck `index`'s cab."""
    _, _, cab_len, _, _, _ = TRUCKS[index]
    t_front = 1.2 - cab_len - 0.4
    return t_front, t_front - 10.5


def trailer(index):
    """The semi-trailer of truck `index` as a body of its own: its origin at the fifth wheel's
    height over the middle of the trailer, nose towards +z; its two axles ride with it."""
    _, stripe, _, _, _, body = TRUCKS[index]
    m = Mesh()
    accent = paint(stripe, 0.2, 0.45)
    half = WIDTH / 2
    t_front, t_back = trailer_span(index)
    t_mid = (t_front + t_back) / 2

    def at(x, y, z):  # from the truck's model frame to the trailer's
        return (x, _r(y - HITCH_HEIGHT), _r(z - t_mid))

    if body == "tank":
        m.cylinder(CHROME, at(0, 2.0, t_mid), 1.05, t_front - t_back, "z", 16)
        m.box(STEEL, at(0, 0.95, t_mid), (1.2, 0.25, t_front - t_back))
    else:
        # The box ends in an open bay behind its tailgate, as the rigid trucks' boxes do.
        white = paint((0.93, 0.93, 0.92), 0.1, 0.7)
        m.box(white, at(0, 2.35, t_mid + BAY / 2), (WIDTH, 2.7, t_front - t_back - BAY))
        open_bay(m, white, 1.0 - HITCH_HEIGHT, 3.7 - HITCH_HEIGHT, t_back - t_mid)
        side_stripes(m, accent, 1.15 - HITCH_HEIGHT, 0.25, 0, t_front - t_back)
    for sx in (-1, 1):
        m.box(TAIL, at(sx * (half - 0.2), 1.0, t_back - 0.01), (0.3, 0.15, 0.04))
    m.box(STEEL, at(0, 0.55, t_back + 3.5), (0.15, 0.9, 0.15))  # landing leg
    for z in (t_back + 1.4, t_back + 2.6):
        for sx in (-1, 1):
            m.cylinder(paint((0.05, 0.05, 0.05), 0.0, 0.95), at(sx * 1.05, WHEEL_RADIUS, z),
                       WHEEL_RADIUS, 0.32, "x", 16)
            m.cylinder(STEEL, at(sx * 1.07, WHEEL_RADIUS, z), WHEEL_RADIUS * 0.55, 0.34,
                       "x", 16)
    return m


def has_trailer(index):
    return TRUCKS[index][5] in ("tank", "trailer")


# Fifteen wheels: (rim colour, spoke count, rim share of the radius, tyre width).
WHEELS = [
    ((0.75, 0.76, 0.78), 0, 0.55, 0.32), ((0.75, 0.76, 0.78), 5, 0.6, 0.32),
    ((0.1, 0.1, 0.1), 6, 0.6, 0.32), ((0.85, 0.7, 0.2), 8, 0.62, 0.34),
    ((0.8, 0.1, 0.08), 5, 0.6, 0.34), ((0.9, 0.9, 0.92), 10, 0.65, 0.34),
    ((0.15, 0.3, 0.75), 6, 0.62, 0.36), ((0.95, 0.95, 0.95), 4, 0.58, 0.36),
    ((0.3, 0.3, 0.32), 12, 0.66, 0.36), ((0.95, 0.75, 0.05), 5, 0.64, 0.38),
    ((0.6, 0.62, 0.66), 7, 0.66, 0.38), ((0.1, 0.55, 0.25), 6, 0.64, 0.38),
    ((0.55, 0.1, 0.5), 8, 0.68, 0.4), ((0.98, 0.98, 0.98), 16, 0.7, 0.4),
    ((0.2, 0.2, 0.22), 3, 0.62, 0.42),
]
WHEEL_RADIUS = 0.52


def wheel(index):
    colour, spokes, share, width = WHEELS[index]
    m = Mesh()
    rim = paint(colour, 0.8, 0.3)
    m.cylinder(paint((0.05, 0.05, 0.05), 0.0, 0.95), (0, 0, 0), WHEEL_RADIUS, width, "x", 20)
    m.cylinder(rim, (0, 0, 0), WHEEL_RADIUS * share, width + 0.02, "x", 20)
    m.cylinder(CHROME, (0, 0, 0), 0.08, width + 0.06, "x", 8)
    r = WHEEL_RADIUS * share
    for s in range(spokes):
        a = 2 * math.pi * s / spokes
        m.box(paint(tuple(c * 0.6 for c in colour), 0.7, 0.35),
              (width / 2 + 0.01, r * 0.5 * math.sin(a), r * 0.5 * math.cos(a)),
              (0.03, 0.06 + 0.02 * (spokes < 6), r * 0.9))
    return m


def wedge(m, material, width, z_front, z_back, y0, h_front, h_back):
    """A prism across x: flat bottom at y0, its top rising from h_front (at z_front) to h_back."""
    x0, x1 = -width / 2, width / 2
    yf, yb = y0 + h_front, y0 + h_back
    rise = (h_back - h_front, z_front - z_back)  # the top face's normal, in (y, z)
    m.quad(material, (x0, yf, z_front), (x1, yf, z_front), (x1, yb, z_back), (x0, yb, z_back),
           (0, rise[1], -rise[0]))
    m.quad(material, (x0, y0, z_back), (x1, y0, z_back), (x1, y0, z_front), (x0, y0, z_front),
           (0, -1, 0))
    m.quad(material, (x1, y0, z_back), (x0, y0, z_back), (x0, yb, z_back), (x1, yb, z_back),
           (0, 0, -1))
    if h_front > 0:
        m.quad(material, (x0, y0, z_front), (x1, y0, z_front), (x1, yf, z_front),
               (x0, yf, z_front), (0, 0, 1))
    for x, n in ((x1, 1), (x0, -1)):
        a, b, c, d = (x, y0, z_front), (x, y0, z_back), (x, yb, z_back), (x, yf, z_front)
        if n > 0:
            m.quad(material, a, b, c, d, (1, 0, 0))
        else:
            m.quad(material, d, c, b, a, (-1, 0, 0))


PX_PAINT = paint((0.85, 0.86, 0.88), 0.5, 0.3)


def px():
    """The Px roof fairing: a wedge rising from the windscreen's top to the cab's back. Its
    origin is the middle of the roof's front edge; it sinks 3 cm into the roof."""
    m = Mesh()
    wedge(m, PX_PAINT, WIDTH - 0.2, -0.1, -1.3, -0.03, 0.05, 0.65)
    m.box(BLACK, (0, 0.3, -1.31), (WIDTH - 0.3, 0.5, 0.02))  # its open back, in shadow
    return m


def px_skirts():
    """The Px side skirts: a panel each side, 1 m long (the mount stretches it between the
    axles), its origin at the middle of the gap at the skirts' mid height."""
    m = Mesh()
    for sx in (-1, 1):
        m.box(PX_PAINT, (sx * (WIDTH / 2 + 0.03), 0, 0), (0.06, 0.45, 1.0))
        m.box(BLACK, (sx * (WIDTH / 2 + 0.04), -0.2, 0), (0.05, 0.06, 1.0))
    return m


def spoiler():
    """The spoiler: a wing on two struts standing on the roof, origin where they stand."""
    m = Mesh()
    wing = paint((0.08, 0.08, 0.09), 0.3, 0.4)
    m.box(wing, (0, 0.44, 0), (WIDTH - 0.1, 0.08, 0.5))
    for sx in (-1, 1):
        m.box(wing, (sx * 0.8, 0.2, 0), (0.08, 0.46, 0.2))
        m.box(wing, (sx * (WIDTH - 0.1) / 2, 0.38, 0), (0.04, 0.2, 0.52))  # end plates
        m.box(TAIL, (sx * (WIDTH / 2 - 0.2), 0.44, -0.26), (0.3, 0.06, 0.02))
    return m


def tailgate():
    """A tailgate 1 m square (the mount stretches it to each body's opening), hinged at its
    bottom edge at the origin, closed standing up with its outer face towards -z: it drops
    back to open."""
    m = Mesh()
    skin = paint((0.88, 0.88, 0.86), 0.2, 0.6)
    m.box(skin, (0, 0.5, -0.025), (1.0, 1.0, 0.05))
    frame = paint((0.45, 0.46, 0.48), 0.5, 0.5)
    m.box(frame, (0, 0.97, -0.055), (1.0, 0.06, 0.02))
    m.box(frame, (0, 0.03, -0.055), (1.0, 0.06, 0.02))
    m.box(frame, (0, 0.5, -0.055), (0.08, 0.9, 0.02))  # the latch bar
    for sx in (-1, 1):
        m.box(frame, (sx * 0.48, 0.5, -0.055), (0.04, 0.9, 0.02))
    return m


SPEAKER_FACE = 0.08  # the cabinet's face behind the origin, where the cone rests


def speaker_box():
    """A speaker cabinet 1.2 x 1.0 x 0.45 m, its face (towards -z) SPEAKER_FACE behind the
    origin: the scenes hang the cone at the origin, and it pulses with the music to and fro
    along z without sinking into the cabinet."""
    m = Mesh()
    f = SPEAKER_FACE
    m.box(paint((0.12, 0.12, 0.13), 0.0, 0.85), (0, 0, f + 0.225), (1.2, 1.0, 0.45))
    m.cylinder(CHROME, (0, 0, f - 0.005), 0.4, 0.02, "z", 16)  # the cone's ring
    m.cylinder(BLACK, (0, 0, f / 2), 0.12, f, "z", 12)  # the cone's neck
    for sx in (-1, 1):
        m.cylinder(BLACK, (sx * 0.45, 0.36, f - 0.01), 0.07, 0.02, "z", 10)  # tweeters
    return m


# ------------------------------------------------------------------------- vehicle data

# What a truck weighs and pulls, by class: a rigid truck or a tractor alone is "light"; a rig
# with a loaded semi-trailer is "heavy". The engine, gears and brakes are sized so that a light
# truck reaches 60 km/h in about 10 s and a heavy rig in about 25 s, both stop from 80 km/h in
# about 55 m and are governed between 90 and 120 km/h.
LIGHT_GEARS = [6.2, 3.7, 2.4, 1.6, 1.15, 0.85]
HEAVY_GEARS = [11.0, 7.6, 5.3, 3.8, 2.8, 2.0, 1.45, 1.1, 0.85]
TORQUE_SHAPE = [[600, 0.55], [1000, 0.9], [1300, 1.0], [1700, 0.95], [2100, 0.8], [2500, 0.55]]


def _r(v):
    return round(v, 3)


def _box(x0, x1, y0, y1, z0, z1):
    return {"center": [_r((x0 + x1) / 2), _r((y0 + y1) / 2), _r((z0 + z1) / 2)],
            "size": [_r(x1 - x0), _r(y1 - y0), _r(z1 - z0)]}


def vehicle_data(index):
    """The vehicle data of truck `index`, in the model's frame (origin on the ground under the
    front axle, nose towards +z), the same numbers the model above is built from."""
    _, _, cab_len, cab_h, wheelbase, body = TRUCKS[index]
    half = WIDTH / 2
    front = 1.2
    rear_end = -(wheelbase + 1.4)
    cab_back = front - cab_len
    heavy = body in ("tank", "trailer")
    # Bigger cabs come with bigger engines: a step of the table is 0.1 m of cab length.
    step = (cab_len - 2.0) / 0.1
    mass = 6500 + 450 * step if not heavy else 30000 + 900 * step
    power_kw = 125 + 8 * step if not heavy else 270 + 10 * step
    peak_torque = power_kw * 1000 / (1500 * 2 * math.pi / 60)  # the power at 1500 rpm
    top = 110 - 1.5 * step if not heavy else 100 - 0.5 * step
    cab = _box(-half, half, 0.9, cab_h + (0.5 if cab_len >= 2.3 else 0), cab_back, front + 0.25)
    colliders = {"cab": cab}
    if body in ("box", "flat"):
        colliders["body"] = _box(-half, half, 0.9, 3.3 if body == "box" else 1.9,
                                 rear_end, cab_back - 0.3)
    else:
        colliders["body"] = _box(-0.55, 0.55, 0.9, 1.4, rear_end, cab_back)
    data = {
        "class": "heavy" if heavy else "light",
        "mass": round(mass),
        "centerOfMass": [0, 1.1 if not heavy else 1.3, _r(-wheelbase * (0.45 if heavy else 0.4))],
        "wheelRadius": 0.5,
        "track": 2.2,
        # The tractors carry their fifth wheel over one driven rear axle; the models draw no
        # tandem under the tractor, only under the trailer.
        "axles": [{"z": 0.0, "steered": True, "driven": False},
                  {"z": _r(-wheelbase), "steered": False, "driven": True}],
        "engine": {"powerKw": round(power_kw), "peakTorque": round(peak_torque),
                   "torqueCurve": TORQUE_SHAPE, "idleRpm": 650, "shiftUpRpm": 1900,
                   "shiftDownRpm": 1050, "redlineRpm": 2500, "engineBrake": 0.3},
        "gears": HEAVY_GEARS if heavy else LIGHT_GEARS,
        "reverseGear": 9.0 if heavy else 5.5,
        "finalDrive": 4.1 if heavy else 4.0,
        "topSpeedKmh": round(top),
        # About 5 m/s^2 of braking, what a loaded truck's brakes give on dry asphalt.
        "brakeForce": round(mass * 5.0),
        "colliders": colliders,
    }
    length_behind = -rear_end
    top_y = cab_h + 0.5
    if heavy:
        t_front, t_back = trailer_span(index)
        data["colliders"]["trailer"] = _box(-half, half, 1.0, 3.7 if body == "trailer" else 3.05,
                                            t_back, t_front)
        data["trailer"] = {
            "hitch": [0, HITCH_HEIGHT, _r(-wheelbase)],
            "axles": [{"z": _r(t_back + 2.6)}, {"z": _r(t_back + 1.4)}],
            "mass": round(mass * 0.7),
        }
        length_behind = -t_back
        top_y = max(top_y, 3.7)
    # The chase cameras stand behind the whole rig, high enough to see over it, and look at a
    # point above the cab: the truck fills the view, not its load.
    distance = length_behind + 6.0
    data["camera"] = {"distance": _r(distance), "height": _r(top_y + 0.2 * distance),
                      "lookAt": [0, _r(cab_h * 0.8), _r(-wheelbase / 2)]}
    data["mounts"] = mounts(index)
    return data


def mounts(index):
    """Where the fitted parts go on truck `index` (see the part models above): the Px fairing
    on the roof's front edge, its skirts between the axles, the spoiler at the roof's back, the
    tailgate closing the back of the load and the speaker box behind it."""
    _, _, cab_len, cab_h, wheelbase, body = TRUCKS[index]
    front = 1.2
    cab_back = front - cab_len
    rear_end = -(wheelbase + 1.4)
    roof_back = cab_h + (0.5 if cab_len >= 2.3 else 0)  # the sleeper box stands 0.5 m higher
    gap = wheelbase - 2 * 0.62  # between the tyres, with room for them to steer

    def at(p, scale=None):
        out = {"position": [_r(c) for c in p]}
        if scale:
            out["scale"] = [_r(c) for c in scale]
        return out

    def on_trailer(m):
        return dict(m, on="trailer")

    if body == "box":
        # A door across the box's open back, and the speaker box at the front of that bay.
        y0, y1, back = 0.9, 3.3, rear_end
        lid = at((0, y0 + WALL, back), (WIDTH - 0.04, y1 - y0 - WALL, 1))
        speaker = at((0, y0 + WALL + 0.48, back + BAY - 0.47 - SPEAKER_FACE))
    elif body == "trailer":
        # The same at the semi-trailer's back, in its own body's frame (it swings behind).
        t_front, t_back = trailer_span(index)
        y0, y1, back = 1.0 - HITCH_HEIGHT, 3.7 - HITCH_HEIGHT, t_back - (t_front + t_back) / 2
        lid = on_trailer(at((0, y0 + WALL, back), (WIDTH - 0.04, y1 - y0 - WALL, 1)))
        speaker = on_trailer(at((0, y0 + WALL + 0.48, back + BAY - 0.47 - SPEAKER_FACE)))
    elif body == "flat":
        # A drop side across the bed's back, the speaker box standing on the bed before it.
        lid = at((0, 1.07, rear_end), (WIDTH, 0.5, 1))
        speaker = at((0, 1.07 + 0.5, rear_end + 0.2 - SPEAKER_FACE))
    elif body == "none":
        # The tractor carries the speaker box on its chassis, with a door of its own.
        lid = at((0, 0.9, rear_end + 0.2), (1.2, 1.0, 1))
        speaker = at((0, 1.4, rear_end + 0.4 - SPEAKER_FACE))
    else:
        # Under the tank's tail, between the trailer's wheels and its lights, a small one.
        t_front, t_back = trailer_span(index)
        back, y = t_back - (t_front + t_back) / 2, -HITCH_HEIGHT
        lid = on_trailer(at((0, y + 0.22, back), (0.66, 0.55, 1)))
        speaker = on_trailer(at((0, y + 0.495, back + 0.15 - 0.55 * SPEAKER_FACE),
                                (0.55, 0.55, 0.55)))
    return {
        "px": at((0, cab_h, front - 0.05)),
        "pxSkirts": at((0, 0.62, -wheelbase / 2), (1, 1, gap)),
        "spoiler": at((0, roof_back - 0.02, cab_back + 0.35)),
        "tailgate": lid,
        "speaker": speaker,
    }


# The road's traffic, as tools/world_art.py draws it: (model, class, width, length, height,
# front and rear axle z about the body's middle, mass, engine kW, peak torque, governed top
# speed). The drawn tyres are 0.38 m; every one drives on two axles, the rear one driven.
TRAFFIC = [
    ("traffic_car", "car", 1.8, 4.3, 1.6, 1.35, -1.35, 1200, 70, 150, 150),
    ("traffic_van", "van", 2.0, 5.0, 2.75, 1.6, -1.7, 2200, 95, 300, 130),
    ("traffic_bus", "bus", 2.5, 11.0, 3.4, 3.6, -3.2, 11000, 210, 1300, 100),
    ("traffic_truck", "lorry", 2.4, 8.5, 3.8, 2.9, -2.8, 10000, 190, 1100, 100),
]
TRAFFIC_WHEEL = 0.38
CAR_TORQUE_SHAPE = [[800, 0.6], [1800, 0.9], [3000, 1.0], [4500, 0.95], [6000, 0.7]]


def traffic_data(entry):
    """The vehicle data of one traffic vehicle, in the same model frame as the trucks' (origin on
    the ground under the front axle): the drawn body's boxes, light engines for the cars and
    vans, a truck's engine for the buses and lorries."""
    _, cls, w, length, h, front_axle, rear_axle, mass, kw, torque, top = entry
    half = w / 2
    nose, tail = length / 2 - front_axle, -length / 2 - front_axle
    big = cls in ("bus", "lorry")
    if cls == "car":  # a low body and the cabin on it
        cab = _box(-half * 0.9, half * 0.9, 1.0, h, tail + length * 0.25, nose - length * 0.25)
        body = _box(-half, half, 0.3, 1.0, tail, nose)
    elif cls == "lorry":  # the cab in front of a tall box
        cab = _box(-half, half, 0.5, 2.9, nose - 2.2, nose)
        body = _box(-half, half, 0.6, h, tail, nose - 2.4)
    else:  # one box, the windscreen at the front
        cab = _box(-half, half, 0.4, h, nose - 1.5, nose)
        body = _box(-half, half, 0.4, h, tail, nose - 1.5)
    engine = {"powerKw": kw, "peakTorque": torque, "engineBrake": 0.2}
    if big:
        engine.update({"torqueCurve": TORQUE_SHAPE, "idleRpm": 650, "shiftUpRpm": 1900,
                       "shiftDownRpm": 1050, "redlineRpm": 2500})
    else:
        engine.update({"torqueCurve": CAR_TORQUE_SHAPE, "idleRpm": 800, "shiftUpRpm": 4500,
                       "shiftDownRpm": 2000, "redlineRpm": 6000})
    wheelbase = front_axle - rear_axle
    return {
        "class": cls,
        "mass": mass,
        "centerOfMass": [0, _r(h * 0.4), _r(-wheelbase / 2)],
        "wheelRadius": TRAFFIC_WHEEL,
        "track": _r(w - 0.2),
        "axles": [{"z": 0.0, "steered": True, "driven": False},
                  {"z": _r(-wheelbase), "steered": False, "driven": True}],
        "engine": engine,
        "gears": [6.5, 4.4, 3.0, 2.1, 1.5, 1.1, 0.85] if big else [3.6, 2.2, 1.5, 1.1, 0.85],
        "reverseGear": 6.0 if big else 3.4,
        "finalDrive": 3.4 if big else 3.9,
        "topSpeedKmh": top,
        # Well inside the tyres' grip: traffic stops without sliding.
        "brakeForce": round(mass * 6.0),
        "colliders": {"cab": cab, "body": body},
        "camera": {"distance": _r(-tail + 6), "height": _r(h + 2),
                   "lookAt": [0, _r(h * 0.7), _r(-wheelbase / 2)]},
    }


def write_vehicle_data(path):
    table = {"vehicles": {"truck%02d" % i: vehicle_data(i) for i in range(len(TRUCKS))}}
    table["vehicles"].update({t[0]: traffic_data(t) for t in TRAFFIC})
    lines = ["{", '  "vehicles": {']
    names = sorted(table["vehicles"])
    for n, name in enumerate(names):
        comma = "," if n + 1 < len(names) else ""
        lines.append('    "%s": %s%s' % (name, json.dumps(table["vehicles"][name],
                                                         sort_keys=True), comma))
    lines += ["  }", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# ------------------------------------------------------------------------- stickers

def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                   8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


FAMILIES = ["lateral", "porta", "capo", "traseira"]
PALETTE = [(230, 40, 30), (250, 200, 20), (30, 90, 200), (20, 160, 80), (240, 240, 240),
           (20, 20, 24), (240, 120, 20), (150, 40, 160), (30, 190, 200)]


def sticker(family, n):
    """Nine designs a family: stripes, chevrons, flames, stars, checks, waves, dots, bolts,
    rings; each family has its own pair of colours."""
    fg = PALETTE[(n + 2 * family) % len(PALETTE)]
    bg = PALETTE[(n * 4 + family + 5) % len(PALETTE)]
    size = 64

    def inside(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if n == 0:
            return int(v * 6) % 2 == 0
        if n == 1:
            return int((abs(u - 0.5) + v) * 5) % 2 == 0
        if n == 2:
            return v > 0.35 + 0.25 * math.sin(u * 18) * (1 - u)
        if n == 3:
            a = math.atan2(v - 0.5, u - 0.5)
            return math.hypot(u - 0.5, v - 0.5) < 0.22 + 0.16 * math.cos(5 * a)
        if n == 4:
            return (int(u * 8) + int(v * 8)) % 2 == 0
        if n == 5:
            return math.sin(v * 20 + 3 * math.sin(u * 12)) > 0
        if n == 6:
            return math.hypot((u * 6) % 1 - 0.5, (v * 6) % 1 - 0.5) < 0.32
        if n == 7:
            return abs((u * 3 + v * 1.5) % 1 - 0.5) < 0.17
        return int(math.hypot(u - 0.5, v - 0.5) * 14) % 2 == 0

    return size, lambda x, y: (fg if inside(x, y) else bg) + (255,)


def main():
    os.makedirs(MODELS, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    os.makedirs(CONFIG, exist_ok=True)
    written = []
    for i in range(len(TRUCKS)):
        truck(i).write_glb(os.path.join(MODELS, "truck%02d.glb" % i), "truck%02d" % i)
        written.append("truck%02d.glb" % i)
        if has_trailer(i):
            trailer(i).write_glb(os.path.join(MODELS, "truck%02d_trailer.glb" % i),
                                 "truck%02d_trailer" % i)
    for i in range(len(WHEELS)):
        wheel(i).write_glb(os.path.join(MODELS, "wheel%02d.glb" % i), "wheel%02d" % i)
    write_vehicle_data(os.path.join(CONFIG, "vehicles.json"))
    for name, make in (("px", px), ("px_skirts", px_skirts), ("spoiler", spoiler),
                       ("tailgate", tailgate), ("speaker_box", speaker_box)):
        make().write_glb(os.path.join(MODELS, name + ".glb"), name)
    for f, family in enumerate(FAMILIES):
        for n in range(9):
            size, pixel = sticker(f, n)
            write_png(os.path.join(TEXTURES, "sticker_%s_%d.png" % (family, n)), size, size,
                      pixel)
    print("wrote %d trucks, %d wheels, px, spoiler and %d stickers" %
          (len(TRUCKS), len(WHEELS), 9 * len(FAMILIES)))


if __name__ == "__main__":
    main()
