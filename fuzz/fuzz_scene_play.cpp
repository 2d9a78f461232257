// Any bytes as a scene file, loaded into a game World and played: a few frames with keys, the
// pointer and the axes, then every button clicked in turn with a frame after each click, then
// the state dumped.
#include <cstddef>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kFramesFirst = 3;
constexpr size_t kMostClicks = 64;  // enough for the shipped scenes (the garage has 48)
constexpr float kFrameTime = 1.0f / 60.0f;

// The n-th button of the scene, found afresh: a click may destroy objects or load a scene.
rodovia::Button* nthButton(rodovia::World& world, size_t n) {
    for (const auto& object : world.objects()) {
        if (auto* b = object->getComponent<rodovia::Button>()) {
            if (n-- == 0) return b;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_scene_play");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("scene.json", data, size);
    {
        auto world = rodovia::fuzz::makeQuietWorld();
        if (!world->loadSceneNow(path)) {
            // The player's inputs first: money keys, driving keys, the pointer and the axes.
            rodovia::Input& in = world->input();
            in.pressKey("e");
            in.setKeyHeld("w", true);
            in.setKeyHeld("d", true);
            in.setPointer(true, {640, 360, 0});
            in.setAxis("Mouse X", 1.0f);
            in.setAxis("Mouse ScroolWheel", 1.0f);
            world->frame(kFrameTime);
            in.pressKey("t");
            in.setKeyHeld("w", false);
            in.setKeyHeld("s", true);
            in.setKeyHeld("space", true);
            in.setPointer(false, {0, 0, 0});
            for (int i = 1; i < kFramesFirst; ++i) world->frame(kFrameTime);
            for (size_t n = 0; n < kMostClicks; ++n) {
                rodovia::Button* button = nthButton(*world, n);
                if (!button) break;
                button->click();
                world->frame(kFrameTime);
            }
            rodovia::fuzz::playAndDump(*world, 1);
        }
        world->shutdown();
    }
    rodovia::fuzz::clearScratch();
    return 0;
}
