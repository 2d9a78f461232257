/*
 * Adds the four shop component types to the type registry, each under a text equal to its class
 * name, cedilla included.
 */
#include "engine/meta/type_registry.h"
#include "game/register_game_types.h"
#include "game/shop/LimitesLoja.h"
#include "game/shop/Oficina.h"
#include "game/shop/SelecaoRodas.h"
#include "game/shop/VitrineOficina.h"

namespace rodovia {

void registerShopTypes(TypeRegistry& registry) {
    registry.add<SeleçaoRodas>("SeleçaoRodas");
    registry.add<Oficina>("Oficina");
    registry.add<LimitesLoja>("LimitesLoja");
    registry.add<VitrineOficina>("VitrineOficina");
}

}  // namespace rodovia
