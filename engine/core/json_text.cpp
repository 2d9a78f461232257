/*
 * Parses JSON text under a nesting limit and turns a failure into a line, a column and a reason.
 * The library's event parser drives BoundedBuilder, which counts open brackets, passes the events
 * on to the library's document builder and keeps the error. parseJsonText then sorts the outcome
 * into exception, too deep, syntax error or document.
 */
#include "engine/core/json_text.h"

#include <cmath>

#include "engine/core/text_file.h"

namespace rodovia {

namespace {

using nlohmann::json;

// The library's own document builder, with a depth count in front of it.
class BoundedBuilder {
  public:
    BoundedBuilder(json& root, std::size_t maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) { return dom_.key(v); }
    // The depth test comes first: past the limit nothing more is built, and the false stops the
    // parser.
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    // Keeps the error instead of passing it to dom_; the caller reads it back once the parse has
    // returned.
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        position_ = position;
        why_ = e.what();
        (void)token;
        return false;
    }

    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] const std::string& why() const { return why_; }
    [[nodiscard]] bool tooDeep() const { return tooDeep_; }

  private:
    bool deeper() {
        // With a limit of 2, the third bracket of "[[[" makes the depth 3 and fails.
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    std::size_t position_ = 0;
    std::string why_;
};

// The library's text reads "[json.exception.parse_error.101] parse error at line L, column C:
// why" or "[json.exception.out_of_range.406] why": keep the why.
std::string reason(const std::string& what) {
    std::string why = what;
    if (why.starts_with("[json.exception.")) {
        const auto close = why.find("] ");
        if (close != std::string::npos) why = why.substr(close + 2);
    }
    if (why.starts_with("parse error")) {
        const auto column = why.find("column ");
        const auto colon = why.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos) why = why.substr(colon + 2);
    }
    // The message may quote bytes of the input.
    return printable(why);
}

// The 1-based line and column of the byte the parser stopped at (it reports a 1-based offset).
JsonParseFailure at(std::string_view text, std::size_t byte, std::string why) {
    JsonParseFailure f;
    const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++f.line;
            f.column = 1;
        } else {
            ++f.column;
        }
    }
    f.why = std::move(why);
    return f;
}

}  // namespace

std::string JsonParseFailure::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
}

JsonParse parseJsonText(std::string_view text, std::size_t maxDepth) {
    JsonParse out;
    json root;
    BoundedBuilder builder(root, maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        out.failure = at(text, builder.position(), reason(e.what()));
        return out;
    }
    // Tested before `ok`, because a parse stopped by the builder leaves no message and would read
    // as plain "not valid JSON".
    if (builder.tooDeep()) {
        // The parser was stopped where the limit was crossed; find that place again.
        std::size_t depth = 0;
        bool inString = false;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\') {
                    // Steps over the escaped character, so that \" does not end the string and
                    // brackets inside it stay uncounted.
                    ++i;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > maxDepth) break;
            } else if (c == ']' || c == '}') {
                // Cannot go below zero: the parser accepted the text up to the crossing, so each
                // closing bracket there has its opening one.
                --depth;
            }
        }
        // `i` is 0-based and at() takes a 1-based offset: "[[[" with a limit of 2 breaks at 2 and
        // reports column 3.
        out.failure = at(text, i + 1, "nested deeper than " + std::to_string(maxDepth) + " levels");
        return out;
    }
    if (!ok) {
        out.failure = at(text, builder.position(),
                         builder.why().empty() ? "not valid JSON" : reason(builder.why()));
        return out;
    }
    out.document = std::move(root);
    return out;
}

std::string dumpJson(const json& document, int indent) {
    return document.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace rodovia
