// World-space queries at the bottom of a deep hierarchy: asked again with nothing moved (what
// most frames do), and asked after the root moved (every cached pose below it goes stale).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"

namespace rodovia {
namespace {

struct Chain {
    std::vector<std::unique_ptr<SceneObject>> objects;
    explicit Chain(int depth) {
        for (int i = 0; i < depth; ++i) {
            objects.push_back(std::make_unique<SceneObject>("Link"));
            SceneObject& o = *objects.back();
            if (i > 0) o.setParent(objects[static_cast<size_t>(i - 1)].get(), false);
            o.transform.localPosition = {0.1f, 0.2f, 0.3f};
            o.transform.localRotation = Quaternion::euler(1, 2, 3);
        }
    }
    Transform& root() { return objects.front()->transform; }
    Transform& leaf() { return objects.back()->transform; }
};

void BM_DeepLeafQuery(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(chain.leaf().position());
        benchmark::DoNotOptimize(chain.leaf().rotation());
    }
}
BENCHMARK(BM_DeepLeafQuery)->Arg(8)->Arg(32)->Arg(128);

void BM_DeepLeafQueryAfterRootMoved(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        chain.root().localPosition = {x, 0, 0};
        benchmark::DoNotOptimize(chain.leaf().position());
        benchmark::DoNotOptimize(chain.leaf().rotation());
    }
}
BENCHMARK(BM_DeepLeafQueryAfterRootMoved)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
}  // namespace rodovia
