#pragma once
// Joins the ads module to the scene system: its component types and its World system.
#include <memory>
#include <string>

#include "engine/ads/ads_config.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world_system.h"

namespace rodovia {

class MainThreadQueue;
class TypeRegistry;
class World;

// The World's advertising backend: owns the ad network, moves its clock with the unscaled frame
// time (adverts keep playing while the game is paused) and lays banners out on the screen.
class AdsSystem final : public WorldSystem {
  public:
    // Handlers of the network run through `queue`, which must outlive the system.
    AdsSystem(MainThreadQueue& queue, AdsConfig config);

    void onFrameStart(World& world) override;

    // What components talk to.
    [[nodiscard]] AdSdk& sdk() { return network_; }
    // The desktop network itself: what is on screen, the close button.
    [[nodiscard]] SimulatedAdNetwork& network() { return network_; }
    // The publisher's unit ids; all empty when the configuration did not load, so that every
    // load then fails with the network's own "invalid request" answer.
    [[nodiscard]] const AdUnitIds& units() const { return config_.units; }

    // Screen size in pixels, 1280 x 720 until the window reports its own.
    void setScreenSize(int width, int height);
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }

  private:
    AdsConfig config_;
    SimulatedAdNetwork network_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

void registerAdsComponents(TypeRegistry& registry);
// Gives the World its ads system, configured from <assets>/config/ads.json. A file that does not
// load is logged with its name and what is wrong; the adverts then fail to load, nothing more.
void installAds(World& world);

}  // namespace rodovia
