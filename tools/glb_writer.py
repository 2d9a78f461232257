"""Writes low-poly models as glTF 2.0 binary files (.glb), with no library beyond Python's own.

Parts are given in the game's coordinates (left-handed: x right, y up, z forward, metres) and
turned into glTF's right-handed ones (x mirrored) on the way out. Each colour becomes one
material and one primitive; faces are flat-shaded."""
import json
import math
import struct


class Model:
    def __init__(self):
        self.parts = {}  # colour tuple -> list of (a, b, c) triangles, each facing outward

    def _tri(self, colour, a, b, c, outward):
        n = _cross(_sub(b, a), _sub(c, a))
        if _dot(n, outward) < 0:
            b, c = c, b
        self.parts.setdefault(tuple(colour), []).append((a, b, c))

    def quad(self, colour, a, b, c, d, outward):
        self._tri(colour, a, b, c, outward)
        self._tri(colour, a, c, d, outward)

    def box(self, colour, center, size):
        cx, cy, cz = center
        hx, hy, hz = (s / 2 for s in size)
        for axis in range(3):
            for side in (-1, 1):
                n = [0, 0, 0]
                n[axis] = side
                u = [0, 0, 0]
                v = [0, 0, 0]
                u[(axis + 1) % 3] = 1
                v[(axis + 2) % 3] = 1
                h = (hx, hy, hz)
                c = [center[i] + n[i] * h[i] for i in range(3)]
                hu, hv = h[(axis + 1) % 3], h[(axis + 2) % 3]
                corner = lambda su, sv: tuple(c[i] + u[i] * su * hu + v[i] * sv * hv for i in range(3))
                self.quad(colour, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n)

    def cylinder(self, colour, center, radius, length, axis=1, segments=12, top_radius=None):
        """A closed round body along an axis (0 x, 1 y, 2 z); a top radius of 0 makes a cone."""
        top = radius if top_radius is None else top_radius
        a, b = (axis + 1) % 3, (axis + 2) % 3

        def point(t, r, s):
            p = list(center)
            p[axis] += s * length / 2
            p[a] += r * math.cos(t)
            p[b] += r * math.sin(t)
            return tuple(p)

        end = lambda s: tuple(center[i] + (s * length / 2 if i == axis else 0) for i in range(3))
        for k in range(segments):
            t0, t1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
            tm = (t0 + t1) / 2
            out = [0, 0, 0]
            out[a], out[b] = math.cos(tm), math.sin(tm)
            p00, p01 = point(t0, radius, -1), point(t1, radius, -1)
            p10, p11 = point(t0, top, 1), point(t1, top, 1)
            if top > 0:
                self.quad(colour, p00, p01, p11, p10, out)
            else:
                self._tri(colour, p00, p01, p10, out)
            down = [0, 0, 0]
            down[axis] = -1
            self._tri(colour, end(-1), p00, p01, down)
            if top > 0:
                up = [0, 0, 0]
                up[axis] = 1
                self._tri(colour, end(1), p10, p11, up)

    def glb(self, wound_against_normals=False):
        """The model as the bytes of a .glb file; the test fixture of a file whose winding
        disagrees with its normals turns every triangle the wrong way round."""
        blob = bytearray()
        views, accessors, primitives, materials = [], [], [], []
        for colour, tris in self.parts.items():
            positions, normals = [], []
            for a, b, c in tris:
                # Mirror x; the mirrored triangle runs the other way, so swap two corners.
                a, b, c = _mirror(a), _mirror(c), _mirror(b)
                n = _normalize(_cross(_sub(b, a), _sub(c, a)))
                if wound_against_normals:
                    b, c = c, b
                positions += [a, b, c]
                normals += [n, n, n]
            for data, kind in ((positions, "POSITION"), (normals, "NORMAL")):
                offset = len(blob)
                for v in data:
                    blob += struct.pack("<3f", *v)
                views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(blob) - offset,
                              "target": 34962})
                acc = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(data),
                       "type": "VEC3"}
                if kind == "POSITION":
                    acc["min"] = [min(v[i] for v in data) for i in range(3)]
                    acc["max"] = [max(v[i] for v in data) for i in range(3)]
                accessors.append(acc)
            materials.append({"pbrMetallicRoughness": {"baseColorFactor": list(colour),
                                                       "metallicFactor": 0, "roughnessFactor": 0.8}})
            primitives.append({"attributes": {"POSITION": len(accessors) - 2,
                                              "NORMAL": len(accessors) - 1},
                               "material": len(materials) - 1})
        while len(blob) % 4:
            blob += b"\0"
        doc = {"asset": {"version": "2.0", "generator": "rodovia tools/glb_writer.py"},
               "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
               "meshes": [{"primitives": primitives}], "materials": materials,
               "buffers": [{"byteLength": len(blob)}], "bufferViews": views,
               "accessors": accessors}
        text = json.dumps(doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        body = struct.pack("<II", len(text), 0x4E4F534A) + text
        body += struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def _sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def _dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _normalize(v):
    m = math.sqrt(_dot(v, v)) or 1
    return tuple(x / m for x in v)


def _mirror(p):
    return (-p[0], p[1], p[2])
