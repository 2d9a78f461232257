/*
 * Keeps one GL texture for each Texture object, found by the object's address. A lookup ends in
 * one of three ways: the kept name comes back as it is, the pixels are uploaded again under the
 * same name because the version moved, or a new name is made. The weak pointer in each entry tells
 * a live Texture from a dead one without keeping it alive. Uploading, sweeping and destruction all
 * issue GL calls, so they need the context current that the names belong to.
 */
#include "engine/render/gl/texture_cache.h"

#include <algorithm>

#include "engine/render/dxt1.h"

namespace rodovia {

namespace {
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)
}  // namespace

void TextureCache::setAnisotropy(float taps) { anisotropy_ = std::max(1.0f, taps); }

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
}

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->consistent()) return 0;
    auto it = entries_.find(texture.get());
    // The same address may belong to a new texture once the old one died.
    if (it != entries_.end() && it->second.texture.lock() != texture) {
        glDeleteTextures(1, &it->second.name);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it != entries_.end() && it->second.version == texture->version) {
        Entry& kept = it->second;
        // A change of anisotropy reaches an uploaded texture here, at its next use, without a new
        // upload. With 1 kept and 8 now set, the parameter is written once and later calls skip
        // the bind.
        if (kept.mipmaps && kept.anisotropy != anisotropy_) {
            glBindTexture(GL_TEXTURE_2D, kept.name);
            glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy_);
            kept.anisotropy = anisotropy_;
        }
        return kept.name;
    }
    if (it == entries_.end()) {
        Entry e;
        e.texture = texture;
        glGenTextures(1, &e.name);
        it = entries_.emplace(texture.get(), e).first;
    }
    Entry& e = it->second;
    e.version = texture->version;
    // Declared outside the branch because pixels may point into it until glTexImage2D has copied
    // the data.
    std::vector<std::uint8_t> decoded;
    const std::uint8_t* pixels = texture->pixels.data();
    if (texture->format == TextureFormat::DXT1) {
        decoded = decodeDxt1(*texture);
        pixels = decoded.data();
    }
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive top to bottom and uv (0, 0) samples the first row: images show upright on
    // meshes whose v grows downward, as the primitives' and glTF's do.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (anisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy_);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    e.mipmaps = texture->mipmaps;
    e.anisotropy = texture->mipmaps ? anisotropy_ : 1;
    ++uploads_;
    return e.name;
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.name);
            // erase returns the following iterator; the erased one can no longer be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rodovia
