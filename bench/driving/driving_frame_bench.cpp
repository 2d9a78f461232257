// One frame of the driving test scene: every component's hooks and one physics step, with the
// truck under throttle and steering so that the vehicle and the cameras do their full work.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"

namespace rodovia {
namespace {

void BM_DrivingFrame(benchmark::State& state) {
    GameOptions o;
    o.prefsPath = ":memory:";
    o.locale = "en_US";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    installInput(*world);
    if (auto err = world->loadSceneNow("driving")) {
        state.SkipWithError(err->c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) world->frame(0.02f);  // settled on the wheels
    world->input().setKeyHeld("w", true);
    world->input().setKeyHeld("d", true);
    for (auto _ : state) {
        world->frame(0.02f);  // exactly one fixed step per frame
    }
    if (world->log().errorCount() != 0) state.SkipWithError("the scene logged errors");
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rodovia
