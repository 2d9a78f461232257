#pragma once
// Background loads that a test paces by hand: progress is whatever the test reports, and the
// scene file is read on the main thread once the test releases the loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_load_job.h"
#include "engine/scene/scene_loader.h"

namespace rodovia::testing {

class PacedLoads {
  public:
    // Makes every later background load of `world` a paced one.
    static std::shared_ptr<PacedLoads> install(World& world) {
        auto loads = std::make_shared<PacedLoads>();
        const TypeRegistry& registry = world.registry();
        world.setSceneLoadFactory(
            [loads, &registry](const std::string& name, const std::string& path) {
                auto job = std::make_unique<Job>(loads, name, path, registry);
                loads->handles.push_back(job->handle());
                return std::unique_ptr<SceneLoadJob>(std::move(job));
            });
        return loads;
    }

    void report(float progress) {
        for (auto& h : handles) h->report(progress);
    }
    void release() { released = true; }

    std::vector<std::shared_ptr<SceneLoadHandle>> handles;
    bool released = false;

  private:
    class Job : public SceneLoadJob {
      public:
        Job(std::shared_ptr<PacedLoads> loads, std::string name, std::string path,
            const TypeRegistry& registry)
            : loads_(std::move(loads)),
              handle_(std::make_shared<SceneLoadHandle>(std::move(name))),
              path_(std::move(path)),
              registry_(registry) {}
        const std::shared_ptr<SceneLoadHandle>& handle() const override { return handle_; }
        std::optional<Result<LoadedScene>> poll() override {
            if (!loads_->released || polled_) return std::nullopt;
            polled_ = true;
            return loadSceneFile(path_, registry_);
        }

      private:
        std::shared_ptr<PacedLoads> loads_;
        std::shared_ptr<SceneLoadHandle> handle_;
        std::string path_;
        const TypeRegistry& registry_;
        bool polled_ = false;
    };
};

}  // namespace rodovia::testing
