// One fixed step of a small driving scene: a dynamic truck-sized box rolling along a ground
// slab through three trigger volumes, with the trigger query included.
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"

namespace rodovia {
namespace {

void BM_PhysicsStep(benchmark::State& state) {
    PhysicsWorld world;
    BodyDesc ground;
    ground.colliders = {Collider::box({500, 0.5f, 500})};
    ground.position = {0, -0.5f, 0};
    (void)world.createBody(ground);

    BodyDesc truck;
    truck.kind = BodyKind::Dynamic;
    truck.mass = 8000;
    truck.colliders = {Collider::box({1.25f, 1.5f, 4}, {0, 1.5f, 0})};
    truck.friction = 0;  // slides, so it keeps crossing volumes instead of stopping
    BodyId id = world.createBody(truck).id;

    for (float z : {20.0f, 60.0f, 100.0f}) {
        BodyDesc t;
        t.trigger = true;
        t.colliders = {Collider::box({6, 3, 2})};
        t.position = {0, 2, z};
        (void)world.createBody(t);
    }

    size_t events = 0;
    int n = 0;
    for (auto _ : state) {
        // Back to the start every 12 s of simulated time, so the truck always has volumes
        // ahead, some steps inside one and some between them.
        if (n++ % 600 == 0) {
            world.setPosition(id, {0, 0.01f, 0});
            world.setLinearVelocity(id, {0, 0, 10});
        }
        world.step(0.02f);
        events += world.triggerEvents().size();
    }
    // Trigger events per step, to show the scene really crosses its volumes.
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
}  // namespace rodovia
