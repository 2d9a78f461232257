#pragma once
// The input configuration file (assets/config/input.json): the named axes and where each takes
// its motion from.
//
//   {
//     "axes": [
//       { "name": "Mouse X", "source": "pointer.x", "sensitivity": 0.1 },
//       { "name": "Mouse ScroolWheel", "source": "wheel", "sensitivity": 0.1 }
//     ]
//   }
//
// "source" is "pointer.x", "pointer.y" or "wheel"; "sensitivity" (optional, default 1) is a
// finite number. Names are unique and not empty. Any other key is an error, so a misspelt key
// cannot be ignored. Errors name the file and the JSON path: "input.json: /axes/1/source:
// unknown source \"mouse\" (expected pointer.x, pointer.y or wheel)".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace rodovia {

struct InputConfig {
    std::vector<AxisDefinition> axes;

    struct LoadResult;

    // Reads and checks a configuration file; the error text starts with `path`.
    static LoadResult loadFile(const std::string& path);
    // Same from text already in memory; `source` names it in errors.
    static LoadResult parse(std::string_view text, std::string_view source);
};

struct InputConfig::LoadResult {
    std::optional<InputConfig> config;
    std::string error;  // empty when `config` holds a value

    explicit operator bool() const { return config.has_value(); }
};

}  // namespace rodovia
