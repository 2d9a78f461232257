/*
 * Enters the road components in the type registry, each under a string equal to its class name.
 */
#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/road/Abastecer.h"
#include "game/road/Avisos.h"
#include "game/road/Dinheiro.h"
#include "game/road/Entregas.h"
#include "game/road/Gasolina.h"
#include "game/road/Pedagio.h"
#include "game/road/PlacaVelocidade.h"
#include "game/road/Radar.h"
#include "game/road/SpeedOMeter.h"
#include "game/road/Tanque.h"
#include "game/road/Trabalho.h"
#include "game/road/TriggerCancela.h"

namespace rodovia {

// Each component class of the road folder has one line here, and its own static reflect lists the
// fields and operations it exposes. SpeedUnit is an enum, not a component, so it is absent and
// takes its names from EnumNames.
void registerRoadTypes(TypeRegistry& registry) {
    registry.add<Dinheiro>("Dinheiro");
    registry.add<Gasolina>("Gasolina");
    registry.add<Abastecer>("Abastecer");
    registry.add<Pedagio>("Pedagio");
    registry.add<TriggerCancela>("TriggerCancela");
    registry.add<SpeedOMeter>("SpeedOMeter");
    registry.add<Radar>("Radar");
    registry.add<PlacaVelocidade>("PlacaVelocidade");
    registry.add<Trabalho>("Trabalho");
    registry.add<Tanque>("Tanque");
    registry.add<Entregas>("Entregas");
    registry.add<Avisos>("Avisos");
}

}  // namespace rodovia
