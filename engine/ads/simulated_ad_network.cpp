/*
 * Simulates an advertising backend in memory: a load waits out a delay, then succeeds or fails by
 * rules fixed when it was asked for. The network and the handles it gives out work on one shared
 * state under one mutex; the handles refer to it weakly, so they cannot keep it alive. Loads join
 * a pending list, and update() counts them down, builds the adverts and posts the answers to the
 * main thread queue. A full-screen advert goes from loaded to shown to closed or destroyed, and
 * update() also runs its reward countdown. Handlers and adverts must be released with the mutex
 * free, because their destructors may lock it again.
 */
#include "engine/ads/simulated_ad_network.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>

#include "engine/core/main_thread_queue.h"

namespace rodovia {

namespace {
// Sums of frame times drift (ten steps of 0.1 fall short of 1.0); a load due within this much
// counts as due.
constexpr double kTimeSlack = 1e-9;
constexpr const char* kAdSource = "Rodovia simulated ad network";
}  // namespace

// The network holds the one lasting shared_ptr to this state; a handle locks its weak_ptr just for
// the length of a call and does nothing once that fails.
struct SimulatedAdNetwork::Core {
    // `settings` must stay declared before `rng`: members initialise in declaration order, and the
    // seed is read from `settings` after `s` has been moved from.
    Core(MainThreadQueue& q, SimulatedNetworkSettings s)
        : queue(q), settings(std::move(s)), rng(settings.seed) {}

    // createBannerView() fills this by position, so a change to the field order must be made there
    // too.
    struct Banner {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        // Set by the first successful load and not cleared again; the banner leaves the screen
        // only when its record is erased.
        bool loaded = false;
        std::uint64_t loadGeneration = 0;  // only the newest load may change the banner
        std::uint64_t shownOrder = 0;
        BannerLoadHandler onLoad;
    };

    // The record exists from the successful load until the handle is destroyed. `shown` is not
    // reset on close, which is what limits an advert to one showing.
    struct FullScreenAd {
        bool shown = false;
    };

    enum class LoadKind { Banner, Interstitial, Rewarded };

    // One struct serves the three kinds of load: `kind` tells which of the banner fields or
    // handlers below are filled in.
    struct PendingLoad {
        LoadKind kind = LoadKind::Banner;
        double remaining = 0.0;
        std::string adUnitId;
        // Empty means the load will succeed.
        std::optional<AdError> failure;
        std::uint64_t bannerId = 0;
        std::uint64_t bannerGeneration = 0;
        InterstitialLoadHandler onInterstitial;
        RewardedLoadHandler onRewarded;
    };

    // `adId` lets destroy() take down its own advert without touching another one that is on
    // screen.
    struct Showing {
        std::uint64_t adId = 0;
        FullScreenOverlay overlay;
        RewardHandler onReward;
    };

    // Decided when the load is asked for, so the outcome of a run does not depend on how
    // time is sliced into frames.
    std::optional<AdError> decideOutcome(const std::string& adUnitId) {
        // Drawn before the checks so that each load uses up exactly one random number, whatever
        // its outcome; otherwise a rejected id would shift the results of later loads. Keeping 53
        // bits and scaling by 2^-53 gives a value from 0 up to, but not including, 1.
        double draw = static_cast<double>(rng() >> 11) * 0x1.0p-53;
        if (!settings.unitIdForm.accepts(adUnitId)) {
            return AdError{AdErrorCode::InvalidRequest, "Ad unit id \"" + adUnitId +
                                                            "\" is not of the form " +
                                                            settings.unitIdForm.describe() + "."};
        }
        const auto& failing = settings.failingUnitIds;
        if (std::find(failing.begin(), failing.end(), adUnitId) != failing.end()) {
            return AdError{AdErrorCode::NoFill,
                           "No fill for ad unit " + adUnitId + " (listed in failingUnitIds)."};
        }
        // Since the draw is below 1, a rate of 1 fails every load that gets here, and a rate of 0
        // fails none.
        if (draw < settings.failureRate) {
            return AdError{AdErrorCode::Network,
                           "Simulated network failure for ad unit " + adUnitId + "."};
        }
        return std::nullopt;
    }

    // The caller must hold the mutex. Even with a delay of 0 the answer waits for the next
    // update().
    void queueLoad(PendingLoad load) {
        load.remaining = settings.loadDelaySeconds;
        load.failure = decideOutcome(load.adUnitId);
        pending.push_back(std::move(load));
    }

    // Numbers start at "sim-1" and are spent only on full-screen adverts that loaded.
    ResponseInfo nextResponseInfo(const std::string& adUnitId) {
        return {"sim-" + std::to_string(++responseCount), kAdSource, adUnitId};
    }

    // Centres the banner across the screen: 320 x 50 at the bottom of 1280 x 720 gives x = (1280 -
    // 320) / 2 = 480 and y = 720 - 50 = 670. A banner larger than the screen starts at 0 and runs
    // over the far edge, as its size is not cut.
    AdRect rectOf(const Banner& b) const {
        int x = std::max(0, (screenWidth - b.size.width) / 2);
        int y = b.position == AdPosition::Top ? 0 : std::max(0, screenHeight - b.size.height);
        return {x, y, b.size.width, b.size.height};
    }

    // Guards the changing state below. It is not recursive, so nothing that may call back into a
    // handle can run or be destroyed while it is held.
    mutable std::mutex mutex;
    MainThreadQueue& queue;
    SimulatedNetworkSettings settings;
    std::mt19937_64 rng;
    // Banners and full-screen adverts share this counter, so an id is unique across both maps; 0
    // is not handed out.
    std::uint64_t nextId = 1;
    std::uint64_t responseCount = 0;
    std::uint64_t shownCount = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::map<std::uint64_t, Banner> banners;
    std::map<std::uint64_t, FullScreenAd> fullScreenAds;
    // Kept in the order the loads were asked for, which is also the order of their answers.
    std::vector<PendingLoad> pending;
    // Holds at most one advert; show() refuses while it is set.
    std::optional<Showing> showing;
};

namespace {

using Core = SimulatedAdNetwork::Core;

// Keeps its own copy of the unit id, size and position, so these can still be read after destroy()
// or after the network is gone.
class SimulatedBannerView final : public BannerView {
  public:
    SimulatedBannerView(std::weak_ptr<Core> core, std::uint64_t id, std::string adUnitId,
                        AdSize size, AdPosition position)
        : core_(std::move(core)),
          id_(id),
          adUnitId_(std::move(adUnitId)),
          size_(size),
          position_(position) {}
    // Dropping the last reference takes the banner off the screen. After an explicit destroy() the
    // record is no longer found and this does nothing.
    ~SimulatedBannerView() override { destroy(); }

    void loadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        auto it = core->banners.find(id_);
        if (it == core->banners.end()) return;
        Core::PendingLoad load;
        load.kind = Core::LoadKind::Banner;
        load.adUnitId = adUnitId_;
        load.bannerId = id_;
        // Makes earlier loads of this banner stale. Two quick calls queue generations 1 and 2;
        // when the first comes due, 1 no longer matches 2 and it is dropped without an answer.
        load.bannerGeneration = ++it->second.loadGeneration;
        core->queueLoad(std::move(load));
    }

    // Loads still pending are cancelled unanswered, but an answer update() has already posted
    // carries its own copy of the handler and still runs.
    void destroy() override {
        auto core = core_.lock();
        if (!core) return;
        // The handler may own things whose destructors call back in: release it unlocked.
        BannerLoadHandler released;
        {
            std::lock_guard lock(core->mutex);
            auto it = core->banners.find(id_);
            if (it == core->banners.end()) return;
            released = std::move(it->second.onLoad);
            core->banners.erase(it);
            std::erase_if(core->pending, [this](const Core::PendingLoad& p) {
                return p.kind == Core::LoadKind::Banner && p.bannerId == id_;
            });
        }
    }

    // The handler is looked up when a load comes due, so one set after loadAd() still gets the
    // answer.
    void setLoadHandler(BannerLoadHandler handler) override {
        auto core = core_.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            auto it = core->banners.find(id_);
            if (it == core->banners.end()) return;
            // The swap leaves the old handler in the parameter, which is destroyed after the lock
            // is released.
            std::swap(it->second.onLoad, handler);
        }
    }

    const std::string& adUnitId() const override { return adUnitId_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }

  private:
    std::weak_ptr<Core> core_;
    std::uint64_t id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
};

// What interstitials and rewarded adverts share: one record in the core, shown at most once.
class FullScreenHandle {
  public:
    FullScreenHandle(std::weak_ptr<Core> core, std::uint64_t id, FullScreenKind kind,
                     ResponseInfo info)
        : core_(std::move(core)), id_(id), kind_(kind), info_(std::move(info)) {}

    // Says only that this advert is unused: show() can still return false while another advert is
    // on screen.
    bool canShow() const {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        auto it = core->fullScreenAds.find(id_);
        return it != core->fullScreenAds.end() && !it->second.shown;
    }

    // A refusal because another advert is on screen leaves `shown` false, so the same advert can
    // be tried again later.
    bool show(RewardHandler onReward) {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        auto it = core->fullScreenAds.find(id_);
        if (it == core->fullScreenAds.end() || it->second.shown || core->showing) return false;
        it->second.shown = true;
        Core::Showing showing;
        showing.adId = id_;
        showing.overlay.kind = kind_;
        showing.overlay.adUnitId = info_.adUnitId;
        // An interstitial keeps the default of 0 and has no countdown.
        if (kind_ == FullScreenKind::Rewarded) {
            showing.overlay.rewardSecondsLeft = core->settings.rewardSeconds;
        }
        showing.onReward = std::move(onReward);
        core->showing = std::move(showing);
        return true;
    }

    // Also takes the advert off the screen if it is the one showing, which ends its countdown
    // unpaid. The reward handler moves into `released` and dies after the lock is gone.
    void destroy() {
        auto core = core_.lock();
        if (!core) return;
        std::optional<Core::Showing> released;
        {
            std::lock_guard lock(core->mutex);
            if (core->fullScreenAds.erase(id_) == 0) return;
            if (core->showing && core->showing->adId == id_) released.swap(core->showing);
        }
    }

    const ResponseInfo& info() const { return info_; }

  private:
    std::weak_ptr<Core> core_;
    std::uint64_t id_;
    FullScreenKind kind_;
    ResponseInfo info_;
};

// The handle can be moved into place without ending the record, as it has no destructor that does
// so; this class's destructor does that instead.
class SimulatedInterstitialAd final : public InterstitialAd {
  public:
    explicit SimulatedInterstitialAd(FullScreenHandle handle) : handle_(std::move(handle)) {}
    ~SimulatedInterstitialAd() override { handle_.destroy(); }

    bool canShowAd() const override { return handle_.canShow(); }
    bool show() override { return handle_.show(nullptr); }
    void destroy() override { handle_.destroy(); }
    std::optional<ResponseInfo> responseInfo() const override { return handle_.info(); }

  private:
    FullScreenHandle handle_;
};

// Differs from the interstitial in passing on a reward handler, which update() posts to the queue
// once the countdown ends.
class SimulatedRewardedAd final : public RewardedAd {
  public:
    explicit SimulatedRewardedAd(FullScreenHandle handle) : handle_(std::move(handle)) {}
    ~SimulatedRewardedAd() override { handle_.destroy(); }

    bool canShowAd() const override { return handle_.canShow(); }
    bool show(RewardHandler onReward) override { return handle_.show(std::move(onReward)); }
    void destroy() override { handle_.destroy(); }
    std::optional<ResponseInfo> responseInfo() const override { return handle_.info(); }

  private:
    FullScreenHandle handle_;
};

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(MainThreadQueue& queue, SimulatedNetworkSettings settings)
    : core_(std::make_shared<Core>(queue, std::move(settings))) {}

// Pending loads go with the core, and weak pointers held by surviving handles stop locking.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Reports success through the queue without waiting for update(). An empty handler is ignored.
void SimulatedAdNetwork::initialize(InitializationHandler onComplete) {
    if (!onComplete) return;
    core_->queue.post(
        [handler = std::move(onComplete)] {
            handler(InitializationStatus{true, std::string(kAdSource) + " is ready."});
        },
        "the ad network");
}

// Registers the banner but shows nothing: it appears once a loadAd() on the returned view
// succeeds.
std::shared_ptr<BannerView> SimulatedAdNetwork::createBannerView(const std::string& adUnitId,
                                                                 AdSize size, AdPosition position) {
    std::uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        id = core_->nextId++;
        core_->banners[id] = Core::Banner{adUnitId, size, position, false, 0, 0, nullptr};
    }
    return std::make_shared<SimulatedBannerView>(core_, id, adUnitId, size, position);
}

// An empty handler is accepted here, but update() then drops the load without creating an advert.
void SimulatedAdNetwork::loadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                            InterstitialLoadHandler onLoaded) {
    Core::PendingLoad load;
    load.kind = Core::LoadKind::Interstitial;
    load.adUnitId = adUnitId;
    load.onInterstitial = std::move(onLoaded);
    std::lock_guard lock(core_->mutex);
    core_->queueLoad(std::move(load));
}

// Takes the same path as an interstitial; `kind` selects the branch in update().
void SimulatedAdNetwork::loadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                        RewardedLoadHandler onLoaded) {
    Core::PendingLoad load;
    load.kind = Core::LoadKind::Rewarded;
    load.adUnitId = adUnitId;
    load.onRewarded = std::move(onLoaded);
    std::lock_guard lock(core_->mutex);
    core_->queueLoad(std::move(load));
}

// Works in three steps: under the lock it takes out the due loads and settles them, then advances
// the reward countdown, and after unlocking it posts what was collected. A dt of 0 still answers
// loads that have no delay left.
void SimulatedAdNetwork::update(double dt) {
    if (!(dt > 0.0)) dt = 0.0;  // also NaN
    // Handlers are posted once the lock is released: posting runs no game code, but the adverts
    // they carry call back into the core when their last owner lets go.
    std::vector<std::function<void()>> outbox;
    // Declared outside the locked block so that handlers left in it, such as those of stale loads,
    // are destroyed after the unlock.
    std::vector<Core::PendingLoad> due;
    {
        std::lock_guard lock(core_->mutex);
        Core& c = *core_;
        for (auto& p : c.pending) p.remaining -= dt;
        // The stable version keeps both groups in request order.
        auto firstLater = std::stable_partition(
            c.pending.begin(), c.pending.end(),
            [](const Core::PendingLoad& p) { return p.remaining <= kTimeSlack; });
        due.assign(std::make_move_iterator(c.pending.begin()), std::make_move_iterator(firstLater));
        c.pending.erase(c.pending.begin(), firstLater);

        for (auto& p : due) {
            switch (p.kind) {
                case Core::LoadKind::Banner: {
                    auto it = c.banners.find(p.bannerId);
                    // The banner was destroyed or a newer load has replaced this one.
                    if (it == c.banners.end() || it->second.loadGeneration != p.bannerGeneration) {
                        break;
                    }
                    auto& banner = it->second;
                    // A failed reload keeps the advert already on screen.
                    if (!p.failure) {
                        banner.loaded = true;
                        // A reload makes the banner the newest again: if A and B loaded as 1 and
                        // 2, reloading A gives it 3 and puts it after B.
                        banner.shownOrder = ++c.shownCount;
                    }
                    if (banner.onLoad) {
                        // Copied, not moved, because the banner keeps its handler for later
                        // reloads.
                        outbox.push_back([h = banner.onLoad, e = p.failure] { h(e); });
                    }
                    break;
                }
                case Core::LoadKind::Interstitial: {
                    // Without a handler nobody could receive the advert, so no record is made for
                    // it.
                    if (!p.onInterstitial) break;
                    std::shared_ptr<InterstitialAd> ad;
                    if (!p.failure) {
                        auto id = c.nextId++;
                        c.fullScreenAds[id] = {};
                        ad = std::make_shared<SimulatedInterstitialAd>(
                            FullScreenHandle(core_, id, FullScreenKind::Interstitial,
                                             c.nextResponseInfo(p.adUnitId)));
                    }
                    // The closure's copy keeps the advert alive when `ad` goes out of scope here.
                    // Were `ad` the last owner, its destructor would try to lock the mutex this
                    // thread already holds.
                    outbox.push_back(
                        [h = std::move(p.onInterstitial), ad, e = p.failure] { h(ad, e); });
                    break;
                }
                case Core::LoadKind::Rewarded: {
                    if (!p.onRewarded) break;
                    std::shared_ptr<RewardedAd> ad;
                    if (!p.failure) {
                        auto id = c.nextId++;
                        c.fullScreenAds[id] = {};
                        ad = std::make_shared<SimulatedRewardedAd>(FullScreenHandle(
                            core_, id, FullScreenKind::Rewarded, c.nextResponseInfo(p.adUnitId)));
                    }
                    outbox.push_back(
                        [h = std::move(p.onRewarded), ad, e = p.failure] { h(ad, e); });
                    break;
                }
            }
        }

        // Counts only while the advert is on screen. With 5 seconds left and steps of 2 it goes 3,
        // 1, -1; the third step sets it to 0 and earns the reward.
        if (c.showing && c.showing->overlay.kind == FullScreenKind::Rewarded &&
            !c.showing->overlay.rewardEarned) {
            auto& overlay = c.showing->overlay;
            overlay.rewardSecondsLeft -= dt;
            if (overlay.rewardSecondsLeft <= kTimeSlack) {
                overlay.rewardSecondsLeft = 0.0;
                // Stops this block from running again, so the reward is paid once; the advert
                // stays up until it is closed or destroyed.
                overlay.rewardEarned = true;
                if (c.showing->onReward) {
                    outbox.push_back(
                        [h = c.showing->onReward,
                         r = Reward{c.settings.rewardType, c.settings.rewardAmount}] { h(r); });
                }
            }
        }
    }
    // Load answers go first, in request order, followed by a reward if one was earned.
    for (auto& work : outbox) core_->queue.post(std::move(work), "the ad network");
}

// Negative sizes become 0. Rectangles are worked out on each query, so banners already shown
// follow the new size.
void SimulatedAdNetwork::setScreenSize(int width, int height) {
    std::lock_guard lock(core_->mutex);
    core_->screenWidth = std::max(0, width);
    core_->screenHeight = std::max(0, height);
}

std::vector<BannerOverlay> SimulatedAdNetwork::shownBanners() const {
    std::lock_guard lock(core_->mutex);
    std::vector<std::pair<std::uint64_t, BannerOverlay>> shown;
    for (const auto& [id, b] : core_->banners) {
        if (b.loaded) shown.push_back({b.shownOrder, {b.adUnitId, core_->rectOf(b)}});
    }
    // The map runs in order of creation, so the banners are sorted by when they last loaded.
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BannerOverlay> result;
    result.reserve(shown.size());
    for (auto& s : shown) result.push_back(std::move(s.second));
    return result;
}

bool SimulatedAdNetwork::bannerShown() const { return !shownBanners().empty(); }

std::optional<AdRect> SimulatedAdNetwork::bannerRect() const {
    auto shown = shownBanners();
    if (shown.empty()) return std::nullopt;
    return shown.back().rect;
}

bool SimulatedAdNetwork::fullScreenShown() const {
    std::lock_guard lock(core_->mutex);
    return core_->showing.has_value();
}

std::optional<FullScreenOverlay> SimulatedAdNetwork::fullScreenAd() const {
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return std::nullopt;
    return core_->showing->overlay;
}

// 0 also stands for an interstitial or an earned reward, so it does not prove that a reward was
// paid; `rewardEarned` in the overlay does.
double SimulatedAdNetwork::rewardSecondsLeft() const {
    std::lock_guard lock(core_->mutex);
    return core_->showing ? core_->showing->overlay.rewardSecondsLeft : 0.0;
}

// The advert's record stays behind with `shown` set, so it cannot be shown again. An unpaid reward
// handler is dropped, outside the lock.
bool SimulatedAdNetwork::close() {
    std::optional<Core::Showing> released;
    {
        std::lock_guard lock(core_->mutex);
        released.swap(core_->showing);
    }
    return released.has_value();
}

// Includes banner loads that a newer one has replaced, until their delay runs out.
size_t SimulatedAdNetwork::pendingLoadCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->pending.size();
}

}  // namespace rodovia
