#pragma once
// Collider shapes on a scene object ("BoxCollider", "SphereCollider" in scenes). The shapes of
// one object make one body: the object's RigidBody when it has one, else a static body. A
// collider marked isTrigger instead makes a trigger volume that reports bodies entering and
// leaving it to the components of both objects (onTriggerEnter, onTriggerExit).
//
// Sizes are in the object's local units and scaled by its world scale when the body is made;
// shape fields are read then, and enabling or disabling a collider rebuilds the body at the
// next fixed step.
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/physics_world.h"

namespace rodovia {

class ColliderComponent : public Component {
  public:
    [[nodiscard]] virtual bool trigger() const = 0;
    // The shape in the object's frame, scaled by `scale`.
    [[nodiscard]] virtual Collider shape(Vector3 scale) const = 0;

    void onCreate() override;
};

// Scene fields: size (full edge lengths, default 1 x 1 x 1), center (in the object's frame),
// isTrigger.
class BoxCollider : public ColliderComponent {
  public:
    Vector3 size = Vector3::one();
    Vector3 center;
    bool isTrigger = false;

    [[nodiscard]] bool trigger() const override { return isTrigger; }
    [[nodiscard]] Collider shape(Vector3 scale) const override;

    static void reflect(TypeBuilder<BoxCollider>& t) {
        FIELD(t, size);
        FIELD(t, center);
        FIELD(t, isTrigger);
    }
};

// Scene fields: radius (default 0.5, scaled by the largest axis of the world scale), center,
// isTrigger.
class SphereCollider : public ColliderComponent {
  public:
    float radius = 0.5f;
    Vector3 center;
    bool isTrigger = false;

    [[nodiscard]] bool trigger() const override { return isTrigger; }
    [[nodiscard]] Collider shape(Vector3 scale) const override;

    static void reflect(TypeBuilder<SphereCollider>& t) {
        FIELD(t, radius);
        FIELD(t, center);
        FIELD(t, isTrigger);
    }
};

}  // namespace rodovia
