// The scene loader on any bytes as a scene file: it refuses what is malformed with a message,
// and never crashes, aborts or hangs.
#include <cstddef>
#include <cstdint>

#include "app/game_setup.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_scene_load");
    (void)rodovia::gameRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("scene.json", data, size);
    auto loaded = rodovia::loadSceneFile(path, rodovia::gameRegistry());
    (void)loaded;
    return 0;
}
