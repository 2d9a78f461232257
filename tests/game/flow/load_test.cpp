/*
 * Runs the loading screens headless and reads their label and bar out of the dump. Progress comes
 * from three sources: handles the test sets by hand, the real background loader, and the game
 * clock for the fixed time screen. The real loader works alongside the frames, so the tests that
 * use it poll with short sleeps; the others count frames and need no waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/scene_load_handle.h"
#include "engine/ui/fill_image.h"
#include "tests/engine/core/paced_scene_load.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;
using testing::PacedLoads;

const std::string kFixedTime = std::string(RODOVIA_TEST_DATA_DIR) + "/fixed_time_loading.json";

json framesOf(int n, double dt) { return {{"frames", n}, {"dt", dt}}; }

std::string label(const json& d) {
    return d["objects"]["progressText"]["components"]["Text"]["text"];
}
float bar(const json& d) {
    return d["objects"]["progressBar"]["components"]["Image"]["fillAmount"];
}

// Frames until the scene changes; the real loader's worker needs real time between frames.
void frameUntilScene(GameSession& s, const std::string& scene) {
    // The cap keeps a load that never ends from hanging the run: 20000 rounds with 200
    // microseconds of sleep give the loader at least 4 seconds.
    for (int i = 0; i < 20000 && s.world->sceneName() != scene; ++i) {
        s.play({frames(1)});
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // In a helper this leaves only the helper; the calling test goes on with its own checks.
    ASSERT_EQ(s.world->sceneName(), scene);
}

TEST(LoadingScreen, ShowsTheLoadersProgressTruncated) {
    struct Case {
        float progress;
        const char* initialText;
        const char* shown;
        float fill;
    };
    // The percentage is cut, not rounded: 0.899 reads 89%, and the bar fills to the same 0.89
    // rather than to the raw progress. An empty label keeps the space before the number.
    const Case cases[] = {
        {0.5f, "Carregando", "Carregando 50%", 0.5f},
        {0.899f, "Carregando", "Carregando 89%", 0.89f},
        {0.5f, "", " 50%", 0.5f},
        {0.0f, "Carregando", "Carregando 0%", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        GameSession s("loading", ":memory:", "pt_BR");
        // Installed before the first frame, so the load the screen starts goes to a handle whose
        // progress the test controls.
        auto loads = PacedLoads::install(*s.world);
        // The label's own text, in place of its word from the string table.
        s.play(
            {{{"set", "progressText"}, {"component", "Text"}, {"field", "textKey"}, {"value", ""}},
             {{"set", "progressText"},
              {"component", "Text"},
              {"field", "text"},
              {"value", c.initialText}},
             frames(1)});
        // One handle means that the screen asked for its scene once.
        ASSERT_EQ(loads->handles.size(), 1u);
        EXPECT_EQ(loads->handles[0]->sceneName(), "garage");
        loads->report(c.progress);
        // The task reads the progress after the frame ticks: the label shows it a frame later.
        json d = s.play({frames(2)});
        EXPECT_EQ(label(d), c.shown);
        EXPECT_FLOAT_EQ(bar(d), c.fill);
        const auto& image = d["objects"]["progressBar"]["components"]["Image"];
        EXPECT_EQ(image["type"], "Filled");
        EXPECT_EQ(image["fillMethod"], "Horizontal");
        EXPECT_EQ(image["fillOrigin"], 0);
        EXPECT_EQ(d["scene"], "loading");
    }
}

TEST(LoadingScreen, TheLoadedSceneReplacesTheScreen) {
    GameSession s("loading");
    frameUntilScene(s, "garage");
    // An object of the new scene must be there and the loading screen's own object gone, so a mere
    // change of name would not pass.
    EXPECT_NE(s.world->findById("store"), nullptr);
    EXPECT_EQ(s.world->findById("loader"), nullptr);
    EXPECT_TRUE(s.dump()["errors"].empty()) << s.dump()["errors"];
}

TEST(LoadingScreen, WithoutLabelOrBarTheSceneStillLoads) {
    GameSession s("loading");
    // Both references are cleared before the first frame, so the loading runs without them from
    // the start.
    s.play({{{"set", "loader"},
             {"component", "LOAD"},
             {"field", "TextoProgresso"},
             {"value", nullptr}},
            {{"set", "loader"},
             {"component", "LOAD"},
             {"field", "barraDeCarregamento"},
             {"value", nullptr}}});
    frameUntilScene(s, "garage");
    EXPECT_TRUE(s.dump()["errors"].empty()) << s.dump()["errors"];
}

TEST(LoadingScreen, AMissingSceneIsLoggedByNameAndTheScreenStays) {
    GameSession s("loading");
    s.play({{{"set", "loader"},
             {"component", "LOAD"},
             {"field", "cenaACarregar"},
             {"value", "nenhuma"}}});
    // Stops at the first error, or after 2000 rounds, which is at least 0.4 seconds of sleep.
    for (int i = 0; i < 2000 && s.dump()["errors"].empty(); ++i) {
        s.play({frames(1)});
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Two frames more show that the failure is logged once and not again on each frame.
    json d = s.play({frames(2)});
    ASSERT_EQ(d["errors"].size(), 1u);
    EXPECT_NE(d["errors"][0].get<std::string>().find("nenhuma"), std::string::npos);
    EXPECT_EQ(d["scene"], "loading");
    // The failed load must not linger as one still in progress.
    EXPECT_EQ(s.world->backgroundLoadCount(), 0u);
}

TEST(LoadingScreen, AnUnknownModeStartsNothing) {
    GameSession s("loading", ":memory:", "pt_BR");
    json d = s.play(
        {{{"set", "loader"}, {"component", "LOAD"}, {"field", "TipoDeCarregamento"}, {"value", 2}},
         frames(3)});
    EXPECT_EQ(s.world->backgroundLoadCount(), 0u);
    EXPECT_EQ(label(d), "Carregando 0%");
    // A single frame of 10 seconds, well beyond the fixed time screen's wait, shows that no timer
    // was started either.
    d = s.play({framesOf(1, 10.0)});
    EXPECT_EQ(d["scene"], "loading");
}

TEST(FixedTimeLoading, TheBarFillsWithTimeThenTheSceneLoads) {
    GameSession s(kFixedTime);
    // The bar takes 5 seconds to fill, so half a second reads 10%.
    json d = s.play({framesOf(1, 0.5)});
    EXPECT_EQ(label(d), "Aguarde 10%");
    d = s.play({framesOf(4, 0.5)});  // game clock 2.5 s
    EXPECT_EQ(label(d), "Aguarde 50%");
    EXPECT_FLOAT_EQ(bar(d), 0.5);
    d = s.play({framesOf(5, 0.5)});  // 5 s: full, the wait (begun at 0.5 s) still runs
    EXPECT_EQ(label(d), "Aguarde 100%");
    EXPECT_FLOAT_EQ(bar(d), 1.0);
    // The clock stands at 5.25 s, with the bar full but the wait not over until 5.5 s, so the
    // screen has to stay.
    d = s.play({framesOf(1, 0.25)});
    EXPECT_EQ(label(d), "Aguarde 100%");
    EXPECT_EQ(d["scene"], "fixed_time_loading");
    d = s.play({framesOf(1, 0.25)});  // 5.5 s: the wait is over, the target replaces the screen
    EXPECT_EQ(d["scene"], "garage");
}

TEST(FixedTimeLoading, AScreenOpenedLateFillsFromItsOwnStart) {
    GameSession s("garage");
    s.play({framesOf(1, 20.0)});  // the run is 20 s old when the screen opens
    // Measured from the start of the run the bar would be full at once, 20.5 s against 5; counted
    // from the screen's opening it reads 10%.
    json d = s.play({{{"load", kFixedTime}}, framesOf(1, 0.5)});
    EXPECT_EQ(label(d), "Aguarde 10%");
    d = s.play({framesOf(4, 0.5)});
    EXPECT_EQ(label(d), "Aguarde 50%");
    EXPECT_FLOAT_EQ(bar(d), 0.5);
    d = s.play({framesOf(5, 0.5)});
    EXPECT_EQ(label(d), "Aguarde 100%");
    d = s.play({framesOf(1, 0.5)});
    EXPECT_EQ(d["scene"], "garage");
}

TEST(FixedTimeLoading, PausedGameTimeHoldsTheBar) {
    GameSession s(kFixedTime);
    // Five frames bring the clock to 2.5 s, half of the fill. The next twenty would add 10 s, but
    // at a time scale of 0 they add nothing.
    json d = s.play({framesOf(5, 0.5), {{"timeScale", 0}}, framesOf(20, 0.5)});
    EXPECT_EQ(label(d), "Aguarde 50%");
    EXPECT_EQ(d["scene"], "fixed_time_loading");
}

}  // namespace
}  // namespace rodovia
