// Any bytes as assets/config/component_defaults.json, then one component of every type made
// with the defaults it accepted.
#include <cstddef>
#include <cstdint>

#include "app/game_setup.h"
#include "engine/meta/type_registry.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_component_defaults");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("component_defaults.json", data, size);
    rodovia::TypeRegistry registry;
    rodovia::registerAllTypes(registry);
    (void)rodovia::loadComponentDefaults(registry, path);
    for (const auto& type : registry.types()) (void)registry.create(*type);
    return 0;
}
