#include "engine/physics/trailer.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/wheel_raycaster.h"

namespace rodovia {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kTurn = 1.75f;      // radians the trailer may turn about the kingpin
constexpr float kPitch = 0.25f;     // radians over a crest or a dip
constexpr float kRoll = 0.05f;      // the fifth wheel hardly lets it roll
constexpr float kJump = 1.0f;       // metres apart at the hitch: the tractor was put elsewhere
constexpr float kTipped = 0.8f;     // cosine between the two ups: one was put upright alone
constexpr float kMostShare = 0.4f;  // of the rig's mass the trailer may take
constexpr float kSag = 0.04f;       // metres its springs settle under the load
constexpr float kClearance = 0.6f;  // metres from the fifth wheel up to the trailer's floor
constexpr float kRestSpeed = 0.3f;  // m/s: the tractor held standing, the trailer is too

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }

// Where the trailer's frame sits in the tractor's: at the kingpin's height over the middle of
// the trailer's box.
Vector3 trailerOrigin(const VehicleSpec& s) {
    return {0, s.trailer->hitch.y, s.trailerBox->center.z};
}

}  // namespace

struct Trailer::Joint {
    btDynamicsWorld* world = nullptr;
    btRigidBody* tractor = nullptr;
    btRigidBody* trailer = nullptr;
    std::unique_ptr<btGeneric6DofConstraint> hinge;
    std::unique_ptr<btVehicleRaycaster> caster;
    std::unique_ptr<btRaycastVehicle> wheels;

    // Still in the world, between these bodies (a body leaving the world takes its joints out).
    [[nodiscard]] bool linked() const {
        for (int i = 0; i < tractor->getNumConstraintRefs(); ++i)
            if (tractor->getConstraintRef(i) == hinge.get()) return true;
        return false;
    }
};

Trailer::Trailer() = default;

Trailer::~Trailer() {
    if (!joint_) return;
    // Only bodies the physics world still holds are touched: a body that went took the joint
    // out of the world with it.
    auto* system = world().system<PhysicsSystem>();
    if (!system || !tractor || !body) return;
    PhysicsWorld::Impl& impl = system->physics().impl();
    const auto* a = impl.find(system->bodyOf(tractor->gameObject()));
    const auto* b = impl.find(system->bodyOf(*body));
    if (a && b && a->body() == joint_->tractor && b->body() == joint_->trailer && joint_->linked())
        joint_->world->removeConstraint(joint_->hinge.get());
}

bool Trailer::attached() const { return joint_ && joint_->linked(); }

void Trailer::putAway() {
    if (joint_ && joint_->linked()) joint_->world->removeConstraint(joint_->hinge.get());
    joint_.reset();
    share_ = 0;
    articulation_ = 0;
    if (springs_ && tractor) {
        tractor->suspensionStiffness = springs_->stiffness;
        tractor->dampingCompression = springs_->compression;
        tractor->dampingRelaxation = springs_->relaxation;
        springs_.reset();
    }
    if (body && body->activeSelf()) body->setActive(false);
}

void Trailer::fit(const VehicleSpec& spec) {
    if (joint_ && joint_->linked()) joint_->world->removeConstraint(joint_->hinge.get());
    joint_.reset();
    SceneObject& t = *body;
    if (!t.activeSelf()) t.setActive(true);
    const Vector3 origin = trailerOrigin(spec);
    // The rig's mass is shared out so that the tractor keeps most of it: a light tractor with
    // a heavy trailer on this tyre model snakes, then jackknifes, above 45 km/h.
    const float mass = std::min(spec.trailer->mass, spec.mass * kMostShare);
    share_ = mass / spec.mass;
    if (auto* rb = t.getComponent<RigidBody>()) rb->mass = mass;
    if (auto* box = t.getComponent<BoxCollider>()) {
        // Its underside clears the tractor's frame: the two never touch, even in the step
        // before the joint holds them.
        const BoxSpec& b = *spec.trailerBox;
        const float top = b.center.y + b.size.y / 2;
        const float bottom =
            std::max(b.center.y - b.size.y / 2, spec.trailer->hitch.y + kClearance);
        box->size = {b.size.x, std::max(top - bottom, 0.1f), b.size.z};
        box->center = Vector3{b.center.x, (top + bottom) / 2, b.center.z} - origin;
    }
    for (SceneObject* child : t.children()) child->setActive(child->name == spec.name);
    // The tractor keeps the rest of the rig's mass and brakes, on springs that carry the
    // trailer's nose as they carried the whole rig.
    VehicleController& c = *tractor;
    if (!springs_)
        springs_ = Springs{c.suspensionStiffness, c.dampingCompression, c.dampingRelaxation};
    // Stiffer by the load they take on, damped as much more as such a spring needs.
    const float carry = 1 / (1 - share_);
    c.suspensionStiffness = springs_->stiffness * carry;
    c.dampingCompression = springs_->compression * std::sqrt(carry);
    c.dampingRelaxation = springs_->relaxation * std::sqrt(carry);
    if (auto* rb = c.gameObject().getComponent<RigidBody>()) rb->mass = spec.mass - mass;
    c.brakeForce = spec.brakeForce * (1 - share_);
    c.handbrakeForce = c.brakeForce * 0.6f;
    // Straight behind the tractor, at its speed.
    const Transform& pose = c.transform();
    if (auto* rb = t.getComponent<RigidBody>()) {
        rb->setPosition(pose.transformPoint(origin));
        rb->setRotation(pose.rotation());
        if (auto* tb = c.gameObject().getComponent<RigidBody>()) rb->setVelocity(tb->velocity());
        rb->setAngularVelocity({});
    }
}

void Trailer::onPhysicsTick() {
    auto* system = world().system<PhysicsSystem>();
    VehicleController* c = tractor.get();
    if (!system || !c || !body) return;
    const VehicleSpec* spec = c->spec();
    if (!spec || !spec->trailer || !spec->trailerBox) {
        fittedSerial_ = c->specSerial();
        putAway();
        return;
    }
    if (fittedSerial_ != c->specSerial()) {
        fittedSerial_ = c->specSerial();
        fit(*spec);
        return;  // the bodies are made again at the next step
    }
    PhysicsWorld::Impl& impl = system->physics().impl();
    const auto* slotA = impl.find(system->bodyOf(c->gameObject()));
    const auto* slotB = impl.find(system->bodyOf(*body));
    btRigidBody* a = slotA && slotA->enabled ? slotA->body() : nullptr;
    btRigidBody* b = slotB && slotB->enabled ? slotB->body() : nullptr;
    if (!a || !b) {
        joint_.reset();  // nothing holds it now (a body that left took it out of the world)
        return;
    }
    const Vector3 origin = trailerOrigin(*spec);
    const Vector3 hitch = spec->trailer->hitch;
    const Vector3 kingpin = hitch - origin;

    // A tractor put elsewhere (or righted) takes its trailer along, straight behind it. Its object
    // holds where it was put; its body follows at the step.
    const Transform& pose = c->transform();
    const bool apart =
        distance(pose.transformPoint(hitch), body->transform.transformPoint(kingpin)) > kJump;
    const bool tipped = dot(pose.up(), body->transform.up()) < kTipped;  // righted alone
    if (apart || tipped) {
        if (auto* rb = body->getComponent<RigidBody>()) {
            rb->setPosition(pose.transformPoint(origin));
            rb->setRotation(pose.rotation());
            const auto* tb = c->gameObject().getComponent<RigidBody>();
            rb->setVelocity(tb ? tb->velocity() : Vector3{});
            rb->setAngularVelocity(tb ? tb->angularVelocity() : Vector3{});
        }
    }

    if (!joint_ || joint_->tractor != a || joint_->trailer != b || !joint_->linked()) {
        if (joint_ && joint_->tractor == a && joint_->trailer == b && joint_->linked())
            joint_->world->removeConstraint(joint_->hinge.get());
        auto j = std::make_unique<Joint>();
        j->world = &impl.world;
        j->tractor = a;
        j->trailer = b;
        // The joint's x axis is the vehicles' up: its widest limits turn about it.
        const btMatrix3x3 axes(0, -1, 0, 1, 0, 0, 0, 0, 1);
        j->hinge = std::make_unique<btGeneric6DofConstraint>(
            *a, *b, btTransform(axes, toBt(hitch)), btTransform(axes, toBt(kingpin)), true);
        j->hinge->setLinearLowerLimit(btVector3(0, 0, 0));
        j->hinge->setLinearUpperLimit(btVector3(0, 0, 0));
        j->hinge->setAngularLowerLimit(btVector3(-kTurn, -kPitch, -kRoll));
        j->hinge->setAngularUpperLimit(btVector3(kTurn, kPitch, kRoll));
        impl.world.addConstraint(j->hinge.get(), true);  // no contact between the two
        btRaycastVehicle::btVehicleTuning tuning;
        // The springs the tractor had before it took on the trailer's nose.
        const Springs springs = springs_.value_or(
            Springs{c->suspensionStiffness, c->dampingCompression, c->dampingRelaxation});
        tuning.m_suspensionStiffness = springs.stiffness;
        tuning.m_suspensionCompression = springs.compression;
        tuning.m_suspensionDamping = springs.relaxation;
        tuning.m_frictionSlip = c->frictionSlip;
        tuning.m_maxSuspensionForce = c->maxSuspensionForce;
        tuning.m_maxSuspensionTravelCm = c->suspensionRestLength * 100;
        j->caster = makeWheelRaycaster(impl.world, *b, impl.matrix);
        j->wheels = std::make_unique<btRaycastVehicle>(tuning, b, j->caster.get());
        j->wheels->setCoordinateSystem(0, 1, 2);
        // The ground under the tractor's springs at rest, in the trailer's frame.
        const float ground =
            c->mountHeight - c->suspensionRestLength - spec->wheelRadius - origin.y;
        const float mount = ground + c->suspensionRestLength + spec->wheelRadius - kSag;
        for (float z : spec->trailer->axles) {
            for (float x : {-spec->track / 2, spec->track / 2}) {
                btWheelInfo& w = j->wheels->addWheel(
                    btVector3(x, mount, z - origin.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                    c->suspensionRestLength, spec->wheelRadius, tuning, false);
                w.m_rollInfluence = c->rollInfluence;
            }
        }
        j->wheels->resetSuspension();
        joint_ = std::move(j);
    }
    if (b->getActivationState() != DISABLE_DEACTIVATION)
        b->forceActivationState(DISABLE_DEACTIVATION);

    // Its brakes with the tractor's: the pedal, the hold of a standing rig, the handbrake.
    const float dt = time().deltaTime;
    const float brakes = spec->brakeForce * share_;
    const bool standing =
        c->throttle() == 0 && c->braking() == 0 && std::abs(c->forwardSpeed()) < kRestSpeed;
    const float hold = (standing ? brakes * 0.5f : 0) + (c->handbrakeOn() ? brakes * 0.6f : 0);
    btRaycastVehicle& v = *joint_->wheels;
    const int n = v.getNumWheels();
    for (int i = 0; i < n; ++i) {
        v.applyEngineForce(0, i);
        v.setBrake((c->braking() * brakes + hold) / static_cast<float>(n) * dt, i);
        v.setSteeringValue(0, i);
    }
    const btVector3 forward = b->getWorldTransform().getBasis().getColumn(2);
    const btVector3 velocity = b->getLinearVelocity();
    const float along = velocity.dot(forward);
    const float weight = b->getInvMass() > 0 ? -impl.world.getGravity().y() / b->getInvMass() : 0;
    // Held standing, its brakes hold the rig still, on a slope too: the tyres' solver alone
    // lets a held wheel creep, and more so with a joint between two held bodies.
    if (hold > 0 && std::abs(along) < kRestSpeed && b->getInvMass() > 0 && a->getInvMass() > 0) {
        const float rig = 1 / b->getInvMass() + 1 / a->getInvMass();
        const btVector3 ahead = a->getWorldTransform().getBasis().getColumn(2);
        const float rolling = a->getLinearVelocity().dot(ahead);
        const btVector3 downhill = alongGround(v, forward);
        const float pull =
            impl.world.getGravity().dot(downhill) / b->getInvMass() + 0.5f * rolling * rig / dt;
        b->applyCentralForce(-std::clamp(pull, -hold, hold) * downhill);
    }
    const float speed = velocity.length();
    if (speed > 0) {
        const float roll =
            c->rollingResistance * std::max(weight, 0.0f) * std::min(speed / 0.5f, 1.0f);
        b->applyCentralForce(-velocity / speed * roll);
    }
    // Its axles roll where they point: the trailer's tyres grip sideways in full, so that it
    // tracks the tractor (a tyre model that lets both the tractor and a heavy trailer slide a
    // little snakes, then jackknifes, at speed).
    if (b->getInvMass() > 0 && !spec->trailer->axles.empty()) {
        float mid = 0;
        for (float z : spec->trailer->axles) mid += z;
        mid = mid / static_cast<float>(spec->trailer->axles.size()) - origin.z;
        const btTransform& tb = b->getWorldTransform();
        const btVector3 side = tb.getBasis().getColumn(0);
        const btVector3 at = tb.getBasis() * btVector3(0, 0, mid);
        const float slide = b->getVelocityInLocalPoint(at).dot(side);
        const btVector3 lever = at.cross(side);
        const float resist = b->getInvMass() + lever.dot(b->getInvInertiaTensorWorld() * lever);
        if (resist > 0 && v.getWheelInfo(0).m_raycastInfo.m_isInContact)
            b->applyImpulse(side * (-slide / resist), at);
    }
    v.updateVehicle(dt);

    const btVector3 fa = a->getWorldTransform().getBasis().getColumn(2);
    const float cross = fa.z() * forward.x() - fa.x() * forward.z();
    const float dot = fa.x() * forward.x() + fa.z() * forward.z();
    articulation_ = std::atan2(cross, dot) * kDegrees;
}

void Trailer::reflect(TypeBuilder<Trailer>& t) {
    FIELD(t, tractor);
    FIELD(t, body);
    t.observed("attached", [](const Trailer& r) { return r.attached(); });
    t.observed("articulation", [](const Trailer& r) { return r.articulation(); });
}

}  // namespace rodovia
