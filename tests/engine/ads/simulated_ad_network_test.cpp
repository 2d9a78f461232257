/*
 * Drives the simulated advert network by hand, with a clock that moves only when a test calls
 * update(). A load stays pending until its delay has passed; update() then posts the answer to the
 * main thread queue, and the handler runs when the queue is drained, with either an advert or an
 * error. Rewards take the same route, while banners appear and full-screen adverts open and close
 * on the network directly. A test therefore has to update first and drain second before it looks
 * at what a handler received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/main_thread_queue.h"

namespace rodovia {
namespace {

const std::string kGood = "ca-app-pub-0000000000000000/0000000002";
// Well formed like kGood, so its refusal comes from the failingUnitIds list and not from the check
// of the form.
const std::string kFailing = "ca-app-pub-0000000000000000/0000000009";

SimulatedNetworkSettings settings(double delay = 1.0) {
    SimulatedNetworkSettings s;
    s.loadDelaySeconds = delay;
    s.failingUnitIds = {kFailing};
    s.rewardSeconds = 5.0;
    s.rewardType = "coins";
    s.rewardAmount = 12.5;
    return s;
}

// What a load handler received, as the ad manager would see it.
template <class Ad>
struct LoadResult {
    // Counted so that a second answer to the same load is noticed, which the stored advert and
    // error alone would not reveal.
    int calls = 0;
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;

    auto handler() {
        // The handler captures `this`, so the LoadResult must stay alive and in place until the
        // queue has been drained or the load dropped.
        return [this](std::shared_ptr<Ad> a, std::optional<AdError> e) {
            ++calls;
            ad = std::move(a);
            error = std::move(e);
        };
    }
};

struct Fixture : ::testing::Test {
    MainThreadQueue queue;
    // Declared after the queue it refers to, so it is also destroyed before it.
    std::unique_ptr<SimulatedAdNetwork> net =
        std::make_unique<SimulatedAdNetwork>(queue, settings());

    // One engine frame: queued work first, then the network's clock.
    void frame(double dt) {
        // Draining comes first, so an answer posted by this frame's update() waits for the next
        // frame. Tests that want it sooner drain once more after the frame.
        queue.drain();
        net->update(dt);
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    std::shared_ptr<InterstitialAd> loadedInterstitial() {
        LoadResult<InterstitialAd> r;
        net->loadInterstitialAd(kGood, AdRequest{}, r.handler());
        // One step covers the fixture's whole 1 s delay. It also moves the clock for everything
        // else on the network, such as the countdown of a rewarded advert on screen.
        net->update(1.0);
        queue.drain();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(r.ad);
        return r.ad;
    }
    std::shared_ptr<RewardedAd> loadedRewarded() {
        LoadResult<RewardedAd> r;
        net->loadRewardedAd(kGood, AdRequest{}, r.handler());
        net->update(1.0);
        queue.drain();
        EXPECT_TRUE(r.ad);
        return r.ad;
    }
};

using SimulatedAdNetworkTest = Fixture;

TEST_F(SimulatedAdNetworkTest, LoadsAnswerAfterTheDelayAndNotBefore) {
    LoadResult<InterstitialAd> inter;
    LoadResult<RewardedAd> rewarded;
    net->loadInterstitialAd(kGood, AdRequest{}, inter.handler());
    net->loadRewardedAd(kGood, AdRequest{}, rewarded.handler());
    auto banner = net->createBannerView(kGood, AdSize::banner(), AdPosition::Top);
    banner->loadAd(AdRequest{});

    frames(9, 0.1);  // 0.9 s
    // Runs whatever may have been posted, so the zero counts mean that no answer exists yet, not
    // that one is waiting in the queue.
    queue.drain();
    EXPECT_EQ(inter.calls, 0);
    EXPECT_EQ(rewarded.calls, 0);
    EXPECT_FALSE(net->bannerShown());
    EXPECT_EQ(net->pendingLoadCount(), 3u);

    // Added up in doubles, ten times 0.1 gives 0.9999999999999999, so an exact comparison with 1.0
    // would answer one frame late.
    frame(0.1);  // ten steps of 0.1 reach the 1 s delay despite rounding
    // Checked before the drain: a banner goes on screen within update(), while the two handlers
    // still wait in the queue.
    EXPECT_TRUE(net->bannerShown());
    queue.drain();
    ASSERT_EQ(inter.calls, 1);
    ASSERT_EQ(rewarded.calls, 1);
    ASSERT_TRUE(inter.ad);
    ASSERT_TRUE(rewarded.ad);
    EXPECT_FALSE(inter.error);
    EXPECT_FALSE(rewarded.error);
    EXPECT_EQ(net->pendingLoadCount(), 0u);

    auto info = inter.ad->responseInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->adUnitId, kGood);
    EXPECT_NE(info->toString().find(kGood), std::string::npos);

    // Each load answers once.
    frames(5, 1.0);
    EXPECT_EQ(inter.calls, 1);
    EXPECT_EQ(rewarded.calls, 1);
}

TEST_F(SimulatedAdNetworkTest, ListedAndMalformedIdsFailWithTheirReason) {
    LoadResult<InterstitialAd> listed;
    LoadResult<RewardedAd> malformed;
    net->loadInterstitialAd(kFailing, AdRequest{}, listed.handler());
    // The prefix is right but there are 3 digits on each side of the slash where 16 and 10 are
    // expected.
    net->loadRewardedAd("ca-app-pub-123/456", AdRequest{}, malformed.handler());
    net->update(1.0);
    queue.drain();

    ASSERT_EQ(listed.calls, 1);
    EXPECT_FALSE(listed.ad);
    ASSERT_TRUE(listed.error);
    EXPECT_EQ(listed.error->code, AdErrorCode::NoFill);
    EXPECT_EQ(listed.error->toString(), "Code: 3 (no fill), Message: No fill for ad unit " +
                                            kFailing + " (listed in failingUnitIds).");

    ASSERT_EQ(malformed.calls, 1);
    EXPECT_FALSE(malformed.ad);
    ASSERT_TRUE(malformed.error);
    EXPECT_EQ(malformed.error->code, AdErrorCode::InvalidRequest);
    EXPECT_NE(malformed.error->toString().find("\"ca-app-pub-123/456\""), std::string::npos);
}

TEST(SimulatedAdNetworkForm, TheConfiguredFormDecidesWhichIdsLoad) {
    MainThreadQueue queue;
    SimulatedNetworkSettings s = settings();
    // Prefix, account digits, unit digits, in that order. "net2-1234/000001" fits it, and kGood,
    // valid under the default form, now gets the invalid request error.
    s.unitIdForm = AdUnitIdForm{"net2-", 4, 6};
    SimulatedAdNetwork net(queue, s);
    LoadResult<InterstitialAd> theirs;
    LoadResult<InterstitialAd> other;
    net.loadInterstitialAd("net2-1234/000001", AdRequest{}, theirs.handler());
    net.loadInterstitialAd(kGood, AdRequest{}, other.handler());
    net.update(1.0);
    queue.drain();
    EXPECT_TRUE(theirs.ad);
    ASSERT_TRUE(other.error);
    EXPECT_EQ(other.error->toString(), "Code: 1 (invalid request), Message: Ad unit id \"" + kGood +
                                           "\" is not of the form net2-<4 digits>/<6 digits>.");
}

TEST_F(SimulatedAdNetworkTest, FailingBannerStaysOffScreenAndReportsToItsHandler) {
    auto banner = net->createBannerView(kFailing, AdSize::banner(), AdPosition::Top);
    std::vector<std::optional<AdError>> results;
    banner->setLoadHandler([&](std::optional<AdError> e) { results.push_back(e); });
    banner->loadAd(AdRequest{});
    // Two frames because the first one's update() posts the result and the second one's drain
    // delivers it.
    frames(2, 1.0);
    EXPECT_FALSE(net->bannerShown());
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->code, AdErrorCode::NoFill);
}

TEST(SimulatedAdNetworkRate, FailureRateFollowsTheSeed) {
    // Each call builds its own network, so the random sequence starts again from the seed. The
    // result has one letter per load, 'o' for an advert and 'x' for a failure.
    auto outcomes = [](double rate, std::uint64_t seed) {
        MainThreadQueue queue;
        SimulatedNetworkSettings s;
        // With no delay, a single update(0.0) answers all 64 loads.
        s.loadDelaySeconds = 0.0;
        s.failureRate = rate;
        s.seed = seed;
        SimulatedAdNetwork net(queue, s);
        std::string pattern;
        for (int i = 0; i < 64; ++i) {
            net.loadInterstitialAd(
                kGood, AdRequest{},
                [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                    pattern += ad ? 'o' : 'x';
                    if (e) {
                        // A failure drawn by the rate carries its own code, distinct from NoFill
                        // for listed ids and InvalidRequest for malformed ones.
                        EXPECT_EQ(e->code, AdErrorCode::Network);
                    }
                });
        }
        net.update(0.0);
        queue.drain();
        return pattern;
    };
    EXPECT_EQ(outcomes(0.0, 1), std::string(64, 'o'));
    EXPECT_EQ(outcomes(1.0, 1), std::string(64, 'x'));
    // At rate 0.5 the same seed must repeat the pattern exactly and another seed must change it.
    // Finding both letters rules out a rate treated as all or nothing.
    auto half = outcomes(0.5, 7);
    EXPECT_EQ(half, outcomes(0.5, 7));
    EXPECT_NE(half.find('o'), std::string::npos);
    EXPECT_NE(half.find('x'), std::string::npos);
    EXPECT_NE(half, outcomes(0.5, 8));
}

TEST_F(SimulatedAdNetworkTest, HandlersRunOnlyWhenTheQueueIsDrained) {
    bool initialised = false;
    net->initialize([&](const InitializationStatus& s) { initialised = s.ready; });
    LoadResult<RewardedAd> r;
    net->loadRewardedAd(kGood, AdRequest{}, r.handler());
    net->update(5.0);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(r.calls, 0);
    EXPECT_FALSE(queue.empty());
    queue.drain();
    EXPECT_TRUE(initialised);
    ASSERT_EQ(r.calls, 1);

    int rewards = 0;
    ASSERT_TRUE(r.ad->show([&](const Reward&) { ++rewards; }));
    // Twice the 5 s countdown in one step: the reward is posted once and still waits for the
    // drain.
    net->update(10.0);
    EXPECT_EQ(rewards, 0);
    queue.drain();
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedAdNetworkTest, CanShowOnlyALoadedUnshownAd) {
    LoadResult<InterstitialAd> r;
    net->loadInterstitialAd(kGood, AdRequest{}, r.handler());
    net->update(1.0);
    EXPECT_FALSE(r.ad);  // nothing to ask before the handler ran
    queue.drain();
    ASSERT_TRUE(r.ad);
    EXPECT_TRUE(r.ad->canShowAd());
    EXPECT_TRUE(r.ad->show());
    // Showing uses the advert up at once, not when it is closed, so the answer is already false
    // while it is on screen.
    EXPECT_FALSE(r.ad->canShowAd());
    EXPECT_TRUE(net->close());
    EXPECT_FALSE(r.ad->canShowAd());
    EXPECT_FALSE(r.ad->show());  // shown once, as a real network answers
    EXPECT_FALSE(net->fullScreenShown());
}

TEST_F(SimulatedAdNetworkTest, ShowPutsTheAdvertOnScreenUntilClosed) {
    auto ad = loadedInterstitial();
    ASSERT_TRUE(ad);
    EXPECT_FALSE(net->fullScreenShown());
    ASSERT_TRUE(ad->show());
    auto overlay = net->fullScreenAd();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->kind, FullScreenKind::Interstitial);
    EXPECT_EQ(overlay->adUnitId, kGood);
    // 30 s pass without the network closing the advert by itself.
    frames(3, 10.0);  // stays until the close button
    EXPECT_TRUE(net->fullScreenShown());

    // One full-screen advert at a time; the other keeps its turn.
    auto other = loadedInterstitial();
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->show());
    EXPECT_TRUE(other->canShowAd());

    EXPECT_TRUE(net->close());
    EXPECT_FALSE(net->fullScreenShown());
    // close() returns whether there was an advert to close, so a second call gives false.
    EXPECT_FALSE(net->close());
    EXPECT_TRUE(other->show());
}

TEST_F(SimulatedAdNetworkTest, RewardComesAfterTheCountdownWithTypeAndAmount) {
    auto ad = loadedRewarded();
    ASSERT_TRUE(ad);
    std::vector<Reward> rewards;
    ASSERT_TRUE(ad->show([&](const Reward& r) { rewards.push_back(r); }));
    EXPECT_DOUBLE_EQ(net->rewardSecondsLeft(), 5.0);

    // 49 steps of 0.1 s make 4.9 of the 5 s, leaving 0.1. The value is compared with a tolerance
    // because the steps add rounding errors.
    frames(49, 0.1);
    queue.drain();
    EXPECT_TRUE(rewards.empty());
    EXPECT_NEAR(net->rewardSecondsLeft(), 0.1, 1e-9);
    EXPECT_FALSE(net->fullScreenAd()->rewardEarned);

    frame(0.1);
    // The reward was posted by the update() of the frame just run, so it needs this extra drain.
    queue.drain();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "coins");
    EXPECT_DOUBLE_EQ(rewards[0].amount, 12.5);
    EXPECT_TRUE(net->fullScreenAd()->rewardEarned);
    EXPECT_DOUBLE_EQ(net->rewardSecondsLeft(), 0.0);

    // Still on screen until closed, and it pays once.
    frames(20, 1.0);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(net->close());
}

TEST_F(SimulatedAdNetworkTest, ClosingBeforeTheCountdownEndsPaysNothing) {
    auto ad = loadedRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0;
    ASSERT_TRUE(ad->show([&](const Reward&) { ++rewards; }));
    // 10 steps of 0.4 s make 4 s, one short of the reward. The 20 s after close() show that the
    // countdown does not run on.
    frames(10, 0.4);
    EXPECT_TRUE(net->close());
    frames(20, 1.0);
    EXPECT_EQ(rewards, 0);
    // Zero is also the answer with no advert on screen, so it does not by itself mean that a
    // reward was earned; rewardEarned tells that.
    EXPECT_DOUBLE_EQ(net->rewardSecondsLeft(), 0.0);
}

TEST_F(SimulatedAdNetworkTest, BannerIsAStripAtTheTopCentre) {
    net->setScreenSize(1000, 600);
    auto banner = net->createBannerView(kGood, AdSize::banner(), AdPosition::Top);
    EXPECT_EQ(banner->size(), (AdSize{320, 50}));
    EXPECT_EQ(banner->adUnitId(), kGood);
    EXPECT_FALSE(net->bannerShown());  // created, not loaded
    banner->loadAd(AdRequest{});
    net->update(1.0);
    ASSERT_TRUE(net->bannerRect());
    // Centred across the screen: (1000 - 320) / 2 = 340. The second banner has the same x, and its
    // y is 600 - 50 = 550, touching the bottom edge.
    EXPECT_EQ(*net->bannerRect(), (AdRect{340, 0, 320, 50}));

    // A second manager's banner does not remove the first.
    auto second = net->createBannerView(kGood, AdSize::banner(), AdPosition::Bottom);
    second->loadAd(AdRequest{});
    net->update(1.0);
    auto shown = net->shownBanners();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rect, (AdRect{340, 550, 320, 50}));
}

TEST_F(SimulatedAdNetworkTest, DestroyReleasesAndLaterCallsAreSafe) {
    // Banner: destroyed while loading, it never shows and its handler never runs.
    auto banner = net->createBannerView(kGood, AdSize::banner(), AdPosition::Top);
    int bannerCalls = 0;
    banner->setLoadHandler([&](std::optional<AdError>) { ++bannerCalls; });
    banner->loadAd(AdRequest{});
    banner->destroy();
    // The pending load goes with destroy() itself, without waiting for its delay to pass. The
    // calls that follow on the destroyed banner have no effect.
    EXPECT_EQ(net->pendingLoadCount(), 0u);
    banner->destroy();
    banner->loadAd(AdRequest{});
    banner->setLoadHandler(nullptr);
    frames(3, 1.0);
    EXPECT_FALSE(net->bannerShown());
    EXPECT_EQ(bannerCalls, 0);

    // A shown banner leaves the screen when destroyed.
    auto shownBanner = net->createBannerView(kGood, AdSize::banner(), AdPosition::Top);
    shownBanner->loadAd(AdRequest{});
    net->update(1.0);
    ASSERT_TRUE(net->bannerShown());
    shownBanner->destroy();
    EXPECT_FALSE(net->bannerShown());

    // A shown advert leaves the screen when destroyed and pays nothing.
    auto rewarded = loadedRewarded();
    ASSERT_TRUE(rewarded);
    int rewards = 0;
    ASSERT_TRUE(rewarded->show([&](const Reward&) { ++rewards; }));
    rewarded->destroy();
    EXPECT_FALSE(net->fullScreenShown());
    frames(10, 1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(rewarded->canShowAd());
    EXPECT_FALSE(rewarded->show(nullptr));
    rewarded->destroy();
    // The response info stays readable after destroy(), although the advert can no longer be
    // shown.
    EXPECT_TRUE(rewarded->responseInfo());

    // Dropping the last handle destroys too.
    auto inter = loadedInterstitial();
    ASSERT_TRUE(inter->show());
    // The helper's own LoadResult is gone by now, so this is the last handle and resetting it
    // destroys the advert.
    inter.reset();
    EXPECT_FALSE(net->fullScreenShown());

    // Handles that outlive the network do nothing.
    auto survivor = loadedInterstitial();
    auto lateBanner = net->createBannerView(kGood, AdSize::banner(), AdPosition::Top);
    // Still pending when the network goes. Its handler fails the test if run, so the drain below
    // proves that the load was dropped.
    net->loadInterstitialAd(kGood, AdRequest{}, [](auto, auto) { FAIL() << "answered late"; });
    net.reset();
    queue.drain();
    EXPECT_FALSE(survivor->canShowAd());
    EXPECT_FALSE(survivor->show());
    survivor->destroy();
    lateBanner->loadAd(AdRequest{});
    lateBanner->destroy();
}

TEST(SimulatedAdNetworkLifetime, AnswersNobodyDrainedDieWithTheQueue) {
    // The queue owns an answered advert until drained; dropping it undrained, after the
    // network, must release it cleanly.
    auto queue = std::make_unique<MainThreadQueue>();
    auto net = std::make_unique<SimulatedAdNetwork>(*queue, settings(0.0));
    net->loadInterstitialAd(kGood, AdRequest{}, [](auto, auto) {});
    // A null handler is accepted, here and in initialize(), and the answer is still produced.
    net->loadRewardedAd(kGood, AdRequest{}, nullptr);
    net->initialize(nullptr);
    net->update(0.0);
    EXPECT_FALSE(queue->empty());
    // The network goes first, so the adverts inside the undrained answers are released by the
    // queue when their network no longer exists. Nothing is checked afterwards: the test passes if
    // both destructions run through.
    net.reset();
    queue.reset();
}

}  // namespace
}  // namespace rodovia
