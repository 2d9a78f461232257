/*
 * Registers DataGame with the type registry under its own class name.
 */
#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/state/DataGame.h"

namespace rodovia {

void registerStateTypes(TypeRegistry& registry) { registry.add<DataGame>("DataGame"); }

}  // namespace rodovia
