#pragma once
// Files a scene names (models, textures, sounds, a model's buffers), found under the World's
// assets folder only and read with a size limit per kind, so that no scene can reach a file
// outside the folder, nor hold the game on a pipe, a device or a huge file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rodovia {

// The most each kind of asset file may hold, checked before anything is read.
inline constexpr std::size_t kMaxModelBytes = std::size_t{64} * 1024 * 1024;
inline constexpr std::size_t kMaxTextureBytes = std::size_t{32} * 1024 * 1024;
inline constexpr std::size_t kMaxSoundBytes = std::size_t{64} * 1024 * 1024;

struct AssetPath {
    std::optional<std::string> path;  // the file in the assets folder
    std::string error;                // otherwise why not: "outside the assets folder"
};

// Why a name cannot be a file of the assets folder ("outside the assets folder"), or nothing:
// it must be relative, without "..", a URI scheme, a backslash or a control character.
[[nodiscard]] std::optional<std::string> assetNameError(std::string_view name);

// `name` under the assets folder, as assetNameError checks it; a symbolic link that leads out
// of the folder is refused too.
[[nodiscard]] AssetPath assetPath(const std::string& assetsDir, std::string_view name);

struct AssetRead {
    std::optional<std::string> bytes;  // the whole file
    std::string path;                  // where it was looked for, when the name was fit
    // Otherwise why not: "outside the assets folder", or naming the file ("'assets/x.png'
    // cannot be read (No such file or directory)", "... is not a regular file").
    std::string error;
};

// A regular file under the assets folder of at most maxBytes, opened without blocking.
[[nodiscard]] AssetRead readAssetFile(const std::string& assetsDir, std::string_view name,
                                      std::size_t maxBytes);

}  // namespace rodovia
