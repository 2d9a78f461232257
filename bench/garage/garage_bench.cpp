// One frame of the garage scene with all its components.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "game/state/DataGame.h"

namespace {

void BM_GarageFrame(benchmark::State& state) {
    rodovia::DataGame::initialiseClass();
    rodovia::GameOptions o;
    o.prefsPath = ":memory:";
    o.locale = "pt_BR";
    o.echoLog = false;
    auto world = rodovia::makeGameWorld(o);
    if (world->loadSceneNow("garage")) {
        state.SkipWithError("garage scene did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) world->frame(1.0f / 60);
    rodovia::DataGame::TruckIndex = 7;  // a locked truck: overlay, buy button and price shown
    for (auto _ : state) world->frame(1.0f / 60);
    if (world->log().errorCount() != 0) state.SkipWithError("the garage logged errors");
}
BENCHMARK(BM_GarageFrame);

}  // namespace
