// One windowed frame of a scene at 1280x720: the World's frame, the 3D drawing and the swap,
// waited for with glFinish (the offscreen driver's swaps do not wait). Counters: the median
// frame, draw calls and triangles per frame, resident memory after the frames; the "nodraw"
// runs are the same frames with drawing switched off. Runs on SDL's offscreen driver unless a
// display is set (then under X, e.g. xvfb-run -a -s "-screen 0 1280x720x24").
//
// BM_StartupToFirstFrame starts the game's executable and reads how long its first frame took
// to reach the screen (the process's own clock, from main to the first swap) and the wall time
// until it quit after that frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/windowed_app.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runner/script_runner.h"
#include "engine/window/gl.h"
#include "engine/window/window.h"
#include "game/state/DataGame.h"

namespace {

using Clock = std::chrono::steady_clock;

double residentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

void BM_RenderFrame(benchmark::State& state, const char* scene, bool draw,
                    const char* script = nullptr) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rodovia::WindowSettings ws;
    ws.hidden = true;
    ws.vsync = false;
    if (const char* v = std::getenv("RODOVIA_BENCH_SIZE"))
        std::sscanf(v, "%dx%d", &ws.width, &ws.height);
    auto window = rodovia::Window::open(ws);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    auto renderer = rodovia::GlRenderer::create((*window)->shaderPreamble());
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    rodovia::DataGame::initialiseClass();
    rodovia::GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = rodovia::makeGameWorld(o);
    world->addSystem(**renderer);
    if (world->loadSceneNow(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    if (script) {
        rodovia::ScriptRunner runner(*world);
        if (auto err = runner.run(nlohmann::json::parse(script))) {
            state.SkipWithError(err->c_str());
            return;
        }
    }
    (*renderer)->setDrawing(draw);
    if (const char* v = std::getenv("RODOVIA_BENCH_SHADOW_SIZE")) {
        (*renderer)->settings.shadowMapSize = std::atoi(v);
        (*renderer)->settings.shadows = std::atoi(v) > 0;
    }
    rodovia::WindowedApp app(*world, **window, **renderer);
    for (int i = 0; i < 30; ++i) app.frame(1.0f / 60);
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = Clock::now();
        app.frame(1.0f / 60);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["draw_calls"] = (*renderer)->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>((*renderer)->stats().triangles);
    state.counters["rss_MB"] = residentMegabytes();
    world->removeSystem(**renderer);
}

BENCHMARK_CAPTURE(BM_RenderFrame, loading, "loading", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, garage, "garage", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, garage_nodraw, "garage", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, workshop, "workshop", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, workshop_nodraw, "workshop", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, driving, "driving", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, driving_nodraw, "driving", false)->Unit(benchmark::kMillisecond);
// The map: three towns, highways and traffic, seen from the garage in town 1.
BENCHMARK_CAPTURE(BM_RenderFrame, map, "world", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, map_nodraw, "world", false)->Unit(benchmark::kMillisecond);
// The map's driving frame: the truck on the road in town 1 with the traffic about.
BENCHMARK_CAPTURE(BM_RenderFrame, map_driving, "world", true,
                  R"([{"frames": 2}, {"click": "start0"}, {"frames": 60}])")
    ->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string env = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")
                                ? ""
                                : "SDL_VIDEODRIVER=offscreen ";
    const std::string cmd = env + "'" RODOVIA_EXE
                                  "' --frames 1 --prefs :memory: --quiet --report-startup "
                                  "2>/dev/null";
    std::vector<double> firstFrame;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start the game");
            return;
        }
        char line[256];
        double value = -1;
        while (std::fgets(line, sizeof line, p)) {
            std::sscanf(line, "first frame shown %lf ms", &value);
        }
        if (pclose(p) != 0 || value < 0) {
            state.SkipWithError("the game did not report its first frame");
            return;
        }
        firstFrame.push_back(value);
    }
    std::sort(firstFrame.begin(), firstFrame.end());
    state.counters["first_frame_ms"] = firstFrame[firstFrame.size() / 2];
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
