#include "game/register_game_types.h"

#include "engine/meta/type_registry.h"
#include "game/garage/BarBloqueio.h"
#include "game/garage/SelectionCar.h"
#include "game/road/Dinheiro.h"
#include "game/state/DataGame.h"

namespace rodovia {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<DataGame>("DataGame");
    registry.add<SelectionCar>("SelectionCar");
    registry.add<BarBloqueio>("BarBloqueio");
    registry.add<Dinheiro>("Dinheiro");
}

}  // namespace rodovia
