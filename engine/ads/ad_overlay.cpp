/*
 * Matches the active state of the close button and picture to the network's full-screen state each
 * tick; without an AdsSystem both are set inactive.
 */
#include "engine/ads/ad_overlay.h"

#include "engine/ads/ads_module.h"
#include "engine/core/world.h"

namespace rodovia {

void AdOverlay::onTick() {
    AdsSystem* ads = world().system<AdsSystem>();
    const bool shown = ads && ads->network().fullScreenShown();
    if (closeButton) closeButton->setActive(shown);
    if (picture) picture->setActive(shown);
}

void AdOverlay::Close() {
    if (AdsSystem* ads = world().system<AdsSystem>()) ads->network().close();
}

}  // namespace rodovia
