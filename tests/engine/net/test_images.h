#pragma once
// Images made in memory for the tests: no binary files to keep in step with the code.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rodovia::test {

// An RGBA image whose pixel (x, y) is (x * 40, y * 40, 200, 255).
inline std::vector<std::uint8_t> gradientPixels(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 40),
                                         static_cast<std::uint8_t>(y * 40), 200, 255});
        }
    }
    return pixels;
}

inline std::vector<std::uint8_t> solidPixels(int width, int height, std::uint8_t r, std::uint8_t g,
                                             std::uint8_t b) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    return pixels;
}

inline std::string encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

}  // namespace rodovia::test
