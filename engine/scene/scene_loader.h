#pragma once
// Scene files (JSON) to scene objects. The whole file is checked while the objects are built
// apart from the World, so a bad file leaves the running scene untouched; the error names the
// file and the JSON path. The format is described in docs/scene-format.md.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"
#include "engine/core/scene_object.h"

namespace rodovia {

class ComponentDefaults;
class TypeRegistry;

// Scene files may nest objects at most this deep (a root object has depth 0).
inline constexpr std::size_t kMaxSceneHierarchyDepth = 1000;

struct LoadedScene {
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> objects;  // in file order, not yet in a World
};

// How far a file load has come, for loaders that show progress.
enum class SceneLoadStage { Read, Parsed };

// New components take `defaults` (a World's configured defaults) before the file's values.
Result<LoadedScene> loadSceneFile(const std::string& path, const TypeRegistry& registry,
                                  const std::function<void(SceneLoadStage)>& onStage = {},
                                  const ComponentDefaults* defaults = nullptr);
// `origin` names the source in messages (usually the file's path).
Result<LoadedScene> loadSceneJson(const nlohmann::json& document, const std::string& origin,
                                  const TypeRegistry& registry,
                                  const ComponentDefaults* defaults = nullptr);

}  // namespace rodovia
