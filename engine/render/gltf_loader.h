#pragma once
// Models from glTF 2.0 binary files (.glb): every triangle primitive of the default scene,
// with its node transforms applied, its base colour factor as vertex colour, turned from
// glTF's right-handed axes into the engine's left-handed ones (x mirrored). Triangles face
// along their normals where the file has them, along their winding where it has none.
//
// Files come from anywhere, so nothing in one is trusted: the nodes are walked without
// recursion within a depth and a visit budget, every index, offset and count is checked with
// arithmetic that cannot wrap, the vertices a model may make are capped, images are never
// decoded (the renderer does not use them), and a buffer URI reads only what `readFile` allows.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/asset_file.h"
#include "engine/core/result.h"
#include "engine/render/mesh_data.h"

namespace rodovia {

struct GlbLimits {
    int maxDepth = 256;                   // nodes inside nodes
    std::size_t maxNodeVisits = 65536;    // a node shared by many parents counts each time
    std::size_t maxVertices = 2'000'000;  // after instancing, ~96 MB of vertices
    std::size_t maxIndices = 6'000'000;   // three per triangle
    std::size_t maxJsonNesting = 64;      // arrays and objects inside one another
};

// Reads a file a buffer names by URI (relative to the model's folder); the read's error says
// why not.
using GlbFileReader = std::function<AssetRead(const std::string& uri)>;

// The message names the model (`name`, as given) and the reason ("x.glb: no triangles").
Result<MeshData> loadGlb(std::string_view bytes, const std::string& name,
                         const GlbFileReader& readFile, const GlbLimits& limits = {});

// A .glb file read whole (up to kMaxModelBytes); its buffers may name files in its own folder.
Result<MeshData> loadGlb(const std::string& path);

}  // namespace rodovia
