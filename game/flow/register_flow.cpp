#include "engine/meta/type_registry.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Menu.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerFlowTypes(TypeRegistry& registry) {
    registry.add<Menu>("Menu");
    registry.add<LevelLoader>("LevelLoader");
}

}  // namespace rodovia
