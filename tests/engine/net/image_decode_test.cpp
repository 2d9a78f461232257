#include "engine/net/image_decode.h"

#include <gtest/gtest.h>

#include "tests/engine/net/test_images.h"

namespace rodovia {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ImageDecode, RgbaKeepsSizeAndPixelsTopRowFirst) {
    const auto pixels = test::gradientPixels(5, 3);
    const DecodedImage decoded =
        decodeImage(bytesOf(test::encodePng(pixels, 5, 3)), TextureFormat::RGBA8, 1000);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width, 5);
    EXPECT_EQ(decoded.texture->height, 3);
    EXPECT_EQ(decoded.texture->format, TextureFormat::RGBA8);
    EXPECT_FALSE(decoded.texture->mipmaps);
    EXPECT_EQ(decoded.texture->pixels, pixels);
}

struct Dxt1Size {
    int width;
    int height;
    size_t bytes;
};

class ImageDecodeDxt1 : public testing::TestWithParam<Dxt1Size> {};

TEST_P(ImageDecodeDxt1, TakesEightBytesPerBlock) {
    const auto [width, height, bytes] = GetParam();
    const DecodedImage decoded =
        decodeImage(bytesOf(test::encodePng(test::gradientPixels(width, height), width, height)),
                    TextureFormat::DXT1, 1000);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width, width);
    EXPECT_EQ(decoded.texture->height, height);
    EXPECT_EQ(decoded.texture->format, TextureFormat::DXT1);
    EXPECT_EQ(decoded.texture->pixels.size(), bytes);
    EXPECT_TRUE(decoded.texture->consistent());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageDecodeDxt1,
                         testing::Values(Dxt1Size{4, 4, 8}, Dxt1Size{8, 12, 48},
                                         Dxt1Size{16, 4, 32},
                                         // Partial edge blocks still take a whole block.
                                         Dxt1Size{6, 6, 32}, Dxt1Size{1, 1, 8}),
                         [](const testing::TestParamInfo<Dxt1Size>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

TEST(ImageDecode, Dxt1BlocksCarryTheImageColour) {
    const DecodedImage decoded =
        decodeImage(bytesOf(test::encodePng(test::solidPixels(8, 8, 255, 0, 0), 8, 8)),
                    TextureFormat::DXT1, 1000);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    const auto& blocks = decoded.texture->pixels;
    ASSERT_EQ(blocks.size(), 32u);
    for (size_t block = 0; block < 4; ++block) {
        // Endpoint colours are little-endian RGB565; pure red is 0xF800. Whichever endpoint
        // the indices pick, both must be red for a solid red block.
        const unsigned color0 = blocks[block * 8] | (blocks[block * 8 + 1] << 8);
        EXPECT_EQ(color0, 0xF800u) << "block " << block;
    }
}

TEST(ImageDecode, RefusesWhatIsNotAnImage) {
    const std::string cases[] = {"", "hello, this is text", std::string("\x89PNG\r\n\x1a\n", 8),
                                 "<html><body>Not found</body></html>"};
    for (const auto& bytes : cases) {
        const DecodedImage decoded = decodeImage(bytesOf(bytes), TextureFormat::RGBA8, 1000);
        EXPECT_FALSE(decoded.texture) << bytes;
        EXPECT_TRUE(decoded.error.starts_with("not an image")) << decoded.error;
    }
}

TEST(ImageDecode, RefusesMorePixelsThanAllowedBeforeDecoding) {
    const DecodedImage decoded = decodeImage(
        bytesOf(test::encodePng(test::gradientPixels(4, 4), 4, 4)), TextureFormat::RGBA8, 15);
    EXPECT_FALSE(decoded.texture);
    EXPECT_EQ(decoded.error, "image of 4x4 pixels is larger than 15 pixels");
}

}  // namespace
}  // namespace rodovia
