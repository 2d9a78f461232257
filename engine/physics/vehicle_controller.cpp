#include "engine/physics/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace rodovia {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr int kWheels = 4;  // front left, front right, rear left, rear right

Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Wheels see what a solid body would touch: not their own chassis, not trigger volumes, not
// layers kept apart from the chassis.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis,
                   const LayerMatrix& matrix)
        : world_(world), chassis_(chassis), matrix_(matrix) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Closest final : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& a, const btVector3& b, const WheelRaycaster& r)
                : ClosestRayResultCallback(a, b), owner(r) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == &owner.chassis_ || !o->hasContactResponse() || !btRigidBody::upcast(o))
                    return false;
                return owner.matrix_.collides(owner.chassis_.getUserIndex2(), o->getUserIndex2());
            }
            const WheelRaycaster& owner;
        } hit(from, to, *this);
        world_.rayTest(from, to, hit);
        if (!hit.hasHit()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        result.m_distFraction = hit.m_closestHitFraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(hit.m_collisionObject));
    }

  private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    const LayerMatrix& matrix_;
};

float towards(float current, float target, float maxStep) {
    if (current < target) return std::min(current + maxStep, target);
    return std::max(current - maxStep, target);
}

// Sideways speed of each wheel's contact point along its steered axle laid on the ground, as
// the tyre forces see it, from the last wheel update.
float sidewaysSlip(const btRaycastVehicle& v, const btRigidBody& chassis) {
    float fastest = 0;
    for (int i = 0; i < kWheels; ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
        btVector3 axle = w.m_worldTransform.getBasis().getColumn(0);  // spin keeps it
        axle -= normal * axle.dot(normal);
        if (axle.length2() < 1e-6f) continue;
        axle.normalize();
        // Only the turn about the ground's normal: the body rocking on its springs moves the
        // contact points too, but does not slide the tyres.
        const btVector3 at = w.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        const btVector3 turn = normal * chassis.getAngularVelocity().dot(normal);
        const btVector3 velocity = chassis.getLinearVelocity() + turn.cross(at);
        const float side = std::abs(velocity.dot(axle));
        fastest = std::max(fastest, side);
    }
    return fastest;
}

std::string named(const SceneObject& o) {
    return "'" + o.path() + "'" + (o.id.empty() ? "" : " (id " + o.id + ")");
}

}  // namespace

struct VehicleController::Rig {
    Rig(const VehicleController& c, btDynamicsWorld& world, btRigidBody& body,
        const LayerMatrix& matrix)
        : chassis(&body), caster(world, body, matrix), vehicle(tuning(c), &body, &caster) {
        vehicle.setCoordinateSystem(0, 1, 2);
        // Forward is up x axle in the suspension's maths: an axle along -x drives along +z.
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        const float xs[kWheels] = {-c.halfTrack, c.halfTrack, -c.halfTrack, c.halfTrack};
        const float zs[kWheels] = {c.frontAxle, c.frontAxle, c.rearAxle, c.rearAxle};
        btRaycastVehicle::btVehicleTuning t = tuning(c);
        for (int i = 0; i < kWheels; ++i) {
            btWheelInfo& w = vehicle.addWheel(btVector3(xs[i], c.mountHeight, zs[i]), down, axle,
                                              c.suspensionRestLength, c.wheelRadius, t, i < 2);
            w.m_rollInfluence = c.rollInfluence;
        }
        vehicle.resetSuspension();
    }

    static btRaycastVehicle::btVehicleTuning tuning(const VehicleController& c) {
        btRaycastVehicle::btVehicleTuning t;
        t.m_suspensionStiffness = c.suspensionStiffness;
        t.m_suspensionCompression = c.dampingCompression;
        t.m_suspensionDamping = c.dampingRelaxation;
        t.m_frictionSlip = c.frictionSlip;
        t.m_maxSuspensionForce = c.maxSuspensionForce;
        t.m_maxSuspensionTravelCm = c.suspensionRestLength * 100;
        return t;
    }

    btRigidBody* chassis;
    WheelRaycaster caster;
    btRaycastVehicle vehicle;
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

int VehicleController::wheelsOnGround() const {
    if (!rig_) return 0;
    int n = 0;
    for (int i = 0; i < kWheels; ++i)
        n += rig_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void VehicleController::onPhysicsTick() {
    auto* body = gameObject().getComponent<RigidBody>();
    auto* system = world().system<PhysicsSystem>();
    if (!body || body->kind() != BodyKind::Dynamic || !system) {
        if (!reported_) {
            log().error("VehicleController on " + named(gameObject()) +
                        (system ? ": needs a Dynamic RigidBody on the same object"
                                : ": the world has no physics") +
                        "; the vehicle does nothing");
            reported_ = true;
        }
        rig_.reset();
        return;
    }
    reported_ = false;
    PhysicsWorld::Impl& impl = system->physics().impl();
    PhysicsWorld::Impl::Slot* slot = impl.find(body->bodyId());
    btRigidBody* chassis = slot ? slot->body() : nullptr;
    if (!chassis) return;  // the body is made at the first fixed step
    if (!rig_ || rig_->chassis != chassis) {
        rig_.reset();  // the old chassis may be gone: the rig never touches it again
        rig_ = std::make_unique<Rig>(*this, impl.world, *chassis, impl.matrix);
    }
    if (chassis->getActivationState() != DISABLE_DEACTIVATION)
        chassis->forceActivationState(DISABLE_DEACTIVATION);

    const float dt = time().deltaTime;
    const Input& in = input();
    const btVector3 velocity = chassis->getLinearVelocity();
    const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
    forwardSpeed_ = velocity.dot(forward);

    DriveCommand cmd;
    if (command_) {
        cmd = *command_;
        cmd.throttle = std::clamp(cmd.throttle, 0.0f, 1.0f);
        cmd.brake = std::clamp(cmd.brake, 0.0f, 1.0f);
        cmd.steer = std::clamp(cmd.steer, -1.0f, 1.0f);
    } else {
        cmd.throttle = in.keyHeld(throttleKey) ? 1.0f : 0.0f;
        cmd.brake = in.keyHeld(brakeKey) ? 1.0f : 0.0f;
        cmd.steer = (in.keyHeld(rightKey) ? 1.0f : 0.0f) - (in.keyHeld(leftKey) ? 1.0f : 0.0f);
        cmd.handbrake = in.keyHeld(handbrakeKey);
    }
    float drive = 0, brake = 0;
    if (cmd.throttle > 0 && cmd.brake == 0) {
        if (forwardSpeed_ < -0.5f)
            brake = brakeForce * cmd.throttle;
        else
            drive = engineForce * cmd.throttle;
    } else if (cmd.brake > 0 && cmd.throttle == 0) {
        if (forwardSpeed_ > 0.5f)
            brake = brakeForce * cmd.brake;
        else
            drive = -reverseForce * cmd.brake;
    }
    steer_ = towards(steer_, cmd.steer * maxSteerAngle, steerSpeed * dt);
    const bool handbrake = cmd.handbrake;
    throttle_ = drive > 0 ? drive / engineForce : (drive < 0 ? -drive / reverseForce : 0);
    braking_ = brakeForce > 0 ? brake / brakeForce : 0;
    handbrake_ = handbrake;

    btRaycastVehicle& v = rig_->vehicle;
    const int driven = allWheelDrive ? 4 : 2;
    for (int i = 0; i < kWheels; ++i) {
        const bool front = i < 2;
        const bool powered = allWheelDrive || !front;
        // A wheel under power ignores its brake in the suspension model, so braking cuts it.
        float wheelDrive = powered && brake == 0 && !(handbrake && !front)
                               ? drive / static_cast<float>(driven)
                               : 0;
        float wheelBrake = brake / kWheels + (handbrake && !front ? handbrakeForce / 2 : 0);
        v.applyEngineForce(wheelDrive, i);
        v.setBrake(wheelBrake * dt, i);  // the model takes the most braking impulse per step
        v.setSteeringValue(front ? steer_ / kDegrees : 0, i);
    }

    const float speed = velocity.length();
    if (speed > 0) {
        const float mass = chassis->getInvMass() > 0 ? 1 / chassis->getInvMass() : 0;
        const float weight = mass * -impl.world.getGravity().y();
        const float roll =
            rollingResistance * std::max(weight, 0.0f) * std::min(speed / 0.5f, 1.0f);
        const float resist = dragCoefficient * speed * speed + roll;
        chassis->applyCentralForce(-velocity / speed * resist);
    }
    // Measured before this tick's tyre forces take the sideways speed out again.
    slipSpeed_ = sidewaysSlip(v, *chassis);
    v.updateVehicle(dt);

    const size_t n = std::min<size_t>(wheelObjects.size(), kWheels);
    for (size_t i = 0; i < n; ++i) {
        const btTransform& t = v.getWheelTransformWS(static_cast<int>(i));
        Transform& wheel = wheelObjects[static_cast<long long>(i)]->transform;
        wheel.setPosition(fromBt(t.getOrigin()));
        const btQuaternion q = t.getRotation();
        wheel.setRotation(Quaternion{q.x(), q.y(), q.z(), q.w()});
    }
}

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
    FIELD(t, wheelRadius);
    FIELD(t, halfTrack);
    FIELD(t, frontAxle);
    FIELD(t, rearAxle);
    FIELD(t, mountHeight);
    FIELD(t, suspensionRestLength);
    FIELD(t, suspensionStiffness);
    FIELD(t, dampingCompression);
    FIELD(t, dampingRelaxation);
    FIELD(t, frictionSlip);
    FIELD(t, rollInfluence);
    FIELD(t, maxSuspensionForce);
    FIELD(t, engineForce);
    FIELD(t, reverseForce);
    FIELD(t, brakeForce);
    FIELD(t, handbrakeForce);
    FIELD(t, allWheelDrive);
    FIELD(t, maxSteerAngle);
    FIELD(t, steerSpeed);
    FIELD(t, dragCoefficient);
    FIELD(t, rollingResistance);
    FIELD(t, throttleKey);
    FIELD(t, brakeKey);
    FIELD(t, leftKey);
    FIELD(t, rightKey);
    FIELD(t, handbrakeKey);
    FIELD(t, wheelObjects);
}

}  // namespace rodovia
