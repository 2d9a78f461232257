#include "engine/ads/ads_module.h"

#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

void registerAdsComponents(TypeRegistry& /*registry*/) {}

void installAds(World& /*world*/) {}

}  // namespace rodovia
