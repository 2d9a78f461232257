/*
 * Loads one language's JSON object of key and text pairs and serves its texts with their
 * placeholders filled. A load reads the file and hands its content to the parser, which gives back
 * a complete table or none, with the reason in the error string. A formatted text is looked up
 * first and filled afterwards, so a missing key yields its bracketed name instead of a failure.
 */
#include "engine/text/string_table.h"

#include <nlohmann/json.hpp>

#include "engine/core/text_file.h"

namespace rodovia {

const std::vector<std::string>& StringTable::languages() {
    static const std::vector<std::string> list = {"pt_BR", "en_US", "es_ES"};
    return list;
}

std::string StringTable::languageFor(std::string_view cultureName) {
    // With no separator the whole name counts as the language, so "pt" picks pt_BR just as "pt_PT"
    // does; an empty name matches nothing and ends at en_US.
    const std::string_view lang = cultureName.substr(0, cultureName.find_first_of("_-"));
    for (const std::string& l : languages()) {
        if (std::string_view(l).substr(0, 2) == lang) return l;
    }
    return "en_US";
}

std::optional<StringTable> StringTable::parse(std::string_view text, const std::string& where,
                                              std::string& error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = where + ": not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = where + ": expected an object of key -> text";
        return std::nullopt;
    }
    StringTable t;
    for (const auto& [key, value] : j.items()) {
        // One entry that is not a string rejects the whole table, including the entries already
        // read.
        if (!value.is_string()) {
            error = where + ": \"" + printable(key) + "\": expected a text";
            return std::nullopt;
        }
        t.entries_.emplace(key, value.get<std::string>());
    }
    return t;
}

std::optional<StringTable> StringTable::load(const std::string& assetsDir,
                                             const std::string& language, std::string& error,
                                             bool* missing) {
    const std::string path = assetsDir + "/strings/" + language + ".json";
    TextFileRead read = readTextFile(path);
    // Set before the failure return, so the caller can tell an absent file from an unusable one.
    if (missing) *missing = read.missing;
    if (!read.text) {
        error = path + " " + read.error;
        return std::nullopt;
    }
    auto t = parse(*read.text, path, error);
    // parse() does not know the language, so a table made by it alone has an empty language().
    if (t) t->language_ = language;
    return t;
}

const std::string* StringTable::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string StringTable::text(std::string_view key) const {
    if (const std::string* s = find(key)) return *s;
    return "[" + std::string(key) + "]";
}

std::string StringTable::format(std::string_view key, const std::vector<std::string>& args) const {
    return fillPlaceholders(text(key), args);
}

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            // One or two characters may stand between the braces: {0} up to {99} can be filled,
            // while {} and {100} stay as written.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                size_t n = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    const char c = pattern[k];
                    if (c < '0' || c > '9') digits = false;
                    n = n * 10 + static_cast<size_t>(c - '0');
                }
                if (digits && n < args.size()) {
                    out += args[n];
                    // Jumping to the closing brace leaves inserted text unscanned: an argument
                    // that itself reads "{1}" is shown literally.
                    i = close;
                    continue;
                }
            }
        }
        // Only this one character is copied, so a later brace still gets its turn: "{{0}" with "7"
        // gives "{7".
        out += pattern[i];
    }
    return out;
}

}  // namespace rodovia
