#pragma once
// The game's settings table (engine/prefs/settings_table.h): what the player keeps with the
// saved game (volumes, touch pads, speed unit, language, quality, traffic, the frame-rate
// overlay, the truck's keys) and what a flag or an environment variable sets for one run (the
// saved-game file, the culture, the assets, the window, the sound, the final save's patience).
#include "engine/prefs/settings_table.h"

namespace rodovia {

const SettingsTable& gameSettings();
// The entry for `name`; the table has every name the game asks for (a missing one is a
// programming error and throws).
const Setting& gameSetting(std::string_view name);

// Names of settings that are not saved.
inline constexpr const char* kSaveWaitSetting = "saveWait";
inline constexpr const char* kWindowSizeSetting = "windowSize";
inline constexpr const char* kLocaleSetting = "locale";

}  // namespace rodovia
