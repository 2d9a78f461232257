// What the player sees and hears, read from the runner's dump as acceptance checks read it: the
// material each renderer draws with and the state of each sound.
#include <gtest/gtest.h>

#include "tests/game/effects/effects_session.h"

namespace rodovia::testing {
namespace {

const std::string kScene = testScene("effects.json");

json component(const json& dump, const char* id, const char* type) {
    return dump["objects"][id]["components"][type];
}

TEST(SeenAndHeard, TheDumpShowsTheDrawnMaterialOfEachRenderer) {
    GameSession s(kScene);
    json d = s.play({framesOf(1, 0.1)});
    const json led = component(d, "led_a", "MeshRenderer")["drawnMaterial"];
    EXPECT_EQ(led["name"], "TestLed");
    EXPECT_EQ(led["color"], json::array({1.0, 0.0, 0.0, 1.0})) << "the LED's first colour";
    EXPECT_TRUE(led["texture"].is_null());
    // Its own copy once an effect fades it: the dump follows what is drawn, not the scene.
    d = s.play({framesOf(30, 0.1)});
    const Color glow = drawnColor(s, "glow");
    EXPECT_EQ(component(d, "glow", "MeshRenderer")["drawnMaterial"]["color"],
              json::array({glow.r, glow.g, glow.b, glow.a}));
    EXPECT_EQ(component(d, "glow", "MeshRenderer")["drawnMaterial"]["name"], "TestLed (Instance)");
}

TEST(SeenAndHeard, TheDumpShowsEachSoundsClipPlayingVolumeAndPitch) {
    GameSession s(kScene);
    json d = s.play({framesOf(1, 0.1)});
    EXPECT_EQ(
        component(d, "horn", "AudioSource")["playback"],
        (json{{"clip", "sounds/horn.wav"}, {"playing", false}, {"volume", 1.0}, {"pitch", 1.0}}));
    d = s.play({click("horn_button"), framesOf(2, 0.1)});
    EXPECT_EQ(component(d, "horn", "AudioSource")["playback"]["playing"], true);
    d = s.play({click("muffler_button"), framesOf(1, 0.1)});
    const json exhaust = component(d, "exhaust", "AudioSource")["playback"];
    EXPECT_EQ(exhaust["clip"], "tone 140.625 Hz");
    EXPECT_FLOAT_EQ(exhaust["volume"].get<float>(), source(s, "exhaust").volume());
    // The pitch the mix plays at, clamped as the mix clamps it.
    d = s.play({{{"set", "horn"}, {"component", "AudioSource"}, {"field", "pitch"}, {"value", 1.5}},
                framesOf(1, 0.1)});
    EXPECT_EQ(component(d, "horn", "AudioSource")["playback"]["pitch"], 1.5);
    d = s.play({{{"set", "horn"}, {"component", "AudioSource"}, {"field", "pitch"}, {"value", 7}},
                framesOf(1, 0.1)});
    EXPECT_EQ(component(d, "horn", "AudioSource")["playback"]["pitch"], 3.0);
}

}  // namespace
}  // namespace rodovia::testing
