"""The map's own art, written by tools/make_world_scene.py: the terrain, one model per highway
(asphalt with its markings, guard rails, graded embankments) and the small tiling textures
they use. Standard library only; the output is deterministic.

  assets/models/terrain.glb        the ground under the whole map: flat where the roads and
                                   towns are, rolling fields away from them, hills at the edge
  assets/models/road_<H>.glb       a highway: carriageway, rails, embankments, lay-bys
  assets/textures/grass.png        tiles every 8 m on the terrain (the vertex colours tint it)
  assets/textures/asphalt.png      a highway's cross-section: asphalt, solid edge lines, the
                                   dashed centre line (12 m: 4 m dash, 8 m gap) and, at its
                                   right edge, a white column that untextured parts sample

Coordinates are the game's (x right, y up, z forward, metres); the writer mirrors x into
glTF's right-handed frame as tools/glb_writer.py does."""
import json
import math
import random
import struct
import zlib

from glb_writer import _cross, _dot, _sub

# The highway's cross-section, metres from the centre line.
EDGE_LINE = 6.0      # solid white edge lines
RAIL = 7.6           # the guard rail's face
ASPHALT = 7.5        # the asphalt ends just under the rail
ROAD_U = 0.88        # the part of the asphalt texture across the carriageway
WHITE_U = 0.96       # a texel column of plain white for the untextured parts
DASH_REPEAT = 12.0   # metres of road per repeat of the texture along it


class Mesh:
    """Indexed triangles with normals, texture coordinates and one colour per vertex group;
    each colour becomes a glTF primitive (the engine merges them into one mesh)."""

    def __init__(self):
        self.parts = {}  # colour -> (positions, normals, uvs, indices)

    def _part(self, colour):
        return self.parts.setdefault(tuple(colour), ([], [], [], []))

    def quad(self, colour, corners, uvs, normal=None):
        """Four corners in order round the face; the face looks along `normal` (or along the
        corners' own winding when none is given)."""
        a, b, c, d = corners
        n = normal or _cross(_sub(b, a), _sub(c, a))
        if _dot(_cross(_sub(b, a), _sub(c, a)), n) < 0:
            corners, uvs = corners[::-1], uvs[::-1]
        pos, nor, uv, idx = self._part(colour)
        base = len(pos)
        pos.extend(corners)
        nor.extend([_unit(n)] * 4)
        uv.extend(uvs)
        idx.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    def grid(self, colour_of, heights, x0, z0, cell, uv_metres):
        """A smooth-shaded height field, heights[i][j] at (x0 + i*cell, z0 + j*cell); each
        cell takes the colour colour_of(x, z, h) gives at its middle, and cells of one colour
        share their corners."""
        n = len(heights)
        shared = {}

        def corner(colour, i, j):
            key = (colour, i, j)
            if key not in shared:
                pos, nor, uv, _ = self._part(colour)
                x, z = x0 + i * cell, z0 + j * cell
                hx = heights[min(n - 1, i + 1)][j] - heights[max(0, i - 1)][j]
                hz = heights[i][min(n - 1, j + 1)] - heights[i][max(0, j - 1)]
                shared[key] = len(pos)
                pos.append((x, heights[i][j], z))
                nor.append(_unit((-hx, 2 * cell, -hz)))
                uv.append((round(x / uv_metres, 4), round(z / uv_metres, 4)))
            return shared[key]

        for i in range(n - 1):
            for j in range(n - 1):
                h = (heights[i][j] + heights[i + 1][j + 1]) / 2
                colour = tuple(colour_of(x0 + (i + 0.5) * cell, z0 + (j + 0.5) * cell, h))
                a, b = corner(colour, i, j), corner(colour, i + 1, j)
                c, d = corner(colour, i + 1, j + 1), corner(colour, i, j + 1)
                # Counter-clockwise seen from above in x-right, z-forward: a, d, c then a, c, b.
                self._part(colour)[3].extend([a, d, c, a, c, b])

    def glb(self, generator):
        blob, views, accessors, materials, primitives = bytearray(), [], [], [], []

        def add(data, target, count, kind, ctype, lo=None, hi=None):
            while len(blob) % 4:
                blob.append(0)
            views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data),
                          "target": target})
            blob.extend(data)
            acc = {"bufferView": len(views) - 1, "componentType": ctype, "count": count,
                   "type": kind}
            if lo is not None:
                acc["min"], acc["max"] = lo, hi
            accessors.append(acc)
            return len(accessors) - 1

        for colour, (pos, nor, uv, idx) in sorted(self.parts.items()):
            mirrored = [(-p[0], p[1], p[2]) for p in pos]
            normals = [(-n[0], n[1], n[2]) for n in nor]
            lo = [round(min(p[k] for p in mirrored), 4) for k in range(3)]
            hi = [round(max(p[k] for p in mirrored), 4) for k in range(3)]
            flat = lambda rows, f: b"".join(struct.pack(f, *t) for t in rows)
            attrs = {"POSITION": add(flat(mirrored, "<3f"), 34962, len(pos), "VEC3", 5126, lo, hi),
                     "NORMAL": add(flat(normals, "<3f"), 34962, len(nor), "VEC3", 5126),
                     "TEXCOORD_0": add(flat(uv, "<2f"), 34962, len(uv), "VEC2", 5126)}
            # Mirroring x turns every triangle over: swap two corners to keep it facing out.
            swapped = []
            for t in range(0, len(idx), 3):
                swapped += [idx[t], idx[t + 2], idx[t + 1]]
            wide = len(pos) > 65535
            indices = add(struct.pack("<%d%s" % (len(swapped), "I" if wide else "H"), *swapped),
                          34963, len(swapped), "SCALAR", 5125 if wide else 5123)
            materials.append({"pbrMetallicRoughness": {"baseColorFactor": list(colour),
                                                       "metallicFactor": 0,
                                                       "roughnessFactor": 0.9}})
            primitives.append({"attributes": attrs, "indices": indices,
                               "material": len(materials) - 1})
        doc = {"asset": {"version": "2.0", "generator": generator},
               "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
               "meshes": [{"primitives": primitives}], "materials": materials,
               "buffers": [{"byteLength": len(blob)}], "bufferViews": views,
               "accessors": accessors}
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        while len(blob) % 4:
            blob.append(0)
        body = struct.pack("<II", len(text), 0x4E4F534A) + text
        body += struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def _unit(v):
    m = math.sqrt(_dot(v, v)) or 1
    return tuple(round(x / m, 5) for x in v)


# ------------------------------------------------------------------------------- textures
def png(width, height, pixel):
    """The bytes of an RGB PNG; pixel(x, y) gives (r, g, b)."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                               8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def grass_png():
    """Light, low-contrast blades and clumps: the terrain's vertex colours give the hue."""
    rng = random.Random(11)
    size = 32
    noise = [[rng.random() for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        v = 0.5 * noise[y][x] + 0.5 * noise[(y + 1) % size][(x + 1) % size]
        g = int(200 + 55 * v)
        return (int(g * 0.93), g, int(g * 0.86))

    return png(size, size, pixel)


def asphalt_png():
    """Across (u): the carriageway from -ASPHALT to +ASPHALT over 0..ROAD_U, then white.
    Along (v): DASH_REPEAT metres."""
    rng = random.Random(5)
    w, h = 64, 32
    grain = [[rng.random() for _ in range(w)] for _ in range(h)]

    def pixel(x, y):
        u = (x + 0.5) / w
        if u >= ROAD_U:
            return (255, 255, 255)
        lateral = (u / ROAD_U * 2 - 1) * ASPHALT
        along = (y + 0.5) / h * DASH_REPEAT
        if abs(abs(lateral) - EDGE_LINE) < 0.2:
            return (236, 236, 230)
        if abs(lateral) < 0.2 and along < 4.0:
            return (240, 200, 40)
        g = int(78 + 24 * grain[y][x])
        return (g, g, g + 4)

    return png(w, h, pixel)


# -------------------------------------------------------------------------------- terrain
def terrain_glb(centre, size, flat_distance):
    """The ground: `flat_distance(x, z)` says how far a point is from the nearest road or
    town; within 60 m the ground is flat (and a hair under y = 0, where the ground's collider
    is), rolling fields rise beyond, hills further out."""
    cell = 100.0
    n = int(size / cell) + 1
    x0, z0 = centre[0] - size / 2, centre[1] - size / 2
    rng = random.Random(3)
    phases = [(rng.uniform(0, 6.3), rng.uniform(0, 6.3)) for _ in range(4)]

    def relief(x, z):
        d = flat_distance(x, z)
        ramp = min(1.0, max(0.0, (d - 60.0) / 220.0))
        ramp = ramp * ramp * (3 - 2 * ramp)
        rolling = sum(math.sin(x / w + p) * math.cos(z / w + q) + 1
                      for w, (p, q) in zip((90, 150, 260, 410), phases))  # 0..8
        hills = max(0.0, d - 260.0) * 0.12
        return -0.05 + ramp * (rolling * 2.5 + min(hills, 70.0))

    heights = [[round(relief(x0 + i * cell, z0 + j * cell), 2) for j in range(n)]
               for i in range(n)]

    def colour(x, z, h):
        if h > 40:
            return (0.55, 0.5, 0.42, 1)  # bare hilltops
        if h > 12:
            return (0.36, 0.5, 0.26, 1)
        k = (math.sin(x / 70) * math.sin(z / 55) + 1) / 2
        return (0.34 + 0.12 * k, 0.56 - 0.06 * k, 0.24, 1)  # grass, earthier in patches

    m = Mesh()
    m.grid(colour, heights, x0, z0, cell, 8.0)
    return m.glb("rodovia tools/world_art.py")


# ------------------------------------------------------------------------------- highways
RAIL_COLOUR = (0.72, 0.74, 0.76, 1)
POST_COLOUR = (0.45, 0.46, 0.48, 1)
BANK_COLOUR = (0.31, 0.46, 0.22, 1)
PAD_COLOUR = (0.62, 0.62, 0.6, 1)


def highway_glb(rows, rails):
    """rows: along the highway, (centre point, right unit vector, left edge, right edge,
    distance along): the textured carriageway, a concrete apron where an edge lies beyond the
    asphalt (a lay-by), and graded embankments down to the ground. rails: polylines of
    (point, outward unit vector), the guard rails' faces. Untextured parts sample white."""
    m = Mesh()
    white = [(WHITE_U, 0.5)] * 4

    def at(c, right, off, y=0.0):
        return (c[0] + right[0] * off, c[1] + y, c[2] + right[2] * off)

    for (p, r, la, ra, s), (q, rq, lb, rb, t) in zip(rows, rows[1:]):
        v0, v1 = s / DASH_REPEAT, t / DASH_REPEAT
        m.quad((1, 1, 1, 1), [at(p, r, -ASPHALT), at(q, rq, -ASPHALT), at(q, rq, ASPHALT),
                              at(p, r, ASPHALT)],
               [(0, v0), (0, v1), (ROAD_U, v1), (ROAD_U, v0)], (0, 1, 0))
        for side, off0, off1 in ((1, ra, rb), (-1, la, lb)):
            if max(off0, off1) > ASPHALT + 0.5:
                m.quad(PAD_COLOUR, [at(p, r, side * ASPHALT), at(q, rq, side * ASPHALT),
                                    at(q, rq, side * off1), at(p, r, side * off0)],
                       white, (0, 1, 0))
            h0, h1 = p[1], q[1]
            if max(h0, h1) > 0.05:
                # Graded 1 in 2 from the edge down to the ground.
                e0, e1 = at(p, r, side * off0), at(q, rq, side * off1)
                g0 = at(p, r, side * (off0 + 2 * h0 + 0.1), -h0 - 0.05)
                g1 = at(q, rq, side * (off1 + 2 * h1 + 0.1), -h1 - 0.05)
                m.quad(BANK_COLOUR, [e0, e1, g1, g0], white,
                       (r[0] * side * 0.45, 0.9, r[2] * side * 0.45))
    for rail in rails:
        for (a, n), (b, nb) in zip(rail, rail[1:]):
            lift = lambda v, y: (v[0], v[1] + y, v[2])
            back = lambda v, o: (v[0] + o[0] * 0.15, v[1], v[2] + o[2] * 0.15)
            inward = (-n[0], 0, -n[2])
            # The beam 0.5-0.85 m up, facing the road, its top; a post where each stretch starts.
            m.quad(RAIL_COLOUR, [lift(a, 0.5), lift(b, 0.5), lift(b, 0.85), lift(a, 0.85)],
                   white, inward)
            m.quad(RAIL_COLOUR, [lift(a, 0.85), lift(b, 0.85), lift(back(b, nb), 0.85),
                                 lift(back(a, n), 0.85)], white, (0, 1, 0))
            d = _unit(_sub(b, a))
            m.quad(POST_COLOUR, [lift(a, -0.3), lift(a, 0.5), lift(back(a, n), 0.5),
                                 lift(back(a, n), -0.3)], white, d)
    return m.glb("rodovia tools/world_art.py")


# ---------------------------------------------------------------------------------- signs
GLYPHS = {
    "0": "01110 10001 10011 10101 11001 10001 01110",
    "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111",
    "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010",
    "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110",
    "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110",
    "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "G": "01110 10001 10000 10111 10001 10001 01111",
    "I": "01110 00100 00100 00100 00100 00100 01110",
    "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000",
    "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100",
    "k": "10000 10000 10010 10100 11000 10100 10010",
    "m": "00000 00000 11010 10101 10101 10001 10001",
    "h": "10000 10000 10110 11001 10001 10001 10001",
    "p": "00000 00000 11110 10001 11110 10000 10000",
    "/": "00001 00010 00010 00100 01000 01000 10000",
    ",": "00000 00000 00000 00000 00110 00100 01000",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}
GLYPHS["Á"] = GLYPHS["A"]  # its accent is drawn above it


def _text_pixels(text, scale):
    """The set of lit pixels of a line of text, 6 columns a letter, and its width and height;
    row -2 holds accents."""
    lit = set()
    for i, ch in enumerate(text):
        rows = GLYPHS[ch].split()
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            lit.add(((i * 6 + x) * scale + dx, (y + 2) * scale + dy))
        if ch == "Á":
            for x, y in ((3, 0), (2, 1)):
                for dy in range(scale):
                    for dx in range(scale):
                        lit.add(((i * 6 + x) * scale + dx, y * scale + dy))
    return lit, (len(text) * 6 - 1) * scale, 9 * scale


def limit_sign_png(limit, unit=None):
    """A round speed-limit sign: red ring, white disc, the limit in black, and under it the
    unit in small letters when one is given."""
    size = 64
    lit, w, h = _text_pixels(f"{limit:.0f}", 3 if limit < 100 else 2)
    small, sw, sh = _text_pixels(unit, 1) if unit else (set(), 0, 0)
    ox, oy = (size - w) // 2, (size - h - sh) // 2 - 1
    sx, sy = (size - sw) // 2, oy + h - 1

    def pixel(x, y):
        r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if r > size / 2 - 0.5:
            return (110, 112, 116)  # the plate's grey back beyond the disc
        if r > size / 2 - 7:
            return (200, 30, 30)
        black = (x - ox, y - oy) in lit or (x - sx, y - sy) in small
        return (20, 20, 20) if black else (245, 245, 245)

    return png(size, size, pixel)


def guide_sign_png(lines):
    """A green guide sign with a white border and up to two centred lines of white text."""
    w, h = 128, 64
    texts = [_text_pixels(t, 2) for t in lines]
    top = (h - sum(t[2] for t in texts) - 4 * (len(texts) - 1)) // 2

    def pixel(x, y):
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (240, 240, 240)
        oy = top
        for lit, tw, th in texts:
            if oy <= y < oy + th and (x - (w - tw) // 2, y - oy) in lit:
                return (245, 245, 245)
            oy += th + 4
        return (20, 110, 60)

    return png(w, h, pixel)


# ------------------------------------------------------------------------------ buildings
BAY, FLOOR = 3.5, 3.0   # a facade's window bay and storey, metres
BUILDING_BASE = 17.0    # the footprint the building models are made at (scenes scale it)


def facade_png():
    """One bay of one storey: light wall (the scene's colour tints it), a window of dark
    glass with a sill. Tiles on the building models."""
    w, h = 16, 16

    def pixel(x, y):
        u, v = (x + 0.5) / w, 1 - (y + 0.5) / h  # v up the wall
        if 0.22 < u < 0.78 and 0.3 < v < 0.85:
            return (70, 92, 112) if (u < 0.49 or u > 0.51) else (200, 200, 200)
        if 0.18 < u < 0.82 and 0.25 < v <= 0.3:
            return (205, 205, 205)
        return (240, 238, 232)

    return png(w, h, pixel)


def building_glb(floors):
    """A block of flats or offices BUILDING_BASE square, `floors` storeys, its origin on the
    ground at its middle: facades tiled with the facade texture, a flat roof with a parapet
    and a plant room, a glazed entrance on the front (-z) and back."""
    m = Mesh()
    half, top = BUILDING_BASE / 2, floors * FLOOR
    white = (1, 1, 1, 1)
    wall_uv = lambda a, b: [(0, 0), (a / BAY, 0), (a / BAY, b / FLOOR), (0, b / FLOOR)]
    corners = [(-half, -half), (half, -half), (half, half), (-half, half)]
    for k in range(4):
        (x0, z0), (x1, z1) = corners[k], corners[(k + 1) % 4]
        n = (z1 - z0, 0, -(x1 - x0))  # outward for this winding
        m.quad(white, [(x0, 0, z0), (x1, 0, z1), (x1, top, z1), (x0, top, z0)],
               wall_uv(BUILDING_BASE, top), n)
    solid = [(0.9, 0.5)] * 4  # a wall texel: the building's own colour
    # The roof, its parapet and a plant room.
    m.quad(white, [(-half, top, -half), (half, top, -half), (half, top, half), (-half, top, half)],
           solid, (0, 1, 0))
    for k in range(4):
        (x0, z0), (x1, z1) = corners[k], corners[(k + 1) % 4]
        n = (z1 - z0, 0, -(x1 - x0))
        m.quad(white, [(x0, top, z0), (x1, top, z1), (x1, top + 0.6, z1), (x0, top + 0.6, z0)],
               solid, n)
    _box(m, (0.5, 0.52, 0.55, 1), (half * 0.3, top + 1.0, half * 0.2), (4, 2, 3))
    # Entrances: a dark glass door and its canopy on the front and the back.
    for side in (-1, 1):
        z = side * (half + 0.02)
        m.quad((0.2, 0.25, 0.3, 1), [(-1.2, 0, z), (1.2, 0, z), (1.2, 2.6, z), (-1.2, 2.6, z)],
               [(WHITE_U, 0.5)] * 4, (0, 0, side))
        _box(m, (0.35, 0.36, 0.4, 1), (0, 2.9, side * (half + 0.8)), (3.4, 0.2, 1.6))
    return m.glb("rodovia tools/world_art.py")


def _box(m, colour, centre, size):
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    white = [(WHITE_U, 0.5)] * 4
    for axis in range(3):
        for side in (-1, 1):
            n = [0, 0, 0]
            n[axis] = side
            a, b = (axis + 1) % 3, (axis + 2) % 3
            h = (hx, hy, hz)

            def corner(su, sv):
                p = [cx, cy, cz]
                p[axis] += side * h[axis]
                p[a] += su * h[a]
                p[b] += sv * h[b]
                return tuple(p)

            m.quad(colour, [corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)], white,
                   tuple(n))


def garage_glb():
    """The garage: a 24 x 30 m shed 9 m to the eaves under a shallow pitched roof, its big
    doors and a sign band on the long side facing the forecourt (+x)."""
    m = Mesh()
    wall, roof, trim = (0.72, 0.74, 0.78, 1), (0.55, 0.2, 0.18, 1), (0.15, 0.35, 0.7, 1)
    _box(m, wall, (0, 4.5, 0), (24, 9, 30))
    for side in (-1, 1):  # two roof planes meeting at the ridge
        x0, x1 = side * 12.6, 0.0
        m.quad(roof, [(x0, 8.8, -15.4), (x1, 12.0, -15.4), (x1, 12.0, 15.4), (x0, 8.8, 15.4)],
               [(WHITE_U, 0.5)] * 4, (side * 0.3, 1, 0))
    for z in (-15, 15):  # gable ends
        s = 1 if z > 0 else -1
        m.quad(wall, [(-12, 9, z), (12, 9, z), (0.01, 12, z), (-0.01, 12, z)],
               [(WHITE_U, 0.5)] * 4, (0, 0, s))
    for z in (-7.5, 7.5):  # roll-up doors with their slats
        _box(m, (0.3, 0.32, 0.36, 1), (12.02, 3.0, z), (0.1, 6, 10))
        for k in range(6):
            _box(m, (0.42, 0.44, 0.48, 1), (12.08, 0.5 + k, z), (0.06, 0.15, 10))
    _box(m, trim, (12.1, 7.6, 0), (0.2, 1.2, 30))
    return m.glb("rodovia tools/world_art.py")


def warehouse_glb():
    """A cargo depot: a 30 x 14 m warehouse, 10 m tall, three loading bays on its front
    (-z) with a dock 1.2 m high and a canopy over it."""
    m = Mesh()
    _box(m, (0.78, 0.6, 0.35, 1), (0, 5, 0), (30, 10, 14))
    _box(m, (0.55, 0.4, 0.2, 1), (0, 10.2, 0), (30.4, 0.4, 14.4))
    _box(m, (0.6, 0.6, 0.58, 1), (0, 0.6, -8.5), (28, 1.2, 3))  # the dock
    _box(m, (0.85, 0.85, 0.86, 1), (0, 6.2, -9.0), (30, 0.3, 4.4))  # its canopy
    for k in (-9, 0, 9):
        _box(m, (0.25, 0.27, 0.3, 1), (k, 3.3, -7.03), (4, 4.2, 0.1))  # dock doors
        _box(m, (0.1, 0.1, 0.1, 1), (k, 0.9, -10.02), (3.4, 0.5, 0.1))  # bumpers
        _box(m, (0.95, 0.75, 0.1, 1), (k - 2.4, 0.61, -9.0), (0.3, 0.02, 4))  # bay lines
    return m.glb("rodovia tools/world_art.py")


def streetlight_glb():
    """A street light 8 m tall, its arm reaching 1.8 m over the road (+z)."""
    m = Mesh()
    grey, lamp = (0.45, 0.46, 0.5, 1), (1.0, 0.95, 0.8, 1)
    _box(m, grey, (0, 4, 0), (0.18, 8, 0.18))
    _box(m, grey, (0, 7.9, 0.9), (0.12, 0.12, 1.8))
    _box(m, lamp, (0, 7.8, 1.7), (0.35, 0.15, 0.6))
    return m.glb("rodovia tools/world_art.py")


def streets_glb(streets, junctions, width):
    """A town's street surfaces 4 cm up: each street from one junction's edge to the next
    with the asphalt texture's lines (edge lines, the dashed centre), and plain squares where
    streets cross. streets: ((x, z), (x, z)) centre-line ends at junction centres."""
    m = Mesh()
    y, half = 0.041, width / 2
    wide = half + 0.3  # under the kerbs, so no street edge lies on a kerb's face
    plain = [(0.25, 0.5)] * 4  # asphalt away from any line
    for (ax, az), (bx, bz) in streets:
        length = math.hypot(bx - ax, bz - az)
        dx, dz = (bx - ax) / length, (bz - az) / length
        rx, rz = dz, -dx
        s0, s1 = half, length - half
        p = lambda s, side: (ax + dx * s + rx * side * wide, y, az + dz * s + rz * side * wide)
        v0, v1 = 0.0, (s1 - s0) / DASH_REPEAT
        m.quad((1, 1, 1, 1), [p(s0, -1), p(s1, -1), p(s1, 1), p(s0, 1)],
               [(-0.02, v0), (-0.02, v1), (ROAD_U + 0.02, v1), (ROAD_U + 0.02, v0)], (0, 1, 0))
    for x, z in junctions:
        m.quad((1, 1, 1, 1), [(x - half, y, z - half), (x + half, y, z - half),
                              (x + half, y, z + half), (x - half, y, z + half)], plain, (0, 1, 0))
    return m.glb("rodovia tools/world_art.py")


# ---------------------------------------------------------------------------------- cargo
CARGO_FILES = ["cargo_soja", "cargo_milho", "cargo_cafe", "cargo_madeira", "cargo_combustivel",
               "cargo_conteiner", "cargo_carros"]


def cargo_glb(kind):
    """A load for a truck's bed, about 2.3 m wide and 5 m long, its origin on the bed at its
    middle: grain under a tarpaulin (two colours), stacked coffee sacks, logs, a tank, a
    container, two cars on a carrier's deck."""
    m = Mesh()
    if kind in ("cargo_soja", "cargo_milho"):
        tarp = (0.15, 0.45, 0.2, 1) if kind == "cargo_soja" else (0.85, 0.65, 0.1, 1)
        _box(m, (0.35, 0.3, 0.25, 1), (0, 0.5, 0), (2.4, 1.0, 5.0))  # the bin's sides
        for k in range(5):  # the tarp over hoops
            _box(m, tarp, (0, 1.2, -2.0 + k), (2.42, 0.4 + 0.1 * (k % 2), 1.0))
        for z in (-2.5, 2.5):
            _box(m, (0.2, 0.2, 0.2, 1), (0, 0.8, z), (2.45, 1.6, 0.1))
    elif kind == "cargo_cafe":
        for layer in range(3):
            for row in range(4):
                for col in range(2):
                    shade = 0.6 + 0.08 * ((layer + row + col) % 3)
                    _box(m, (shade, shade * 0.78, shade * 0.5, 1),
                         (-0.58 + 1.16 * col, 0.3 + 0.58 * layer, -1.8 + 1.2 * row),
                         (1.1, 0.55, 1.1))
    elif kind == "cargo_madeira":
        for k, (x, y) in enumerate([(-0.8, 0.3), (0, 0.3), (0.8, 0.3), (-0.4, 0.85), (0.4, 0.85),
                                    (0, 1.4)]):
            bark = (0.45 - 0.03 * (k % 3), 0.3, 0.18, 1)
            m_cyl(m, bark, (x, y, 0), 0.3, 5.2)
        for z in (-2.0, 2.0):  # stakes
            for x in (-1.2, 1.2):
                _box(m, (0.2, 0.2, 0.22, 1), (x, 0.9, z), (0.12, 1.8, 0.12))
    elif kind == "cargo_combustivel":
        m_cyl(m, (0.85, 0.86, 0.88, 1), (0, 1.1, 0), 1.05, 5.0)
        _box(m, (0.25, 0.25, 0.28, 1), (0, 0.1, 0), (2.0, 0.2, 4.6))  # the cradle
        _box(m, (0.9, 0.5, 0.05, 1), (0, 1.1, -2.52), (1.0, 0.5, 0.05))  # hazard plate
    elif kind == "cargo_conteiner":
        _box(m, (0.15, 0.35, 0.65, 1), (0, 1.3, 0), (2.44, 2.6, 6.0))
        for k in range(13):  # ribs
            _box(m, (0.12, 0.28, 0.55, 1), (0, 1.3, -2.9 + k * 0.48), (2.5, 2.5, 0.12))
    elif kind == "cargo_carros":
        _box(m, (0.3, 0.3, 0.32, 1), (0, 0.1, 0), (2.4, 0.2, 6.0))  # the deck
        for z, colour in ((-1.5, (0.8, 0.1, 0.1, 1)), (1.5, (0.9, 0.9, 0.92, 1))):
            _box(m, colour, (0, 0.65, z), (1.7, 0.7, 2.8))
            _box(m, colour, (0, 1.2, z - 0.2), (1.5, 0.5, 1.6))
            _box(m, (0.2, 0.3, 0.4, 1), (0, 1.2, z - 0.2), (1.52, 0.36, 1.3))  # windows
            for dz in (-0.95, 0.95):
                for x in (-0.8, 0.8):
                    _box(m, (0.08, 0.08, 0.08, 1), (x, 0.45, z + dz), (0.22, 0.6, 0.6))
    return m.glb("rodovia tools/world_art.py")


def m_cyl(m, colour, centre, radius, length, segments=10):
    """A round body along z, closed at both ends."""
    cx, cy, cz = centre
    white = [(WHITE_U, 0.5)] * 4
    ring = [(cx + radius * math.cos(2 * math.pi * k / segments),
             cy + radius * math.sin(2 * math.pi * k / segments)) for k in range(segments)]
    h = length / 2
    for k in range(segments):
        (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % segments]
        n = ((x0 + x1) / 2 - cx, (y0 + y1) / 2 - cy, 0)
        m.quad(colour, [(x0, y0, cz - h), (x1, y1, cz - h), (x1, y1, cz + h), (x0, y0, cz + h)],
               white, n)
        for side in (-1, 1):
            z = cz + side * h
            m.quad(colour, [(cx, cy, z), (x0, y0, z), (x1, y1, z), (cx + 1e-3, cy, z)], white,
                   (0, 0, side))


# -------------------------------------------------------------------------------- traffic
def traffic_glb(kind):
    """A traffic vehicle, nose towards +z, its origin where the vehicle controller's body is
    (0.5 m over the wheels' contact with the ground, as the stand-in car). Body panels are
    white so that each vehicle's colour tints them; glass, tyres and lights keep their own."""
    m = Mesh()
    body, glass, tyre = (1, 1, 1, 1), (0.18, 0.22, 0.28, 1), (0.07, 0.07, 0.08, 1)
    lights, rear = (1.0, 0.95, 0.8, 1), (0.8, 0.1, 0.08, 1)
    ground = -1.2  # the ground under the body's origin
    if kind == "traffic_van":
        w, l, h = 2.0, 5.0, 2.3
        _box(m, body, (0, ground + 0.45 + h / 2, 0), (w, h, l))
        _box(m, glass, (0, ground + 0.45 + h * 0.72, l / 2 - 0.35), (w * 0.92, h * 0.35, 0.72))
        axles = (1.6, -1.7)
    elif kind == "traffic_bus":
        w, l, h = 2.5, 11.0, 3.0
        _box(m, body, (0, ground + 0.4 + h / 2, 0), (w, h, l))
        _box(m, glass, (0, ground + 0.4 + h * 0.65, 0), (w + 0.02, h * 0.35, l * 0.9))
        _box(m, glass, (0, ground + 0.4 + h * 0.6, l / 2), (w * 0.9, h * 0.5, 0.04))
        axles = (3.6, -3.2)
    elif kind == "traffic_truck":
        w, l, h = 2.4, 8.5, 3.2
        _box(m, body, (0, ground + 0.5 + 1.2, l / 2 - 1.1), (w, 2.4, 2.2))  # the cab
        _box(m, glass, (0, ground + 0.5 + 1.8, l / 2 + 0.01), (w * 0.9, 0.8, 0.04))
        _box(m, (0.85, 0.85, 0.86, 1), (0, ground + 0.6 + h / 2, -1.1), (w, h, l - 2.4))
        axles = (2.9, -2.8)
    else:  # traffic_car
        w, l, h = 1.8, 4.3, 1.45
        _box(m, body, (0, ground + 0.3 + 0.35, 0), (w, 0.7, l))
        _box(m, body, (0, ground + 0.3 + 0.7 + 0.3, -0.25), (w * 0.9, 0.6, l * 0.5))
        _box(m, glass, (0, ground + 0.3 + 0.7 + 0.3, -0.25), (w * 0.92, 0.46, l * 0.46))
        axles = (1.35, -1.35)
    front = max(axles) + (2.5 if kind == "traffic_bus" else 0.8 if kind != "traffic_truck" else 1.2)
    for z, colour in ((l / 2 if kind != "traffic_truck" else l / 2, lights), (-l / 2, rear)):
        for x in (-w / 2 + 0.25, w / 2 - 0.25):
            _box(m, colour, (x, ground + 0.75, z), (0.3, 0.18, 0.04))
    for z in axles:
        for x in (-w / 2 + 0.1, w / 2 - 0.1):
            m_cyl_x(m, tyre, (x, ground + 0.38, z), 0.38, 0.3)
    del front
    return m.glb("rodovia tools/world_art.py")


def m_cyl_x(m, colour, centre, radius, width, segments=8):
    """A wheel: a round body along x."""
    cx, cy, cz = centre
    white = [(WHITE_U, 0.5)] * 4
    ring = [(cy + radius * math.cos(2 * math.pi * k / segments),
             cz + radius * math.sin(2 * math.pi * k / segments)) for k in range(segments)]
    h = width / 2
    for k in range(segments):
        (y0, z0), (y1, z1) = ring[k], ring[(k + 1) % segments]
        n = (0, (y0 + y1) / 2 - cy, (z0 + z1) / 2 - cz)
        m.quad(colour, [(cx - h, y0, z0), (cx - h, y1, z1), (cx + h, y1, z1), (cx + h, y0, z0)],
               white, n)
        for side in (-1, 1):
            x = cx + side * h
            m.quad(colour, [(x, cy, cz), (x, y0, z0), (x, y1, z1), (x, cy, cz + 1e-3)], white,
                   (side, 0, 0))
