/*
 * Gives an object's motion state one front, whether or not its body exists yet. The accessors ask
 * liveWorld() first and use the simulation when it answers; otherwise velocities come from the
 * pending fields and the pose from the object's transform. onCreate() hands the object to the
 * physics system.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace rodovia {

void RigidBody::setIsKinematic(bool kinematic) {
    if (kinematic) {
        kind_ = BodyKind::Kinematic;
    } else if (kind_ == BodyKind::Kinematic) {
        // Only a kinematic body turns dynamic: clearing the flag on a Static one leaves it Static.
        kind_ = BodyKind::Dynamic;
    }
}

PhysicsWorld* RigidBody::liveWorld() const {
    // A handle can be set and yet no longer valid, so it is tested on each call and callers fall
    // back on null.
    if (!system_ || body_.isNull() || !system_->physics().isValid(body_)) return nullptr;
    return &system_->physics();
}

Vector3 RigidBody::velocity() const {
    if (PhysicsWorld* w = liveWorld()) return w->linearVelocity(body_).value_or(Vector3{});
    // A static body reports zero here even if setVelocity() stored something.
    return kind_ == BodyKind::Static ? Vector3{} : pendingVelocity_;
}

void RigidBody::setVelocity(Vector3 velocity) {
    pendingVelocity_ = velocity;
    if (PhysicsWorld* w = liveWorld()) w->setLinearVelocity(body_, velocity);
}

Vector3 RigidBody::angularVelocity() const {
    if (PhysicsWorld* w = liveWorld()) return w->angularVelocity(body_).value_or(Vector3{});
    return kind_ == BodyKind::Static ? Vector3{} : pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 velocity) {
    pendingAngularVelocity_ = velocity;
    if (PhysicsWorld* w = liveWorld()) w->setAngularVelocity(body_, velocity);
}

Vector3 RigidBody::position() const {
    if (PhysicsWorld* w = liveWorld()) {
        if (auto p = w->position(body_)) return *p;
    }
    return transform().position();
}

void RigidBody::setPosition(Vector3 position) {
    // With no live body this write is the whole effect, and position() reads it back.
    transform().setPosition(position);
    if (PhysicsWorld* w = liveWorld()) w->setPosition(body_, position);
}

Quaternion RigidBody::rotation() const {
    if (PhysicsWorld* w = liveWorld()) {
        if (auto r = w->rotation(body_)) return *r;
    }
    return transform().rotation();
}

void RigidBody::setRotation(Quaternion rotation) {
    transform().setRotation(rotation);
    if (PhysicsWorld* w = liveWorld()) w->setRotation(body_, rotation);
}

void RigidBody::onCreate() {
    if (auto* s = world().system<PhysicsSystem>()) s->track(gameObject());
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    // Both properties write kind_: Static followed by isKinematic = true ends Kinematic, by false
    // stays Static.
    t.property("kind", &RigidBody::kind, &RigidBody::setKind);
    t.property("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic);
    FIELD(t, mass);
    FIELD(t, drag);
    FIELD(t, angularDrag);
    FIELD(t, friction);
    FIELD(t, restitution);
    t.property("velocity", &RigidBody::velocity, &RigidBody::setVelocity);
    t.property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity);
}

}  // namespace rodovia
