/*
 * Keeps a scene's banner, interstitial and rewarded ads, at most one of each, and drives them
 * through the SDK of the World's AdsSystem. onStart() requests all three with the configured unit
 * ids, while the public Load methods use adUnitId. Interstitial and rewarded loads answer through
 * callbacks that fill _interstitialAd or _rewardedAd; until then the pointer is empty and showing
 * does nothing but, for the interstitial, log an error.
 */
#include "game/ads/AdManager.h"

#include <stdexcept>

#include "engine/ads/ads_module.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"

namespace rodovia {

namespace {

// The network answers on a later frame; by then the manager may be gone with its scene.
template <class F>
auto whileAlive(const AdManager& self, F body) {
    // The bodies capture a raw this, so the token is tested at the moment of the call, before the
    // body can touch the manager. Once it has expired the answer is dropped silently.
    return [life = self.lifeToken(), body = std::move(body)](auto&&... args) mutable {
        if (!life.expired()) body(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

AdsSystem& AdManager::ads() const {
    auto* system = world().system<AdsSystem>();
    // onCreate() gets here only when adUnitId is empty; with an id set, a World without the ads
    // system first throws in onStart().
    if (system == nullptr) throw std::runtime_error("AdManager: this World has no ads system");
    return *system;
}

AdSdk& AdManager::sdk() const { return ads().sdk(); }

void AdManager::onCreate() {
    if (adUnitId.empty()) adUnitId = ads().units().sceneAdUnitId;
}

void AdManager::onStart() {
    // Loads do not wait for the network to be ready.
    sdk().initialize([](const InitializationStatus&) {});
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
    // Must follow RequestBanner(), which only creates the view. LoadAd() then fills that view, so
    // the first banner uses the configured banner unit and not adUnitId.
    LoadAd();
}

void AdManager::RequestBanner() {
    log().info("Creating banner view");
    if (_bannerView) DestroyAd();
    _bannerView = sdk().createBannerView(ads().units().banner, AdSize::banner(), AdPosition::Top);
}

void AdManager::RequestInterstitial() {
    log().info("Creating interstitial view");
    loadInterstitial(ads().units().interstitial);
}

void AdManager::RequestRewarded() { loadRewarded(ads().units().rewarded); }

void AdManager::LoadAd() {
    // The fallback to adUnitId applies only when no view exists, for example after DestroyAd().
    if (!_bannerView) createBanner(adUnitId);
    AdRequest request;
    log().info("Loading banner ad.");
    _bannerView->loadAd(request);
}

void AdManager::createBanner(const std::string& unitId) {
    log().info("Creating banner view");
    _bannerView = sdk().createBannerView(unitId, AdSize::banner(), AdPosition::Top);
}

void AdManager::DestroyAd() {
    if (!_bannerView) return;
    log().info("Destroying banner view.");
    _bannerView->destroy();
    // The empty pointer is what tells LoadAd() to create a new view, and it makes a second
    // DestroyAd() harmless.
    _bannerView.reset();
}

void AdManager::LoadInterstitialAd() { loadInterstitial(adUnitId); }

void AdManager::loadInterstitial(const std::string& unitId) {
    // The old ad is given up before the new one is requested, so there is nothing to show until
    // the answer arrives, and a failed load does not bring the old ad back.
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    log().info("Loading the interstitial ad.");
    AdRequest request;
    sdk().loadInterstitialAd(
        unitId, request,
        whileAlive(*this, [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            interstitialLoaded(std::move(ad), std::move(error));
        }));
}

void AdManager::ShowInterstitial() {
    if (_interstitialAd && _interstitialAd->canShowAd()) {
        log().info("Showing interstitial ad.");
        _interstitialAd->show();
    } else {
        log().error("Interstitial ad is not ready yet.");
    }
}

void AdManager::LoadRewardedAd() { loadRewarded(adUnitId); }

void AdManager::loadRewarded(const std::string& unitId) {
    if (_rewardedAd) {
        _rewardedAd->destroy();
        _rewardedAd.reset();
    }
    log().info("Loading the rewarded ad.");
    AdRequest request;
    sdk().loadRewardedAd(
        unitId, request,
        whileAlive(*this, [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            rewardedLoaded(std::move(ad), std::move(error));
        }));
}

void AdManager::WatchAd() {
    // Unlike ShowInterstitial(), this stays silent when no ad is ready. The reward arrives through
    // the guarded callback, since the manager may be gone by the time it is earned.
    if (_rewardedAd && _rewardedAd->canShowAd()) {
        _rewardedAd->show(whileAlive(*this, [this](const Reward& reward) { rewarded(reward); }));
    }
}

void AdManager::interstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                   std::optional<AdError> error) {
    // A missing ad counts as a failure even without an error, and the message then ends in empty
    // text. Nothing is stored on this path.
    if (!ad || error) {
        log().error("interstitial ad failed to load an ad with error : " +
                    (error ? error->toString() : std::string()));
        return;
    }
    auto info = ad->responseInfo();
    log().info("Interstitial ad loaded with response : " +
               (info ? info->toString() : std::string()));
    _interstitialAd = std::move(ad);
}

void AdManager::rewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        log().error("Rewarded ad failed to load an ad with error : " +
                    (error ? error->toString() : std::string()));
        return;
    }
    auto info = ad->responseInfo();
    log().info("Rewarded ad loaded with response : " + (info ? info->toString() : std::string()));
    _rewardedAd = std::move(ad);
}

void AdManager::rewarded(const Reward& reward) {
    log().info("Rewarded ad rewarded the user. Type: " + reward.type +
               ", amount: " + culture().numberDouble(reward.amount) + ".");
}

}  // namespace rodovia
