#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerFlowTypes(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace rodovia
