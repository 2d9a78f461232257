// The SDL2_mixer backend on SDL's disk driver, unpaced, writing to /dev/null: the real mixer and
// post-mix path with no sound card.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sdl_audio_system.h"
#include "engine/core/log.h"
#include "tests/engine/audio/tone.h"

namespace rodovia {
namespace {

class SdlAudio : public ::testing::Test {
  protected:
    // SDL reads these variables when its audio is initialised, so they have to be set before a
    // test calls open. Delay 0 lets the audio thread mix without waiting in real time.
    void SetUp() override {
        log.setEcho(false);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    // The environment belongs to the whole process, so without this later tests would open the
    // disk driver too.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // The audio thread mixes on its own; wait (bounded) until it has produced `frames` more.
    static bool waitForMix(const AudioSystem& audio, std::uint64_t frames) {
        // The target is relative to the count at the call, so frames mixed earlier don't count.
        // The loop gives up after 2000 sleeps of 1 ms, at least 2 s, and the last read decides the
        // result.
        const std::uint64_t target = audio.mixedFrames() + frames;
        for (int i = 0; i < 2000 && audio.mixedFrames() < target; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return audio.mixedFrames() >= target;
    }

    // As a fixture member it outlives the audio systems opened in a test body, and it keeps the
    // messages that tests search.
    Log log;
};

TEST_F(SdlAudio, OpensOnTheDiskDriverAndItsSpectrumHearsTheMix) {
    auto audio = SdlAudioSystem::open(log);
    ASSERT_NE(audio, nullptr) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(audio->driverName(), "disk");
    const int rate = audio->outputSampleRate();
    EXPECT_GT(rate, 0);
    EXPECT_EQ(audio->outputChannels(), 2);

    constexpr std::size_t kBins = 1024;
    constexpr std::size_t kBin = 30;
    // The device decides the rate, so the tone is worked out from it. At 48000 Hz, bin 30 is
    // 703.125 Hz, and the clip of 8192 samples holds 120 periods, so it loops without a seam.
    const double hz = static_cast<double>(kBin) * rate / (2.0 * kBins);
    const auto samples = testing::sine(hz, 8.0 * kBins / rate, rate);
    const ClipResult clip = audio->makeClip(samples, rate, 1, "tone");
    ASSERT_TRUE(clip.ok()) << clip.error;
    const SourceId source = audio->createSource();
    audio->setClip(source, clip.clip);
    audio->setLoop(source, true);
    ASSERT_TRUE(audio->play(source));
    // 4096 frames are twice the 2048-sample window, which leaves room for what was mixed before
    // play took effect to drop out.
    ASSERT_TRUE(waitForMix(*audio, 4 * kBins));
    EXPECT_TRUE(audio->isPlaying(source));

    audio->beginFrame();
    std::vector<float> spectrum(kBins);
    ASSERT_TRUE(audio->spectrum(spectrum));
    EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(),
              static_cast<std::ptrdiff_t>(kBin));
    EXPECT_NEAR(spectrum[kBin], 0.25f, 0.01f);
    // The audio thread keeps mixing, yet the frame's second read is the same snapshot.
    ASSERT_TRUE(waitForMix(*audio, 512));
    std::vector<float> again(kBins);
    ASSERT_TRUE(audio->spectrum(again));
    EXPECT_EQ(spectrum, again);
    EXPECT_EQ(audio->spectrumTransforms(), 1u);

    ASSERT_TRUE(audio->stop(source));
    EXPECT_FALSE(audio->isPlaying(source));
    ASSERT_TRUE(waitForMix(*audio, 4 * kBins));
    audio->beginFrame();
    ASSERT_TRUE(audio->spectrum(spectrum));
    EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);
}

TEST_F(SdlAudio, PitchReachesTheDeviceMixAtOnce) {
    auto audio = SdlAudioSystem::open(log);
    ASSERT_NE(audio, nullptr);
    const int rate = audio->outputSampleRate();
    constexpr std::size_t kBins = 1024;
    constexpr std::size_t kBin = 20;
    const double hz = static_cast<double>(kBin) * rate / (2.0 * kBins);
    const ClipResult clip =
        audio->makeClip(testing::sine(hz, 2.0 * kBins / rate, rate), rate, 1, "tone");
    ASSERT_TRUE(clip.ok()) << clip.error;
    const SourceId source = audio->createSource();
    audio->setClip(source, clip.clip);
    audio->setLoop(source, true);
    ASSERT_TRUE(audio->play(source));
    auto peakBin = [&] {
        audio->beginFrame();
        std::vector<float> spectrum(kBins);
        EXPECT_TRUE(audio->spectrum(spectrum));
        return std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
    };
    ASSERT_TRUE(waitForMix(*audio, 4 * kBins));
    EXPECT_EQ(peakBin(), static_cast<std::ptrdiff_t>(kBin));
    ASSERT_TRUE(audio->setPitch(source, 2.5f));
    ASSERT_TRUE(waitForMix(*audio, 4 * kBins));
    // Pitch 2.5 moves bin 20 to bin 50. Multiplying by 5 before halving keeps the integer division
    // exact.
    EXPECT_EQ(peakBin(), static_cast<std::ptrdiff_t>(kBin * 5 / 2));
}

TEST_F(SdlAudio, FallsBackToTheDummyDriverWhenTheDeviceWillNotOpen) {
    // Replaces the driver set by SetUp. Opening must still succeed, on the dummy driver, and since
    // the caller gets no error the log has to tell of the fallback.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = SdlAudioSystem::open(log);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->driverName(), "dummy");
    EXPECT_GT(audio->outputSampleRate(), 0);
    EXPECT_TRUE(log.contains("falling back to the dummy driver"));
    EXPECT_TRUE(log.contains("default driver"));
}

TEST_F(SdlAudio, OnlyOneMixerAtATime) {
    auto first = SdlAudioSystem::open(log);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SdlAudioSystem::open(log), nullptr);
    EXPECT_TRUE(log.contains("already open"));
    // The first system has to be destroyed before another can open; while it lives, open returns
    // null and logs why.
    first.reset();
    EXPECT_NE(SdlAudioSystem::open(log), nullptr);
}

}  // namespace
}  // namespace rodovia
