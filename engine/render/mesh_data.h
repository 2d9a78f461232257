#pragma once
// A mesh in main memory, as the renderer uploads it: interleaved vertices and triangles.
// Coordinates are the engine's (left-handed, y up, z forward); a triangle's vertices run so
// that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;  // linear colour, multiplied by the material's
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    Vector3 boundsCenter;                // a sphere holding every vertex, for culling
    float boundsRadius = 0;

    [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
    // Adds a triangle, turning it so that it faces along `facing`.
    void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, Vector3 facing);
    // Adds the triangle of existing vertices i, j, k, turned to face along `facing`.
    void addIndices(std::uint32_t i, std::uint32_t j, std::uint32_t k, Vector3 facing);
    void computeBounds();
};

}  // namespace rodovia
