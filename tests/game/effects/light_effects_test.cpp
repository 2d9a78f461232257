// LED colour cycling, random colour fades and spinning, as drawn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/quaternion.h"
#include "tests/game/effects/effects_session.h"

namespace rodovia::testing {
namespace {

const std::string kScene = testScene("effects.json");
// The expected LED colours in the order they are shown; after the fifth the cycle returns to the
// first.
const Color kCor[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};

// The colours shown, one entry per run of equal frames, with the run's length.
struct Run {
    Color color;
    int frames;
};
// Frames are played one at a time because a single step of n frames would show only the last
// colour. Red, red, green becomes a run of 2 and a run of 1. Colours are compared exactly, so even
// a slight blend between two of them would start a run of its own.
std::vector<Run> colourRuns(GameSession& s, int n, double dt) {
    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        s.play({framesOf(1, dt)});
        const Color c = drawnColor(s, "led_a");
        EXPECT_EQ(c, drawnColor(s, "led_b")) << "the material is shared";
        if (runs.empty() || !(runs.back().color == c)) {
            runs.push_back({c, 1});
        } else {
            ++runs.back().frames;
        }
    }
    return runs;
}

TEST(LedRGB, ColoursAdvanceInOrderAboutEveryTwoSeconds) {
    GameSession s(kScene);
    // Thirteen seconds hold five runs of about 21 frames, 105 in all, and part of a sixth, which
    // shows the wrap to the first colour. The first run includes the start and the sixth may be
    // cut short, so their lengths are not checked.
    const auto runs = colourRuns(s, 130, 0.1);
    ASSERT_GE(runs.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(runs[i].color, kCor[i % 5]) << "run " << i;
        // Two seconds of timer plus the frame the slider lags behind.
        if (i > 0 && i < 5) {
            EXPECT_NEAR(runs[i].frames, 21, 1) << "run " << i;
        }
    }
}

TEST(LedRGB, EdgesThatKeepTheFirstColour) {
    struct Case {
        const char* name;
        json change;
    };
    // Either the timer never moves or the slider cannot reach the 2 it needs to advance. In these
    // ten seconds the normal cycle would change colour four times.
    const Case cases[] = {
        {"no speed", setField("led", "LedRGB", "Velocidade", 0)},
        {"slider ends below 2", setField("led_slider", "Slider", "maxValue", 1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession s(kScene);
        json d = s.play({c.change, framesOf(100, 0.1)});
        EXPECT_EQ(drawnColor(s, "led_a"), kCor[0]);
        EXPECT_EQ(d["objects"]["led"]["components"]["LedRGB"]["Acoount"], 0.0);
    }
}

TEST(LedRGB, ClearingXXFreezesTheColourButNotTheCycle) {
    GameSession s(kScene);
    json d = s.play({framesOf(1, 0.1)});
    EXPECT_EQ(d["objects"]["led"]["components"]["LedRGB"]["XX"], true) << "set at start";
    // The flag is cleared only after a first frame, because the start sets it. With 51 frames at
    // about 21 per colour the counter has advanced twice, while the drawn colour stays the first.
    d = s.play({setField("led", "LedRGB", "XX", false), framesOf(50, 0.1)});
    EXPECT_EQ(drawnColor(s, "led_a"), kCor[0]);
    EXPECT_EQ(d["objects"]["led"]["components"]["LedRGB"]["Acoount"], 2.0);
}

TEST(CorRandom, FadesItsOwnCopyTowardARandomColour) {
    GameSession s(kScene);
    json d = s.play({framesOf(1, 0.1)});
    auto& cr = d["objects"]["glow"]["components"]["CorRandom"];
    // The target is random, so it is read from the dump instead of being fixed here. It is held as
    // a copy because d is assigned again below and the old value is still needed for comparison.
    const json target = cr["corRandom"];
    EXPECT_EQ(target[3], 1.0) << "alpha stays 1 unless asked";
    // Green at start, then half-way (5 per second × 0.1 s) to the target.
    const Color c = drawnColor(s, "glow");
    // Half-way is start + 0.5 x (target - start) for each channel. Red and blue start at 0 and
    // green at 1, so a target green of 0.4 should give 0.7.
    EXPECT_NEAR(c.r, 0.5f * target[0].get<float>(), 1e-5);
    EXPECT_NEAR(c.g, 1 + 0.5f * (target[1].get<float>() - 1), 1e-5);
    EXPECT_NEAR(c.b, 0.5f * target[2].get<float>(), 1e-5);
    EXPECT_TRUE(s.object("glow").getComponent<MeshRenderer>()->hasOwnMaterial());
    EXPECT_EQ(drawnColor(s, "led_a"), kCor[0]) << "the shared LED material is not touched";

    // Fast enough to land on the target in one frame; a new one after more than a second.
    d = s.play({setField("glow", "CorRandom", "velocidadeCor", 20), framesOf(1, 0.1)});
    const Color landed = drawnColor(s, "glow");
    EXPECT_EQ(json::array({landed.r, landed.g, landed.b, landed.a}), target);
    d = s.play({framesOf(9, 0.1)});
    EXPECT_NE(d["objects"]["glow"]["components"]["CorRandom"]["corRandom"], target);
}

TEST(Rotate, TurnsAboutItsRightAxisAndNetsYMinusZAboutUp) {
    struct Case {
        int y, z;
    };
    for (const Case& c : {Case{3, 5}, Case{4, 4}}) {
        SCOPED_TRACE(c.y);
        GameSession s(kScene);
        s.play({setField("spinner", "Rotate", "y", c.y), setField("spinner", "Rotate", "z", c.z),
                framesOf(1, 1.0)});
        // The frame lasts one second, so rates in degrees per second read directly as degrees: y 3
        // and z 5 net to -2 about up, and 4 and 4 cancel. The order of the product matters, since
        // swapping turns of 5 and -2 degrees shifts the result by about 0.17 degrees, beyond the
        // 0.01 allowed.
        const Quaternion expected =
            Quaternion::angleAxis(5, Vector3::right()) *
            Quaternion::angleAxis(static_cast<float>(c.y - c.z), Vector3::up());
        EXPECT_LT(angle(s.object("spinner").transform.localRotation, expected), 1e-2f);
    }
}

}  // namespace
}  // namespace rodovia::testing
