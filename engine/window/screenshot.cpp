/*
 * Reads the GL framebuffer into an Image, writes an Image as PNG and hashes one. All three share
 * the layout set in readFramebuffer: four bytes a pixel, rows packed without gaps, top row first.
 */
#include "engine/window/screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "engine/window/gl.h"

namespace rodovia {

Image readFramebuffer(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Makes GL pack rows without padding, whatever was set before, so they match the size of the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    // GL returns the bottom row first: with a height of 3, row 0 here is copied from row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

std::optional<std::string> writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return "screenshot " + path + ": empty image";
    // Rows are already top to bottom here.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        return "screenshot " + path + ": cannot write the file";
    }
    return std::nullopt;
}

std::uint64_t pixelHash(const Image& image) {
    std::uint64_t h = 1469598103934665603ull;
    auto mixIn = [&](std::uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    // The size goes in first, low byte first, so pictures with the same bytes but different shapes
    // do not feed the hash alike.
    for (int v : {image.width, image.height}) {
        for (int k = 0; k < 4; ++k) mixIn(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    for (std::uint8_t b : image.rgba) mixIn(b);
    return h;
}

}  // namespace rodovia
