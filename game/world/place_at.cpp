#include "game/world/place_at.h"

#include "engine/physics/rigid_body.h"

namespace rodovia {

void placeAt(SceneObject& object, const SceneObject& target) {
    const Vector3 to = target.transform.position();
    // A body is placed together with its object, keeping its velocity and spin.
    if (auto* body = object.getComponent<RigidBody>()) {
        body->setPosition(to);
    } else {
        object.transform.setPosition(to);
    }
}

}  // namespace rodovia
