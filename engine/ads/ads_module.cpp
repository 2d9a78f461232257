/*
 * Connects the advert settings and the simulated network to the world. installAds loads the
 * settings, logs what is wrong with them and gives the world an AdsSystem. After that, each frame
 * start advances the network by the frame's unscaled time.
 */
#include "engine/ads/ads_module.h"

#include <string>
#include <utility>

#include "engine/ads/ad_overlay.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

// config_ must be declared before network_: members initialise in declaration order, and the
// parameter is already moved from when network_ needs the settings.
AdsSystem::AdsSystem(MainThreadQueue& queue, AdsConfig config)
    : config_(std::move(config)), network_(queue, config_.simulator) {
    network_.setScreenSize(screenWidth_, screenHeight_);
}

void AdsSystem::onFrameStart(World& world) {
    network_.update(static_cast<double>(world.time().unscaledDeltaTime));
}

void AdsSystem::setScreenSize(int width, int height) {
    // Negative sizes become 0: -5 by 600 is passed on as 0 by 600.
    screenWidth_ = width < 0 ? 0 : width;
    screenHeight_ = height < 0 ? 0 : height;
    network_.setScreenSize(screenWidth_, screenHeight_);
}

void registerAdsComponents(TypeRegistry& registry) { registry.add<AdOverlay>("AdOverlay"); }

void installAds(World& world) {
    const std::string path = world.assetsDir() + "/config/ads.json";
    AdsConfigLoad load = loadAdsConfig(path);
    AdsConfig config;
    if (load) {
        config = std::move(*load.config);
        // Ids of another form than the network's are named now, not only at each load.
        const AdUnitIdForm& form = config.simulator.unitIdForm;
        const AdUnitIds& u = config.units;
        for (const auto& [key, id] :
             {std::pair{"banner", &u.banner}, std::pair{"interstitial", &u.interstitial},
              std::pair{"rewarded", &u.rewarded}, std::pair{"sceneAdUnitId", &u.sceneAdUnitId}}) {
            // A badly formed id is only logged; the config keeps it.
            if (form.accepts(*id)) continue;
            world.log().error(printable(path) + ": at /units/" + key + ": \"" + printable(*id) +
                              "\" is not an ad unit id of the form " + printable(form.describe()));
        }
    } else {
        world.log().error("adverts disabled: " + load.error);
    }
    // Runs after a failed load too, with empty unit ids and default simulator settings.
    world.ownSystem(std::make_unique<AdsSystem>(world.mainQueue(), std::move(config)));
}

}  // namespace rodovia
