// The world a player drives, without drawing: one frame of the map with the truck driving a
// GPS route and the traffic about it (the default 20 vehicles, and 100); loading the map, at
// once and in the background as the loading screen does; and the autopilot's whole journey,
// whose speed against real time is the counter "x_real_time".
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "app/game_setup.h"
#include "app/journey/journey.h"
#include "app/journey/pilot.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scene_load_handle.h"
#include "engine/ui/button.h"
#include "game/flow/Configuracoes.h"
#include "game/navigation/GPS.h"
#include "game/navigation/SeletorDestino.h"
#include "game/state/DataGame.h"
#include "game/world/GeradorTrafego.h"

namespace rodovia {
namespace {

std::unique_ptr<World> gameWorld() {
    DataGame::initialiseClass();
    GameOptions o;
    o.prefsPath = ":memory:";
    o.locale = "en_US";
    o.echoLog = false;
    return makeGameWorld(o);
}

// The truck (`truckIndex` of the garage) on its way to town 2, steered by the autopilot's pilot.
struct Drive {
    explicit Drive(int traffic, int truckIndex = 0) : world(gameWorld()) {
        DataGame::TrucksFloat[truckIndex] = 1.0f;
        DataGame::TruckIndex = truckIndex;
        if (auto err = world->loadSceneNow("world")) throw std::runtime_error(*err);
        world->findById("settings")->getComponent<Configuracoes>()->Trafego = traffic;
        world->frame(0.02f);
        world->findById("start" + std::to_string(truckIndex))->getComponent<Button>()->click();
        for (int i = 0; i < 50; ++i) world->frame(0.02f);
        truck = world->findById("truck");
        gps = world->findById("gps")->getComponent<GPS>();
        route();
    }
    void route() {
        next = (next + 1) % 3;  // towards each depot in turn
        world->findById("destinations")->getComponent<SeletorDestino>()->Escolher(3 + next);
    }
    void frame() {
        path.clear();
        for (int n : gps->rota) path.push_back(gps->search().posicao(n));
        PilotInput in;
        auto& vehicle = *truck->getComponent<VehicleController>();
        in.position = truck->transform.position();
        in.forward = truck->transform.forward();
        in.speed = vehicle.forwardSpeed();
        in.wheelbase = vehicle.wheelbase();
        in.maxSteer = vehicle.steerLock();
        in.path = path;
        in.stopAtEnd = false;
        vehicle.setCommand(Pilot().drive(in));
        world->frame(0.02f);  // exactly one physics step
        if (gps->rota.size() < 2) route();
    }

    std::unique_ptr<World> world;
    SceneObject* truck = nullptr;
    GPS* gps = nullptr;
    std::vector<Vector3> path;
    int next = 0;
};

void mapFrames(benchmark::State& state, int truckIndex) {
    const int traffic = static_cast<int>(state.range(0));
    Drive d(traffic, truckIndex);
    for (int i = 0; i < 200; ++i) d.frame();  // the traffic is out and about
    for (auto _ : state) d.frame();
    const int vehicles = d.world->findById("traffic")->getComponent<GeradorTrafego>()->Veiculos;
    state.counters["traffic"] = vehicles;
    if (d.world->log().errorCount() != 0) state.SkipWithError("the map logged errors");
}
void BM_MapFrame(benchmark::State& state) { mapFrames(state, 0); }
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with a tanker rig: the trailer a body of its own on the fifth wheel.
void BM_MapFrameRig(benchmark::State& state) { mapFrames(state, 12); }
BENCHMARK(BM_MapFrameRig)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_MapLoadNow(benchmark::State& state) {
    auto world = gameWorld();
    for (auto _ : state) {
        if (auto err = world->loadSceneNow("world")) state.SkipWithError(err->c_str());
    }
}
BENCHMARK(BM_MapLoadNow)->Unit(benchmark::kMillisecond);

// From the request to the map in place, polled each frame the way the loading screen runs.
void BM_MapLoadInBackground(benchmark::State& state) {
    auto world = gameWorld();
    if (auto err = world->loadSceneNow("start")) state.SkipWithError(err->c_str());
    for (auto _ : state) {
        auto handle = world->loadSceneInBackground("world");
        while (world->sceneName() != "world") {
            world->frame(1.0f / 60);
            if (world->sceneName() != "world")
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        world->loadSceneNow("start");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapLoadInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Journey(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto world = gameWorld();
        JourneyResult r = playJourney(*world);
        if (!r.ok()) state.SkipWithError(r.failure.c_str());
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Journey)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace rodovia
