#pragma once
// The World's image files, decoded once per path into pixels the renderer uploads: renderers
// that name the same file share one Texture. No GL here, so headless runs load them too.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/world_system.h"
#include "engine/render/texture.h"

namespace rodovia {

class World;

struct TextureResult {
    std::shared_ptr<Texture> texture;  // set on success
    std::string error;                 // why not: names the file (or the name outside the folder)
    [[nodiscard]] bool ok() const { return texture != nullptr; }
};

class TextureFiles final : public WorldSystem {
  public:
    // A PNG or JPEG (BMP, GIF) under the assets folder, as RGBA8, through the one image decoder
    // downloads use too. A file that failed is not read again: the same error comes back.
    TextureResult load(const std::string& assetsDir, const std::string& path);

    // True the first time it is asked for a path: its failure is logged once, not per renderer.
    bool firstReport(const std::string& path) { return reported_.insert(path).second; }

    // The World's cache, made on first use.
    static TextureFiles& of(World& world);

  private:
    std::map<std::string, TextureResult> byPath_;
    std::set<std::string> reported_;
};

}  // namespace rodovia
