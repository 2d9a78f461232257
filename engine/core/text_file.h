#pragma once
// The whole of a small file (a scene, a script, a settings file), read with a size limit so a
// huge or endless file (a device, a pipe) cannot hold the game, and text fit for a message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rodovia {

// The largest scene, script or settings file the game reads: 64 MiB.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} * 1024 * 1024;

struct TextFileRead {
    std::optional<std::string> text;  // the bytes, when they could be read
    // Otherwise why not, without the file's name: "is a folder, not a file", "cannot be read
    // (No such file or directory)", "is larger than 64 MB, the most a file may be here".
    std::string error;
    bool missing = false;  // the path names nothing at all
};

[[nodiscard]] TextFileRead readTextFile(const std::string& path,
                                        std::size_t maxBytes = kMaxTextFileBytes);

// The whole file, or nothing when it cannot be read; the caller names the file in its message.
[[nodiscard]] std::optional<std::string> readWholeFile(const std::string& path);

// Bytes from a file or a user, safe to put in a message or a JSON document: invalid UTF-8 and
// control bytes are written as \xNN, everything else is kept.
[[nodiscard]] std::string printable(std::string_view bytes);

}  // namespace rodovia
