#include "engine/render/texture_files.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/world.h"

namespace rodovia {

namespace {
// Scene textures are small; a bigger claim is a broken or wrong file.
constexpr long long kMaxPixels = 4096LL * 4096LL;

TextureResult decodeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot open texture file '" + file + "'"};
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) return {nullptr, "texture file '" + file + "' is empty"};
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return {nullptr, "texture file '" + file + "' is not an image: " + stbi_failure_reason()};
    if (static_cast<long long>(width) * height > kMaxPixels)
        return {nullptr, "texture file '" + file + "' is too large (" + std::to_string(width) +
                             "x" + std::to_string(height) + ")"};
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!rgba) return {nullptr, "texture file '" + file + "' is broken: " + stbi_failure_reason()};
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->format = TextureFormat::RGBA8;
    t->mipmaps = true;
    t->pixels.assign(rgba, rgba + Texture::byteSize(TextureFormat::RGBA8, width, height));
    stbi_image_free(rgba);
    return {std::move(t), {}};
}
}  // namespace

TextureResult TextureFiles::load(const std::string& assetsDir, const std::string& path) {
    auto found = byPath_.find(path);
    if (found != byPath_.end()) return found->second;
    const std::filesystem::path p(path);
    const std::string file =
        p.is_absolute() ? path : (std::filesystem::path(assetsDir) / p).string();
    TextureResult r = decodeFile(file);
    if (r.ok()) r.texture->name = path;  // as the scene names it: the dump stays portable
    return byPath_[path] = std::move(r);
}

TextureFiles& TextureFiles::of(World& world) {
    if (auto* c = world.system<TextureFiles>()) return *c;
    return world.ownSystem(std::make_unique<TextureFiles>());
}

}  // namespace rodovia
