/*
 * Decodes DXT1 into plain RGBA8 on the CPU. decodeDxt1 walks the 4x4 blocks, expands a block's two
 * stored colours with unpack565, derives two more with mix, and looks up each pixel's 2-bit index
 * in that palette of four. Blocks share no state.
 */
#include "engine/render/dxt1.h"

namespace rodovia {

namespace {

// The top bits are repeated in the low ones so that the range ends stay exact: 31 gives 248 | 7 =
// 255, and 0 stays 0.
void unpack565(std::uint16_t c, std::uint8_t out[4]) {
    auto r = static_cast<unsigned>((c >> 11) & 31), g = static_cast<unsigned>((c >> 5) & 63),
         b = static_cast<unsigned>(c & 31);
    out[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
    out[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
    out[3] = 255;
}

std::uint8_t mix(std::uint8_t a, std::uint8_t b, int wa, int wb, int div) {
    return static_cast<std::uint8_t>((a * wa + b * wb) / div);
}

}  // namespace

std::vector<std::uint8_t> decodeDxt1(const Texture& t) {
    if (t.format != TextureFormat::DXT1 || !t.consistent()) return {};
    const auto w = static_cast<size_t>(t.width), h = static_cast<size_t>(t.height);
    std::vector<std::uint8_t> out(w * h * 4);
    // Partial blocks at the edges are stored whole: a width of 5 takes 2 blocks.
    const size_t blocksWide = (w + 3) / 4;
    for (size_t by = 0; by < (h + 3) / 4; ++by) {
        for (size_t bx = 0; bx < blocksWide; ++bx) {
            const std::uint8_t* b = &t.pixels[(by * blocksWide + bx) * 8];
            auto c0 = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
            auto c1 = static_cast<std::uint16_t>(b[2] | (b[3] << 8));
            std::uint8_t pal[4][4];
            unpack565(c0, pal[0]);
            unpack565(c1, pal[1]);
            for (int k = 0; k < 3; ++k) {
                // The order of the two colours is the mode flag: c0 > c1 gives blends at thirds,
                // otherwise a midpoint and transparent black.
                if (c0 > c1) {
                    pal[2][k] = mix(pal[0][k], pal[1][k], 2, 1, 3);
                    pal[3][k] = mix(pal[0][k], pal[1][k], 1, 2, 3);
                } else {
                    pal[2][k] = mix(pal[0][k], pal[1][k], 1, 1, 2);
                    pal[3][k] = 0;
                }
            }
            pal[2][3] = 255;
            pal[3][3] = c0 > c1 ? 255 : 0;
            std::uint32_t bits = static_cast<std::uint32_t>(b[4]) | (b[5] << 8) | (b[6] << 16) |
                                 (static_cast<std::uint32_t>(b[7]) << 24);
            for (size_t py = 0; py < 4; ++py) {
                for (size_t px = 0; px < 4; ++px) {
                    size_t x = bx * 4 + px, y = by * 4 + py;
                    unsigned index = (bits >> (2 * (py * 4 + px))) & 3;
                    // Skips the padding of an edge block, which would land in the next row or past
                    // the end of out.
                    if (x >= w || y >= h) continue;
                    for (int k = 0; k < 4; ++k)
                        out[(y * w + x) * 4 + static_cast<size_t>(k)] = pal[index][k];
                }
            }
        }
    }
    return out;
}

}  // namespace rodovia
