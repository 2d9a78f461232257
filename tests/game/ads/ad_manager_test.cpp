/*
 * Drives the advert manager through scripted frames and clicks in a small scene, then compares the
 * exact log lines and the state of the simulated ad network. A session loads the scene, start()
 * runs the frame that requests the adverts, waitForLoads() lets the answers arrive and click()
 * presses the scene's buttons. Log lines are handed out once, so tests call newLines() to discard
 * earlier output before the step they check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/ads/ads_module.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/runner/script_runner.h"
#include "engine/scene/state_dump.h"
#include "game/ads/AdManager.h"
#include "game/state/DataGame.h"

namespace rodovia {
namespace {

using nlohmann::json;

const std::string kScene = RODOVIA_TEST_DATA_DIR "/ads_scene.json";
const std::string kFailingAssets = RODOVIA_TEST_DATA_DIR "/data/failing";
const std::string kBrokenAssets = RODOVIA_TEST_DATA_DIR "/data/broken";

const std::string kBannerUnit = "ca-app-pub-0000000000000000/0000000001";
const std::string kInterstitialUnit = "ca-app-pub-0000000000000000/0000000002";
const std::string kRewardedUnit = "ca-app-pub-0000000000000000/0000000003";
// The unit that a manager activated later takes from the configuration, unlike kSceneUnit, which
// the first manager carries from the scene and uses when a button asks for a load.
const std::string kConfigSceneUnit = "ca-app-pub-0000000000000000/0000000004";
const std::string kSceneUnit = "ca-app-pub-0000000000000000/0000000009";
const std::string kSource = "Ad source: Rodovia simulated ad network";

// The defaulted comparison covers level and text, so comparing two vectors of lines checks
// wording, severity, order and count at once.
struct Line {
    LogLevel level;
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
};
// GoogleTest finds this by name to print failed comparisons. Every level other than Error is shown
// as info.
void PrintTo(const Line& l, std::ostream* os) {
    *os << (l.level == LogLevel::Error ? "error: " : "info: ") << l.text;
}
Line info(std::string t) { return {LogLevel::Info, std::move(t)}; }
Line error(std::string t) { return {LogLevel::Error, std::move(t)}; }

// The requests in the order the start hook logs them. They hold no answers, so they are the same
// whether the loads later succeed or fail.
const std::vector<Line> kStartLines = {
    info("Creating banner view"),         info("Creating interstitial view"),
    info("Loading the interstitial ad."), info("Loading the rewarded ad."),
    info("Loading banner ad."),
};

// Response ids are counted across both full-screen formats: the first interstitial gets 1, the
// first rewarded advert 2, and whichever is reloaded next gets 3.
std::string loaded(const char* format, int responseId, const std::string& unit) {
    return std::string(format) + " ad loaded with response : Response id: sim-" +
           std::to_string(responseId) + ", " + kSource + ", Ad unit: " + unit;
}

// A fresh run of the ads scene with the given assets folder (the shipped one by default).
class AdsSession {
  public:
    explicit AdsSession(std::string assetsDir = "", std::string locale = "en_US") {
        // DataGame keeps its values in statics that outlive a world, so they are reset here or one
        // test's money would reach the next.
        DataGame::initialiseClass();
        GameOptions o;
        o.assetsDir = std::move(assetsDir);
        o.prefsPath = ":memory:";
        o.locale = std::move(locale);
        o.echoLog = false;
        world = makeGameWorld(o);
        auto err = world->loadSceneNow(kScene);
        EXPECT_FALSE(err) << *err;
        runner = std::make_unique<ScriptRunner>(*world);
        // What other backends say while the World is set up is not the manager's business.
        setupLines = newLines();
    }

    // Runs the steps as one script and returns the state after the last of them. A failing step
    // marks the test as failed but does not stop it.
    json play(const std::vector<json>& steps) {
        auto err = runner->run(json(steps));
        EXPECT_FALSE(err) << *err;
        return dumpState(*world);
    }
    // The first frame runs the start hook; no load has been answered yet.
    void start() { play({{{"frames", 1}}}); }
    // Longer than any load delay of the test configurations.
    void waitForLoads() { play({{{"frames", 3}, {"dt", 0.5}}}); }
    // One frame follows the click. It is too short for a load requested by that click to be
    // answered, and the reload tests rely on this.
    void click(const std::string& id) { play({{{"click", id}}, {{"frames", 1}}}); }

    // Log lines since the previous call.
    std::vector<Line> newLines() {
        // The log only grows during a session, so the number of lines already seen is enough to
        // find the new ones.
        auto all = world->log().lines();
        std::vector<Line> out;
        for (size_t i = seen_; i < all.size(); ++i) out.push_back({all[i].level, all[i].text});
        seen_ = all.size();
        return out;
    }

    SimulatedAdNetwork& network() { return world->system<AdsSystem>()->network(); }
    AdManager& manager(const std::string& id = "ads") {
        // Neither lookup is checked, so the id must belong to an object in the loaded scene that
        // has an AdManager.
        return *world->findById(id)->getComponent<AdManager>();
    }

    // Declared before the runner, which was built on this world, so that the runner is destroyed
    // first.
    std::unique_ptr<World> world;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<Line> setupLines;

  private:
    size_t seen_ = 0;
};

TEST(AdManager, StartRequestsAllThreeFormatsWithTheBuiltInUnits) {
    AdsSession s;
    s.start();
    EXPECT_EQ(s.newLines(), kStartLines);
    EXPECT_FALSE(s.network().bannerShown());

    s.waitForLoads();
    // Only the two full-screen formats log a successful load; the banner's success shows just in
    // the network's list below.
    EXPECT_EQ(s.newLines(), (std::vector<Line>{
                                info(loaded("Interstitial", 1, kInterstitialUnit)),
                                info(loaded("Rewarded", 2, kRewardedUnit)),
                            }));
    auto banners = s.network().shownBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, kBannerUnit);
    // A width of 320 starting at x 480 has its middle at 640, half of a 1280-wide screen.
    EXPECT_EQ(banners[0].rect, (AdRect{480, 0, 320, 50}));  // standard size, top, centred
    EXPECT_FALSE(s.network().fullScreenShown());
}

TEST(AdManager, ShowingBeforeTheLoadsCompleteLogsOnlyTheInterstitialNotReady) {
    AdsSession s;
    s.start();
    s.newLines();
    s.click("showInterstitial");
    s.click("watch");
    // The two buttons differ: an interstitial that is not ready logs an error, while a rewarded
    // advert that is not ready does nothing and stays silent.
    EXPECT_EQ(s.newLines(), std::vector<Line>{error("Interstitial ad is not ready yet.")});
    EXPECT_FALSE(s.network().fullScreenShown());
}

TEST(AdManager, ALoadedInterstitialShowsOnceThenTheNetworkSaysNotReady) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    s.newLines();
    s.click("showInterstitial");
    EXPECT_EQ(s.newLines(), std::vector<Line>{info("Showing interstitial ad.")});
    ASSERT_TRUE(s.network().fullScreenAd());
    EXPECT_EQ(s.network().fullScreenAd()->kind, FullScreenKind::Interstitial);
    EXPECT_EQ(s.network().fullScreenAd()->adUnitId, kInterstitialUnit);
    EXPECT_TRUE(s.network().close());

    s.click("showInterstitial");  // the handle is kept, but a shown advert cannot show again
    EXPECT_EQ(s.newLines(), std::vector<Line>{error("Interstitial ad is not ready yet.")});
    // Showing and closing an advert does not clear the handle, so a held handle alone does not
    // mean that an advert can be shown.
    EXPECT_TRUE(s.manager()._interstitialAd);
}

TEST(AdManager, AWatchedRewardedAdvertLogsTheRewardAndLeavesMoneyAlone) {
    AdsSession s;
    // Sets a known amount of money before the manager starts, so a reward wrongly paid into it
    // would show up as something other than 500.
    s.play({{{"setStatic", "DataGame"}, {"field", "Dinheiro"}, {"value", 500}}});
    s.start();
    s.waitForLoads();
    s.newLines();
    s.click("watch");
    EXPECT_EQ(s.newLines(), std::vector<Line>{});
    ASSERT_TRUE(s.network().fullScreenAd());
    EXPECT_EQ(s.network().fullScreenAd()->kind, FullScreenKind::Rewarded);

    // 12 frames of 0.5 seconds make 6 seconds.
    json d = s.play({{{"frames", 12}, {"dt", 0.5}}});  // past the five seconds it plays
    EXPECT_EQ(s.newLines(),
              std::vector<Line>{info("Rewarded ad rewarded the user. Type: coins, amount: 10.")});
    // The reward of 10 coins is only logged. The static and the state dump are both checked, and
    // both must still say 500.
    EXPECT_EQ(DataGame::Dinheiro, 500.0f);
    EXPECT_EQ(d["statics"]["DataGame"]["Dinheiro"], 500.0);

    s.click("watch");  // already shown: silent
    EXPECT_EQ(s.newLines(), std::vector<Line>{});
}

TEST(AdManager, TheRewardAmountIsWrittenInTheDeviceCulture) {
    // Brazilian Portuguese writes a decimal comma, so an amount of 2.5 must be logged as "2,5".
    // The whole amount in the previous test could not show this.
    AdsSession s(kFailingAssets, "pt_BR");
    s.start();
    s.waitForLoads();
    // In this configuration the unit requested at start gets no fill, so the advert has to be
    // loaded again before there is one to watch.
    s.click("loadRewarded");  // the scene's unit fills
    s.waitForLoads();
    s.newLines();
    s.click("watch");
    s.play({{{"frames", 5}, {"dt", 0.5}}});
    EXPECT_EQ(s.newLines(),
              std::vector<Line>{info("Rewarded ad rewarded the user. Type: gems, amount: 2,5.")});
}

TEST(AdManager, FailedLoadsLogTheNetworksErrorAndLeaveNothingToShow) {
    AdsSession s(kFailingAssets);
    s.start();
    s.newLines();
    s.waitForLoads();
    auto noFill = [](const std::string& unit) {
        return "Code: 3 (no fill), Message: No fill for ad unit " + unit +
               " (listed in failingUnitIds).";
    };
    EXPECT_EQ(
        s.newLines(),
        (std::vector<Line>{
            error("interstitial ad failed to load an ad with error : " + noFill(kInterstitialUnit)),
            error("Rewarded ad failed to load an ad with error : " + noFill(kRewardedUnit)),
        }));
    // Both loads failed, so neither handle holds an advert: the first click logs the error and the
    // second is silent.
    s.click("showInterstitial");
    s.click("watch");
    EXPECT_EQ(s.newLines(), std::vector<Line>{error("Interstitial ad is not ready yet.")});
    EXPECT_FALSE(s.network().fullScreenShown());
    // No retry: nothing is waiting at the network.
    EXPECT_EQ(s.network().pendingLoadCount(), 0u);
}

TEST(AdManager, DestroyingTheBannerTwiceLogsOnce) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    s.newLines();
    ASSERT_TRUE(s.network().bannerShown());
    s.click("destroyBanner");
    EXPECT_EQ(s.newLines(), std::vector<Line>{info("Destroying banner view.")});
    EXPECT_FALSE(s.network().bannerShown());
    // The manager no longer holds a banner, so this click finds nothing to destroy and logs
    // nothing.
    s.click("destroyBanner");
    EXPECT_EQ(s.newLines(), std::vector<Line>{});
}

TEST(AdManager, LoadAdAfterDestroyMakesTheBannerWithTheScenesUnit) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    s.click("destroyBanner");
    s.newLines();
    s.click("loadBanner");
    EXPECT_EQ(s.newLines(),
              (std::vector<Line>{info("Creating banner view"), info("Loading banner ad.")}));
    s.waitForLoads();
    auto banners = s.network().shownBanners();
    ASSERT_EQ(banners.size(), 1u);
    // The banner made at start used the built-in unit; the one made by the button uses the unit
    // set in the scene.
    EXPECT_EQ(banners[0].adUnitId, kSceneUnit);

    s.click("loadBanner");  // a banner is held: only loaded again
    EXPECT_EQ(s.newLines(), std::vector<Line>{info("Loading banner ad.")});
}

TEST(AdManager, ReloadingTheInterstitialDropsTheHeldOneUntilTheNewLoadCompletes) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    s.newLines();
    // Reloading drops the held advert at once, before the new request is answered. The click that
    // follows therefore finds nothing to show, although a loaded advert was there a moment
    // earlier.
    s.click("loadInterstitial");
    s.click("showInterstitial");
    EXPECT_EQ(s.newLines(), (std::vector<Line>{info("Loading the interstitial ad."),
                                               error("Interstitial ad is not ready yet.")}));
    EXPECT_FALSE(s.manager()._interstitialAd);

    s.waitForLoads();
    s.click("showInterstitial");
    // The answer and the show are logged in this order because newLines() was not called between
    // the wait and the click. Id 3 follows the two loads made at start.
    EXPECT_EQ(s.newLines(), (std::vector<Line>{info(loaded("Interstitial", 3, kSceneUnit)),
                                               info("Showing interstitial ad.")}));
    EXPECT_EQ(s.network().fullScreenAd()->adUnitId, kSceneUnit);
}

TEST(AdManager, ReloadingTheRewardedAdvertUsesTheScenesUnit) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    s.newLines();
    s.click("loadRewarded");
    s.click("watch");  // the held one is gone: silent
    EXPECT_EQ(s.newLines(), std::vector<Line>{info("Loading the rewarded ad.")});
    EXPECT_FALSE(s.network().fullScreenShown());
    // Only after this wait does the new advert exist; the earlier click is not remembered, so
    // nothing is shown by itself.
    s.waitForLoads();
    EXPECT_EQ(s.newLines(), std::vector<Line>{info(loaded("Rewarded", 3, kSceneUnit))});
}

TEST(AdManager, ANewManagerTakesTheConfiguredUnitAndKeepsTheOtherManagersBanner) {
    AdsSession s;
    s.start();
    s.waitForLoads();
    // The second manager starts only when its object is activated, so its start hook runs in the
    // frame after that step.
    json d = s.play({{{"activate", "ads2"}, {"active", true}}, {{"frames", 1}}});
    EXPECT_EQ(d["objects"]["ads2"]["components"]["AdManager"]["adUnitId"], kConfigSceneUnit);
    // The configured unit goes to the new manager alone; the first one keeps its own value.
    EXPECT_EQ(d["objects"]["ads"]["components"]["AdManager"]["adUnitId"], kSceneUnit);
    s.waitForLoads();
    // Each manager holds its own banner, so starting the second does not replace the first.
    EXPECT_EQ(s.network().shownBanners().size(), 2u);
}

TEST(AdManager, AnswersArrivingAfterTheSceneIsGoneAreDropped) {
    AdsSession s;
    s.start();
    s.newLines();
    // The scene is replaced while the start requests are still unanswered, so their answers arrive
    // with no manager left to receive them.
    s.play({{{"load", RODOVIA_TEST_DATA_DIR "/empty_scene.json"}}});
    s.waitForLoads();
    EXPECT_EQ(s.newLines(), std::vector<Line>{});
    EXPECT_FALSE(s.network().bannerShown());  // the banner went with its manager
}

TEST(AdManager, AConfiguredIdOfAnotherFormThanTheNetworksIsNamedAtStart) {
    const std::string assets = RODOVIA_TEST_DATA_DIR "/data/other_form";
    AdsSession s(assets);
    std::vector<Line> adsLines;
    // The message is written while the world is set up, and the session's constructor has already
    // taken those lines, so newLines() would no longer return it. The filter leaves out what other
    // parts log during setup.
    for (const auto& l : s.setupLines) {
        if (l.text.find("ads.json") != std::string::npos) adsLines.push_back(l);
    }
    EXPECT_EQ(adsLines,
              std::vector<Line>{error(assets + "/config/ads.json: at /units/banner: "
                                               "\"ca-app-pub-0000000000000000/1\" is not an ad "
                                               "unit id of the form ca-app-pub-<16 digits>/<10 "
                                               "digits>")});
}

TEST(AdManager, BrokenSettingsAreReportedAndEveryLoadFailsCleanly) {
    AdsSession s(kBrokenAssets);
    std::vector<Line> adsLines;
    for (const auto& l : s.setupLines) {
        if (l.text.find("ads.json") != std::string::npos) adsLines.push_back(l);
    }
    EXPECT_EQ(adsLines,
              std::vector<Line>{error(
                  "adverts disabled: " + kBrokenAssets +
                  "/config/ads.json: at /units/sceneAdUnitId: missing (required ad unit id)")});

    s.start();
    s.waitForLoads();
    s.click("showInterstitial");
    const std::string invalid =
        "Code: 1 (invalid request), Message: Ad unit id \"\" is not of the form "
        "ca-app-pub-<16 digits>/<10 digits>.";
    // Nothing is discarded after the constructor, so the list starts with the normal requests:
    // disabled adverts still go through the same calls and fail one by one. The banner's failure
    // adds no line of its own.
    auto expected = kStartLines;
    expected.push_back(error("interstitial ad failed to load an ad with error : " + invalid));
    expected.push_back(error("Rewarded ad failed to load an ad with error : " + invalid));
    expected.push_back(error("Interstitial ad is not ready yet."));
    EXPECT_EQ(s.newLines(), expected);
    EXPECT_FALSE(s.network().bannerShown());
}

}  // namespace
}  // namespace rodovia
