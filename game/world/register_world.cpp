/*
 * Adds the world component types to the type registry, each under a text key equal to its class
 * name. The template argument picks the class and the string is the key, so a renamed class needs
 * both changed by hand.
 */
#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/world/GeradorTrafego.h"
#include "game/world/OffCanvas.h"
#include "game/world/Otimizacao.h"
#include "game/world/Recuperar.h"
#include "game/world/TP_Script.h"
#include "game/world/Teleporting.h"
#include "game/world/Trafego.h"
#include "game/world/Trigger.h"

namespace rodovia {

void registerWorldTypes(TypeRegistry& registry) {
    registry.add<Teleporting>("Teleporting");
    registry.add<TP_Script>("TP_Script");
    registry.add<Trigger>("Trigger");
    registry.add<OffCanvas>("OffCanvas");
    registry.add<Otimizacao>("Otimizacao");
    registry.add<GeradorTrafego>("GeradorTrafego");
    registry.add<Trafego>("Trafego");
    registry.add<Recuperar>("Recuperar");
}

}  // namespace rodovia
