/*
 * Loads the images scenes name: load answers from the World's map, and on a path's first use
 * decodeFile reads the file, decodes it within size limits and asks for mipmaps. Callers get
 * copies of one stored result, so they share its Texture.
 */
#include "engine/render/texture_files.h"

#include <cstdint>
#include <span>

#include "engine/core/asset_file.h"
#include "engine/core/world.h"
#include "engine/render/image_decode.h"

namespace rodovia {

namespace {
// Scene textures are small; a bigger claim is a broken or wrong file.
constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

TextureResult decodeFile(const std::string& assetsDir, const std::string& name) {
    AssetRead read = readAssetFile(assetsDir, name, kMaxTextureBytes);
    if (!read.bytes) return {nullptr, std::move(read.error)};
    // A view into read.bytes, which has to outlive the decoding.
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(read.bytes->data()), read.bytes->size());
    DecodedImage decoded = decodeImage(bytes, TextureFormat::RGBA8, kMaxPixels);
    if (!decoded.texture) return {nullptr, "'" + read.path + "': " + decoded.error};
    auto t = std::make_shared<Texture>(std::move(*decoded.texture));
    t->mipmaps = true;
    return {std::move(t), {}};
}
}  // namespace

TextureResult TextureFiles::load(const std::string& assetsDir, const std::string& path) {
    // The key is the path alone: assetsDir counts just the first time a path is asked for.
    // Failures are found here too.
    auto found = byPath_.find(path);
    if (found != byPath_.end()) return found->second;
    TextureResult r = decodeFile(assetsDir, path);
    if (r.ok()) r.texture->name = path;  // as the scene names it: the dump stays portable
    return byPath_[path] = std::move(r);
}

TextureFiles& TextureFiles::of(World& world) {
    if (auto* c = world.system<TextureFiles>()) return *c;
    return world.ownSystem(std::make_unique<TextureFiles>());
}

}  // namespace rodovia
