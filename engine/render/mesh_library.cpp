/*
 * Finds a mesh by name, first among the primitives and then as a model file, and keeps the result,
 * good or failed, for the library's life. A model goes through name check, file read and the
 * replaceable loader, which gets a reader for the extra files its buffers name. Logging is a layer
 * above, so a failed name can be asked for again without a new message.
 */
#include "engine/render/mesh_library.h"

#include <exception>
#include <filesystem>

#include "engine/core/asset_file.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/render/primitives.h"

namespace rodovia {

MeshLibrary::MeshLibrary(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)),
      loader_([](std::string_view bytes, const std::string& file, const GlbFileReader& readFile) {
          return loadGlb(bytes, file, readFile);
      }),
      standIn_(std::make_shared<const MeshData>(*primitiveMesh("cube"))) {}

const MeshResult& MeshLibrary::load(const std::string& name) {
    auto found = byName_.find(name);
    if (found != byName_.end()) return found->second;
    MeshResult r;
    // Primitives come first, so a model file with the same plain name is not reached by it.
    if (auto primitive = primitiveMesh(name)) {
        r.mesh = std::make_shared<const MeshData>(std::move(*primitive));
    } else {
        // Whatever goes wrong inside a loader, the model is failed once and for all: a throw
        // must not come back every frame and take the rest of the scene with it.
        try {
            r = loadModel(name);
        } catch (const std::exception& e) {
            r = {nullptr, "models/" + printable(name) + ": the load failed (" + e.what() + ")"};
        } catch (...) {
            r = {nullptr, "models/" + printable(name) + ": the load failed"};
        }
    }
    // Entries are not removed and a std::map does not move them, so the returned reference
    // outlives later loads.
    return byName_.emplace(name, std::move(r)).first->second;
}

const MeshResult& MeshLibrary::load(const std::string& name, World& world, std::string_view who) {
    const MeshResult& r = load(name);
    // The name is recorded only on failure, and insert reports true just the first time.
    if (!r.ok() && reported_.insert(name).second)
        world.log().error(std::string(who) + ": " + r.error);
    return r;
}

MeshResult MeshLibrary::loadModel(const std::string& name) {
    if (auto error = assetNameError(name)) return {nullptr, std::move(*error)};
    const std::string file = "models/" + (name.ends_with(".glb") ? name : name + ".glb");
    AssetRead read = readAssetFile(assetsDir_, file, kMaxModelBytes);
    if (!read.bytes) return {nullptr, read.error};
    // A buffer's URI is relative to the model's own folder and must stay in the assets folder.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // Captures locals by reference, so a loader must not keep it after returning.
    GlbFileReader readFile = [&](const std::string& uri) -> AssetRead {
        // A URI with \"..\" is let through here because it may still end inside: from models/cars,
        // ../a.bin becomes models/a.bin. The normalised path below decides, and ../../../a.bin
        // becomes ../a.bin and is refused.
        if (auto error = assetNameError(uri); error && uri.find("..") == std::string::npos)
            return {std::nullopt, {}, *error};
        const std::string inside = (folder / uri).lexically_normal().generic_string();
        if (inside.starts_with("..") || assetNameError(inside))
            return {std::nullopt, {}, "outside the assets folder"};
        return readAssetFile(assetsDir_, inside, kMaxModelBytes);
    };
    Result<MeshData> loaded = loader_(*read.bytes, read.path, readFile);
    if (!loaded) return {nullptr, loaded.error()};
    return {std::make_shared<const MeshData>(std::move(*loaded)), {}};
}

MeshLibrary& MeshLibrary::of(World& world) {
    if (auto* m = world.system<MeshLibrary>()) return *m;
    return world.ownSystem(std::make_unique<MeshLibrary>(world.assetsDir()));
}

}  // namespace rodovia
