#pragma once
// DXT1 blocks to RGBA8 pixels: ES 3.0 devices need not offer S3TC, so the renderer decodes.
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace rodovia {

// Pixels top to bottom, 4 bytes each; empty when the texture is not consistent DXT1.
std::vector<std::uint8_t> decodeDxt1(const Texture& texture);

}  // namespace rodovia
