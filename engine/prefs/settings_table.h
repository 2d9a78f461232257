#pragma once
// Every setting of the game in one table, as console variables are: the preference key it is
// saved under (if any), the command-line flag and environment variable that set it, its type,
// default, range and a one-line description, and the string-table key of its label. --help,
// the state dump and the settings panels read it; the code that applies a setting asks it for
// the range.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

class Log;
class PreferenceStore;

enum class SettingType {
    Float,  // saved as a float
    Int,    // saved as an int
    Bool,   // saved as an int, 0 or 1
    Text,   // not saved: a flag or environment variable only
};

struct Setting {
    std::string_view name{};  // the saved key; for a setting that is not saved, its own name
    SettingType type = SettingType::Float;
    double defaultValue = 0;         // numbers and bools (0 or 1)
    double min = 0, max = 0;         // inclusive range of a number
    std::string_view defaultText{};  // what a Text setting is without flag or variable
    std::string_view flag{};         // "--volume", or empty
    std::string_view flagValue{};    // what --help calls the flag's value ("V")
    std::string_view env{};          // environment variable(s), or empty
    std::string_view labelKey{};     // string-table key of its label in a settings panel
    std::string_view description{};  // one line
    bool saved = true;               // kept in the preference store under `name` (never Text)

    [[nodiscard]] bool isSaved() const { return saved && type != SettingType::Text; }
};

class SettingsTable {
  public:
    explicit SettingsTable(std::vector<Setting> settings) : settings_(std::move(settings)) {}

    [[nodiscard]] const std::vector<Setting>& all() const { return settings_; }
    // By saved key or name; nullptr when the table has none.
    [[nodiscard]] const Setting* find(std::string_view name) const;
    [[nodiscard]] const Setting* findFlag(std::string_view flag) const;

    // `value` inside the setting's range: clamped to it; NaN or infinite gives the default.
    [[nodiscard]] static double inRange(const Setting& setting, double value);
    // The same for a value the game holds, with one log line when it had to change (`where`
    // names who held it). Returns the value to keep.
    static double heal(const Setting& setting, double value, std::string_view where, Log& log);

    // Every saved setting present in the store: a value outside its range is clamped, one that
    // is NaN or infinite or of the other type is reset to the default; one log line each.
    // Missing keys stay missing. Returns how many were mended.
    size_t healStore(PreferenceStore& store, Log& log) const;

    // The settings part of --help: flag, value, variable, range, default and description.
    [[nodiscard]] std::string helpText() const;

  private:
    std::vector<Setting> settings_;
};

// "0..1", "0..100", "0 or 1", "any" for --help and the dump.
[[nodiscard]] std::string rangeText(const Setting& setting);
// The default as text: "1", "20", "kmh".
[[nodiscard]] std::string defaultText(const Setting& setting);
[[nodiscard]] const char* typeName(SettingType type);

}  // namespace rodovia
