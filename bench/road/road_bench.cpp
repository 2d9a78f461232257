// One frame of the road scene: every component's hooks, a fixed step of physics with its
// trigger query, and the wallet's save, with the truck driving through the toll barrier and
// the radar again and again.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/state/DataGame.h"

namespace rodovia {
namespace {

void BM_RoadFrame(benchmark::State& state) {
    DataGame::initialiseClass();
    GameOptions options;
    options.prefsPath = ":memory:";
    options.locale = "pt_BR";
    options.echoLog = false;
    auto world = makeGameWorld(options);
    if (auto err = world->loadSceneNow("road")) {
        state.SkipWithError(err->c_str());
        return;
    }
    world->frame(0.02f);
    SceneObject* truck = world->findById("truck");
    RigidBody* body = truck->getComponent<RigidBody>();
    // A paid toll, so the barrier swings open at every passage.
    SceneObject* booth = world->findById("tollBooth");
    world->callOperation(*booth->getComponent(*world->registry().find("Pedagio")), "CobrarPedagio");
    // Frames of exactly one fixed step each.
    size_t n = 0;
    for (auto _ : state) {
        // From z = 80 to past the radar at 25 m/s (90 km/h, fined): 6 s of driving.
        if (n++ % 300 == 0) {
            body->setPosition({0, 1.52f, 80});
            body->setVelocity({0, 0, 25});
        }
        world->frame(0.02f);
    }
    state.counters["money"] = DataGame::Dinheiro;
}
BENCHMARK(BM_RoadFrame);

}  // namespace
}  // namespace rodovia
