#pragma once
// A traffic vehicle's body, collider and controller from its model's vehicle data (the models
// are drawn with their origin 1.2 m over the ground at the middle of the body, the data's
// frame has it on the ground under the front axle). The same controller as the player's truck,
// tuned for traffic: a low roll influence so that a body never heels over in a bend.
#include "engine/physics/vehicle_data.h"

namespace rodovia {

class SceneObject;
class World;

struct TrafficBody {
    static constexpr float kGroundBelow = 1.2f;  // the ground under the body's origin
    static constexpr float kRollInfluence = 0.02f;
    static constexpr float kSteerFadeSpeed = 14;  // m/s where the lock is halved
};

// Adds a dynamic RigidBody, a BoxCollider round the cab and body, and a VehicleController built
// from `spec` (in the data's frame) to `car`.
void equipTrafficVehicle(World& world, SceneObject& car, const VehicleSpec& spec);

}  // namespace rodovia
