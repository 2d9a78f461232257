#pragma once
// Texts that every JSON reader must refuse with a message naming the file and the line, never
// with an exception: each was seen to abort or crash a reader.
#include <string>
#include <vector>

namespace rodovia::testing {

struct HostileJson {
    const char* name;
    std::string text;
    std::string message;  // found in the reader's error
};

inline std::vector<HostileJson> hostileJsonTexts() {
    return {
        {"number beyond a double", R"({"a": 1e400})",
         "line 1, column 11: number overflow parsing '1e400'"},
        {"negative number beyond a double", "{\n \"a\": [-1e999]}",
         "line 2, column 13: number overflow parsing '-1e999'"},
        {"nesting without end", std::string(100000, '[') + std::string(100000, ']'),
         "line 1, column 257: nested deeper than 256 levels"},
        {"invalid UTF-8", "{\"a\": \"\xc3\x28\"}", "ill-formed UTF-8 byte; last read: '\"\\xc3('"},
        {"a control byte", "{\"a\": \"\x01\"}", "last read: '\"<U+0001>'"},
        {"nothing", "",
         "line 1, column 1: syntax error while parsing value - unexpected end of input"},
    };
}

}  // namespace rodovia::testing
