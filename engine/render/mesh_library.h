#pragma once
// The World's meshes, beside its textures and sounds: the primitives by name and the models
// under the assets folder's models/, each loaded once and kept in main memory, so that the GL
// renderer (which uploads them, and uploads them again after a lost context) and headless runs
// (dumps, tests, fuzzers) meet the same models and the same errors. A model that cannot be
// loaded, for whatever reason (a thrown failure too), is kept as failed and reported once.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/core/world_system.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/mesh_data.h"

namespace rodovia {

class World;

struct MeshResult {
    std::shared_ptr<const MeshData> mesh;  // set on success
    std::string error;                     // why not: names the model's file or the name
    [[nodiscard]] bool ok() const { return mesh != nullptr; }
};

class MeshLibrary final : public WorldSystem {
  public:
    // Turns a model file's bytes into a mesh; `readFile` reads the files its buffers name.
    using Loader = std::function<Result<MeshData>(std::string_view bytes, const std::string& file,
                                                  const GlbFileReader& readFile)>;

    explicit MeshLibrary(std::string assetsDir);

    // A primitive (cube, sphere, ...) or the model models/NAME.glb (".glb" may be given);
    // loaded once, failures included.
    const MeshResult& load(const std::string& name);
    // The same, and the first failure of each name is logged as "<who>: <error>".
    const MeshResult& load(const std::string& name, World& world, std::string_view who);
    // What stands where a model cannot be drawn: the cube.
    [[nodiscard]] const std::shared_ptr<const MeshData>& standIn() const { return standIn_; }
    [[nodiscard]] std::size_t size() const { return byName_.size(); }

    // Another way to read model files (tests make one that throws).
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // The World's library, made on first use.
    static MeshLibrary& of(World& world);

  private:
    MeshResult loadModel(const std::string& name);

    std::string assetsDir_;
    Loader loader_;
    std::shared_ptr<const MeshData> standIn_;
    std::map<std::string, MeshResult, std::less<>> byName_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace rodovia
