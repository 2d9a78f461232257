// Any bytes as assets/config/component_defaults.json, then one component of every type made
// with the defaults it accepted.
#include <cstddef>
#include <cstdint>

#include "app/game_setup.h"
#include "engine/meta/component_defaults.h"
#include "engine/meta/type_registry.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_component_defaults");
    (void)rodovia::gameRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("component_defaults.json", data, size);
    const rodovia::TypeRegistry& registry = rodovia::gameRegistry();
    rodovia::ComponentDefaults defaults;
    if (defaults.loadFile(path, registry)) return 0;
    for (const auto& type : registry.types()) (void)registry.create(*type, &defaults);
    return 0;
}
