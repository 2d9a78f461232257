/*
 * Enters the garage components in the type registry.
 */
#include "engine/meta/type_registry.h"
#include "game/garage/AparenciaCaminhao.h"
#include "game/garage/BarBloqueio.h"
#include "game/garage/FichaCaminhao.h"
#include "game/garage/SelectionCar.h"
#include "game/register_game_types.h"

namespace rodovia {

// Each string is independent of its class name, so renaming a class leaves the registered name as
// it is.
void registerGarageTypes(TypeRegistry& registry) {
    registry.add<SelectionCar>("SelectionCar");
    registry.add<BarBloqueio>("BarBloqueio");
    registry.add<AparenciaCaminhao>("AparenciaCaminhao");
    registry.add<FichaCaminhao>("FichaCaminhao");
}

}  // namespace rodovia
