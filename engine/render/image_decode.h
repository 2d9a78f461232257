#pragma once
// Encoded image bytes (PNG, JPEG, ...) to a texture of the image's own size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace rodovia {

struct DecodedImage {
    std::optional<Texture> texture;  // set on success
    std::string error;               // why not, when texture is empty
};

// Images with more than maxPixels pixels are refused before they are decoded, so that a small
// file cannot claim gigabytes. Safe to call from any thread.
[[nodiscard]] DecodedImage decodeImage(std::span<const std::uint8_t> bytes, TextureFormat format,
                                       std::size_t maxPixels);

// Compresses top-to-bottom RGBA8 pixels to DXT1, padding edge blocks by repeating the last
// row and column.
[[nodiscard]] std::vector<std::uint8_t> compressDxt1(const std::uint8_t* rgba, int width,
                                                     int height);

}  // namespace rodovia
