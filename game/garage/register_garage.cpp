#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/garage/BarBloqueio.h"
#include "game/garage/SelectionCar.h"

namespace rodovia {

void registerGarageTypes(TypeRegistry& registry) {
    registry.add<SelectionCar>("SelectionCar");
    registry.add<BarBloqueio>("BarBloqueio");
}

}  // namespace rodovia
