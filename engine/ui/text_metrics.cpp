/*
 * Measures text by adding up glyph advances read from a font file with stb_truetype. The first
 * request for an assets directory loads the regular face and its bold sibling, and later requests
 * share the result. Widths are summed in font units and scaled once at the end; without a font a
 * fixed estimate stands in.
 */
#include "engine/ui/text_metrics.h"

#include <stb/stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace rodovia {

struct TextMetrics::Face {
    // The font info keeps pointers into these bytes, so they must live as long as it does and not
    // change after it is set up.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float unitsPerPixel = 0;  // font units per pixel of height: 1 / ScaleForPixelHeight(1)
    // Advances of the Latin-1 range in font units, looked up once.
    std::array<int, 256> latin{};
};

namespace {

std::shared_ptr<TextMetrics::Face> openFace(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto f = std::make_shared<TextMetrics::Face>();
    f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype does no bounds checks, so a file shorter than the 12-byte font header is turned
    // away first.
    if (f->bytes.size() < 12) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->bytes.data(), offset)) return nullptr;
    f->unitsPerPixel = 1 / stbtt_ScaleForPixelHeight(&f->info, 1);
    for (int c = 0; c < 256; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&f->info, c, &advance, &bearing);
        f->latin[static_cast<size_t>(c)] = advance;
    }
    return f;
}

// The next code point of UTF-8 text; a broken byte counts as one (U+FFFD).
char32_t next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask strips the length bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F,
    // leaving 3; the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a start
        // of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

std::string boldOf(const std::string& regular) {
    const std::string tail = ".ttf";
    if (regular.size() < tail.size()) return {};
    return regular.substr(0, regular.size() - tail.size()) + "-Bold.ttf";
}

}  // namespace

// A missing bold face falls back to the regular one. This reads regular_, which is declared first
// and so already set.
TextMetrics::TextMetrics(std::shared_ptr<Face> regular, std::shared_ptr<Face> bold)
    : regular_(std::move(regular)), bold_(bold ? std::move(bold) : regular_) {}

std::vector<std::string> TextMetrics::fontPaths(const std::string& assetsDir) {
    return {assetsDir + "/fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

const TextMetrics& TextMetrics::forAssets(const std::string& assetsDir) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<TextMetrics>> made;
    // Held through loading as well, so two threads cannot build the same entry twice.
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[assetsDir];
    if (!slot) {
        std::shared_ptr<Face> regular, bold;
        for (const std::string& p : fontPaths(assetsDir)) {
            regular = openFace(p);
            if (regular) {
                bold = openFace(boldOf(p));
                break;
            }
        }
        slot = std::make_unique<TextMetrics>(regular, bold);
    }
    // Entries are never removed, so the reference stays valid after the lock is released.
    return *slot;
}

float TextMetrics::width(std::string_view text, float pixels, bool bold) const {
    const Face* f = (bold ? bold_ : regular_).get();
    if (!f) return static_cast<float>(text.size()) * pixels * 0.6f;
    long long units = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next(text, i);
        if (c < 256) {
            units += f->latin[c];
        } else {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(c), &advance, &bearing);
            units += advance;
        }
    }
    // With 2000 units per pixel of height, 5000 units at 16 px come to 40 px.
    return static_cast<float>(units) * pixels / f->unitsPerPixel;
}

}  // namespace rodovia
