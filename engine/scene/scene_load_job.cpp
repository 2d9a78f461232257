#include "engine/scene/scene_load_job.h"

#include <fmt/format.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rodovia {

void SceneLoadHandle::report(float progress) {
    float clamped = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
    float seen = progress_.load(std::memory_order_relaxed);
    while (clamped > seen &&
           !progress_.compare_exchange_weak(seen, clamped, std::memory_order_release)) {
    }
}

void SceneLoadHandle::finish(bool failed) {
    failed_.store(failed, std::memory_order_release);
    if (!failed) progress_.store(1, std::memory_order_release);
    done_.store(true, std::memory_order_release);
}

struct FileSceneLoadJob::Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result<LoadedScene>> result;  // set once by the worker
    std::atomic<bool> ready{false};
};

namespace {

Result<LoadedScene> loadOnWorker(const std::string& path, const TypeRegistry& registry,
                                 const ComponentDefaults* defaults, SceneLoadHandle& handle) {
    auto scene = loadSceneFile(
        path, registry,
        [&handle](SceneLoadStage stage) {
            handle.report(stage == SceneLoadStage::Read ? kSceneReadProgress
                                                        : kSceneParsedProgress);
        },
        defaults);
    // The objects are built apart from any World: no hook runs and nothing shared is written.
    if (scene) handle.report(kSceneBuiltProgress);
    return scene;
}

}  // namespace

FileSceneLoadJob::FileSceneLoadJob(std::string sceneName, std::string path,
                                   const TypeRegistry& registry,
                                   std::shared_ptr<const ComponentDefaults> defaults)
    : handle_(std::make_shared<SceneLoadHandle>(std::move(sceneName))),
      shared_(std::make_shared<Shared>()) {
    // Detached: joining would make the main thread wait for the worker to be scheduled once
    // more just to exit. After `ready` the worker touches only what it shares with the job.
    std::thread([shared = shared_, handle = handle_, path = std::move(path), &registry,
                 defaults = std::move(defaults)] {
        auto result = loadOnWorker(path, registry, defaults.get(), *handle);
        std::lock_guard lock(shared->mutex);
        shared->result.emplace(std::move(result));
        shared->ready.store(true, std::memory_order_release);
        shared->done.notify_all();
    }).detach();
}

FileSceneLoadJob::~FileSceneLoadJob() {
    // The worker reads the registry until it is ready; the registry may end after the job.
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return shared_->ready.load(std::memory_order_acquire); });
}

std::optional<Result<LoadedScene>> FileSceneLoadJob::poll() {
    if (!shared_->ready.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->result, std::nullopt);
}

}  // namespace rodovia
