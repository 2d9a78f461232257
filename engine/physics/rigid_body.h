#pragma once
// A rigid body on a scene object ("RigidBody" in scenes). The physics system makes the body
// from this component and the object's colliders when the object becomes active.
//
// Scene fields: kind (Dynamic, Kinematic or Static), isKinematic (the same choice as a flag),
// mass, drag, angularDrag, friction, restitution (read when the body is made; changing them
// later rebuilds the body at the next fixed step), velocity and angularVelocity (read from and
// written to the simulation; before the body exists they are kept and handed over to it).
//
// Dynamic bodies move their object; kinematic and static bodies follow their object's
// transform. Placing a dynamic object's transform by hand teleports its body.
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/physics_world.h"

namespace rodovia {

template <>
struct EnumNames<BodyKind> {
    static constexpr std::pair<BodyKind, const char*> values[] = {
        {BodyKind::Static, "Static"},
        {BodyKind::Kinematic, "Kinematic"},
        {BodyKind::Dynamic, "Dynamic"}};
};

class PhysicsSystem;

class RigidBody : public Component {
  public:
    float mass = 1;             // kilograms, > 0
    float drag = 0;             // fraction of velocity lost per second, 0..1
    float angularDrag = 0.05f;  // same for spin
    float friction = 0.5f;
    float restitution = 0;

    [[nodiscard]] BodyKind kind() const { return kind_; }
    void setKind(BodyKind kind) { kind_ = kind; }
    [[nodiscard]] bool isKinematic() const { return kind_ == BodyKind::Kinematic; }
    void setIsKinematic(bool kinematic);

    // World units per second. A kinematic body reports the velocity of its last step's move;
    // static bodies report zero. Setting works on dynamic bodies (and on any body not made yet,
    // which takes the value when it is made).
    [[nodiscard]] Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    [[nodiscard]] Vector3 angularVelocity() const;  // radians per second about world axes
    void setAngularVelocity(Vector3 velocity);

    // The body's pose (the object's transform until the body exists). Setting it places the
    // body and the object at once, keeping a dynamic body's velocity.
    [[nodiscard]] Vector3 position() const;
    void setPosition(Vector3 position);
    [[nodiscard]] Quaternion rotation() const;
    void setRotation(Quaternion rotation);

    // The simulation's handle, null until the physics system has made the body.
    [[nodiscard]] BodyId bodyId() const { return body_; }

    void onCreate() override;

    static void reflect(TypeBuilder<RigidBody>& t);

  private:
    friend class PhysicsSystem;

    [[nodiscard]] PhysicsWorld* liveWorld() const;

    BodyKind kind_ = BodyKind::Dynamic;
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;
    PhysicsSystem* system_ = nullptr;
    BodyId body_;
};

}  // namespace rodovia
