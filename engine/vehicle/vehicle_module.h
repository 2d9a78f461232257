#pragma once
// What drives on top of physics and sound: the vehicle's sounds.

namespace rodovia {

class TypeRegistry;

void registerVehicleComponents(TypeRegistry& registry);

}  // namespace rodovia
