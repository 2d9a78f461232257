/*
 * Adds the navigation component types to the registry the caller passes in, pairing each with its
 * class name as a string. registerGameTypes runs it as one step of registering the whole game's
 * types.
 */
#include "engine/meta/type_registry.h"
#include "game/navigation/BillBoardIcones.h"
#include "game/navigation/ExemploGPS.h"
#include "game/navigation/GPS.h"
#include "game/navigation/MapaGPS.h"
#include "game/navigation/PointEdit.h"
#include "game/navigation/RouteDrawer.h"
#include "game/navigation/SeletorDestino.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerNavigationTypes(TypeRegistry& registry) {
    registry.add<RouteDrawer>("RouteDrawer");
    registry.add<GPS>("GPS");
    registry.add<PointEdit>("PointEdit");
    registry.add<ExemploGPS>("ExemploGPS");
    registry.add<BillBoardIcones>("BillBoardIcones");
    registry.add<SeletorDestino>("SeletorDestino");
    registry.add<MapaGPS>("MapaGPS");
}

}  // namespace rodovia
