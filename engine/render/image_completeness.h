#pragma once
// Whether encoded image bytes hold a whole image, checked from the format's own structure before
// any decoding: the decoder fills what is missing from a cut file with grey, so a header alone
// would pass as a picture of any size it claims.
#include <cstdint>
#include <span>
#include <string>

namespace rodovia {

// Whether the bytes start like a PNG, JPEG, BMP or GIF: the formats read.
[[nodiscard]] bool isReadImageFormat(std::span<const std::uint8_t> bytes);

// Empty when the bytes are a whole image of a read format; else why not ("truncated JPEG").
[[nodiscard]] std::string incompleteImage(std::span<const std::uint8_t> bytes);

}  // namespace rodovia
