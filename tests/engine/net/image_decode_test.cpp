/*
 * Encodes small images in memory, passes the bytes to decodeImage and checks the texture or the
 * error that comes back. Whole images must keep their size, row order and colour, as RGBA or as
 * DXT1 blocks. Cut, damaged, oversized or unsupported ones must give no texture and an error with
 * the expected wording. The pixel limit is the last argument of decodeImage, set high where it
 * should play no part and just below the image size where it is the thing tested.
 */
#include "engine/render/image_decode.h"

#include <gtest/gtest.h>

#include "tests/engine/net/test_images.h"

namespace rodovia {
namespace {

// The span borrows the string's memory. A temporary passed here lives until the end of the full
// expression, so it may feed a decodeImage call directly, but the span must not be stored beyond
// that.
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

// DXT1 packs 4 x 4 pixels into 8 bytes, with both sides rounded up to whole blocks: 8 x 12 is 2 *
// 3 * 8 = 48 bytes, and 6 x 6 is 2 * 2 * 8 = 32.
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
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite, so two entries of equal size would
                             // clash.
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
        // RGB565 keeps red in the top five bits: 31 << 11 is 0xF800, stored as the bytes 00 F8.
        EXPECT_EQ(color0, 0xF800u) << "block " << block;
    }
}

TEST(ImageDecode, RefusesWhatIsNotAnImage) {
    const std::string cases[] = {"", "hello, this is text", std::string("\x89PNG\r\n\x1a\n", 8),
                                 "<html><body>Not found</body></html>"};
    for (const auto& bytes : cases) {
        const DecodedImage decoded = decodeImage(bytesOf(bytes), TextureFormat::RGBA8, 1000);
        EXPECT_FALSE(decoded.texture) << bytes;
        // A prefix test, since a reason in parentheses may follow, as for the bare PNG signature,
        // which begins like an image but holds none.
        EXPECT_TRUE(decoded.error.starts_with("not an image")) << decoded.error;
    }
}

TEST(ImageDecode, RefusesMorePixelsThanAllowedBeforeDecoding) {
    // 4 x 4 is 16 pixels, one above the limit of 15. The limit itself is still allowed, as the 2 x
    // 2 BMP decoded with a limit of 4 shows further down.
    const DecodedImage decoded = decodeImage(
        bytesOf(test::encodePng(test::gradientPixels(4, 4), 4, 4)), TextureFormat::RGBA8, 15);
    EXPECT_FALSE(decoded.texture);
    EXPECT_EQ(decoded.error, "image of 4x4 pixels is larger than 15 pixels");
}

// Takes the stb writers that share this signature. The writer may hand over its output in several
// pieces, so the callback appends. It has to be a plain function pointer and cannot capture, which
// is why the string travels through the context argument.
std::string encodeWith(int (*write)(stbi_write_func*, void*, int, int, int, const void*),
                       const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string out;
    write(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 4, rgba.data());
    return out;
}

// Separate from encodeWith because the JPEG writer takes a quality as an extra argument. JPEG is
// lossy, so its output serves to test acceptance and errors, not exact pixels.
std::string encodeJpeg(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 4, rgba.data(), 90);
    return out;
}

// A 2 x 2 24-bit BMP stored top row first (negative height): red, green / blue, white.
std::string topDownBmp() {
    std::string b = "BM";
    // Appends the lowest n bytes of v, least significant first: le(70, 4) adds 46 00 00 00 in hex.
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // 54 bytes of headers, 14 for the file and 40 for the image, then two rows of 8 bytes.
    le(54 + 16, 4);  // file size
    le(0, 4);
    le(54, 4);  // pixels at
    le(40, 4);  // BITMAPINFOHEADER
    le(2, 4);
    // The cast gives the two's complement pattern FE FF FF FF, which a reader takes as a height of
    // -2.
    le(static_cast<std::uint32_t>(-2), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);  // no compression
    le(16, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    // Rows of 6 bytes padded to 8, colours as blue, green, red.
    b += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    // The explicit length is needed because the text holds zero bytes, where a plain C string
    // would end. Blue is FF 00 00, white FF FF FF, and two zeros pad the row to a multiple of 4.
    b += std::string("\xff\x00\x00\xff\xff\xff\x00\x00", 8);
    return b;
}

// The smallest GIF: one transparent pixel.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00"
    "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "D\x01\x00;",
    43);

// The counterpart of the cut test below: the same kinds of image pass when whole, so a refusal
// there comes from the missing bytes.
TEST(ImageDecode, AWholeImageOfEveryReadFormatDecodes) {
    const auto pixels = test::gradientPixels(16, 8);
    const std::string images[] = {test::encodePng(pixels, 16, 8), encodeJpeg(pixels, 16, 8),
                                  encodeWith(stbi_write_bmp_to_func, pixels, 16, 8), kGif};
    for (const auto& image : images) {
        const DecodedImage decoded = decodeImage(bytesOf(image), TextureFormat::RGBA8, 1000);
        EXPECT_TRUE(decoded.texture) << decoded.error;
    }
}

TEST(ImageDecode, ACutImageIsRefusedWhereverItIsCut) {
    const auto pixels = test::gradientPixels(16, 8);
    struct Case {
        std::string image;
        const char* why;
    } cases[] = {{test::encodePng(pixels, 16, 8), "truncated PNG"},
                 {encodeJpeg(pixels, 16, 8), "truncated JPEG"},
                 {encodeWith(stbi_write_bmp_to_func, pixels, 16, 8), "truncated BMP"},
                 {kGif, "truncated GIF"}};
    for (const auto& c : cases) {
        // Every length from the bare signature to one byte short.
        for (std::size_t keep = 8; keep < c.image.size(); ++keep) {
            const DecodedImage decoded =
                decodeImage(bytesOf(c.image.substr(0, keep)), TextureFormat::RGBA8, 1000);
            ASSERT_FALSE(decoded.texture) << c.why << " cut at " << keep;
            EXPECT_TRUE(decoded.error.starts_with("not an image (")) << decoded.error;
        }
        // For the shorter cuts the prefix is enough, as the reason may depend on where the image
        // breaks off. With one byte missing the exact reason is required.
        EXPECT_EQ(
            decodeImage(bytesOf(c.image.substr(0, c.image.size() - 1)), TextureFormat::RGBA8, 1000)
                .error,
            std::string("not an image (") + c.why + ")");
    }
}

TEST(ImageDecode, AJpegHeaderWithoutDataIsNotAHugeTexture) {
    // Start of image and a frame header for 4096 x 4096, then nothing: 44 bytes.
    std::string header(
        "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
        "\xff\xc0\x00\x0b\x08\x10\x00\x10\x00\x01\x01\x11\x00",
        33);
    // Zeros fill the 33 header bytes up to 44, so the data goes on but holds no scan.
    header += std::string(44 - header.size(), '\0');
    // The limit equals 4096 * 4096, so the size alone is no ground for refusal. Accepting the
    // header would mean a texture of 64 MiB at four bytes per pixel.
    const DecodedImage decoded =
        decodeImage(bytesOf(header), TextureFormat::RGBA8, std::size_t{4096} * 4096);
    EXPECT_FALSE(decoded.texture);
    EXPECT_EQ(decoded.error, "not an image (damaged JPEG)");
}

TEST(ImageDecode, AJpegScanUsingAnUndefinedHuffmanTableIsRefused) {
    // A decoder reads an undefined table's memory as it happens to be: it must never get there.
    std::string image = encodeJpeg(test::gradientPixels(16, 8), 16, 8);
    const std::size_t scan = image.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    // After the two marker bytes come two of length, the component count and the first component's
    // id, so its table selector sits at offset 6. The high half picks the DC table, the low half
    // the AC table.
    image[scan + 6] = '\x03';  // the first component's tables: DC 0, AC 3 (never defined)
    const DecodedImage decoded = decodeImage(bytesOf(image), TextureFormat::RGBA8, 1000);
    EXPECT_FALSE(decoded.texture);
    EXPECT_EQ(decoded.error, "not an image (JPEG scan with an undefined Huffman table)");
}

TEST(ImageDecode, ATopDownBmpKeepsItsRowsTheRightWayUp) {
    const DecodedImage decoded = decodeImage(bytesOf(topDownBmp()), TextureFormat::RGBA8, 4);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width, 2);
    EXPECT_EQ(decoded.texture->height, 2);
    // The file has no alpha, so it is filled in as 255. Red and green come first because the
    // negative height means that the first stored row is the top one.
    const std::vector<std::uint8_t> expected = {255, 0, 0,   255, 0,   255, 0,   255,
                                                0,   0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(decoded.texture->pixels, expected);
    // Too many pixels is still the reason when it is the reason.
    EXPECT_EQ(decodeImage(bytesOf(topDownBmp()), TextureFormat::RGBA8, 3).error,
              "image of 2x2 pixels is larger than 3 pixels");
}

TEST(ImageDecode, FormatsOutsideTheReadOnesAreRefused) {
    const auto pixels = test::gradientPixels(4, 4);
    const DecodedImage decoded = decodeImage(
        bytesOf(encodeWith(stbi_write_tga_to_func, pixels, 4, 4)), TextureFormat::RGBA8, 1000);
    EXPECT_FALSE(decoded.texture);
    // The bare text, with no reason in parentheses, marks a format that is not recognised at all,
    // unlike the damaged images of known formats above.
    EXPECT_EQ(decoded.error, "not an image");
}

}  // namespace
}  // namespace rodovia
