#include "engine/render/camera.h"

#include "engine/core/world.h"

namespace rodovia {

Camera* Camera::main(const World& world) {
    // The first active object tagged "MainCamera" that carries an enabled camera.
    for (Component* c : world.listed(ComponentList::Camera)) {
        const SceneObject& o = c->gameObject();
        if (!c->enabled || o.tag != "MainCamera" || !o.activeInHierarchy()) continue;
        if (o.getComponent<Camera>() == c) return static_cast<Camera*>(c);
    }
    return nullptr;
}

}  // namespace rodovia
