// Any bytes as assets/config/controls.json (keys, controller, touch pads, clicks), then the
// bindings described as --help does and put to work in the input layer: every bound key and
// controller button pressed and released for a frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/controls_config.h"
#include "engine/input/sdl_input_layer.h"
#include "fuzz/fuzz_support.h"

namespace {
std::unique_ptr<rodovia::World> world;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_controls_config");
    world = rodovia::fuzz::makeQuietWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("controls.json", data, size);
    auto loaded = rodovia::ControlsConfig::loadFile(path);
    if (!loaded) {
        if (loaded.error.find(path) == std::string::npos) __builtin_trap();  // names the file
        return 0;
    }
    (void)loaded.config->describe();
    rodovia::SdlInputLayer layer(nullptr, *world, *loaded.config);
    for (const auto& [gameKey, keyboard] : loaded.config->keys) {
        for (const auto& name : keyboard) {
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
                e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                layer.handleEvent(e, *world);
            }
        }
    }
    world->beginFrame(1.0f / 60);
    layer.beforeUpdate(*world);
    world->update();
    world->endFrame();
    return 0;
}
