// The cost of mixing one frame of the headless mix against the frame's length: a long frame
// (up to the runner's 60 s) must cost about as much as the history it can fill.
#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/headless_audio_system.h"

namespace {

void BM_AdvanceOneFrame(benchmark::State& state) {
    rodovia::HeadlessAudioSystem audio;
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                     static_cast<double>(i) / 48000));
    }
    const auto clip = audio.makeClip(tone, 48000, 1, "tone");
    for (int i = 0; i < 4; ++i) {
        const auto source = audio.createSource();
        audio.setClip(source, clip.clip);
        audio.setLoop(source, true);
        audio.play(source);
    }
    const double seconds = static_cast<double>(state.range(0)) / 1000.0;
    for (auto _ : state) {
        audio.advance(seconds);
        benchmark::DoNotOptimize(audio.mixedFrames());
    }
}
// Frame lengths in milliseconds: a normal frame, a stall, and the longest a script may ask for.
BENCHMARK(BM_AdvanceOneFrame)->Arg(17)->Arg(1000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
