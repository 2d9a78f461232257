#pragma once
// The triangles of a line renderer: a flat ribbon along world-space points, as wide at each
// point as the width curve says at that fraction of the length (times the multiplier), facing
// the camera or lying across the object's z axis. Corners are mitred.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"

namespace rodovia {

struct RibbonView {
    Vector3 eye;      // the camera's position
    Vector3 forward;  // the direction it looks
    bool orthographic = false;
};

MeshData buildRibbon(const std::vector<Vector3>& worldPoints, const Curve& width,
                     float widthMultiplier, LineAlignment alignment, Vector3 objectZ,
                     const RibbonView& view, Color linearColour);
// The same into `out`, reusing its storage (the renderer builds ribbons every frame).
void buildRibbon(const std::vector<Vector3>& worldPoints, const Curve& width, float widthMultiplier,
                 LineAlignment alignment, Vector3 objectZ, const RibbonView& view,
                 Color linearColour, MeshData& out);

}  // namespace rodovia
