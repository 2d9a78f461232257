// Any bytes as assets/config/input.json (the named axes), then the axes defined and read.
#include <cstddef>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/input/input_config.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_input_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("input.json", data, size);
    auto loaded = rodovia::InputConfig::loadFile(path);
    // A refused file is a normal outcome and simply ends the run. For an accepted one a fresh
    // Input is made, so axes defined by one run cannot carry over into the next.
    if (loaded) {
        rodovia::Input input;
        input.defineAxes(loaded.config->axes);
        for (const auto& axis : loaded.config->axes) (void)input.axis(axis.name);
    }
    return 0;
}
