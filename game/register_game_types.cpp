/*
 * Fills one registry by handing it to each subsystem's registration function in turn; a
 * subsystem's types are added through its call here.
 */
#include "game/register_game_types.h"

namespace rodovia {

void registerGameTypes(TypeRegistry& registry) {
    registerStateTypes(registry);
    registerGarageTypes(registry);
    registerShopTypes(registry);
    registerRoadTypes(registry);
    registerNavigationTypes(registry);
    registerWorldTypes(registry);
    registerCameraTypes(registry);
    registerEffectsTypes(registry);
    registerFlowTypes(registry);
    registerAdsTypes(registry);
}

}  // namespace rodovia
