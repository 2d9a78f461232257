#pragma once
// Models from glTF 2.0 binary files (.glb): every triangle primitive of the default scene,
// with its node transforms applied, its base colour factor as vertex colour, turned from
// glTF's right-handed axes into the engine's left-handed ones (x mirrored). Triangles face
// along their normals where the file has them, along their winding where it has none.
#include <string>

#include "engine/core/result.h"
#include "engine/render/mesh_data.h"

namespace rodovia {

// The message names the file and the reason ("x.glb: no triangles").
Result<MeshData> loadGlb(const std::string& path);

}  // namespace rodovia
