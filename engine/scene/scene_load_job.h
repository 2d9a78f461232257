#pragma once
// A scene loaded in the background. The file is read, parsed, checked and built into objects
// that belong to no World on a worker thread; the World polls the job at the end of each frame
// and, once it is ready, puts the scene in place on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/result.h"
#include "engine/scene/scene_load_handle.h"
#include "engine/scene/scene_loader.h"

namespace rodovia {

class ComponentDefaults;
class TypeRegistry;

class SceneLoadJob {
  public:
    virtual ~SceneLoadJob() = default;
    [[nodiscard]] virtual const std::shared_ptr<SceneLoadHandle>& handle() const = 0;
    // Main thread. The built scene (or why there is none) once the work is over; nothing while
    // it goes on. Called again after it returned something, it returns nothing.
    virtual std::optional<Result<LoadedScene>> poll() = 0;
};

// Loads a scene file on its own worker thread; ending the job waits for the worker to finish.
class FileSceneLoadJob : public SceneLoadJob {
  public:
    // `registry` must outlive the job; it is only read. New components take `defaults`.
    FileSceneLoadJob(std::string sceneName, std::string path, const TypeRegistry& registry,
                     std::shared_ptr<const ComponentDefaults> defaults = nullptr);
    ~FileSceneLoadJob() override;
    FileSceneLoadJob(const FileSceneLoadJob&) = delete;
    FileSceneLoadJob& operator=(const FileSceneLoadJob&) = delete;

    [[nodiscard]] const std::shared_ptr<SceneLoadHandle>& handle() const override {
        return handle_;
    }
    std::optional<Result<LoadedScene>> poll() override;

  private:
    struct Shared;
    std::shared_ptr<SceneLoadHandle> handle_;
    std::shared_ptr<Shared> shared_;
};

// Progress reported at the end of each stage of a file load.
inline constexpr float kSceneReadProgress = 0.1f;
inline constexpr float kSceneParsedProgress = 0.4f;
inline constexpr float kSceneBuiltProgress = 0.9f;

}  // namespace rodovia
