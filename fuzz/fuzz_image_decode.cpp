// Any bytes as a downloaded image (the remote texture's path: PNG, JPEG, BMP, GIF, ...),
// decoded to both texture formats with the downloader's pixel limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/net/image_downloader.h"
#include "engine/render/image_decode.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_image_decode");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const size_t maxPixels = rodovia::ImageDownloadSettings{}.maxPixels;
    for (auto format : {rodovia::TextureFormat::RGBA8, rodovia::TextureFormat::DXT1}) {
        auto decoded = rodovia::decodeImage(bytes, format, maxPixels);
        // A texture that does not match its own size would be read past its end.
        if (decoded.texture && !decoded.texture->consistent()) __builtin_trap();
    }
    return 0;
}
