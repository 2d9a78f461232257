/*
 * Adds triangles wound to face a wanted direction and computes a bounding sphere, which is not
 * updated by later additions until computeBounds runs again.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>

namespace rodovia {

void MeshData::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                           Vector3 facing) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    addIndices(base, base + 1, base + 2, facing);
}

void MeshData::addIndices(std::uint32_t i, std::uint32_t j, std::uint32_t k, Vector3 facing) {
    Vector3 a = vertices[i].position, b = vertices[j].position, c = vertices[k].position;
    // Swapping two corners reverses the facing. Corners (0,0,0), (1,0,0), (0,1,0) face (0,0,1);
    // asked to face (0,0,-1), the dot product is -1 and j and k swap. At zero the order stays.
    if (dot(cross(b - a, c - a), facing) < 0) std::swap(j, k);
    indices.insert(indices.end(), {i, j, k});
}

void MeshData::computeBounds() {
    if (vertices.empty()) {
        boundsCenter = {};
        boundsRadius = 0;
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    // The centre is that of the bounding box, so the radius needs a second pass.
    boundsCenter = (lo + hi) * 0.5f;
    float r = 0;
    for (const auto& v : vertices) r = std::max(r, distance(v.position, boundsCenter));
    boundsRadius = r;
}

}  // namespace rodovia
