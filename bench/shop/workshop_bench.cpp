// One frame of the workshop scene with every family entered: the wheel shop's ten writes and
// sixty wheels, the workshop's 76 writes, 76 mirrors and six previews, the wallet and the rest
// of the frame loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "game/shop/Oficina.h"
#include "game/state/DataGame.h"

namespace {

using namespace rodovia;

void BM_WorkshopFrame(benchmark::State& state) {
    DataGame::initialiseClass();
    GameOptions o;
    o.assetsDir = RODOVIA_ASSETS_DIR;
    o.prefsPath = ":memory:";
    o.locale = "en_US";
    o.echoLog = false;
    std::unique_ptr<World> world = makeGameWorld(o);
    if (auto err = world->loadSceneNow("workshop")) {
        state.SkipWithError(err->c_str());
        return;
    }
    world->frame(1.0f / 60);
    auto* oficina = world->findById("workshop")->getComponent<Oficina>();
    for (const char* op : {"EntrarAdesivos", "EntrarAdesivosP1", "EntrarAdesivosP2",
                           "EntrarAdesivosP3", "EntrarPx", "EntrarAerofolio"}) {
        world->callOperation(*oficina, op);
    }
    DataGame::Dinheiro = 1e6f;
    world->callOperation(*oficina, "ComprarAdesivos");
    for (int i = 0; i < 3; ++i) world->frame(1.0f / 60);

    for (auto _ : state) world->frame(1.0f / 60);

    if (world->log().errorCount() != 0) state.SkipWithError("the workshop frame logged errors");
}
BENCHMARK(BM_WorkshopFrame);

}  // namespace
