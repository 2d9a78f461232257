// What the interface costs a frame: laying out the scene's widgets, and the whole GUI layer
// (layout, pointer, ImGui draw lists and their GL draw) on an ES 3.0 context of SDL's offscreen
// driver at 1280 x 720, for the garage (50 widgets, most hidden), the driving scene and the map.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "engine/core/world.h"
#include "engine/ui/widget_layout.h"

namespace rodovia {
namespace {

std::unique_ptr<World> gameWorld(const char* scene) {
    setenv("RODOVIA_AUDIO", "headless", 0);
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    world->loadSceneNow(scene);
    world->frame(1.0f / 60);
    return world;
}

// Laying out the scene's widgets, as the GUI layer does every frame (the World keeps the list of
// widgets: the map's 1216 objects are not walked). Goal on the map: at most 20 us.
void BM_GuiLayout(benchmark::State& state, const char* scene) {
    auto world = gameWorld(scene);
    const CanvasScaler scaler(1280, 720, 96);
    size_t widgets = 0;
    for (auto _ : state) {
        auto views = layoutWidgets(*world, scaler);
        widgets = views.size();
        benchmark::DoNotOptimize(views.data());
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK_CAPTURE(BM_GuiLayout, garage, "garage");
BENCHMARK_CAPTURE(BM_GuiLayout, driving, "driving");
BENCHMARK_CAPTURE(BM_GuiLayout, map, "world");

// An offscreen window with an ES 3.0 context, current while it lives.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The floor under the GUI's numbers: a clear and a finish.
void BM_ClearAndFinish(benchmark::State& state) {
    GlWindow gl;
    if (!gl.context) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearAndFinish)->Unit(benchmark::kMillisecond);

void BM_GuiLayerFrame(benchmark::State& state, const char* scene, bool pads) {
    GlWindow gl;
    if (!gl.context) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto world = gameWorld(scene);
    auto layers = makeInterfaceLayers(gl.window, *world);
    layers.input->setTouchPadMode(pads ? SdlInputLayer::TouchPadMode::Always
                                       : SdlInputLayer::TouchPadMode::Never);
    for (auto _ : state) {
        for (WindowLayer* l : layers.list()) l->beforeUpdate(*world);
        glClear(GL_COLOR_BUFFER_BIT);
        for (WindowLayer* l : layers.list()) l->draw(*world);
        glFinish();  // the offscreen driver does not pace swaps: time the drawing itself
    }
    state.counters["widgets"] = static_cast<double>(layers.gui->widgets().size());
}
BENCHMARK_CAPTURE(BM_GuiLayerFrame, garage, "garage", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuiLayerFrame, driving, "driving", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuiLayerFrame, drivingTouchPads, "driving", true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rodovia
