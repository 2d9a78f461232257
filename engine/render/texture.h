#pragma once
// Pixels in main memory, ready for the renderer to upload. No GL here: textures are made on
// worker threads (downloads) and in headless runs where there is no GPU at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rodovia {

enum class TextureFormat {
    RGBA8,  // 4 bytes per pixel, r g b a
    DXT1,   // 8 bytes per 4x4 block, opaque; edge blocks padded when a side is not a multiple of 4
};

struct Texture {
    std::string name;  // where it came from (a file, an address), for messages and the dump
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    bool mipmaps = false;  // whether the renderer should build a mipmap chain on upload
    // Rows top to bottom, as in the image file (RGBA8), or blocks row by row (DXT1).
    std::vector<std::uint8_t> pixels;
    // Bumped by whoever changes the pixels, so the renderer knows to upload them again.
    std::uint64_t version = 0;
    void changed() { ++version; }

    // Bytes that a width x height image takes in the given format.
    static constexpr std::size_t byteSize(TextureFormat format, int width, int height) {
        if (width <= 0 || height <= 0) return 0;
        const auto w = static_cast<std::size_t>(width);
        const auto h = static_cast<std::size_t>(height);
        if (format == TextureFormat::DXT1) return ((w + 3) / 4) * ((h + 3) / 4) * 8;
        return w * h * 4;
    }

    // True when the pixel bytes match the size and format.
    [[nodiscard]] bool consistent() const {
        return width > 0 && height > 0 && pixels.size() == byteSize(format, width, height);
    }
};

}  // namespace rodovia
