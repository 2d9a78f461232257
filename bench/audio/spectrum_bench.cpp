// The cost of one frame's spectrum: snapshot of the mix history plus one 2048-point real FFT.
#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/headless_audio_system.h"

namespace {

void BM_Spectrum1024(benchmark::State& state) {
    rodovia::HeadlessAudioSystem audio;
    // One second at 440 Hz holds 440 whole cycles, so the loop joins without a jump.
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                     static_cast<double>(i) / 48000));
    }
    const auto clip = audio.makeClip(tone, 48000, 1, "tone");
    const auto source = audio.createSource();
    audio.setClip(source, clip.clip);
    audio.setLoop(source, true);
    audio.play(source);
    // Puts sound in the history before timing; at 48000 samples a second 0.1 s is 4800, more than
    // the 2048 of one transform.
    audio.advance(0.1);
    std::vector<float> spectrum(1024);
    for (auto _ : state) {
        // Opens a new audio frame for each pass; the mix does not advance, so the same sound is
        // measured each time.
        audio.beginFrame();
        audio.spectrum(spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}
BENCHMARK(BM_Spectrum1024);

}  // namespace
