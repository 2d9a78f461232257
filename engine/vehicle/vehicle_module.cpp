/*
 * Adds the vehicle's sound, model and mount components to a type registry, each under its own
 * class name as text.
 */
#include "engine/vehicle/vehicle_module.h"

#include "engine/meta/type_registry.h"
#include "engine/vehicle/vehicle_model.h"
#include "engine/vehicle/vehicle_mount.h"
#include "engine/vehicle/vehicle_sound.h"

namespace rodovia {

void registerVehicleComponents(TypeRegistry& registry) {
    registry.add<VehicleSound>("VehicleSound");
    registry.add<VehicleModel>("VehicleModel");
    registry.add<VehicleMount>("VehicleMount");
}

}  // namespace rodovia
