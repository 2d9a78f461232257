#include "engine/render/camera.h"

#include "engine/core/world.h"

namespace rodovia {

Camera* Camera::main(const World& world) {
    for (SceneObject* o : world.findAllWithTag("MainCamera")) {
        auto* c = o->getComponent<Camera>();
        if (c && c->enabled) return c;
    }
    return nullptr;
}

}  // namespace rodovia
