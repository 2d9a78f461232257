#pragma once
// The desktop ad network: answers loads after a simulated delay, fails the configured unit ids
// or at a configured rate, and keeps the overlay state (banner strips, the full-screen advert)
// that the GUI pass draws. Time moves only through update(), so runs repeat exactly.
//
// Every handler goes through the MainThreadQueue given at construction, which must outlive the
// network. Handles may outlive the network: their calls then do nothing. Loads still in flight
// when the network is destroyed are never answered.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/ads/ads_config.h"

namespace rodovia {

class MainThreadQueue;

// Screen pixels, origin at the top-left corner, y down.
struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const AdRect&, const AdRect&) = default;
};

struct BannerOverlay {
    std::string adUnitId;
    AdRect rect;
};

enum class FullScreenKind { Interstitial, Rewarded };

struct FullScreenOverlay {
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string adUnitId;
    // Rewarded only: seconds until the reward; 0 once earned, and always 0 for an interstitial.
    double rewardSecondsLeft = 0.0;
    bool rewardEarned = false;
};

class SimulatedAdNetwork final : public AdSdk {
  public:
    SimulatedAdNetwork(MainThreadQueue& queue, SimulatedNetworkSettings settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void initialize(InitializationHandler onComplete) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            InterstitialLoadHandler onLoaded) override;
    void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        RewardedLoadHandler onLoaded) override;

    // Advances simulated time by `dt` seconds (the unscaled frame time): answers the loads whose
    // delay is over and runs the rewarded countdown.
    void update(double dt);

    // Banner rectangles are laid out on a screen of this size (default 1280 x 720).
    void setScreenSize(int width, int height);

    [[nodiscard]] bool bannerShown() const;
    // The most recently loaded banner on screen, if any.
    [[nodiscard]] std::optional<AdRect> bannerRect() const;
    // Every loaded banner on screen, oldest first.
    [[nodiscard]] std::vector<BannerOverlay> shownBanners() const;

    [[nodiscard]] bool fullScreenShown() const;
    [[nodiscard]] std::optional<FullScreenOverlay> fullScreenAd() const;
    // 0 when no rewarded advert is on screen.
    [[nodiscard]] double rewardSecondsLeft() const;
    // What the close button does: takes the full-screen advert off the screen. A rewarded advert
    // closed before its countdown ends pays nothing. False when none was shown.
    bool close();

    // Loads (banner, interstitial, rewarded) still waiting for their delay.
    [[nodiscard]] size_t pendingLoadCount() const;

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace rodovia
