/*
 * Builds the named meshes from code. Each make function picks sizes and axes for a builder: quad
 * for flat faces, roundBody for sphere and capsule, tube for cylinder and wheel. The builders
 * append vertices and triangles, passing an outward direction along, and computeBounds runs last,
 * once the vertices are in place. Nothing is cached here, so each primitiveMesh call with a known
 * name makes a new mesh.
 */
#include "engine/render/primitives.h"

#include <cmath>
#include <numbers>

namespace rodovia {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

MeshVertex vertex(Vector3 p, Vector3 n, float u = 0, float v = 0) {
    MeshVertex m;
    m.position = p;
    m.normal = n;
    m.u = u;
    m.v = v;
    return m;
}

// A quad a b c d (in order around it) facing along n.
void quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // The corners go after whatever the mesh already holds, so indices count from the old size:
    // the cube's second face starts at 4.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back(vertex(a, n, 0, 0));
    m.vertices.push_back(vertex(b, n, 1, 0));
    m.vertices.push_back(vertex(c, n, 1, 1));
    m.vertices.push_back(vertex(d, n, 0, 1));
    m.addIndices(base, base + 1, base + 2, n);
    m.addIndices(base, base + 2, base + 3, n);
}

// A round body about the y axis: rings from the bottom pole to the top one. `offset(y)` moves a
// ring up or down (the capsule's halves), `radius` is the sphere's.
MeshData roundBody(int rings, int segments, float radius, float halfStretch) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        float y = std::cos(phi), ringRadius = std::sin(phi);
        // Ring rings / 2 is the equator and belongs to the upper half: with 12 rings, 0 to 6 rise
        // by halfStretch and 7 to 12 sink by it.
        float shift = halfStretch == 0 ? 0 : (r <= rings / 2 ? halfStretch : -halfStretch);
        // The last column repeats the first one's positions with u = 1 instead of 0; a shared
        // column would run the texture backwards across the final segment.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{ringRadius * std::sin(theta), y, ringRadius * std::cos(theta)};
            m.vertices.push_back(vertex(n * radius + Vector3{0, shift, 0}, n,
                                        static_cast<float>(s) / static_cast<float>(segments),
                                        1 - static_cast<float>(r) / static_cast<float>(rings)));
        }
    }
    // A ring holds segments + 1 vertices: with 20 segments, ring 2, column 3 is vertex 2 * 21 + 3
    // = 45.
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Vector3 out = m.vertices[at(r, s)].normal + m.vertices[at(r + 1, s + 1)].normal;
            // A cell at a pole has two corners on the same point, so one of its triangles would
            // have no area. The first ring drops this one, the last ring the other: 12 rings of 20
            // segments give 480 - 40 = 440 triangles.
            if (r != 0) m.addIndices(at(r, s), at(r + 1, s), at(r, s + 1), out);
            if (r != rings - 1) m.addIndices(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1), out);
        }
    }
    m.computeBounds();
    return m;
}

// A closed tube about an axis: `along` is the axis, `a` and `b` span the round section.
MeshData tube(int segments, float radius, float halfLength, Vector3 along, Vector3 a, Vector3 b) {
    MeshData m;
    // Gives a at s = 0 and b a quarter turn on; a and b must be unit vectors at right angles for
    // the section to be a circle.
    auto dir = [&](int s) {
        float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return a * std::cos(t) + b * std::sin(t);
    };
    // Wall and caps need separate vertices, as their normals differ at the rim.
    for (int s = 0; s < segments; ++s) {
        Vector3 d0 = dir(s), d1 = dir(s + 1);
        Vector3 p0 = d0 * radius, p1 = d1 * radius;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        float u0 = static_cast<float>(s) / static_cast<float>(segments);
        float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        m.vertices.push_back(vertex(p0 - along * halfLength, d0, u0, 0));
        m.vertices.push_back(vertex(p1 - along * halfLength, d1, u1, 0));
        m.vertices.push_back(vertex(p1 + along * halfLength, d1, u1, 1));
        m.vertices.push_back(vertex(p0 + along * halfLength, d0, u0, 1));
        Vector3 out = d0 + d1;
        m.addIndices(base, base + 1, base + 2, out);
        m.addIndices(base, base + 2, base + 3, out);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n = along * side, c = along * (halfLength * side);
            m.addTriangle(vertex(c, n, 0.5f, 0.5f), vertex(c + p0, n, 0.5f + d0.x * 0.5f, 0.5f),
                          vertex(c + p1, n, 0.5f + d1.x * 0.5f, 0.5f), n);
        }
    }
    m.computeBounds();
    return m;
}

}  // namespace

MeshData makeCube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n, u, v;
            if (axis == 0) n = {side, 0, 0}, u = {0, 0, 1}, v = {0, 1, 0};
            if (axis == 1) n = {0, side, 0}, u = {1, 0, 0}, v = {0, 0, 1};
            if (axis == 2) n = {0, 0, side}, u = {1, 0, 0}, v = {0, 1, 0};
            Vector3 c = n * h;
            // For axis 0 and side 1, c is (0.5, 0, 0) and the corners start at (0.5, -0.5, -0.5).
            // Both sides of an axis use the same corner order, so n has to say which way is out.
            quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    m.computeBounds();
    return m;
}

MeshData makeSphere(int rings, int segments) { return roundBody(rings, segments, 0.5f, 0); }

MeshData makeCapsule(int rings, int segments) {
    // An odd count has no ring on the equator, where the halves part, so it is raised by one: 11
    // becomes 12.
    return roundBody(rings % 2 ? rings + 1 : rings, segments, 0.5f, 0.5f);
}

MeshData makeCylinder(int segments) {
    return tube(segments, 0.5f, 1.0f, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
}

MeshData makeWheel(int segments) {
    return tube(segments, 0.5f, 0.2f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

MeshData makePlane() {
    MeshData m;
    const float h = 5;
    quad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    m.computeBounds();
    return m;
}

std::optional<MeshData> primitiveMesh(std::string_view name) {
    if (name == "cube") return makeCube();
    if (name == "sphere") return makeSphere();
    if (name == "cylinder") return makeCylinder();
    if (name == "plane") return makePlane();
    if (name == "capsule") return makeCapsule();
    if (name == "wheel") return makeWheel();
    return std::nullopt;
}

}  // namespace rodovia
