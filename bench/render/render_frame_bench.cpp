// One windowed frame of a scene at 1280x720: the World's frame, the 3D drawing and the swap,
// waited for with glFinish (the offscreen driver's swaps do not wait). Counters: the median
// frame, draw calls and triangles per frame (the GUI's draw commands too, in gui_draw_calls),
// the render scale, heap allocations per frame (the whole frame, and the renderer's own draw
// alone), resident memory after the frames; the "nodraw" runs are the same frames with drawing
// switched off, the "_gui" ones add the game's interface layers as the game runs them, and
// "road" is the map with the truck driving. The loading screen is measured while it shows (it
// is loaded again, untimed, whenever it has finished). RODOVIA_BENCH_QUALITY (low, medium,
// high) picks the graphics quality, RODOVIA_BENCH_SCALE a fixed render scale. Runs on SDL's
// offscreen driver unless a display is set (then under X, e.g.
// xvfb-run -a -s "-screen 0 1280x720x24").
//
// BM_StartupToFirstFrame starts the game's executable and reads how long its first frame took
// to reach the screen (the process's own clock, from main to the first swap) and the wall time
// until it quit after that frame.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "app/windowed_app.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/button.h"
#include "engine/window/gl.h"
#include "engine/window/window.h"
#include "game/state/DataGame.h"

// Every heap allocation of this program is counted.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Kept out of line: inlined, GCC pairs the malloc inside with the sized delete and reports a
// mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

struct Variant {
    const char* scene;
    bool draw = true;
    bool gui = false;
    bool road = false;  // the map with the truck started and driving off
};

int guiDrawCalls() {
    const ImDrawData* d = ImGui::GetCurrentContext() ? ImGui::GetDrawData() : nullptr;
    if (!d || !d->Valid) return 0;
    int n = 0;
    for (int i = 0; i < d->CmdListsCount; ++i) n += d->CmdLists[i]->CmdBuffer.Size;
    return n;
}

void BM_RenderFrame(benchmark::State& state, Variant v) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rodovia::WindowSettings ws;
    ws.hidden = true;
    ws.vsync = false;
    if (const char* e = std::getenv("RODOVIA_BENCH_SIZE"))
        std::sscanf(e, "%dx%d", &ws.width, &ws.height);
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
    int quality = 2;
    if (const char* e = std::getenv("RODOVIA_BENCH_QUALITY"))
        quality = std::strcmp(e, "low") == 0 ? 0 : std::strcmp(e, "medium") == 0 ? 1 : 2;
    world->prefs().setInt("Config.Qualidade", quality);  // the settings component applies it
    (*renderer)->settings.quality = static_cast<rodovia::RenderQuality>(quality);
    if (const char* e = std::getenv("RODOVIA_BENCH_SCALE"))
        (*renderer)->settings.renderScale = static_cast<float>(std::atof(e));
    if (world->loadSceneNow(v.scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    (*renderer)->setDrawing(v.draw);
    if (const char* e = std::getenv("RODOVIA_BENCH_SHADOW_SIZE")) {
        (*renderer)->settings.shadowMapSize = std::atoi(e);
        (*renderer)->settings.shadows = std::atoi(e) > 0;
    }
    rodovia::WindowedApp app(*world, **window, **renderer);
    rodovia::InterfaceLayers interface;
    if (v.gui) {
        interface = rodovia::makeInterfaceLayers((*window)->handle(), *world);
        for (rodovia::WindowLayer* layer : interface.list()) app.addLayer(*layer);
    }
    const bool loading = std::strcmp(v.scene, "loading") == 0;
    if (v.road) {
        app.frame(1.0f / 60);
        if (auto* start = world->findById("start0");
            start && start->getComponent<rodovia::Button>())
            start->getComponent<rodovia::Button>()->click();
    }
    for (int i = 0; i < (loading ? 2 : 30); ++i) app.frame(1.0f / 60);
    glFinish();
    std::vector<double> ms;
    ms.reserve(1 << 16);
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (loading && world->sceneName() != "loading") {
            state.PauseTiming();
            if (world->loadSceneNow("loading"))
                state.SkipWithError("the loading screen did not load");
            app.frame(1.0f / 60);
            glFinish();
            state.ResumeTiming();
        }
        const long long before = gAllocations.load();
        auto start = Clock::now();
        app.frame(1.0f / 60);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        allocations += gAllocations.load() - before;
        ++frames;
    }
    // The renderer's own draw of the same world, alone: a steady frame allocates nothing.
    const long long before = gAllocations.load();
    for (int i = 0; i < 10; ++i) (*renderer)->onRender(*world);
    const double rendererAllocations = static_cast<double>(gAllocations.load() - before) / 10;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["draw_calls"] = (*renderer)->stats().drawCalls;
    state.counters["gui_draw_calls"] = guiDrawCalls();
    state.counters["triangles"] = static_cast<double>((*renderer)->stats().triangles);
    state.counters["scale"] = (*renderer)->stats().renderScale;
    state.counters["frame_allocs"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["render_allocs"] = rendererAllocations;
    state.counters["rss_MB"] = residentMegabytes();
    interface = {};
    world->removeSystem(**renderer);
}

BENCHMARK_CAPTURE(BM_RenderFrame, loading, Variant{"loading"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, loading_gui, Variant{"loading", true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, garage, Variant{"garage"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, garage_gui, Variant{"garage", true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, garage_nodraw, Variant{"garage", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, workshop, Variant{"workshop"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, workshop_gui, Variant{"workshop", true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, workshop_nodraw, Variant{"workshop", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, driving, Variant{"driving"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, driving_gui, Variant{"driving", true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, driving_nodraw, Variant{"driving", false})
    ->Unit(benchmark::kMillisecond);
// The map: three towns, highways and traffic, seen from the garage in town 1, and on the road.
BENCHMARK_CAPTURE(BM_RenderFrame, map, Variant{"world"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, map_gui, Variant{"world", true, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, map_nodraw, Variant{"world", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, road, Variant{"world", true, false, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, road_gui, Variant{"world", true, true, true})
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
