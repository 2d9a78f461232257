// The spectrum of the headless mix: bin layout, scaling, channels and the per-frame snapshot.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/headless_audio_system.h"
#include "tests/engine/audio/tone.h"

namespace rodovia {
namespace {

constexpr int kRate = 48000;

// Bin k of n is centred on k * rate / 2n: bin 10 of 1024 is 234.375 Hz.
double binCentre(std::size_t bin, std::size_t bins) {
    return static_cast<double>(bin) * kRate / (2.0 * static_cast<double>(bins));
}

std::size_t peakBin(const std::vector<float>& spectrum) {
    return static_cast<std::size_t>(std::max_element(spectrum.begin(), spectrum.end()) -
                                    spectrum.begin());
}

// A looping tone whose clip holds whole periods of the analysed window, so the loop has no seam.
SourceId playLoopedTone(AudioSystem& audio, double hz, std::size_t bins, float amplitude = 0.5f) {
    // 8 * bins samples are four windows of 2 * bins. A tone at the centre of bin k makes 4k
    // periods in them, so it loops without a jump; a frequency off the centre may not.
    const auto samples =
        testing::sine(hz, 8.0 * static_cast<double>(bins) / kRate, kRate, amplitude);
    const ClipResult clip = audio.makeClip(samples, kRate, 1, "tone");
    EXPECT_TRUE(clip.ok()) << clip.error;
    const SourceId source = audio.createSource();
    audio.setClip(source, clip.clip);
    audio.setLoop(source, true);
    audio.play(source);
    return source;
}

// bin must be at least 1, since the test also reads bin - 1 and the index is unsigned.
struct PeakCase {
    std::size_t bins;
    std::size_t bin;
};

class SpectrumPeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(SpectrumPeak, SineAtBinCentrePeaksThereAtHalfItsAmplitude) {
    const auto [bins, bin] = GetParam();
    HeadlessAudioSystem audio;
    ASSERT_EQ(audio.outputSampleRate(), kRate);
    playLoopedTone(audio, binCentre(bin, bins), bins);
    // One and a half windows, so the window read is full of tone and not partly the silence before
    // it.
    audio.advance(3.0 * static_cast<double>(bins) / kRate);
    audio.beginFrame();
    std::vector<float> spectrum(bins);
    ASSERT_TRUE(audio.spectrum(spectrum));
    EXPECT_EQ(peakBin(spectrum), bin);
    EXPECT_NEAR(spectrum[bin], 0.25f, 0.005f);
    // No window and a whole number of periods: nothing leaks into the neighbours.
    EXPECT_LT(spectrum[bin - 1], 0.005f);
    // Bin 63 of 64 is the last and has no upper neighbour to read.
    if (bin + 1 < bins) {
        EXPECT_LT(spectrum[bin + 1], 0.005f);
    }
}

// Covers both ends of the sizes allowed, 64 and 8192, and the highest bin of the smallest: 63 *
// 48000 / 128 = 23625 Hz, just below half the rate.
INSTANTIATE_TEST_SUITE_P(Sizes, SpectrumPeak,
                         ::testing::Values(PeakCase{64, 1}, PeakCase{64, 63}, PeakCase{1024, 4},
                                           PeakCase{1024, 10}, PeakCase{1024, 700},
                                           PeakCase{8192, 85}));

TEST(Spectrum, SilenceBeforeAnythingPlaysIsZero) {
    HeadlessAudioSystem audio;
    // Read with no beginFrame or advance before it. The ones in the vector show that the zeros are
    // written by the call.
    std::vector<float> spectrum(256, 1.0f);
    ASSERT_TRUE(audio.spectrum(spectrum));
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0.0f; }));
}

TEST(Spectrum, RejectsSizesOutsidePowersOfTwoFrom64To8192) {
    HeadlessAudioSystem audio;
    // 63 and 16384 lie outside the range; 100 and 1000 are inside it but not powers of two. A
    // refusal still clears the buffer, so a caller who ignores the result sees silence, not stale
    // values.
    for (std::size_t size : {0u, 32u, 63u, 100u, 1000u, 16384u}) {
        std::vector<float> spectrum(size, 1.0f);
        EXPECT_FALSE(audio.spectrum(spectrum)) << size;
        EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0; }))
            << size;
    }
    EXPECT_EQ(audio.spectrumTransforms(), 0u);
}

TEST(Spectrum, ChannelSelectsLeftOrRight) {
    HeadlessAudioSystem audio;
    constexpr std::size_t kBins = 512;
    const auto left = testing::sine(binCentre(20, kBins), 8.0 * kBins / kRate, kRate);
    const auto right = testing::sine(binCentre(50, kBins), 8.0 * kBins / kRate, kRate);
    std::vector<float> stereo;
    // Samples are interleaved, left then right. Both tones last the same time, so right has as
    // many samples as left.
    for (std::size_t i = 0; i < left.size(); ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(right[i]);
    }
    const ClipResult clip = audio.makeClip(stereo, kRate, 2, "stereo");
    ASSERT_TRUE(clip.ok()) << clip.error;
    const SourceId source = audio.createSource();
    audio.setClip(source, clip.clip);
    audio.play(source);
    // 2048 frames are two windows at 512 bins and half of the 4096-frame clip, so the source needs
    // no loop.
    audio.advance(4.0 * kBins / kRate);
    audio.beginFrame();
    std::vector<float> spectrum(kBins);
    ASSERT_TRUE(audio.spectrum(spectrum, 0));
    EXPECT_EQ(peakBin(spectrum), 20u);
    ASSERT_TRUE(audio.spectrum(spectrum, 1));
    EXPECT_EQ(peakBin(spectrum), 50u);
    EXPECT_FALSE(audio.spectrum(spectrum, 2));
    EXPECT_FALSE(audio.spectrum(spectrum, -1));
}

TEST(Spectrum, TwoSourcesAreMixed) {
    HeadlessAudioSystem audio;
    constexpr std::size_t kBins = 1024;
    playLoopedTone(audio, binCentre(8, kBins), kBins, 0.25f);
    playLoopedTone(audio, binCentre(40, kBins), kBins, 0.25f);
    audio.advance(3.0 * kBins / kRate);
    audio.beginFrame();
    std::vector<float> spectrum(kBins);
    ASSERT_TRUE(audio.spectrum(spectrum));
    // Each tone has amplitude 0.25, half the default, so its bin reads 0.125 whatever the other
    // source adds elsewhere.
    EXPECT_NEAR(spectrum[8], 0.125f, 0.003f);
    EXPECT_NEAR(spectrum[40], 0.125f, 0.003f);
}

TEST(Spectrum, ReadsWithinOneFrameShareOneSnapshot) {
    HeadlessAudioSystem audio;
    constexpr std::size_t kBins = 1024;
    // Not at a bin centre, so every new stretch of the mix changes the spectrum.
    playLoopedTone(audio, binCentre(10, kBins) + 7.0, kBins);
    audio.advance(0.1);
    audio.beginFrame();
    std::vector<float> first(kBins);
    std::vector<float> second(kBins);
    ASSERT_TRUE(audio.spectrum(first));
    // More mixing within the same frame does not change what the frame reads.
    audio.advance(0.013);
    ASSERT_TRUE(audio.spectrum(second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(audio.spectrumTransforms(), 1u);

    // Another size in the same frame: its own transform, once.
    std::vector<float> small(64);
    ASSERT_TRUE(audio.spectrum(small));
    ASSERT_TRUE(audio.spectrum(small));
    EXPECT_EQ(audio.spectrumTransforms(), 2u);

    // The new frame drops the earlier results, so the 1024-bin read needs a third transform, and
    // it now takes in the roughly 624 frames mixed by the second advance.
    audio.beginFrame();
    ASSERT_TRUE(audio.spectrum(second));
    EXPECT_EQ(audio.spectrumTransforms(), 3u);
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace rodovia
