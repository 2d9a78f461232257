#pragma once
// A material as the player sees it, for the state dump: its name, main colour and main texture
// (name, size, format and a hash of its pixels, so a changed picture shows as a changed hash).
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/meta/codec.h"
#include "engine/render/material.h"

namespace rodovia {

// FNV-1a over the pixel bytes, as 16 hex digits.
inline std::string pixelHash(const Texture& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : t.pixels) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}", h);
}

inline json drawnMaterialJson(const Material& m) {
    json j = {{"name", m.name}, {"color", Codec<Color>::write(m.color)}, {"texture", nullptr}};
    if (const Texture* t = m.mainTexture.get()) {
        j["texture"] = {{"name", t->name},
                        {"size", {t->width, t->height}},
                        {"format", t->format == TextureFormat::DXT1 ? "DXT1" : "RGBA8"},
                        {"hash", pixelHash(*t)}};
    }
    return j;
}

}  // namespace rodovia
