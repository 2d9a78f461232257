#pragma once
// The whole of a small file (a scene, a script, a settings file), or nothing when it cannot be
// opened or read; the caller names the file in its own message.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace rodovia {

inline std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace rodovia
