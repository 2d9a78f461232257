#pragma once
// What the window shows, read back as pixels, written as PNG, and hashed for regression checks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rodovia {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, alpha 255

    [[nodiscard]] std::array<std::uint8_t, 4> at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The current GL read framebuffer (the back buffer before a swap), width x height pixels.
Image readFramebuffer(int width, int height);
// Writes a PNG; the message names the file.
std::optional<std::string> writePng(const std::string& path, const Image& image);
// FNV-1a over the size and every pixel: equal pictures, equal hashes.
std::uint64_t pixelHash(const Image& image);

}  // namespace rodovia
