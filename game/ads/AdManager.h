#pragma once
// Banner, interstitial and rewarded adverts. At start it asks for all three with the built-in
// unit ids of the advert settings; buttons load them again (with adUnitId), show and remove
// them. Everything it reports goes to the log; a reward changes no game state.
//
// Scene fields: adUnitId (a new component takes the settings' scene unit id).
// Button operations: LoadAd, DestroyAd, LoadInterstitialAd, ShowInterstitial, LoadRewardedAd,
// WatchAd.
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AdsSystem;

class AdManager : public Component {
  public:
    std::shared_ptr<BannerView> _bannerView;
    std::string adUnitId;
    std::shared_ptr<InterstitialAd> _interstitialAd;
    std::shared_ptr<RewardedAd> _rewardedAd;

    void onCreate() override;
    void onStart() override;

    void LoadAd();
    void DestroyAd();
    void LoadInterstitialAd();
    void ShowInterstitial();
    void LoadRewardedAd();
    void WatchAd();

    static void reflect(TypeBuilder<AdManager>& t) {
        FIELD(t, adUnitId);
        OPERATION(t, LoadAd);
        OPERATION(t, DestroyAd);
        OPERATION(t, LoadInterstitialAd);
        OPERATION(t, ShowInterstitial);
        OPERATION(t, LoadRewardedAd);
        OPERATION(t, WatchAd);
    }

  private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();

    void createBanner(const std::string& unitId);
    void loadInterstitial(const std::string& unitId);
    void loadRewarded(const std::string& unitId);
    void interstitialLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
    void rewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);
    void rewarded(const Reward& reward);

    AdsSystem& ads() const;
    AdSdk& sdk() const;
};

}  // namespace rodovia
