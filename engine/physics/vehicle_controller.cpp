#include "engine/physics/vehicle_controller.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_raycaster.h"

namespace rodovia {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRpmPerRadian = 9.549297f;  // 60 / 2 pi
constexpr float kDriveline = 0.88f;         // what the gearbox and axles pass on
constexpr float kRestSpeed = 0.3f;          // m/s: slower, with no pedal, it is held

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
        // The general ray test is only as exact as its convex solver, which on a large box (the
        // ground, a road) is off by centimetres from one step to the next, or misses: a parked
        // truck would bounce on that noise. Boxes (and compounds of boxes) get the exact answer
        // from the broadphase's candidates; other shapes go through the general test.
        struct Candidates final : btBroadphaseRayCallback {
            Candidates(const btVector3& a, const btVector3& b, const WheelRaycaster& r,
                       std::vector<const btCollisionObject*>& into)
                : owner(r), found(into) {
                found.clear();
                const btVector3 d = (b - a).normalized();
                for (int i = 0; i < 3; ++i) {
                    m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
                    m_signs[i] = m_rayDirectionInverse[i] < 0;
                }
                m_lambda_max = d.dot(b - a);
            }
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (owner.wanted(*o)) found.push_back(o);
                return true;
            }
            const WheelRaycaster& owner;
            std::vector<const btCollisionObject*>& found;
        } candidates(from, to, *this, scratch_);
        world_.getBroadphase()->rayTest(from, to, candidates);

        const btCollisionObject* best = nullptr;
        btScalar fraction = 2;
        btVector3 normal(0, 1, 0);
        bool others = false;
        for (const btCollisionObject* o : candidates.found) {
            btScalar f = 2;
            btVector3 n;
            if (!boxes(*o)) {
                others = true;
            } else if (exactOnBoxes(*o, from, to, f, n) && f < fraction) {
                best = o;
                fraction = f;
                normal = n;
            }
        }
        if (others) {
            struct Closest final : btCollisionWorld::ClosestRayResultCallback {
                Closest(const btVector3& a, const btVector3& b, const WheelRaycaster& r)
                    : ClosestRayResultCallback(a, b), owner(r) {}
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                    return owner.wanted(*o) && !boxes(*o);
                }
                const WheelRaycaster& owner;
            } hit(from, to, *this);
            world_.rayTest(from, to, hit);
            if (hit.hasHit() && hit.m_closestHitFraction < fraction) {
                best = hit.m_collisionObject;
                fraction = hit.m_closestHitFraction;
                normal = hit.m_hitNormalWorld.normalized();
            }
        }
        if (!best) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, fraction);
        result.m_hitNormalInWorld = normal;
        result.m_distFraction = fraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(best));
    }

  private:
    // What a wheel stands on: a solid body, not its own chassis nor a body jointed to it, on a
    // layer the chassis meets.
    [[nodiscard]] bool wanted(const btCollisionObject& o) const {
        if (&o == &chassis_ || !o.hasContactResponse() || !btRigidBody::upcast(&o)) return false;
        if (!chassis_.checkCollideWith(&o)) return false;  // jointed to it: a trailer
        return matrix_.collides(chassis_.getUserIndex2(), o.getUserIndex2());
    }

    static bool boxes(const btCollisionObject& o) {
        const btCollisionShape* shape = o.getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        return true;
    }

    // Where the segment from..to enters the box (half extents `half`) at `pose`, if it does.
    static bool enterBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                         const btVector3& to, btScalar& fraction, btVector3& normal) {
        const btTransform inverse = pose.inverse();
        const btVector3 a = inverse * from, d = inverse * to - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-9f) {
                if (a[i] < -half[i] || a[i] > half[i]) return false;
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        if (axis < 0) return false;  // the segment starts inside: keep the general answer
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        fraction = enter;
        normal = pose.getBasis() * n;
        return true;
    }

    // The first entry of the segment into the object's boxes, if it enters one.
    static bool exactOnBoxes(const btCollisionObject& object, const btVector3& from,
                             const btVector3& to, btScalar& fraction, btVector3& normal) {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            return enterBox(pose, box->getHalfExtentsWithMargin(), from, to, fraction, normal);
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool hit = false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
            btScalar f = 2;
            btVector3 n;
            if (enterBox(pose * compound->getChildTransform(i), box->getHalfExtentsWithMargin(),
                         from, to, f, n) &&
                (!hit || f < fraction)) {
                hit = true;
                fraction = f;
                normal = n;
            }
        }
        return hit;
    }

    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    const LayerMatrix& matrix_;
    std::vector<const btCollisionObject*> scratch_;  // kept: no allocation per ray
};

float towards(float current, float target, float maxStep) {
    if (current < target) return std::min(current + maxStep, target);
    return std::max(current - maxStep, target);
}

// Sideways speed of each wheel's contact point along its steered axle laid on the ground, as
// the tyre forces see it, from the last wheel update.
float sidewaysSlip(const btRaycastVehicle& v, const btRigidBody& chassis) {
    float fastest = 0;
    for (int i = 0; i < v.getNumWheels(); ++i) {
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

// `forward` laid on the ground the wheels stand on (the mean of their contact normals).
btVector3 alongGround(const btRaycastVehicle& v, const btVector3& forward) {
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        if (w.m_raycastInfo.m_isInContact) normal += w.m_raycastInfo.m_contactNormalWS;
    }
    if (normal.length2() < 1e-6f) return forward;
    normal.normalize();
    btVector3 ahead = forward - normal * forward.dot(normal);
    return ahead.length2() < 1e-6f ? forward : ahead.normalized();
}

std::unique_ptr<btVehicleRaycaster> makeWheelRaycaster(btDynamicsWorld& world,
                                                       const btCollisionObject& chassis,
                                                       const LayerMatrix& matrix) {
    return std::make_unique<WheelRaycaster>(world, chassis, matrix);
}

struct VehicleController::Rig {
    struct Wheel {
        bool steered = false;
        bool driven = false;
        bool rear = false;  // the handbrake holds it
    };

    Rig(const VehicleController& c, btDynamicsWorld& world, btRigidBody& body,
        const LayerMatrix& matrix)
        : chassis(&body), caster(world, body, matrix), vehicle(tuning(c), &body, &caster) {
        vehicle.setCoordinateSystem(0, 1, 2);
        // Forward is up x axle in the suspension's maths: an axle along -x drives along +z.
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        std::vector<AxleSpec> axles;
        float half = c.halfTrack, radius = c.wheelRadius;
        if (const VehicleSpec* s = c.spec()) {
            axles = s->axles;
            half = s->track / 2;
            radius = s->wheelRadius;
        } else {
            axles = {{c.frontAxle, true, c.allWheelDrive}, {c.rearAxle, false, true}};
        }
        btRaycastVehicle::btVehicleTuning t = tuning(c);
        for (size_t a = 0; a < axles.size(); ++a) {
            for (float x : {-half, half}) {
                btWheelInfo& w =
                    vehicle.addWheel(btVector3(x, c.mountHeight, axles[a].z), down, axle,
                                     c.suspensionRestLength, radius, t, axles[a].steered);
                w.m_rollInfluence = c.rollInfluence;
                wheels.push_back({axles[a].steered, axles[a].driven, !axles[a].steered && a > 0});
            }
        }
        for (const Wheel& w : wheels) driven += w.driven ? 1 : 0;
        for (const Wheel& w : wheels) rears += w.rear ? 1 : 0;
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
    std::vector<Wheel> wheels;
    int driven = 0;
    int rears = 0;
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

int VehicleController::wheelsOnGround() const {
    if (!rig_) return 0;
    int n = 0;
    for (int i = 0; i < rig_->vehicle.getNumWheels(); ++i)
        n += rig_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

int VehicleController::wheelCount() const {
    if (rig_) return rig_->vehicle.getNumWheels();
    return spec_ ? static_cast<int>(spec_->axles.size()) * 2 : 4;
}

float VehicleController::wheelbase() const {
    if (!spec_ || spec_->axles.empty()) return frontAxle - rearAxle;
    float front = 0, rear = 0;
    int fronts = 0, rears = 0;
    for (const AxleSpec& a : spec_->axles) {
        (a.steered ? front : rear) += a.z;
        ++(a.steered ? fronts : rears);
    }
    if (fronts == 0 || rears == 0) return frontAxle - rearAxle;
    return front / static_cast<float>(fronts) - rear / static_cast<float>(rears);
}

void VehicleController::applySpec(const VehicleSpec& spec) {
    spec_ = spec;
    ++specSerial_;
    brakeForce = spec.brakeForce;
    // The handbrake alone holds the loaded vehicle on a steep street.
    handbrakeForce = spec.brakeForce * 0.6f;
    // Each wheel's spring carries its share of the weight with room to spare.
    maxSuspensionForce = std::max(
        maxSuspensionForce,
        spec.mass * 9.81f * 4 / static_cast<float>(std::max<size_t>(spec.axles.size(), 1)));
    if (auto* body = gameObject().getComponent<RigidBody>()) body->mass = spec.mass;
}

namespace {

float torqueShare(const EngineSpec& e, float rpm) {
    const auto& c = e.torqueCurve;
    if (c.empty()) return 1;
    if (rpm <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i) {
        if (rpm <= c[i].first) {
            const float t = (rpm - c[i - 1].first) / (c[i].first - c[i - 1].first);
            return c[i - 1].second + (c[i].second - c[i - 1].second) * t;
        }
    }
    return c.back().second;
}

}  // namespace

VehicleController::Pull VehicleController::enginePull(const DriveCommand& cmd, bool reverse) {
    Pull pull;
    const float speed = std::abs(forwardSpeed_);
    if (!spec_ || spec_->gears.empty()) {
        gear_ = reverse ? -1 : 1;
        revs_ = std::min(speed / 30, 1.0f);
        rpm_ = revs_;
        if (!engineOn) return pull;
        pull.drive = reverse ? -reverseForce * cmd.brake : engineForce * cmd.throttle;
        return pull;
    }
    const VehicleSpec& s = *spec_;
    const EngineSpec& e = s.engine;
    const int top = static_cast<int>(s.gears.size());
    const float wheelRpm = speed / s.wheelRadius * kRpmPerRadian;
    if (reverse) {
        gear_ = -1;
    } else {
        if (gear_ < 1) gear_ = 1;
        // One shift a tick at most, so a long step cannot skip the gears in between.
        const float inGear = wheelRpm * s.gears[static_cast<size_t>(gear_ - 1)] * s.finalDrive;
        if (inGear > e.shiftUpRpm && gear_ < top) {
            ++gear_;
        } else if (inGear < e.shiftDownRpm && gear_ > 1) {
            const float below = wheelRpm * s.gears[static_cast<size_t>(gear_ - 2)] * s.finalDrive;
            if (below < e.shiftUpRpm * 0.95f) --gear_;
        }
    }
    const float ratio =
        (gear_ < 0 ? s.reverseGear : s.gears[static_cast<size_t>(gear_ - 1)]) * s.finalDrive;
    // Below idle the clutch slips: the engine runs at idle (or above it, under throttle).
    const float pedal = reverse ? cmd.brake : cmd.throttle;
    const float geared = wheelRpm * ratio;
    const float launch = e.idleRpm + (e.shiftDownRpm - e.idleRpm) * pedal;
    rpm_ = std::max(geared, geared < launch ? launch : e.idleRpm);
    revs_ = std::clamp((rpm_ - e.idleRpm) / (e.redlineRpm - e.idleRpm), 0.0f, 1.0f);
    if (!engineOn) return pull;
    if (pedal > 0) {
        float torque = e.peakTorque * torqueShare(e, rpm_) * pedal;
        float force = torque * ratio * kDriveline / s.wheelRadius;
        // The engine cannot give more than its power; at a crawl the tyres take the rest.
        const float power = e.powerKw * 1000 * pedal;
        force = std::min(force, power / std::max(speed, 1.0f));
        const float limit = reverse ? 15 / 3.6f : s.topSpeedKmh / 3.6f;
        force *= std::clamp((limit - speed) / 0.5f, 0.0f, 1.0f);
        if (rpm_ >= e.redlineRpm) force = 0;
        pull.drive = reverse ? -force : force;
    } else if (speed > 1.5f && geared > e.idleRpm) {
        const float drag = e.peakTorque * e.engineBrake * std::min(geared / e.redlineRpm, 1.0f);
        pull.engineBraking = drag * ratio / s.wheelRadius;
    }
    return pull;
}

const btRaycastVehicle* VehicleController::suspension() const {
    return rig_ ? &rig_->vehicle : nullptr;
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
    if (!rig_ || rig_->chassis != chassis || builtSerial_ != specSerial_) {
        builtSerial_ = specSerial_;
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
        cmd.throttle = in.keyAmount(throttleKey);
        cmd.brake = in.keyAmount(brakeKey);
        cmd.steer = (in.keyHeld(rightKey) ? 1.0f : 0.0f) - (in.keyHeld(leftKey) ? 1.0f : 0.0f);
        cmd.handbrake = in.keyHeld(handbrakeKey);
    }
    if (holdBrakes) cmd = DriveCommand{0, 0, cmd.steer, true};
    float brake = 0;
    bool reverse = false;
    if (cmd.throttle > 0 && cmd.brake == 0) {
        if (forwardSpeed_ < -0.5f) brake = brakeForce * cmd.throttle;
    } else if (cmd.brake > 0 && cmd.throttle == 0) {
        if (forwardSpeed_ > 0.5f)
            brake = brakeForce * cmd.brake;
        else
            reverse = true;
    }
    DriveCommand asked = cmd;
    if (brake > 0) asked.throttle = asked.brake = 0;
    const Pull pull = enginePull(asked, reverse);
    const float drive = brake > 0 ? 0 : pull.drive;
    const float lock = lockAt(forwardSpeed_);
    steer_ = towards(steer_, cmd.steer * lock, steerSpeed * dt);
    const bool handbrake = cmd.handbrake;
    const float full = reverse ? reverseForce : engineForce;
    throttle_ = spec_ ? (drive != 0 ? std::max(asked.throttle, asked.brake) : 0)
                      : (full > 0 ? std::abs(drive) / full : 0);
    braking_ = brakeForce > 0 ? brake / brakeForce : 0;
    handbrake_ = handbrake;
    // Standing with no pedal: the brakes hold it (the tyres' own solver lets it creep).
    const bool standing = drive == 0 && brake == 0 && std::abs(forwardSpeed_) < kRestSpeed &&
                          cmd.throttle == 0 && cmd.brake == 0;
    const float hold = standing ? brakeForce * 0.5f : 0;

    btRaycastVehicle& v = rig_->vehicle;
    const int wheels = v.getNumWheels();
    const int driven = std::max(rig_->driven, 1);
    const int rears = std::max(rig_->rears, 1);
    for (int i = 0; i < wheels; ++i) {
        const Rig::Wheel& w = rig_->wheels[static_cast<size_t>(i)];
        const bool held = handbrake && w.rear;
        // A wheel under power ignores its brake in the suspension model, so braking cuts it.
        const float wheelDrive =
            w.driven && brake == 0 && !held ? drive / static_cast<float>(driven) : 0;
        float wheelBrake = (brake + hold) / static_cast<float>(wheels) +
                           (held ? handbrakeForce / static_cast<float>(rears) : 0) +
                           (w.driven ? pull.engineBraking / static_cast<float>(driven) : 0);
        v.applyEngineForce(wheelDrive, i);
        v.setBrake(wheelBrake * dt, i);  // the model takes the most braking impulse per step
        v.setSteeringValue(w.steered ? steer_ / kDegrees : 0, i);
    }

    // Brakes that hold a standing vehicle hold it against the slope too: the tyres' solver
    // alone stops it once a step and lets the slope pull it again within the step.
    const bool parked = (standing || handbrake) && std::abs(forwardSpeed_) < kRestSpeed &&
                        wheelsOnGround() >= 2 && drive == 0;
    if (parked) {
        const float mass = chassis->getInvMass() > 0 ? 1 / chassis->getInvMass() : 0;
        // Along the ground, not the body: a body pitched on its springs (a loaded fifth wheel,
        // a braking dive) stands on a level street all the same.
        const btVector3 ahead = alongGround(v, forward);
        const btVector3 downhill = impl.world.getGravity().dot(ahead) * ahead * mass;
        const float grip = hold + (handbrake ? handbrakeForce : 0);
        if (downhill.length() <= grip) chassis->applyCentralForce(-downhill);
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

    const auto n = static_cast<int>(wheelObjects.size());
    for (int i = 0; i < n; ++i) {
        SceneObject& object = *wheelObjects[i];
        if (i >= wheels) {
            if (object.activeSelf()) object.setActive(false);
            continue;
        }
        if (!object.activeSelf()) object.setActive(true);
        const btTransform& t = v.getWheelTransformWS(i);
        Transform& wheel = object.transform;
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
    FIELD(t, steerFadeSpeed);
    FIELD(t, engineOn);
    FIELD(t, holdBrakes);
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
