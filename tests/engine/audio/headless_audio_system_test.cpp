// Sources on the headless mixer: what plays, for how long, and how loud, as the spectrum hears it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/headless_audio_system.h"
#include "tests/engine/audio/tone.h"

namespace rodovia {
namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBins = 1024;
constexpr std::size_t kToneBin = 16;
// 16 * 48000 / 2048 = 375 Hz, a period of exactly 128 samples. Sixteen of them fill the
// 2048-sample window, so the tone stays in one bin and its level can be compared closely.
const double kToneHz = kToneBin * kRate / (2.0 * kBins);
// Long enough for the whole analysis window to be refilled.
const double kWindowSeconds = 2.0 * kBins / kRate;

class HeadlessSources : public ::testing::Test {
  protected:
    // A tone lasting `windows` analysis windows, so looping it leaves no seam.
    ClipId tone(double windows = 4.0) {
        // The default 4 windows are 4 * 2048 = 8192 samples. The sine has amplitude 0.5, which the
        // spectrum reports as 0.25, the full-volume level the tests below look for.
        const auto samples = testing::sine(kToneHz, windows * kWindowSeconds, kRate);
        const ClipResult clip = audio.makeClip(samples, kRate, 1, "tone");
        EXPECT_TRUE(clip.ok()) << clip.error;
        return clip.clip;
    }

    SourceId sourceWith(ClipId clip) {
        const SourceId source = audio.createSource();
        EXPECT_TRUE(audio.setClip(source, clip));
        return source;
    }

    // Starts a new frame on each call, because spectrum reads within one frame share a snapshot:
    // without beginFrame a second call could return the level from before the last advance. It
    // covers only the latest 2048 frames, so a caller must advance a full window for an earlier
    // sound to drop out.
    float toneLevel() {
        audio.beginFrame();
        std::vector<float> spectrum(kBins);
        EXPECT_TRUE(audio.spectrum(spectrum));
        return spectrum[kToneBin];
    }

    HeadlessAudioSystem audio;
};

TEST_F(HeadlessSources, PlaysUntilTheClipEndsThenFallsSilent) {
    const ClipId clip = tone();
    // One frame lasts about 2.1e-5 s, so this tolerance fails on a single lost sample.
    EXPECT_NEAR(audio.clipLength(clip), 4.0 * kWindowSeconds, 1e-9);
    const SourceId source = sourceWith(clip);
    EXPECT_FALSE(audio.isPlaying(source));
    ASSERT_TRUE(audio.play(source));
    EXPECT_TRUE(audio.isPlaying(source));
    audio.advance(2.0 * kWindowSeconds);
    EXPECT_TRUE(audio.isPlaying(source));
    EXPECT_NEAR(toneLevel(), 0.25f, 0.005f);
    // That makes 5 windows against a clip of 4. The window then read lies wholly after the end, so
    // the level is exactly zero rather than nearly so.
    audio.advance(3.0 * kWindowSeconds);
    EXPECT_FALSE(audio.isPlaying(source));
    EXPECT_EQ(toneLevel(), 0.0f);
}

TEST_F(HeadlessSources, LoopingContinuesPastTheClipsEnd) {
    // The clip is one window, 2048 samples, and 5.5 windows are played, so the window read
    // straddles a seam. Sixteen whole periods per pass keep the phase across it and the level
    // stays 0.25.
    const SourceId source = sourceWith(tone(1.0));
    ASSERT_TRUE(audio.setLoop(source, true));
    EXPECT_TRUE(audio.loop(source));
    audio.play(source);
    audio.advance(5.5 * kWindowSeconds);
    EXPECT_TRUE(audio.isPlaying(source));
    EXPECT_NEAR(toneLevel(), 0.25f, 0.005f);
}

TEST_F(HeadlessSources, StopSilences) {
    const SourceId source = sourceWith(tone());
    // Looping rules out the clip ending by itself, so the silence can only come from stop.
    audio.setLoop(source, true);
    audio.play(source);
    audio.advance(kWindowSeconds);
    ASSERT_TRUE(audio.stop(source));
    EXPECT_FALSE(audio.isPlaying(source));
    // The history still holds the tone mixed before the stop; one more window pushes it out.
    audio.advance(kWindowSeconds);
    EXPECT_EQ(toneLevel(), 0.0f);
}

TEST_F(HeadlessSources, PlayRestartsFromTheStart) {
    // Tone for one window, then silence for three.
    auto samples = testing::sine(kToneHz, 4.0 * kWindowSeconds, kRate);
    // The first 2 * 1024 = 2048 samples keep the tone and the other 6144 become silence.
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(2 * kBins), samples.end(), 0.0f);
    const ClipResult clip = audio.makeClip(samples, kRate, 1, "blip");
    ASSERT_TRUE(clip.ok()) << clip.error;
    const SourceId source = sourceWith(clip.clip);
    audio.play(source);
    audio.advance(3.0 * kWindowSeconds);
    ASSERT_EQ(toneLevel(), 0.0f);
    // The source is still playing, three windows into four. Were play to carry on from there, the
    // next window would be the silent fourth; hearing 0.25 shows that the position went back to
    // the start.
    audio.play(source);
    audio.advance(kWindowSeconds);
    EXPECT_NEAR(toneLevel(), 0.25f, 0.005f);
}

struct VolumeCase {
    float set;
    float stored;
    float level;  // of the tone bin
};

class HeadlessVolume : public HeadlessSources, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(HeadlessVolume, ScalesTheMixAndClampsTo0To1) {
    const auto [set, stored, level] = GetParam();
    const SourceId source = sourceWith(tone());
    audio.play(source);
    // Out-of-range values are accepted and clamped, so the call returns true for 2 and -1, and for
    // NaN too, which is stored as 0.
    ASSERT_TRUE(audio.setVolume(source, set));
    EXPECT_EQ(audio.volume(source), stored);
    audio.advance(kWindowSeconds);
    EXPECT_NEAR(toneLevel(), level, 0.003f);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HeadlessVolume,
    ::testing::Values(VolumeCase{1.0f, 1.0f, 0.25f}, VolumeCase{0.5f, 0.5f, 0.125f},
                      VolumeCase{2.0f, 1.0f, 0.25f}, VolumeCase{-1.0f, 0.0f, 0.0f},
                      VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}));

TEST_F(HeadlessSources, VolumeZeroGivesAFlatZeroSpectrum) {
    const SourceId source = sourceWith(tone());
    audio.setLoop(source, true);
    audio.setVolume(source, 0.0f);
    audio.play(source);
    audio.advance(kWindowSeconds);
    audio.beginFrame();
    // Filled with ones, so the zeros checked below must have been written by spectrum and are not
    // left over from the vector.
    std::vector<float> spectrum(kBins, 1.0f);
    ASSERT_TRUE(audio.spectrum(spectrum));
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0.0f; }));
    // Still playing, only unheard.
    EXPECT_TRUE(audio.isPlaying(source));
}

TEST_F(HeadlessSources, UnknownSourcesAndClipsAreRefused) {
    const SourceId nobody{999};
    EXPECT_FALSE(audio.play(nobody));
    EXPECT_FALSE(audio.stop(nobody));
    EXPECT_FALSE(audio.setVolume(nobody, 1.0f));
    EXPECT_FALSE(audio.setLoop(nobody, true));
    // The clip is valid here, so the refusal is down to the source alone.
    EXPECT_FALSE(audio.setClip(nobody, tone()));
    EXPECT_FALSE(audio.isPlaying(nobody));
    EXPECT_FALSE(audio.destroySource(nobody));
    EXPECT_EQ(audio.clipLength(ClipId{77}), 0.0);

    const SourceId source = audio.createSource();
    EXPECT_FALSE(audio.play(source)) << "no clip yet";
    EXPECT_FALSE(audio.setClip(source, ClipId{77}));
}

TEST_F(HeadlessSources, DestroyedSourceStopsAndItsVoiceComesBackQuiet) {
    const SourceId first = sourceWith(tone());
    audio.setLoop(first, true);
    audio.play(first);
    ASSERT_TRUE(audio.destroySource(first));
    EXPECT_FALSE(audio.play(first));
    const SourceId second = audio.createSource();
    // The ids must differ even if the voice is reused, otherwise a caller holding the old id would
    // control the new source.
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio.isPlaying(second));
    EXPECT_EQ(audio.volume(second), 1.0f);
    audio.advance(kWindowSeconds);
    EXPECT_EQ(toneLevel(), 0.0f);
}

TEST_F(HeadlessSources, AdvanceCarriesFractionsOfAFrame) {
    // Each step is nominally 800 frames, but 1/60 has no exact binary form. Dropping the remainder
    // on each call could leave the total short of 48000.
    for (int i = 0; i < 60; ++i) audio.advance(1.0 / 60.0);
    EXPECT_EQ(audio.mixedFrames(), 48000u);
    // 1e-9 s is 0.000048 of a frame, too little to add one, and negative time must not move the
    // clock back.
    audio.advance(1e-9);
    audio.advance(-1.0);
    EXPECT_EQ(audio.mixedFrames(), 48000u);
}

TEST_F(HeadlessSources, ClipAtAnotherRateKeepsItsPitchAndLength) {
    const auto samples = testing::sine(kToneHz, 0.5, 24000);
    // The 12000 samples at 24000 Hz must last as long at the 48000 Hz output. Played without
    // conversion they would take 0.25 s and the 375 Hz tone would sound at 750 Hz, in bin 32.
    const ClipResult clip = audio.makeClip(samples, 24000, 1, "low rate");
    ASSERT_TRUE(clip.ok()) << clip.error;
    EXPECT_NEAR(audio.clipLength(clip.clip), 0.5, 0.01);
    const SourceId source = sourceWith(clip.clip);
    audio.play(source);
    audio.advance(0.1);
    audio.beginFrame();
    std::vector<float> spectrum(kBins);
    ASSERT_TRUE(audio.spectrum(spectrum));
    EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(),
              static_cast<std::ptrdiff_t>(kToneBin));
}

// The dominant bin of the latest window, and its level.
std::pair<std::ptrdiff_t, float> peak(AudioSystem& audio) {
    audio.beginFrame();
    std::vector<float> spectrum(kBins);
    EXPECT_TRUE(audio.spectrum(spectrum));
    const auto top = std::max_element(spectrum.begin(), spectrum.end());
    return {top - spectrum.begin(), *top};
}

// The bin scales with the pitch: 1.5 turns 375 Hz into 562.5 Hz, which is bin 24. The pitches used
// below give whole bins, so no tone falls between two.
struct PitchCase {
    float pitch;
    std::ptrdiff_t bin;  // where the tone of bin 16 lands
};

class HeadlessPitch : public HeadlessSources, public ::testing::WithParamInterface<PitchCase> {};

// At pitch 3 the 2048-sample clip is used up every 682.67 output frames, so loops wrap inside the
// window. What overshoots the end has to carry into the next pass, or the phase would slip at the
// seams and energy would spread to other bins.
TEST_P(HeadlessPitch, MovesTheToneByTheRate) {
    const auto [pitch, bin] = GetParam();
    const SourceId source = sourceWith(tone(1.0));
    audio.setLoop(source, true);
    ASSERT_TRUE(audio.setPitch(source, pitch));
    EXPECT_EQ(audio.pitch(source), pitch);
    audio.play(source);
    audio.advance(1.5 * kWindowSeconds);
    const auto [at, level] = peak(audio);
    EXPECT_EQ(at, bin);
    // Reading between samples loses a little of a tone this far below the rate, no more.
    EXPECT_NEAR(level, 0.25f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rates, HeadlessPitch,
                         ::testing::Values(PitchCase{1.0f, 16}, PitchCase{0.5f, 8},
                                           PitchCase{1.5f, 24}, PitchCase{2.0f, 32},
                                           PitchCase{3.0f, 48}));

TEST_F(HeadlessSources, PitchIsHeardAtOnceWhilePlaying) {
    const SourceId source = sourceWith(tone(1.0));
    audio.setLoop(source, true);
    audio.play(source);
    audio.advance(kWindowSeconds);
    ASSERT_EQ(peak(audio).first, 16);
    ASSERT_TRUE(audio.setPitch(source, 2.0f));
    EXPECT_TRUE(audio.isPlaying(source));
    // Exactly one window after the change, so the history holds only what was mixed since. A delay
    // in applying the pitch would leave some of the old tone in it.
    audio.advance(kWindowSeconds);
    EXPECT_EQ(peak(audio).first, 32);
    // A restart keeps the source's pitch.
    audio.play(source);
    audio.advance(kWindowSeconds);
    EXPECT_EQ(peak(audio).first, 32);
}

TEST_F(HeadlessSources, PitchChangesHowLongAClipPlays) {
    for (const float pitch : {2.0f, 0.5f}) {
        const SourceId source = sourceWith(tone(4.0));  // 4 windows long at pitch 1
        audio.setPitch(source, pitch);
        audio.play(source);
        // At pitch 2 the clip lasts 2 windows and at 0.5 it lasts 8. The checks fall at 95% and
        // 105% of that, so they bracket the end without depending on the exact frame.
        const double lasts = 4.0 * kWindowSeconds / pitch;
        audio.advance(lasts * 0.95);
        EXPECT_TRUE(audio.isPlaying(source)) << pitch;
        audio.advance(lasts * 0.1);
        EXPECT_FALSE(audio.isPlaying(source)) << pitch;
        audio.destroySource(source);
    }
}

struct PitchClamp {
    float set;
    bool accepted;
    float stored;
};

TEST_F(HeadlessSources, PitchIsClampedAndNotANumberIsRefused) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Infinities clamp like other large values, while NaN is refused, unlike in setVolume, which
    // takes it as 0. Zero and negative numbers go to kMinPitch, so a voice can't be made to stand
    // still or run backwards.
    const PitchClamp cases[] = {
        {1.25f, true, 1.25f},     {5.0f, true, kMaxPitch},
        {0.1f, true, kMinPitch},  {-2.0f, true, kMinPitch},
        {0.0f, true, kMinPitch},  {kInf, true, kMaxPitch},
        {-kInf, true, kMinPitch}, {std::numeric_limits<float>::quiet_NaN(), false, 1.5f},
    };
    const SourceId source = audio.createSource();
    EXPECT_EQ(audio.pitch(source), 1.0f);
    for (const PitchClamp& c : cases) {
        // Reset before each case, so a value left by the one before can't pass for a result, and a
        // refusal shows as 1.5.
        audio.setPitch(source, 1.5f);
        EXPECT_EQ(audio.setPitch(source, c.set), c.accepted) << c.set;
        EXPECT_EQ(audio.pitch(source), c.stored) << c.set;
    }
    EXPECT_FALSE(audio.setPitch(SourceId{999}, 2.0f));
    // A reused voice starts again at pitch 1.
    audio.destroySource(source);
    EXPECT_EQ(audio.pitch(audio.createSource()), 1.0f);
}

struct BadClip {
    std::vector<float> samples;
    int rate;
    int channels;
    const char* message;
};

TEST_F(HeadlessSources, BadSampleClipsAreErrorsNamingTheClip) {
    // The second row has 2 samples for 3 channels, which isn't whole frames either, so the channel
    // count must be checked first to give the message expected.
    const std::vector<BadClip> cases = {
        {{}, kRate, 1, "no samples"},
        {{0.1f, 0.2f}, kRate, 3, "3 channels"},
        {{0.1f, 0.2f, 0.3f}, kRate, 2, "whole frames"},
        {{0.1f}, 0, 1, "sample rate 0"},
    };
    for (const BadClip& bad : cases) {
        const ClipResult result = audio.makeClip(bad.samples, bad.rate, bad.channels, "horn");
        EXPECT_FALSE(result.ok()) << bad.message;
        EXPECT_NE(result.error.find("horn"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(bad.message), std::string::npos) << result.error;
    }
}

// 16-bit PCM, mono.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // WAV stores numbers little-endian. Shifting the lowest byte out first gives that order on any
    // host: 16384 becomes 00 40 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel at 2 bytes a sample, so 96000 at 48000 Hz.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A sample of 0.5 becomes 16383.5, rounded to 16384. Input must stay within -1 to 1, as larger
    // values would not fit 16 bits.
    for (float s : samples) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
}

TEST_F(HeadlessSources, LoadsAWavFile) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("rodovia_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const auto path = dir / "tone.wav";
    writeWav(path, testing::sine(kToneHz, 4.0 * kWindowSeconds, kRate), kRate);

    const ClipResult clip = audio.loadWav(path.string());
    ASSERT_TRUE(clip.ok()) << clip.error;
    EXPECT_NEAR(audio.clipLength(clip.clip), 4.0 * kWindowSeconds, 1e-6);
    const SourceId source = sourceWith(clip.clip);
    audio.play(source);
    audio.advance(kWindowSeconds);
    EXPECT_NEAR(toneLevel(), 0.25f, 0.005f);

    const auto missing = (dir / "missing.wav").string();
    const ClipResult bad = audio.loadWav(missing);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find(missing), std::string::npos) << bad.error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

// The player's master and music volumes reach the mix, so the spectrum hears them too.
struct SettingCase {
    // The level is 0.25 * master, times music as well for a source in the Music group: 0.5 and 0.5
    // give 0.0625.
    float master, music;
    SoundGroup group;
    float level;
};

class PlayerVolumes : public HeadlessSources, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PlayerVolumes, ScaleTheSourcesTheyCoverAtOnce) {
    const auto [master, music, group, level] = GetParam();
    const SourceId source = sourceWith(tone());
    ASSERT_TRUE(audio.setGroup(source, group));
    audio.play(source);
    // Set while playing: heard at once, and the source's own volume is left alone.
    audio.setMasterVolume(master);
    audio.setGroupVolume(SoundGroup::Music, music);
    EXPECT_EQ(audio.volume(source), 1.0f);
    audio.advance(kWindowSeconds);
    EXPECT_NEAR(toneLevel(), level, 0.003f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerVolumes,
    ::testing::Values(SettingCase{1, 1, SoundGroup::Effects, 0.25f},
                      SettingCase{0.5f, 1, SoundGroup::Effects, 0.125f},
                      SettingCase{1, 0.5f, SoundGroup::Effects, 0.25f},  // music only
                      SettingCase{1, 0.5f, SoundGroup::Music, 0.125f},
                      SettingCase{0.5f, 0.5f, SoundGroup::Music, 0.0625f},
                      SettingCase{3, 1, SoundGroup::Effects, 0.25f},  // clamped to 1
                      SettingCase{0, 1, SoundGroup::Music, 0.0f}));

// The spectrum, whether the sources still play, and the output clock after `advances`.
struct Heard {
    std::vector<float> spectrum;
    std::vector<bool> playing;
    // mixed counts the frames the clock has passed; rendered counts those really mixed, and falls
    // behind when a long advance skips what can no longer be heard.
    std::uint64_t mixed = 0;
    std::uint64_t rendered = 0;
};

Heard playThrough(const std::vector<double>& advances, float pitch = 1.0f) {
    HeadlessAudioSystem audio;
    // An odd-length looping clip (its loops do not line up with the mix blocks), a short
    // one-shot and an empty clip, all playing.
    auto looped = testing::sine(kToneHz, 0.0731, kRate);
    // 0.0731 s is 3508 whole samples, and this one makes 3509.
    looped.push_back(0.3f);
    const ClipId loop = audio.makeClip(looped, kRate, 1, "loop").clip;
    const ClipId once =
        audio.makeClip(testing::sine(2 * kToneHz, 0.5, kRate), kRate, 1, "once").clip;
    const ClipId empty = audio.makeClip({}, kRate, 1, "empty").clip;
    std::vector<SourceId> sources;
    for (ClipId c : {loop, once, empty}) {
        const SourceId s = audio.createSource();
        audio.setClip(s, c);
        audio.setLoop(s, c == loop || c == empty);
        audio.setPitch(s, pitch);
        audio.play(s);
        sources.push_back(s);
    }
    for (double seconds : advances) audio.advance(seconds);
    Heard h;
    audio.beginFrame();
    h.spectrum.resize(kBins);
    EXPECT_TRUE(audio.spectrum(h.spectrum));
    for (SourceId s : sources) h.playing.push_back(audio.isPlaying(s));
    h.mixed = audio.mixedFrames();
    h.rendered = audio.renderedFrames();
    return h;
}

// 60 s is 2880000 frames. The 3509-sample loop goes round 820 times and stands at 2620, and the
// single advance has to reach that position although it renders at most kCapacity frames. The
// stepped run renders them all, 4800 at a time, and is the reference.
TEST(HeadlessLongAdvance, RendersOnlyWhatCanBeHeardAndSoundsTheSame) {
    // A minute in one advance against the same minute in 600 advances of 0.1 s.
    const Heard once = playThrough({60.0});
    const Heard steps = playThrough(std::vector<double>(600, 0.1));
    EXPECT_EQ(once.mixed, 60u * kRate);
    EXPECT_EQ(steps.mixed, 60u * kRate);
    EXPECT_LE(once.rendered, MixHistory::kCapacity);
    EXPECT_EQ(steps.rendered, 60u * kRate);
    EXPECT_EQ(once.playing, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(once.playing, steps.playing);
    ASSERT_EQ(once.spectrum.size(), steps.spectrum.size());
    for (std::size_t k = 0; k < kBins; ++k)
        EXPECT_NEAR(once.spectrum[k], steps.spectrum[k], 1e-6f) << "bin " << k;
}

TEST(HeadlessLongAdvance, PitchedVoicesAreMovedOnAtTheirRate) {
    // The skipped stretch has to move a voice by frames times pitch: at 0.5 a minute covers
    // 1440000 samples of clip. 1.37 has no exact binary form, so the two runs may round
    // differently; the tolerance is ten times wider than above.
    for (const float pitch : {1.37f, 0.5f}) {
        const Heard once = playThrough({60.0}, pitch);
        const Heard steps = playThrough(std::vector<double>(600, 0.1), pitch);
        EXPECT_LE(once.rendered, MixHistory::kCapacity);
        EXPECT_EQ(once.playing, (std::vector<bool>{true, false, false}));
        for (std::size_t k = 0; k < kBins; ++k)
            ASSERT_NEAR(once.spectrum[k], steps.spectrum[k], 1e-5f) << pitch << ", bin " << k;
    }
    // Where the one-shot's length sits between two advances: 0.5 s at 0.5 lasts 1 s.
    EXPECT_EQ(playThrough({0.9}, 0.5f).playing[1], true);
    EXPECT_EQ(playThrough({1.1}, 0.5f).playing[1], false);
}

}  // namespace
}  // namespace rodovia
