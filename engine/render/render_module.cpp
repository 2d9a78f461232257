/*
 * Makes the camera, mesh renderer and line renderer components known to a type registry, under the
 * names given here.
 */
#include "engine/render/render_module.h"

#include "engine/meta/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"

namespace rodovia {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<LineRenderer>("LineRenderer");
}

}  // namespace rodovia
