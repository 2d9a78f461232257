// The cost of mixing one device block (1024 stereo frames, 21 ms of sound) on the audio thread,
// for a truck's worth of voices, at pitch 1 and at a pitch that reads between samples.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/voice_mixer.h"

namespace {

void BM_MixBlock(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    const double pitch = static_cast<double>(state.range(1)) / 100.0;
    constexpr std::size_t kFrames = 1024;
    std::vector<float> clip(48000 * 2);
    for (std::size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
    rodovia::VoiceMixer mixer(2);
    mixer.resize(voices);
    for (std::size_t v = 0; v < voices; ++v) mixer.play(v, clip.data(), 48000, true, 64, pitch);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Args({8, 100})->Args({8, 137})->Args({32, 137});

}  // namespace
