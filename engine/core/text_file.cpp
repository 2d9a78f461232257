/*
 * Reads a whole regular file into memory under a byte limit, and turns arbitrary bytes into text
 * fit for a message. readTextFile opens the path, checks kind and size on the open descriptor,
 * then reads to the end; a failure leaves the text empty and gives the reason in the error.
 * printable walks its input one UTF-8 sequence at a time and escapes what utf8Length rejects.
 */
#include "engine/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rodovia {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A limit of 67108864 gives "64 MB"; 1500 is no whole number of megabytes and gives "1500 bytes".
std::string sizeLimitText(std::size_t maxBytes) {
    constexpr std::size_t kMegabyte = std::size_t{1024} * 1024;
    if (maxBytes % kMegabyte == 0) return std::to_string(maxBytes / kMegabyte) + " MB";
    return std::to_string(maxBytes) + " bytes";
}

// Length of the UTF-8 sequence at `s[i]`, or 0 when it is not a valid one (overlong forms,
// surrogates and code points beyond U+10FFFF included).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    // These bounds hold for the second byte alone. After E0 a second byte below A0 would be an
    // overlong form, and after ED one above 9F would be a surrogate.
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Comes before any continuation byte is read, so a sequence cut off by the end of the text
    // does not index past it.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

TextFileRead readTextFile(const std::string& path, std::size_t maxBytes) {
    TextFileRead out;
    Descriptor file;
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before the kind
    // check below could refuse it.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        out.missing = errno == ENOENT;
        out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the path is
    // renamed meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    if (S_ISDIR(info.st_mode)) {
        out.error = "is a folder, not a file";
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        // A pipe or a device could answer forever, or never.
        out.error = "is not a regular file";
        return out;
    }
    const std::string tooLarge =
        "is larger than " + sizeLimitText(maxBytes) + ", the most a file may be here";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        out.error = tooLarge;
        return out;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Reads one byte past the limit, so a file that grows while it is read is still caught.
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) {
                out.error = tooLarge;
                return out;
            }
            // With a limit of 100 and a file of 100 bytes, the buffer grows to 101, the next read
            // returns 0 and the file is accepted.
            text.resize(std::min(maxBytes + 1, text.size() + 65536));
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
            return out;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        out.error = tooLarge;
        return out;
    }
    text.resize(got);
    out.text = std::move(text);
    return out;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    return readTextFile(path).text;
}

std::string printable(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Control bytes are valid one-byte UTF-8, so they are sent to the escape branch by hand: a
        // newline comes out as \x0a.
        const std::size_t n = (b < 0x20 || b == 0x7f) ? 0 : utf8Length(bytes, i);
        if (n == 0) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            // Skips one byte, not a whole sequence: C3 followed by "A" comes out as \xc3A.
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace rodovia
