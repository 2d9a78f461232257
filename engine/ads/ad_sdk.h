#pragma once
// The advertising SDK as the game sees it: banner views, interstitial and rewarded adverts.
// The desktop build plugs in SimulatedAdNetwork; a mobile binding implements the same classes.
//
// Threads: every handler below runs on the main thread, posted through the MainThreadQueue the
// implementation was given, and never from inside the call that registered it. A handler may
// therefore run after its requester is gone; guard captured pointers accordingly.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_types.h"

namespace rodovia {

class InterstitialAd;
class RewardedAd;

using InitializationHandler = std::function<void(const InitializationStatus& status)>;
// Called once per load: the advert and no error, or no advert and the reason.
using InterstitialLoadHandler =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
using RewardedLoadHandler =
    std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
// Called once per earned reward.
using RewardHandler = std::function<void(const Reward& reward)>;
// Called once per banner load that completes while the view still exists: no error on success.
using BannerLoadHandler = std::function<void(std::optional<AdError> error)>;

// A banner strip. Created empty; it appears once a load succeeds. Every call is safe after
// destroy() (and does nothing); dropping the last handle destroys it too.
class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;
    virtual void setLoadHandler(BannerLoadHandler handler) = 0;

    [[nodiscard]] virtual const std::string& adUnitId() const = 0;
    [[nodiscard]] virtual AdSize size() const = 0;
    [[nodiscard]] virtual AdPosition position() const = 0;
};

// A loaded full-screen advert. Every call is safe after destroy(): canShowAd() is false and
// show() does nothing. Dropping the last handle destroys it too.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;

    // False once shown, once destroyed, or while it cannot be shown for the network's reasons.
    [[nodiscard]] virtual bool canShowAd() const = 0;
    // True when the advert went on screen.
    virtual bool show() = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual std::optional<ResponseInfo> responseInfo() const = 0;
};

// A loaded rewarded advert; as InterstitialAd, and show() takes the reward handler.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    [[nodiscard]] virtual bool canShowAd() const = 0;
    virtual bool show(RewardHandler onReward) = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual std::optional<ResponseInfo> responseInfo() const = 0;
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;

    // Loads need not wait for this; the handler reports when the network is ready.
    virtual void initialize(InitializationHandler onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    InterstitialLoadHandler onLoaded) = 0;
    virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                RewardedLoadHandler onLoaded) = 0;
};

}  // namespace rodovia
