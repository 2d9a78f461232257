#include "engine/physics/physics_module.h"

#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

void registerPhysicsComponents(TypeRegistry& /*registry*/) {}

void installPhysics(World& /*world*/) {}

}  // namespace rodovia
