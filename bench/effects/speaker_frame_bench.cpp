// One frame of the speaker cone: 100 bands over a 1024-bin spectrum of a playing mix, the
// frame's transform included. Goal: at most 50 µs.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/game_setup.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/effects/AudioSourceGetSpectrumDataExample.h"

namespace rodovia {
namespace {

void BM_SpeakerFrame(benchmark::State& state) {
    // Set before makeGameWorld() so that it is already in place when the world's audio is made.
    setenv("RODOVIA_AUDIO", "headless", 1);
    GameOptions options;
    options.prefsPath = ":memory:";
    options.echoLog = false;
    auto world = makeGameWorld(options);
    SceneObject& box = world->createObject("Speaker");
    SceneObject& cone = world->createObject("Cone", &box);
    auto& speaker = world->addComponent<AudioSourceGetSpectrumDataExample>(box);
    speaker.speaker.reset(&cone);
    SceneObject& radio = world->createObject("Radio");
    auto& music = world->addComponent<AudioSource>(radio);
    music.clip = "sounds/music_loop.wav";
    music.loop = true;
    // Lets the components start and the music get going, so that the timed loop does not include
    // the start.
    for (int i = 0; i < 10; ++i) world->frame(1.0f / 60);
    // An error here marks the run as skipped, and the timed loop then makes no passes.
    if (world->log().errorCount() != 0) state.SkipWithError("the scene did not start cleanly");

    AudioSystem& audio = world->system<AudioSceneSystem>()->audio();
    for (auto _ : state) {
        // Only the audio frame and the component's tick run here, not a whole world frame, so the
        // rest of the scene stays out of the time.
        audio.beginFrame();
        speaker.onTick();
        benchmark::DoNotOptimize(cone.transform.localPosition);
    }
    // A running total for the audio system, not a figure per pass.
    state.counters["transforms"] = static_cast<double>(audio.spectrumTransforms());
}
BENCHMARK(BM_SpeakerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rodovia
