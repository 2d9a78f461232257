// Loading scenes with deep hierarchies: the loop and depth check and the linking must stay
// linear in the number of objects however the chains run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/meta/type_registry.h"
#include "engine/scene/scene_loader.h"

namespace {

using nlohmann::json;

// `chains` chains of `depth` objects each, every object the parent of the next.
json chains(int chainCount, int depth) {
    json objects = json::array();
    for (int c = 0; c < chainCount; ++c) {
        for (int d = 0; d < depth; ++d) {
            json o = {{"id", std::to_string(c) + "_" + std::to_string(d)}};
            if (d > 0) o["parent"] = std::to_string(c) + "_" + std::to_string(d - 1);
            objects.push_back(std::move(o));
        }
    }
    return {{"objects", std::move(objects)}};
}

void BM_LoadChains(benchmark::State& state) {
    const rodovia::TypeRegistry registry;
    const int depth = static_cast<int>(state.range(0));
    const json scene = chains(100000 / depth, depth);
    for (auto _ : state) {
        auto loaded = rodovia::loadSceneJson(scene, "chains.json", registry);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
// 100 000 objects as flat roots, as chains of 100, and as chains of the deepest allowed.
BENCHMARK(BM_LoadChains)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
