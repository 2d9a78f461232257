/*
 * Looks up settings by name or flag, brings their values into range, repairs saved values and
 * writes the help text. One range rule serves all numeric settings: healing compares a value with
 * its in-range form and logs any difference, and the pass over the store writes back just the
 * values that changed. The same range and default texts appear in the error lines and the help, so
 * both describe a setting alike.
 */
#include "engine/prefs/settings_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace rodovia {

namespace {

std::string number(double v) { return fmt::format("{}", v); }

}  // namespace

const char* typeName(SettingType type) {
    switch (type) {
        case SettingType::Float:
            return "float";
        case SettingType::Int:
            return "int";
        case SettingType::Bool:
            return "bool";
        case SettingType::Text:
            return "text";
    }
    return "?";
}

std::string rangeText(const Setting& s) {
    if (s.type == SettingType::Text) return "text";
    if (s.type == SettingType::Bool) return "0 or 1";
    return number(s.min) + ".." + number(s.max);
}

std::string defaultText(const Setting& s) {
    if (s.type == SettingType::Text) return std::string(s.defaultText);
    return number(s.defaultValue);
}

const Setting* SettingsTable::find(std::string_view name) const {
    auto it = std::find_if(settings_.begin(), settings_.end(),
                           [&](const Setting& s) { return s.name == name; });
    return it == settings_.end() ? nullptr : &*it;
}

const Setting* SettingsTable::findFlag(std::string_view flag) const {
    // Settings without a flag are passed over; otherwise an empty search text would match the
    // first of them.
    auto it = std::find_if(settings_.begin(), settings_.end(),
                           [&](const Setting& s) { return !s.flag.empty() && s.flag == flag; });
    return it == settings_.end() ? nullptr : &*it;
}

// Text settings pass through untouched, and NaN or an infinity gives the default. Other values are
// clamped first and then, unless the setting is a float, cut towards zero: with a range of 0 to
// 10, an int of 12.7 becomes 10 and one of 3.9 becomes 3. A bool uses 0 and 1 whatever its own min
// and max say.
double SettingsTable::inRange(const Setting& s, double value) {
    if (s.type == SettingType::Text) return value;
    if (!std::isfinite(value)) return s.defaultValue;
    const double lo = s.type == SettingType::Bool ? 0 : s.min;
    const double hi = s.type == SettingType::Bool ? 1 : s.max;
    double v = std::clamp(value, lo, hi);
    // Whole-number settings are whole: 2.5 traffic cars is 2.
    if (s.type != SettingType::Float) v = std::trunc(v);
    return v;
}

double SettingsTable::heal(const Setting& s, double value, std::string_view where, Log& log) {
    const double mended = inRange(s, value);
    // NaN equals nothing, itself included, so a NaN for a numeric setting gets past this test and
    // is reported as a reset.
    if (mended == value) return value;
    const bool reset = !std::isfinite(value);
    log.error(fmt::format("settings: {} {} was {}, outside {}; {} {}", where, s.name, value,
                          rangeText(s), reset ? "reset to the default" : "clamped to",
                          reset ? number(s.defaultValue) : number(mended)));
    return mended;
}

size_t SettingsTable::healStore(PreferenceStore& store, Log& log) const {
    const std::map<std::string, PreferenceStore::Value> saved = store.snapshot();
    size_t mended = 0;
    for (const Setting& s : settings_) {
        if (!s.isSaved()) continue;
        auto it = saved.find(std::string(s.name));
        // A key that was never saved stays absent; no default is written for it.
        if (it == saved.end()) continue;
        const bool wantsFloat = s.type == SettingType::Float;
        const float* f = std::get_if<float>(&it->second);
        const int* i = std::get_if<int>(&it->second);
        double v = s.defaultValue;
        // Float settings must be stored as float, and the other types as int. A mismatch takes the
        // default already in v, without trying to convert the old value. Past this test a null f
        // means i is set, since the variant has just these two types.
        if (wantsFloat != (f != nullptr)) {
            log.error(fmt::format("settings: the saved {} is not a {}; reset to the default {}",
                                  s.name, typeName(s.type), number(s.defaultValue)));
        } else {
            const double value = f != nullptr ? static_cast<double>(*f) : static_cast<double>(*i);
            v = heal(s, value, "the saved", log);
            // An unchanged value is neither written nor counted, so a second pass over a healed
            // store normally returns 0.
            if (v == value) continue;
        }
        if (wantsFloat) {
            store.setFloat(s.name, static_cast<float>(v));
        } else {
            store.setInt(s.name, static_cast<int>(v));
        }
        ++mended;
    }
    return mended;
}

std::string SettingsTable::helpText() const {
    std::string out = "settings for this run (a flag, or an environment variable):\n";
    auto facts = [](const Setting& s) {
        std::string f =
            s.type == SettingType::Text
                ? fmt::format("default: {}", s.defaultText.empty() ? std::string("none")
                                                                   : std::string(s.defaultText))
                : fmt::format("{} {}, default {}", typeName(s.type), rangeText(s), defaultText(s));
        if (s.isSaved()) f += fmt::format("; saved as \"{}\"", s.name);
        // The variable is named here just when a flag heads the entry; without a flag, the
        // variable itself is the heading.
        if (!s.flag.empty() && !s.env.empty()) f += fmt::format("; variable {}", s.env);
        return f;
    };
    for (const Setting& s : settings_) {
        if (s.flag.empty() && s.env.empty()) continue;
        std::string left = std::string(s.flag.empty() ? s.env : s.flag);
        if (!s.flag.empty() && !s.flagValue.empty()) left += " " + std::string(s.flagValue);
        // The empty padded field puts the facts under the description. A heading longer than 21
        // characters is not cut; it pushes its description to the right.
        out += fmt::format("  {:<21}{}\n  {:<21}({})\n", left, s.description, "", facts(s));
    }
    out += "\nsettings kept with the saved game (the settings panel changes them):\n";
    for (const Setting& s : settings_) {
        // Saved settings with a flag or a variable were listed above, where their facts already
        // give the saved name.
        if (!s.isSaved() || !s.flag.empty() || !s.env.empty()) continue;
        out += fmt::format("  {:<23}{}\n  {:<23}({})\n", s.name, s.description, "", facts(s));
    }
    return out;
}

}  // namespace rodovia
