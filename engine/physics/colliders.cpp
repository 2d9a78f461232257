/*
 * Enrolls a collider's object with the physics system, if the world has one, and scales the
 * collider's local fields into shapes.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace rodovia {

void ColliderComponent::onCreate() {
    if (auto* s = world().system<PhysicsSystem>()) s->track(gameObject());
}

Collider BoxCollider::shape(Vector3 scale) const {
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // A mirrored scale keeps the extents positive but flips the center: size 2 at scale -3 gives
    // half extent 3.
    return Collider::box(rodovia::scale(size, s) * 0.5f, rodovia::scale(center, scale));
}

Collider SphereCollider::shape(Vector3 scale) const {
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return Collider::sphere(radius * s, rodovia::scale(center, scale));
}

}  // namespace rodovia
