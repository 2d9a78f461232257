#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/road/Dinheiro.h"

namespace rodovia {

void registerRoadTypes(TypeRegistry& registry) {
    registry.add<Dinheiro>("Dinheiro");
}

}  // namespace rodovia
