#pragma once
// The controls configuration file (assets/config/controls.json): which keys, game-controller
// buttons, sticks and triggers, and on-screen touch pads hold which of the game's key names,
// and which of them click a scene button.
//
//   {
//     "keys":       { "w": ["W", "Up"], "space": ["Space"] },
//     "controller": { "righttrigger": "w", "-leftx": "a", "+leftx": "d", "b": "space" },
//     "touch":      { "left": "a", "right": "d", "gas": "w", "brake": "s" },
//     "clicks":     [ { "key": "C", "controller": "y", "object": "camButton" },
//                     { "key": "H", "object": "hornButton", "release": "hornStopButton" } ]
//   }
//
// "keys" maps a game key name to keyboard keys (SDL key names, any case); a keyboard key named
// nowhere holds its own name in lower case ("E" holds "e"). "controller" maps SDL controller
// button names and axis names (a sign in front: that half of a stick) to a game key name.
// "touch" names the keys of the four on-screen pads. A click entry presses the button on the
// scene object `object` (a scene id) when its key or controller button goes down, and the one
// on `release` (optional) when it comes up; a scene without that object ignores it. Errors name
// the file and the JSON path, as the input configuration's do.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rodovia {

struct ClickControl {
    std::string key;         // keyboard key name, or empty
    std::string controller;  // controller button name, or empty
    std::string object;      // scene id of the button pressed on the way down
    std::string release;     // scene id of the button pressed on the way up, or empty
};

struct TouchPads {
    std::string left = "a", right = "d", gas = "w", brake = "s";
};

struct ControlsConfig {
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;  // game key, keyboard
    std::vector<std::pair<std::string, std::string>> controller;         // input, game key
    TouchPads touch;
    std::vector<ClickControl> clicks;

    struct LoadResult;
    static LoadResult loadFile(const std::string& path);
    static LoadResult parse(std::string_view text, std::string_view source);

    // The bindings as lines for --help.
    [[nodiscard]] std::string describe() const;
};

struct ControlsConfig::LoadResult {
    std::optional<ControlsConfig> config;
    std::string error;
    explicit operator bool() const { return config.has_value(); }
};

}  // namespace rodovia
