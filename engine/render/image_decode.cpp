/*
 * Decodes image bytes into a texture through checks that run from cheap to costly: length and
 * format, completeness, the size in the header against the pixel limit, and only then the full
 * decode by stb_image. The decoded RGBA8 pixels are copied into the texture or compressed to DXT1.
 * A failure at any step returns no texture and a reason.
 */
#include "engine/render/image_decode.h"

#include <stb_dxt.h>
#include <stb_image.h>

#include "engine/render/image_completeness.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace rodovia {

// Blocks go out row by row, left to right, eight bytes for each 4x4 block begun; the buffer size
// from Texture::byteSize must agree with that.
std::vector<std::uint8_t> compressDxt1(const std::uint8_t* rgba, int width, int height) {
    std::vector<std::uint8_t> out(Texture::byteSize(TextureFormat::DXT1, width, height));
    std::uint8_t block[4 * 4 * 4];
    std::uint8_t* dest = out.data();
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4) {
            for (int y = 0; y < 4; ++y) {
                // Clamping repeats the edge: in an image 5 pixels wide, the second block reads
                // column 4 four times.
                const int sy = std::min(by + y, height - 1);
                for (int x = 0; x < 4; ++x) {
                    const int sx = std::min(bx + x, width - 1);
                    const std::uint8_t* src =
                        rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(sx)) *
                                   4;
                    std::copy(src, src + 4, block + static_cast<std::ptrdiff_t>((y * 4 + x) * 4));
                }
            }
            // The 0 asks for no alpha block, which is what makes the output eight bytes.
            stb_compress_dxt_block(dest, block, 0, STB_DXT_HIGHQUAL);
            dest += 8;
        }
    }
    return out;
}

DecodedImage decodeImage(std::span<const std::uint8_t> bytes, TextureFormat format,
                         std::size_t maxPixels) {
    if (bytes.empty()) return {std::nullopt, "not an image (no bytes)"};
    // stb_image takes the length as an int, so a longer input could not be passed on whole.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {std::nullopt, "not an image"};
    const int length = static_cast<int>(bytes.size());
    if (!isReadImageFormat(bytes)) return {std::nullopt, "not an image"};
    // The whole image must be there before anything is decoded or replaced.
    if (std::string why = incompleteImage(bytes); !why.empty()) {
        return {std::nullopt, "not an image (" + why + ")"};
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so the size is known before pixel memory is allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return {std::nullopt, "not an image"};
    }
    // A BMP stored top row first reports a negative height; the decoder turns it the right way.
    if (height < 0 && height != INT_MIN && bytes[0] == 'B') height = -height;
    // Signs are tested before the casts, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels) {
        return {std::nullopt, "image of " + std::to_string(width) + "x" + std::to_string(height) +
                                  " pixels is larger than " + std::to_string(maxPixels) +
                                  " pixels"};
    }
    // Asks for four channels whatever the file holds; the pointer frees the pixels on each way
    // out.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4),
        stbi_image_free);
    if (!rgba) {
        const char* why = stbi_failure_reason();
        return {std::nullopt, std::string("not an image (") + (why ? why : "unreadable") + ")"};
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.mipmaps = false;
    if (format == TextureFormat::DXT1) {
        texture.pixels = compressDxt1(rgba.get(), width, height);
    } else {
        const std::uint8_t* begin = rgba.get();
        texture.pixels.assign(begin, begin + Texture::byteSize(format, width, height));
    }
    return {std::move(texture), {}};
}

}  // namespace rodovia
