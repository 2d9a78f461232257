#include "engine/vehicle/vehicle_module.h"

#include "engine/meta/type_registry.h"
#include "engine/vehicle/vehicle_sound.h"

namespace rodovia {

void registerVehicleComponents(TypeRegistry& registry) {
    registry.add<VehicleSound>("VehicleSound");
}

}  // namespace rodovia
