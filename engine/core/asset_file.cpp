#include "engine/core/asset_file.h"

#include <cstdlib>
#include <memory>

#include "engine/core/text_file.h"

namespace rodovia {

namespace {

// The caller names the path; this says what is wrong with it.
constexpr const char* kOutside = "outside the assets folder";

// Whether the name starts with a URI scheme ("file:", "http:"): letters, digits, + - . then ':'.
bool hasScheme(std::string_view name) {
    const auto colon = name.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

}  // namespace

std::optional<std::string> assetNameError(std::string_view name) {
    if (name.empty()) return "no file named";
    if (name.front() == '/' || name.front() == '~' || hasScheme(name)) return kOutside;
    for (const char c : name) {
        // A backslash is a separator elsewhere; control bytes have no place in a file name.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return kOutside;
    }
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return kOutside;
        start = end + 1;
    }
    return std::nullopt;
}

AssetPath assetPath(const std::string& assetsDir, std::string_view name) {
    if (auto error = assetNameError(name)) return {std::nullopt, std::move(*error)};
    std::string path = assetsDir.empty() ? std::string(name) : assetsDir + "/" + std::string(name);
    // A link inside the folder may still lead out of it; what is not there is told when it is
    // opened.
    if (auto real = realPath(path)) {
        auto root = realPath(assetsDir.empty() ? "." : assetsDir);
        if (!root || !real->starts_with(*root + "/")) return {std::nullopt, kOutside};
    }
    return {std::move(path), {}};
}

AssetRead readAssetFile(const std::string& assetsDir, std::string_view name, std::size_t maxBytes) {
    AssetPath where = assetPath(assetsDir, name);
    if (!where.path) return {std::nullopt, {}, std::move(where.error)};
    TextFileRead read = readTextFile(*where.path, maxBytes);
    if (!read.text) return {std::nullopt, *where.path, "'" + *where.path + "' " + read.error};
    return {std::move(read.text), std::move(*where.path), {}};
}

}  // namespace rodovia
