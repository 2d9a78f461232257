#include "engine/net/net_module.h"

#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

void registerNetComponents(TypeRegistry& /*registry*/) {}

void installNet(World& /*world*/) {}

}  // namespace rodovia
