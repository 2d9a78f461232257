#include "game/world/traffic_vehicle.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace rodovia {

void equipTrafficVehicle(World& world, SceneObject& car, const VehicleSpec& spec) {
    // From the data's frame to the body's: up by the ride height, along to the body's middle.
    const BoxSpec outline = spec.bounds(false);
    const VehicleSpec placed = spec.shifted({0, -TrafficBody::kGroundBelow, -outline.center.z});
    auto& body = world.addComponent<RigidBody>(car);
    body.mass = placed.mass;
    body.setKind(BodyKind::Dynamic);
    auto& box = world.addComponent<BoxCollider>(car);
    const BoxSpec bounds = placed.bounds(false);
    box.size = bounds.size;
    box.center = bounds.center;
    auto& vehicle = world.addComponent<VehicleController>(car);
    // The wheels touch the ground with the springs at their rest length.
    vehicle.mountHeight =
        -TrafficBody::kGroundBelow + vehicle.suspensionRestLength + placed.wheelRadius;
    vehicle.rollInfluence = TrafficBody::kRollInfluence;
    vehicle.steerFadeSpeed = TrafficBody::kSteerFadeSpeed;
    vehicle.applySpec(placed);
}

}  // namespace rodovia
