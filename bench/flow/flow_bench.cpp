// What scene flow costs the main thread: a background load of the biggest scene while the
// garage keeps running, and one GUI pass of the frame-rate overlay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/scene/scene_load_handle.h"
#include "game/flow/FPSDisplay.h"
#include "game/state/DataGame.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<rodovia::World> makeWorld() {
    rodovia::GameOptions o;
    o.prefsPath = ":memory:";
    o.locale = "en_US";
    o.echoLog = false;
    return rodovia::makeGameWorld(o);
}

std::string biggestScene() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(rodovia::defaultAssetsDir()) / "scenes";
    std::string best;
    std::uintmax_t size = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".json" && e.file_size() > size) {
            size = e.file_size();
            best = e.path().stem().string();
        }
    }
    return best;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Each frame of the load is timed whole (the garage's hooks included), so the longest one
// bounds the loader's main-thread slice; the frame that switches is also shown on its own, and
// the frame after it (the new scene's create and start hooks) apart.
void backgroundLoad(benchmark::State& state, const std::string& scene) {
    double longest = 0, startCall = 0, switchFrame = 0, total = 0, firstFrame = 0;
    for (auto _ : state) {
        rodovia::DataGame::initialiseClass();
        auto world = makeWorld();
        if (world->loadSceneNow("garage")) {
            state.SkipWithError("the garage does not load");
            return;
        }
        world->frame(1.0f / 60);
        const auto start = Clock::now();
        auto handle = world->loadSceneInBackground(scene);
        startCall = std::max(startCall, ms(Clock::now() - start));
        longest = std::max(longest, startCall);
        while (!handle->isDone()) {
            const auto f = Clock::now();
            world->frame(1.0f / 60);
            const double took = ms(Clock::now() - f);
            longest = std::max(longest, took);
            if (handle->isDone())
                switchFrame = std::max(switchFrame, took);
            else
                std::this_thread::yield();
        }
        const auto end = Clock::now();
        if (handle->failed() || world->sceneName() != scene) {
            state.SkipWithError(("the scene " + scene + " did not load").c_str());
            return;
        }
        total = std::max(total, ms(end - start));
        const auto f = Clock::now();
        world->frame(1.0f / 60);
        firstFrame = std::max(firstFrame, ms(Clock::now() - f));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["start_call_ms"] = startCall;
    state.counters["switch_frame_ms"] = switchFrame;
    state.counters["longest_slice_ms"] = longest;
    state.counters["whole_load_max_ms"] = total;
    state.counters["first_frame_after_ms"] = firstFrame;
}

// The road scene (while it is being written, the biggest scene there is, too).
const bool registered = [] {
    std::vector<std::string> scenes;
    if (std::filesystem::exists(std::filesystem::path(rodovia::defaultAssetsDir()) / "scenes" /
                                "road.json")) {
        scenes.push_back("road");
    }
    const std::string biggest = biggestScene();
    if (std::find(scenes.begin(), scenes.end(), biggest) == scenes.end()) scenes.push_back(biggest);
    for (const auto& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_BackgroundLoad/" + scene).c_str(), backgroundLoad, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    return true;
}();

void BM_FpsOverlay(benchmark::State& state) {
    auto world = makeWorld();
    auto& overlay = world->addComponent<rodovia::FPSDisplay>(world->createObject("Overlay"));
    world->screen() = rodovia::Screen{1920, 1080};
    for (int i = 0; i < 100; ++i) world->frame(0.0167f);
    for (auto _ : state) {
        world->gui().beginPass();
        overlay.onGui();
        benchmark::DoNotOptimize(world->gui().drawnAt(0).text.data());
    }
}
BENCHMARK(BM_FpsOverlay);

}  // namespace
