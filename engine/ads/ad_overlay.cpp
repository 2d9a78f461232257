#include "engine/ads/ad_overlay.h"

#include "engine/ads/ads_module.h"
#include "engine/core/world.h"

namespace rodovia {

void AdOverlay::onTick() {
    AdsSystem* ads = world().system<AdsSystem>();
    if (closeButton) closeButton->setActive(ads && ads->network().fullScreenShown());
}

void AdOverlay::Close() {
    if (AdsSystem* ads = world().system<AdsSystem>()) ads->network().close();
}

}  // namespace rodovia
