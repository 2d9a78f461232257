#pragma once
// JSON text to a document for every reader of scenes, scripts and settings: every failure of
// the parser (bad syntax, a number beyond a double, nesting deeper than any of our formats
// uses) comes back as a value with its line and column, never as an exception.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rodovia {

// Deeper nesting is refused: no format of ours comes near it, and deep documents cost stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonParseFailure {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string why;  // "syntax error while parsing value - ...", already printable

    // "line 2, column 15: why"
    [[nodiscard]] std::string text() const;
};

struct JsonParse {
    std::optional<nlohmann::json> document;
    std::optional<JsonParseFailure> failure;  // set exactly when there is no document
};

[[nodiscard]] JsonParse parseJsonText(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// A JSON document serialised so that it never throws: bytes that are not valid UTF-8 (which a
// document built from files and saves may hold) become U+FFFD.
[[nodiscard]] std::string dumpJson(const nlohmann::json& document, int indent = -1);

}  // namespace rodovia
