#include "engine/ads/ads_module.h"

#include <utility>

#include "engine/ads/ad_overlay.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

AdsSystem::AdsSystem(MainThreadQueue& queue, AdsConfig config)
    : config_(std::move(config)), network_(queue, config_.simulator) {
    network_.setScreenSize(screenWidth_, screenHeight_);
}

void AdsSystem::onFrameStart(World& world) {
    network_.update(static_cast<double>(world.time().unscaledDeltaTime));
}

void AdsSystem::setScreenSize(int width, int height) {
    screenWidth_ = width < 0 ? 0 : width;
    screenHeight_ = height < 0 ? 0 : height;
    network_.setScreenSize(screenWidth_, screenHeight_);
}

void registerAdsComponents(TypeRegistry& registry) { registry.add<AdOverlay>("AdOverlay"); }

void installAds(World& world) {
    AdsConfigLoad load = loadAdsConfig(world.assetsDir() + "/config/ads.json");
    AdsConfig config;
    if (load) {
        config = std::move(*load.config);
    } else {
        world.log().error("adverts disabled: " + load.error);
    }
    world.ownSystem(std::make_unique<AdsSystem>(world.mainQueue(), std::move(config)));
}

}  // namespace rodovia
