/*
 * Turns the text of a controls file into a checked ControlsConfig, or into one error line, and
 * prints a configuration back as help text. Loading runs one way: file text, then a JSON document,
 * then read(), which walks the document and fills the structure. The checks under read() stop at
 * the first problem by throwing a ParseError, and parse() catches it, so callers see only a
 * LoadResult. Names are kept as plain strings; nothing here asks SDL whether it knows them.
 */
#include "engine/input/controls_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

namespace rodovia {

namespace {

using nlohmann::json;

// Does not derive from std::exception, so a handler has to name this type, as the one in parse()
// does.
struct ParseError {
    std::string text;
};

// An empty pointer stands for the document root and prints as "/", so a bad top-level key reads
// "/: unknown key ...".
[[noreturn]] void fail(const std::string& pointer, const std::string& what) {
    throw ParseError{(pointer.empty() ? "/" : pointer) + ": " + what};
}

// The result refers into the document and lives only as long as it does; read() copies it into the
// configuration.
const std::string& text(const json& v, const std::string& at) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(at,
             std::string("expected a name (a string that is not empty), found ") + v.type_name());
    return v.get_ref<const std::string&>();
}

// Hands its argument back so that the check can sit inside a range-for.
const json& object(const json& v, const std::string& at) {
    if (!v.is_object()) fail(at, std::string("expected an object, found ") + v.type_name());
    return v;
}

// Sections may be left out: {} gives no keys, controller inputs or clicks, and the default touch
// pads.
ControlsConfig read(const json& root) {
    object(root, "");
    ControlsConfig c;
    for (const auto& [key, value] : root.items()) {
        const std::string at = "/" + key;
        if (key == "keys") {
            for (const auto& [name, list] : object(value, at).items()) {
                const std::string where = at + "/" + name;
                if (!list.is_array())
                    fail(where,
                         std::string("expected an array of key names, found ") + list.type_name());
                std::vector<std::string> names;
                // The index joins the path, so a bad second name for w is reported at /keys/w/1.
                for (size_t i = 0; i < list.size(); ++i)
                    names.push_back(text(list[i], where + "/" + std::to_string(i)));
                c.keys.emplace_back(name, std::move(names));
            }
        } else if (key == "controller") {
            for (const auto& [input, name] : object(value, at).items())
                c.controller.emplace_back(input, text(name, at + "/" + input));
        } else if (key == "touch") {
            for (const auto& [pad, name] : object(value, at).items()) {
                // Only the chosen slot is written, so a pad the file leaves out keeps its default.
                std::string* slot = pad == "left"    ? &c.touch.left
                                    : pad == "right" ? &c.touch.right
                                    : pad == "gas"   ? &c.touch.gas
                                    : pad == "brake" ? &c.touch.brake
                                                     : nullptr;
                if (!slot)
                    fail(at, "unknown pad \"" + pad + "\" (expected left, right, gas or brake)");
                *slot = text(name, at + "/" + pad);
            }
        } else if (key == "clicks") {
            if (!value.is_array())
                fail(at, std::string("expected an array, found ") + value.type_name());
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string where = at + "/" + std::to_string(i);
                ClickControl k;
                for (const auto& [field, v] : object(value[i], where).items()) {
                    const std::string f = where + "/" + field;
                    if (field == "key")
                        k.key = text(v, f);
                    else if (field == "controller")
                        k.controller = text(v, f);
                    else if (field == "object")
                        k.object = text(v, f);
                    else if (field == "release")
                        k.release = text(v, f);
                    else
                        fail(where, "unknown key \"" + field + "\"");
                }
                // Tested after the loop because the fields may come in any order. text() refuses
                // empty strings, so an empty member here means the field was absent.
                if (k.object.empty()) fail(where, "missing key \"object\"");
                if (k.key.empty() && k.controller.empty())
                    fail(where, "needs a \"key\" or a \"controller\" button");
                c.clicks.push_back(std::move(k));
            }
        } else {
            fail("", "unknown key \"" + key + "\"");
        }
    }
    return c;
}

}  // namespace

ControlsConfig::LoadResult ControlsConfig::loadFile(const std::string& path) {
    TextFileRead file = readTextFile(path);
    if (!file.text) {
        return {std::nullopt,
                printable(path) + (file.missing ? ": cannot open the file" : ": " + file.error)};
    }
    return parse(*file.text, path);
}

ControlsConfig::LoadResult ControlsConfig::parse(std::string_view content,
                                                 std::string_view source) {
    // Syntax errors come back as a value, while errors of content are thrown by read() below.
    JsonParse parsed = parseJsonText(content);
    if (!parsed.document) {
        return {std::nullopt, printable(source) + ": not valid JSON: " + parsed.failure->text()};
    }
    try {
        return {read(*parsed.document), {}};
    } catch (const ParseError& e) {
        return {std::nullopt, printable(source) + ": " + printable(e.text)};
    }
}

std::string ControlsConfig::describe() const {
    std::string out;
    for (const auto& [name, list] : keys) {
        std::string line = "  " + name + ":";
        for (const auto& k : list) line += " " + k;
        // Joins the two sections by game key: W and Up on w, with righttrigger on w, print as "w:
        // W Up pad:righttrigger".
        for (const auto& [input, key] : controller) {
            if (key == name) line += " pad:" + input;
        }
        out += line + "\n";
    }
    for (const auto& k : clicks) {
        out += "  click " + k.object + (k.release.empty() ? "" : " (up: " + k.release + ")") + ":" +
               (k.key.empty() ? "" : " " + k.key) +
               (k.controller.empty() ? "" : " pad:" + k.controller) + "\n";
    }
    out += "  touch pads: left " + touch.left + ", right " + touch.right + ", gas " + touch.gas +
           ", brake " + touch.brake + "\n";
    out += "  mouse: button = pointer, motion = Mouse X / Mouse Y, wheel = Mouse ScroolWheel\n";
    out += "  other keys hold their own name in lower case (E holds e)\n";
    return out;
}

}  // namespace rodovia
