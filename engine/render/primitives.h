#pragma once
// The built-in meshes scenes name, in the sizes scene editors use: cube 1 m on a side, sphere
// 1 m across, cylinder and capsule 1 m across and 2 m tall (y axis), plane 10 x 10 m facing up,
// wheel 1 m across and 0.4 m wide, turning about the x axis.
#include <optional>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace rodovia {

// The primitive of that name, or nothing when the name is not one.
std::optional<MeshData> primitiveMesh(std::string_view name);

MeshData makeCube();
MeshData makeSphere(int rings = 12, int segments = 20);
MeshData makeCylinder(int segments = 20);
MeshData makePlane();
MeshData makeCapsule(int rings = 12, int segments = 20);
MeshData makeWheel(int segments = 24);

}  // namespace rodovia
