#pragma once
// A drivable vehicle ("VehicleController" in scenes) on its object's dynamic RigidBody: wheels
// on raycast suspension, two per axle (left, right; front axle first), an engine on the driven
// axles, brakes, a handbrake on the rear wheels and steering on the steered axles, plus air
// drag and rolling resistance (the suspension model has neither).
//
// Without vehicle data it has two axles (frontAxle, rearAxle; the rear one driven, both with
// allWheelDrive) and a plain engine of engineForce newtons. Given a VehicleSpec (applySpec, by
// a VehicleModel component from the model's data) it takes that model's axles, track, wheel
// radius and brakes, and drives through an engine with a torque curve and an automatic gearbox:
// it shifts up at shiftUpRpm and down at shiftDownRpm, holds the top speed, and with the
// throttle shut the engine brakes. Either way a vehicle left standing (no pedal, slower than
// 0.3 m/s) is held by its brakes, so it neither creeps nor rolls away.
//
// Driving, from held keys (Input::keyHeld; touch buttons and controllers hold the same names;
// throttle and brake by how far they are pressed, Input::keyAmount, so a trigger is a pedal):
//   throttleKey  forward; while rolling backwards faster than 0.5 m/s it brakes instead;
//   brakeKey     brakes while rolling forwards faster than 0.5 m/s, otherwise reverses;
//   leftKey / rightKey  steer, easing toward full lock at steerSpeed degrees per second and
//                back to straight when released; the lock narrows with speed (halved at
//                steerFadeSpeed m/s; 0 keeps it whole);
//   handbrakeKey locks the rear wheels.
//
// Geometry (metres, in the object's frame: x right, y up, z forward) and tuning are read when
// the vehicle is made, at its first physics tick after the body exists (and again if the body
// is rebuilt). Forces are newtons for the whole vehicle, split over the wheels that carry them.
// Drag pulls against the velocity with dragCoefficient x speed^2; rolling resistance with
// rollingResistance x weight (fading out below 0.5 m/s so that a parked vehicle rests).
//
// Driving from code (an autopilot, traffic): setCommand() replaces the keys until it is
// cleared; throttle and brake work like the keys, scaled 0..1, and steer -1..1 eases toward
// that fraction of full lock at the same steerSpeed.
//
// Needs a Dynamic RigidBody on the same object; without one it does nothing and says so once.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/vehicle_data.h"

class btRaycastVehicle;

namespace rodovia {

class RigidBody;

struct DriveCommand {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1: brakes while rolling forwards, otherwise reverses
    float steer = 0;     // -1 (full left) .. 1 (full right)
    bool handbrake = false;
};

class VehicleController : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::InputTarget); }
    // Geometry.
    float wheelRadius = 0.5f;
    float halfTrack = 0.9f;     // |x| of the wheels
    float frontAxle = 1.6f;     // z of the front wheels
    float rearAxle = -1.6f;     // z of the rear wheels
    float mountHeight = -0.2f;  // y where the suspension is fixed to the body
    float suspensionRestLength = 0.5f;

    // Suspension and grip (per wheel; stiffness and damping per unit of the vehicle's mass).
    float suspensionStiffness = 30;
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float frictionSlip = 2;
    float rollInfluence = 0.1f;
    float maxSuspensionForce = 100000;

    // Driving.
    float engineForce = 6000;
    float reverseForce = 3000;
    float brakeForce = 9000;
    float handbrakeForce = 9000;
    bool allWheelDrive = false;
    float maxSteerAngle = 30;  // degrees
    float steerSpeed = 90;     // degrees per second
    float steerFadeSpeed = 0;  // m/s where the lock is halved; 0: the same lock at any speed
    bool engineOn = true;      // false: no drive at all (an empty tank); brakes and steering work
    bool holdBrakes = false;   // true: every brake held and no drive (parked at a pump)
    float dragCoefficient = 0.8f;
    float rollingResistance = 0.015f;

    // Keys.
    std::string throttleKey = "w";
    std::string brakeKey = "s";
    std::string leftKey = "a";
    std::string rightKey = "d";
    std::string handbrakeKey = "space";

    // Optional wheel objects placed on the wheels each physics tick, two per axle in the order
    // above; extra objects are hidden while the vehicle has fewer wheels.
    Array<Ref<SceneObject>> wheelObjects;

    VehicleController();
    ~VehicleController() override;

    void onPhysicsTick() override;

    // Speed along the vehicle's forward axis, metres per second (negative when reversing).
    [[nodiscard]] float forwardSpeed() const { return forwardSpeed_; }
    // Current steering angle of the front wheels, degrees (positive: right).
    [[nodiscard]] float steerAngle() const { return steer_; }
    // Code drives instead of the keys while a command is set; nothing: back to the keys.
    void setCommand(std::optional<DriveCommand> command) { command_ = command; }
    [[nodiscard]] const std::optional<DriveCommand>& command() const { return command_; }
    // Wheels touching the ground after the last tick.
    [[nodiscard]] int wheelsOnGround() const;
    // What the driver asked for at the last tick, for sounds and gauges: the engine's pull as a
    // fraction of engineForce (or of reverseForce when reversing), 0..1; the service brake as a
    // fraction of brakeForce, 0..1; and whether the handbrake is held.
    [[nodiscard]] float throttle() const { return throttle_; }
    [[nodiscard]] float braking() const { return braking_; }
    [[nodiscard]] bool handbrakeOn() const { return handbrake_; }
    // The fastest a wheel on the ground slides sideways (along its axle), metres per second, as
    // the last tick met it: about 0 while the tyres grip, rolling straight or cornering.
    [[nodiscard]] float slipSpeed() const { return slipSpeed_; }

    // Builds the vehicle from a model's data (positions in this object's frame) from the next
    // physics tick on; the rigid body's mass follows it.
    void applySpec(const VehicleSpec& spec);
    // The data it was built from, or nothing; the serial grows by one with every applySpec.
    [[nodiscard]] const VehicleSpec* spec() const { return spec_ ? &*spec_ : nullptr; }
    [[nodiscard]] int specSerial() const { return specSerial_; }
    // The gearbox and engine as of the last tick: gear 1.. forward, -1 reverse; rpm; and the
    // engine's revs as a fraction from idle (0) to the redline (1). With no vehicle data the
    // revs follow the speed over 30 m/s and the gear stays 1.
    [[nodiscard]] int gear() const { return gear_; }
    [[nodiscard]] float engineRpm() const { return rpm_; }
    [[nodiscard]] float revs() const { return revs_; }
    [[nodiscard]] int wheelCount() const;
    // The steering lock at the current speed, degrees, and the distance from the front axle
    // to the middle of the rear ones, metres.
    [[nodiscard]] float steerLock() const { return lockAt(forwardSpeed_); }
    [[nodiscard]] float wheelbase() const;
    // The suspension model as Bullet holds it, once made (for measurements against bare
    // Bullet); nothing before the first physics tick.
    [[nodiscard]] const btRaycastVehicle* suspension() const;

    static void reflect(TypeBuilder<VehicleController>& t);

    struct Rig;  // the suspension model, in vehicle_controller.cpp

  private:
    std::unique_ptr<Rig> rig_;
    // The engine's pull (newtons, negative backwards) and the engine braking for this tick.
    struct Pull {
        float drive = 0;
        float engineBraking = 0;
    };
    Pull enginePull(const DriveCommand& cmd, bool reverse);
    [[nodiscard]] float lockAt(float speed) const {
        return steerFadeSpeed > 0 ? maxSteerAngle * steerFadeSpeed /
                                        (steerFadeSpeed + (speed < 0 ? -speed : speed))
                                  : maxSteerAngle;
    }

    std::optional<DriveCommand> command_;
    std::optional<VehicleSpec> spec_;
    int specSerial_ = 0;
    int builtSerial_ = -1;
    int gear_ = 1;
    float rpm_ = 0;
    float revs_ = 0;
    float forwardSpeed_ = 0;
    float steer_ = 0;
    float throttle_ = 0;
    float braking_ = 0;
    float slipSpeed_ = 0;
    bool handbrake_ = false;
    bool reported_ = false;
};

}  // namespace rodovia
