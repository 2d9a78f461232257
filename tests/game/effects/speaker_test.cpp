// The speaker cone, driven by the real spectrum of the software mix.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_scene_system.h"
#include "tests/game/effects/effects_session.h"

namespace rodovia::testing {
namespace {

const std::string kScene = testScene("speaker.json");

json& speakerOf(json& dump) {
    return dump["objects"]["speaker_box"]["components"]["AudioSourceGetSpectrumDataExample"];
}
float coneZ(json& dump) { return dump["objects"]["cone"]["localPosition"][2].get<float>(); }

TEST(Speaker, RestsInSilence) {
    GameSession s(kScene);
    json d = s.play({frames(5)});
    EXPECT_EQ(speakerOf(d)["freq"], 0.0);
    EXPECT_EQ(speakerOf(d)["vol"], 0.0);
    EXPECT_EQ(d["objects"]["cone"]["localPosition"], json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(speakerOf(d)["fMax"], 24000.0);
    EXPECT_EQ(d["errors"], json::array());
}

TEST(Speaker, APureToneAtABandsCentreMovesTheConeAtThatRate) {
    GameSession s(kScene);
    s.play({frames(1),
            {{"call", "tone"}, {"component", "AudioSource"}, {"operation", "play"}},
            frames(4)});
    for (int i = 0; i < 12; ++i) {
        json d = s.play({frames(1)});
        auto& sp = speakerOf(d);
        // Band 31 spans 94..97 Hz; its centre wins, weighted by the band before it (1).
        ASSERT_FLOAT_EQ(sp["freq"].get<float>(), 95.5f);
        const float vol = sp["vol"].get<float>();
        EXPECT_GT(vol, 0.2f);  // a 0.5 sine reads about 0.25 in its bin
        EXPECT_LT(vol, 0.26f);
        const float t = d["time"].get<float>();
        EXPECT_NEAR(coneZ(d), vol * 0.001f * std::sin(t * 95.5f), 2e-6);
        EXPECT_EQ(d["objects"]["cone"]["localPosition"][0], 0.0);
    }
    // The tone stops: a few frames later the cone is at rest again.
    json d = s.play(
        {{{"call", "tone"}, {"component", "AudioSource"}, {"operation", "stop"}}, frames(5)});
    EXPECT_EQ(speakerOf(d)["vol"], 0.0);
    EXPECT_EQ(coneZ(d), 0.0f);
}

TEST(Speaker, ABandReachingHalfTheRateReadsTheLastBin) {
    GameSession s(kScene);
    // One band, 23970..24010 Hz: its upper edge clamps to 24000, one past the last bin.
    json d =
        s.play({setField("speaker_box", "AudioSourceGetSpectrumDataExample", "minFreq", 23970),
                setField("speaker_box", "AudioSourceGetSpectrumDataExample", "fidelity", 40),
                setField("speaker_box", "AudioSourceGetSpectrumDataExample", "samplesLength", 1),
                frames(1),
                {{"call", "high_tone"}, {"component", "AudioSource"}, {"operation", "play"}},
                frames(5)});
    auto& sp = speakerOf(d);
    EXPECT_FLOAT_EQ(sp["freq"].get<float>(), 23990.0f);
    // Bins 1022 and 1023; the tone sits on 1023 and reads about 0.25 there.
    EXPECT_NEAR(sp["vol"].get<float>(), 0.125f, 0.01f);
    EXPECT_EQ(d["errors"], json::array());
}

TEST(Speaker, NoBandsOrDevelopmentLines) {
    auto run = [](json change) {
        GameSession s(kScene);
        return s.play({change,
                       frames(1),
                       {{"call", "tone"}, {"component", "AudioSource"}, {"operation", "play"}},
                       frames(6)});
    };
    json none =
        run(setField("speaker_box", "AudioSourceGetSpectrumDataExample", "samplesLength", 0));
    EXPECT_EQ(coneZ(none), 0.0f);
    json plain =
        run(setField("speaker_box", "AudioSourceGetSpectrumDataExample", "debugExtra", false));
    json debug =
        run(setField("speaker_box", "AudioSourceGetSpectrumDataExample", "debugExtra", true));
    EXPECT_NE(coneZ(plain), 0.0f);
    EXPECT_EQ(coneZ(plain), coneZ(debug)) << "the development lines do not change the motion";
}

TEST(Speaker, EveryReadOfAFrameComesFromOneTransform) {
    GameSession s(kScene);
    s.play({frames(2)});
    AudioSystem& audio = s.world->system<AudioSceneSystem>()->audio();
    const auto before = audio.spectrumTransforms();
    s.play({frames(10)});
    // A hundred bands read the spectrum at least a hundred times a frame.
    EXPECT_EQ(audio.spectrumTransforms() - before, 10u);
}

}  // namespace
}  // namespace rodovia::testing
