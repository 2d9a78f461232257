#pragma once
// GL textures for the Textures materials hold, uploaded on first use and again whenever a
// texture's version changes; dropped once the texture itself is gone.
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/window/gl.h"

namespace rodovia {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL name for the texture (0 when its pixels do not match its size).
    GLuint get(const std::shared_ptr<Texture>& texture);
    // Frees the GL textures of Textures that no longer exist.
    void sweep();
    // Forgets every GL texture without deleting it (its context is gone): each Texture
    // uploads again on its next use.
    void abandon() { entries_.clear(); }
    // Anisotropic filtering for mipmapped textures (1: none); textures already uploaded take
    // it on their next use.
    void setAnisotropy(float taps);
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] long long uploads() const { return uploads_; }

  private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        GLuint name = 0;
        float anisotropy = 1;
        bool mipmaps = false;
    };
    float anisotropy_ = 1;
    std::unordered_map<const Texture*, Entry> entries_;
    long long uploads_ = 0;
};

}  // namespace rodovia
