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


def _sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def _dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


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


def limit_sign_png(limit):
    """A round speed-limit sign: red ring, white disc, the limit in black."""
    size = 64
    lit, w, h = _text_pixels(f"{limit:.0f}", 3 if limit < 100 else 2)
    ox, oy = (size - w) // 2, (size - h) // 2 - 1

    def pixel(x, y):
        r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if r > size / 2 - 0.5:
            return (110, 112, 116)  # the plate's grey back beyond the disc
        if r > size / 2 - 7:
            return (200, 30, 30)
        return (20, 20, 20) if (x - ox, y - oy) in lit else (245, 245, 245)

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
