/*
 * Puts the advert component in the type registry under "AdManager".
 */
#include "engine/meta/type_registry.h"
#include "game/ads/AdManager.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerAdsTypes(TypeRegistry& registry) { registry.add<AdManager>("AdManager"); }

}  // namespace rodovia
