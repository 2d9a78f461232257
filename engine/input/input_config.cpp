/*
 * Reads the axis definitions of the input configuration and refuses the whole file at the first
 * error. The text passes through the JSON parser into read(), whose helpers throw a ParseError
 * with the JSON path; parse() turns that into the error text of a LoadResult. A result therefore
 * holds either a complete, checked list of axes or a message, never a partly read list.
 */
#include "engine/input/input_config.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace rodovia {

namespace {

using nlohmann::json;

struct ParseError {
    std::string text;
};

[[noreturn]] void fail(const std::string& pointer, const std::string& what) {
    throw ParseError{(pointer.empty() ? "/" : pointer) + ": " + what};
}

// The path in the error is that of the object holding the key; the key itself is named in the
// message.
void onlyKeys(const json& object, const std::string& pointer,
              std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) fail(pointer, "unknown key \"" + key + "\"");
    }
}

AxisSource sourceNamed(const json& value, const std::string& pointer) {
    if (!value.is_string())
        fail(pointer, std::string("expected a string, found ") + value.type_name());
    const auto& s = value.get_ref<const std::string&>();
    if (s == "pointer.x") return AxisSource::PointerX;
    if (s == "pointer.y") return AxisSource::PointerY;
    if (s == "wheel") return AxisSource::Wheel;
    // fail() does not return, so no value is needed after it.
    fail(pointer, "unknown source \"" + s + "\" (expected pointer.x, pointer.y or wheel)");
}

// Unknown keys are checked before missing ones, so a misspelt "axis" is reported by its own name
// and not as a missing "axes".
InputConfig read(const json& root) {
    if (!root.is_object()) fail("", std::string("expected an object, found ") + root.type_name());
    onlyKeys(root, "", {"axes"});
    if (!root.contains("axes")) fail("", "missing key \"axes\"");
    const json& axes = root["axes"];
    if (!axes.is_array())
        fail("/axes", std::string("expected an array, found ") + axes.type_name());

    InputConfig config;
    // Duplicates are caught here because Input::defineAxes() would keep the first and drop the
    // later one without a word.
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < axes.size(); ++i) {
        const std::string at = "/axes/" + std::to_string(i);
        const json& a = axes[i];
        if (!a.is_object()) fail(at, std::string("expected an object, found ") + a.type_name());
        onlyKeys(a, at, {"name", "source", "sensitivity"});
        AxisDefinition def;
        if (!a.contains("name")) fail(at, "missing key \"name\"");
        if (!a["name"].is_string() || a["name"].get_ref<const std::string&>().empty())
            fail(at + "/name", "expected a name (a string that is not empty)");
        def.name = a["name"].get<std::string>();
        if (!names.insert(def.name).second)
            fail(at + "/name", "axis \"" + def.name + "\" is defined twice");
        if (!a.contains("source")) fail(at, "missing key \"source\"");
        def.source = sourceNamed(a["source"], at + "/source");
        if (a.contains("sensitivity")) {
            // Compared as a double before narrowing. The test is a negated <=, which a NaN would
            // fail as well. Negative numbers pass and turn the axis round: -0.1 makes 20 pixels of
            // motion count as -2.
            const json& s = a["sensitivity"];
            // Finite as a float too: 1e39 would become infinity.
            if (!s.is_number() || !(std::fabs(s.get<double>()) <=
                                    static_cast<double>(std::numeric_limits<float>::max())))
                fail(at + "/sensitivity", "expected a finite number");
            def.sensitivity = s.get<float>();
        }
        config.axes.push_back(std::move(def));
    }
    return config;
}

}  // namespace

InputConfig::LoadResult InputConfig::loadFile(const std::string& path) {
    TextFileRead file = readTextFile(path);
    if (!file.text) {
        return {std::nullopt,
                printable(path) + (file.missing ? ": cannot open the file" : ": " + file.error)};
    }
    return parse(*file.text, path);
}

InputConfig::LoadResult InputConfig::parse(std::string_view text, std::string_view source) {
    JsonParse parsed = parseJsonText(text);
    if (!parsed.document) {
        return {std::nullopt, printable(source) + ": not valid JSON: " + parsed.failure->text()};
    }
    // Only the content checks throw a ParseError; syntax errors have already returned above.
    try {
        return {read(*parsed.document), {}};
    } catch (const ParseError& e) {
        return {std::nullopt, printable(source) + ": " + printable(e.text)};
    }
}

}  // namespace rodovia
