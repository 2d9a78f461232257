/*
 * Writes the present state of a World as one JSON document: scene and time, preferences, settings,
 * static fields, objects with their components, screen, GUI and logged errors. Component and
 * static values come through the type registry's field descriptions, so a newly registered field
 * shows up without a change here. Objects and components are stored under keys instead of in
 * lists, and repeated names are numbered so that none overwrites another.
 */
#include "engine/scene/state_dump.h"

#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/settings_table.h"

namespace rodovia {

using nlohmann::json;

namespace {

json objectState(const SceneObject& o) {
    json j;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["parent"] = refToJson(o.parent());
    j["position"] = Codec<Vector3>::write(o.transform.position());
    j["localPosition"] = Codec<Vector3>::write(o.transform.localPosition);
    j["rotation"] = Codec<Vector3>::write(o.transform.eulerAngles());
    j["localRotation"] = Codec<Vector3>::write(o.transform.localEulerAngles());
    // A JSON object of this library sorts its keys, so components appear by type name and not in
    // the order they were added.
    json components = json::object();
    for (const auto& c : o.components()) {
        json fields = json::object();
        fields["enabled"] = c->enabled;
        for (const auto& f : c->type().fields) fields[f.name] = f.write(c.get());
        // Observed values are written after the fields, so one with the same name as a field
        // replaces it in the dump.
        for (const auto& seen : c->type().observed) fields[seen.name] = seen.write(*c);
        // Three components of type Light become "Light", "Light#2" and "Light#3", in the order the
        // object holds them.
        std::string key = c->type().name;
        // A second component of the same type gets a numbered key.
        for (int n = 2; components.contains(key); ++n)
            key = c->type().name + "#" + std::to_string(n);
        components[key] = std::move(fields);
    }
    j["components"] = std::move(components);
    return j;
}

// The settings table with what each saved setting holds now.
json settingsJson(const SettingsTable& table, World& world) {
    json out = json::array();
    for (const Setting& s : table.all()) {
        json entry = {{"name", s.name}, {"type", typeName(s.type)}};
        if (s.type == SettingType::Text) {
            entry["default"] = s.defaultText;
        } else {
            entry["default"] = s.defaultValue;
            // A Bool is shown with the fixed range 0 to 1, whatever its own min and max hold.
            entry["min"] = s.type == SettingType::Bool ? 0.0 : s.min;
            entry["max"] = s.type == SettingType::Bool ? 1.0 : s.max;
        }
        entry["saved"] = s.isSaved();
        // "value" is left out when the store has no such key, which sets a setting that was never
        // stored apart from one stored at its default.
        if (s.isSaved() && world.prefs().hasKey(s.name)) {
            entry["value"] = s.type == SettingType::Float ? json(world.prefs().getFloat(s.name))
                                                          : json(world.prefs().getInt(s.name));
        }
        if (!s.flag.empty()) entry["flag"] = s.flag;
        if (!s.env.empty()) entry["env"] = s.env;
        if (!s.labelKey.empty()) entry["label"] = s.labelKey;
        entry["description"] = s.description;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

json dumpState(World& world) {
    json out;
    out["scene"] = world.sceneName();
    out["frame"] = world.time().frameCount;
    out["time"] = world.time().time;

    json prefs = json::object();
    for (const auto& [key, value] : world.prefs().snapshot()) {
        // A save may hold any bytes as a key; the dump shows them escaped, as \xNN.
        prefs[printable(key)] = std::visit([](auto v) { return json(v); }, value);
    }
    out["prefs"] = std::move(prefs);
    // A World may have no settings table; the "settings" key is then absent, not empty.
    if (const SettingsTable* table = world.settings())
        out["settings"] = settingsJson(*table, world);

    json statics = json::object();
    for (const auto& type : world.registry().types()) {
        if (type->staticFields.empty()) continue;
        json fields = json::object();
        // Static fields belong to no component, so their writer gets a null instance.
        for (const auto& f : type->staticFields) fields[f.name] = f.write(nullptr);
        statics[type->name] = std::move(fields);
    }
    out["statics"] = std::move(statics);

    json objects = json::object();
    for (const auto& o : world.objects()) {
        // Two objects without an id, both named Crate, become "#Crate" and "#Crate#2". An id that
        // is already taken also falls back to the name, starting at "#Crate#2".
        std::string key = o->id.empty() ? "#" + o->name : o->id;
        for (int n = 2; objects.contains(key); ++n) key = "#" + o->name + "#" + std::to_string(n);
        objects[key] = objectState(*o);
    }
    out["objects"] = std::move(objects);
    out["screen"] = {world.screen().width, world.screen().height};
    out["gui"] = guiToJson(world.gui());
    // Extra sections land beside the built-in ones, so a section named like a key written above
    // replaces it. "errors" is written afterwards and cannot be replaced.
    for (const auto& [name, section] : world.dumpSections()) out[name] = section(world);

    json errors = json::array();
    for (const auto& line : world.log().lines()) {
        if (line.level == LogLevel::Error) errors.push_back(printable(line.text));
    }
    out["errors"] = std::move(errors);
    return out;
}

}  // namespace rodovia
