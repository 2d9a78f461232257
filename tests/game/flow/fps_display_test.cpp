/*
 * Plays frames of a chosen length in a headless session and checks the one label the frame rate
 * overlay draws, as it appears in the dump's gui list. The cases cover its smoothed text, its
 * place and size, and how it behaves with game time stopped or with frames of no length.
 */
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::GameSession;
using testing::json;

const std::string kOverlay = std::string(RODOVIA_TEST_DATA_DIR) + "/fps_overlay.json";

json framesOf(int n, double dt) { return {{"frames", n}, {"dt", dt}}; }

TEST(FPSDisplay, ShowsTheSmoothedFrameTimeAndRate) {
    struct Case {
        const char* locale;
        int frames;
        double dt;
        const char* shown;
    };
    // The second frame closes a tenth of the remaining gap: 2.0 + (20.0 - 2.0) / 10 = 3.8 ms, and
    // 1 / 0.0038 gives 263. By 300 frames the start from 0 no longer shows.
    const Case cases[] = {
        {"en_US", 1, 0.02, "2.0 ms (500 fps)"},  // a tenth of the way from 0
        {"en_US", 2, 0.02, "3.8 ms (263 fps)"},     {"en_US", 300, 0.02, "20.0 ms (50 fps)"},
        {"en_US", 300, 0.0167, "16.7 ms (60 fps)"}, {"pt_BR", 300, 0.0167, "16,7 ms (60 fps)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The smoothing carries over from frame to frame, so each case needs a session of its own.
        GameSession s(kOverlay, ":memory:", c.locale);
        json d = s.play({framesOf(c.frames, c.dt)});
        ASSERT_EQ(d["gui"].size(), 1u);
        EXPECT_EQ(d["gui"][0]["text"], c.shown);
    }
}

TEST(FPSDisplay, TheLabelSitsTopLeftSizedByTheScreenHeight) {
    struct Case {
        int width, height, size;
    };
    // The expected size is two hundredths of the height, cut to a whole number: 1080 gives 21.6,
    // so 21, and 49 gives 0.98, so 0.
    const Case cases[] = {{1920, 1080, 21}, {1280, 720, 14}, {800, 49, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        GameSession s(kOverlay);
        s.world->screen() = Screen{c.width, c.height};
        json d = s.play({framesOf(1, 0.02)});
        ASSERT_EQ(d["gui"].size(), 1u);
        const json& l = d["gui"][0];
        EXPECT_EQ(l["rect"], json({0, 0, c.width, c.size}));
        EXPECT_EQ(l["fontSize"], c.size);
        EXPECT_EQ(l["alignment"], "UpperLeft");
        EXPECT_EQ(l["textColor"], json({0, 0, 0.5, 1}));
    }
}

TEST(FPSDisplay, FollowsRealTimeWhenGameTimeIsPaused) {
    GameSession s(kOverlay);
    json d = s.play({{{"timeScale", 0}}, framesOf(300, 0.02)});
    EXPECT_EQ(d["gui"][0]["text"], "20.0 ms (50 fps)");
}

TEST(FPSDisplay, ZeroLengthFramesReadAsNoRate) {
    GameSession s(kOverlay);
    // A rate of one over zero must not reach the text; it reads 0 instead.
    json d = s.play({framesOf(1, 0.0)});
    EXPECT_EQ(d["gui"][0]["text"], "0.0 ms (0 fps)");
}

}  // namespace
}  // namespace rodovia
