// Writes small images of every format the decoder knows as seeds: fuzz_make_image_seeds DIR.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Makes one 6x5 RGBA pattern, saves it as PNG, JPEG, BMP and TGA, derives a top-down BMP from the
// saved one and adds a hand-written GIF. Returns 2 on wrong usage and 1 when one of the four
// encoders fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_image_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const int w = 6, h = 5;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
    // The cast keeps the value modulo 256, so the bytes run 0, 37, 74 and on to 222 at i = 6, then
    // wrap to 3 at i = 7.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37);
    auto path = [&](const char* name) { return (dir / name).string(); };
    bool ok = stbi_write_png(path("seed-6x5.png").c_str(), w, h, 4, px.data(), w * 4) &&
              stbi_write_jpg(path("seed-6x5.jpg").c_str(), w, h, 4, px.data(), 80) &&
              stbi_write_bmp(path("seed-6x5.bmp").c_str(), w, h, 4, px.data()) &&
              stbi_write_tga(path("seed-6x5.tga").c_str(), w, h, 4, px.data());
    // The same BMP stored top-down: a negative height in the header.
    std::ifstream in(path("seed-6x5.bmp"), std::ios::binary);
    std::string bmp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The height fills bytes 22 to 25 of the file; a shorter or unreadable BMP gets no top-down
    // copy.
    if (bmp.size() > 26) {
        const std::int32_t negative = -h;
        // Little-endian, lowest byte first: -5 is 0xfffffffb, stored as fb ff ff ff. The pixel
        // rows stay as they are, so the copy decodes upside down.
        for (int b = 0; b < 4; ++b) bmp[22 + b] = static_cast<char>((negative >> (8 * b)) & 0xff);
        std::ofstream(path("seed-6x5-top-down.bmp"), std::ios::binary) << bmp;
    }
    // One red pixel.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a',  1, 0, 1, 0,   0x80, 0, 0,   0xff, 0,
                                 0,   0,   0,   0,   '!', 0xf9, 4, 1, 0, 0,   0,    0, ',', 0,    0,
                                 0,   0,   1,   0,   1,   0,    0, 2, 2, 'D', 1,    0, ';'};
    std::ofstream(path("seed-1x1.gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(gif), sizeof gif);
    if (!ok) {
        std::fprintf(stderr, "fuzz_make_image_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
