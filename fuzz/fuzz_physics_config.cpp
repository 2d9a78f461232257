// Any bytes as assets/config/physics.json (the layer names and the pairs that never touch).
#include <cstddef>
#include <cstdint>

#include "engine/physics/layer_matrix.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_physics_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("physics.json", data, size);
    auto loaded = rodovia::LayerMatrix::loadFile(path);
    if (loaded) {
        for (int a = 0; a < rodovia::LayerMatrix::kLayerCount; ++a) (void)loaded.matrix->mask(a);
    }
    return 0;
}
