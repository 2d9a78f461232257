// Any bytes as a runner script, read and played on the garage scene (a script may load other
// scenes). Dumps go to the scratch folder, and a script that asks for more frames than a short
// run is skipped: length is the runner's own limit to enforce, not the point of this target.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runner/script_runner.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr long long kMostFrames = 600;

// Every dump of the script goes to one file in the scratch folder; returns the frames asked.
long long confine(nlohmann::json& script, const std::string& dumpPath) {
    nlohmann::json* steps = script.is_array() ? &script : nullptr;
    if (script.is_object() && script.contains("steps")) steps = &script["steps"];
    if (!steps || !steps->is_array()) return 0;
    long long frames = 0;
    for (auto& step : *steps) {
        if (!step.is_object()) continue;
        if (step.contains("dump") && step["dump"].is_string()) step["dump"] = dumpPath;
        if (step.contains("frames") && step["frames"].is_number()) {
            double n = step["frames"].get<double>();
            // Anything at or past the bound counts as past it, so that the script is skipped.
            frames += n > 0 && n <= kMostFrames ? static_cast<long long>(n) : kMostFrames + 1;
        }
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_script");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("script.json", data, size);
    nlohmann::json script;
    if (rodovia::readScriptFile(path, script)) return 0;
    std::string dumpPath = (rodovia::fuzz::scratch() / "dump.json").string();
    if (confine(script, dumpPath) > kMostFrames) return 0;
    {
        auto world = rodovia::fuzz::makeQuietWorld();
        if (world->loadSceneNow("garage")) __builtin_trap();  // the shipped scene must load
        rodovia::ScriptRunner runner(*world);
        runner.setDumpPath(dumpPath);
        (void)runner.run(script);
        world->shutdown();
    }
    rodovia::fuzz::clearScratch();
    return 0;
}
