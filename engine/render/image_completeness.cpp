/*
 * Walks the structure of an encoded PNG, JPEG, BMP or GIF without decoding a pixel, and gives back
 * an empty string for a whole image or a short reason otherwise. The leading magic bytes pick one
 * walker, so the walkers skip their signature without testing it again. Those for PNG, JPEG and
 * GIF move a read position over one chunk, segment or block at a time, while the BMP one computes
 * the needed size from the headers. Running off the end means truncated; a structure that cannot
 * be right means damaged. Nothing is kept between calls.
 */
#include "engine/render/image_completeness.h"

#include <cstddef>

namespace rodovia {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The caller must have checked that four bytes lie at `at`, since indexing a span does not.
// Widening each byte before the shift keeps a top byte of 0x80 or more out of the sign bit of an
// int.
std::uint32_t be32(Bytes b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}
std::uint32_t le32(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint32_t le16(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}

bool startsWith(Bytes b, std::span<const std::uint8_t> magic) {
    if (b.size() < magic.size()) return false;
    for (std::size_t i = 0; i < magic.size(); ++i) {
        if (b[i] != magic[i]) return false;
    }
    return true;
}

// Chunks from the signature on, up to a whole IEND chunk.
std::string png(Bytes b) {
    // Starts after the eight signature bytes. Each chunk then takes 12 bytes besides its data:
    // length, type and CRC.
    std::size_t at = 8;
    bool data = false;
    while (at + 12 <= b.size()) {
        const std::uint64_t length = be32(b, at);
        const std::uint32_t type = be32(b, at + 4);
        // The loop condition keeps this subtraction from wrapping, and no sum is made with a
        // length read from the file. With 100 bytes and a chunk at 33, up to 55 data bytes fit.
        if (length > b.size() - at - 12) return "truncated PNG";
        if (type == 0x49444154) data = true;                                  // IDAT
        if (type == 0x49454E44) return data ? "" : "PNG without image data";  // IEND
        at += 12 + static_cast<std::size_t>(length);
    }
    return "truncated PNG";
}

// The Huffman tables a DHT segment defines, by class (0 DC, 1 AC) and id (0..3).
bool defineHuffmanTables(Bytes segment, bool (&defined)[2][4]) {
    // One segment may hold several tables back to back: a class and id byte, 16 counts of codes by
    // length, then one byte per code.
    std::size_t at = 0;
    while (at < segment.size()) {
        if (at + 17 > segment.size()) return false;
        const std::uint8_t tableClass = segment[at] >> 4, id = segment[at] & 15;
        if (tableClass > 1 || id > 3) return false;
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += segment[at + i];
        // A code stands for a one-byte symbol, so more than 256 cannot be right. Counts adding up
        // to 12 make a table of 17 + 12 = 29 bytes.
        if (codes > 256 || at + 17 + codes > segment.size()) return false;
        defined[tableClass][id] = true;
        at += 17 + codes;
    }
    return true;
}

// A scan may only use Huffman tables defined before it: a decoder reads an undefined table's
// memory as it happens to be.
bool scanTablesDefined(Bytes segment, const bool (&defined)[2][4]) {
    if (segment.empty()) return false;
    const std::size_t components = segment[0];
    // A count, two bytes per component and three closing bytes: a scan of three components needs 1
    // + 6 + 3 = 10.
    if (components < 1 || components > 4 || segment.size() < 1 + 2 * components + 3) {
        return false;
    }
    const std::uint8_t first = segment[1 + 2 * components];
    const std::uint8_t last = segment[2 + 2 * components];
    const std::uint8_t refining = segment[3 + 2 * components] >> 4;
    // DC tables are needed only by the first pass over coefficient 0, as a refining pass sends
    // plain bits. A baseline scan, 0 to 63, needs both classes; a progressive scan from 1 to 5
    // needs AC alone.
    const bool usesDc = first == 0 && refining == 0;
    const bool usesAc = last > 0;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t tables = segment[2 + 2 * c];
        const std::uint8_t dc = tables >> 4, ac = tables & 15;
        if (usesDc && (dc > 3 || !defined[0][dc])) return false;
        if (usesAc && (ac > 3 || !defined[1][ac])) return false;
    }
    return true;
}

// Segments from SOI on; a scan's entropy-coded data runs to the next marker; up to EOI.
std::string jpeg(Bytes b) {
    std::size_t at = 2;
    bool scanned = false;
    // Kept across the whole file: tables may be defined between scans, and later scans may still
    // use earlier ones.
    bool huffman[2][4] = {};
    while (at < b.size()) {
        if (b[at] != 0xFF) return "damaged JPEG";
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) break;
        const std::uint8_t marker = b[at++];
        if (marker == 0xD9) return scanned ? "" : "JPEG without image data";  // EOI
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;   // no length
        if (at + 2 > b.size()) break;
        // The length counts its own two bytes, so less than 2 is impossible and the payload is two
        // shorter.
        const std::size_t length = (std::size_t{b[at]} << 8) | b[at + 1];
        if (length < 2 || length > b.size() - at) break;
        const Bytes segment = b.subspan(at + 2, length - 2);
        at += length;
        if (marker == 0xC4 && !defineHuffmanTables(segment, huffman)) return "damaged JPEG";
        if (marker != 0xDA) continue;  // SOS: entropy-coded data follows
        if (!scanTablesDefined(segment, huffman))
            return "JPEG scan with an undefined Huffman table";
        scanned = true;
        // FF 00 is a data byte of FF and FF D0 to FF D7 are restart markers, so both belong to the
        // scan. It stops on the FF of any other marker, where the outer loop goes on; a
        // progressive file has more scans to come.
        while (at + 1 < b.size()) {
            if (b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7))
                break;
            ++at;
        }
        if (at + 1 >= b.size()) break;
    }
    return "truncated JPEG";
}

// The pixel rows the headers promise lie within the file.
std::string bmp(Bytes b) {
    // The 14-byte file header plus 12 bytes, the smallest info header.
    if (b.size() < 26) return "truncated BMP";
    const std::uint64_t pixelsAt = le32(b, 10);
    const std::uint32_t header = le32(b, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    if (header == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else {
        if (b.size() < 34) return "truncated BMP";
        width = static_cast<std::int32_t>(le32(b, 18));
        height = static_cast<std::int32_t>(le32(b, 22));  // negative: rows from the top
        bits = le16(b, 28);
        compression = le32(b, 30);
    }
    // Held in 64 bits, so even the lowest 32-bit height can be negated.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32) return "damaged BMP";
    // Run-length and embedded formats have no fixed size to check.
    if (compression != 0 && compression != 3 && compression != 6) return "unsupported BMP";
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so 12
    // bytes.
    const std::uint64_t row = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap. The product fits too: the
    // widest row is 2^33 - 4 bytes and the greatest height 2^31, just under 2^64.
    if (pixelsAt > b.size() || row * static_cast<std::uint64_t>(height) > b.size() - pixelsAt)
        return "truncated BMP";
    return "";
}

// Sub-blocks from `at` up to their zero-length terminator; the index after it, or 0.
std::size_t skipSubBlocks(Bytes b, std::size_t at) {
    // Success returns at least 1, so 0 is free to mean failure. A length that jumps past the end
    // simply ends the loop.
    while (at < b.size()) {
        const std::size_t n = b[at];
        if (n == 0) return at + 1;
        at += 1 + n;
    }
    return 0;
}

// Blocks from the screen descriptor on, up to the trailer.
std::string gif(Bytes b) {
    if (b.size() < 13) return "truncated GIF";
    std::size_t at = 13;
    // The low three bits n give 2 << n colours of three bytes: n = 7 means 256 colours, 768 bytes.
    if (b[10] & 0x80) at += 3 * (std::size_t{2} << (b[10] & 7));  // global colour table
    bool image = false;
    while (at < b.size()) {
        const std::uint8_t block = b[at];
        if (block == 0x3B) return image ? "" : "GIF without image data";
        if (block == 0x21) {
            if (at + 2 > b.size()) break;
            at = skipSubBlocks(b, at + 2);
        } else if (block == 0x2C) {
            // Ten bytes of image descriptor and the LZW code size byte after any colour table.
            if (at + 11 > b.size()) break;
            const std::uint8_t flags = b[at + 9];
            at += 10;
            if (flags & 0x80) at += 3 * (std::size_t{2} << (flags & 7));  // local colour table
            at = skipSubBlocks(b, at + 1);                                // after the LZW code size
            image = true;
        } else {
            return "damaged GIF";
        }
        // Sub-blocks without a terminator end the walk here, before position 0 could be read as a
        // block.
        if (at == 0) break;
    }
    return "truncated GIF";
}

constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8};
constexpr std::uint8_t kBmp[] = {'B', 'M'};
constexpr std::uint8_t kGif[] = {'G', 'I', 'F', '8'};

}  // namespace

bool isReadImageFormat(Bytes bytes) {
    return startsWith(bytes, kPng) || startsWith(bytes, kJpeg) || startsWith(bytes, kBmp) ||
           startsWith(bytes, kGif);
}

// The formats tested here must stay the same as in isReadImageFormat, which callers may ask first.
std::string incompleteImage(Bytes bytes) {
    if (startsWith(bytes, kPng)) return png(bytes);
    if (startsWith(bytes, kJpeg)) return jpeg(bytes);
    if (startsWith(bytes, kBmp)) return bmp(bytes);
    if (startsWith(bytes, kGif)) return gif(bytes);
    return "not a PNG, JPEG, BMP or GIF";
}

}  // namespace rodovia
