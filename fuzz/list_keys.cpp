// Prints a libFuzzer dictionary of every name the scene and script readers look up in the
// registry: component types, their fields, class-wide fields and operations.
#include <cstdio>
#include <set>
#include <string>

#include "app/game_setup.h"
#include "engine/meta/type_registry.h"

int main() {
    const rodovia::TypeRegistry& registry = rodovia::gameRegistry();
    std::set<std::string> names;
    for (const auto& type : registry.types()) {
        names.insert(type->name);
        for (const auto& f : type->fields) names.insert(f.name);
        for (const auto& f : type->staticFields) names.insert(f.name);
        for (const auto& op : type->operations) names.insert(op.name);
    }
    for (const auto& name : names) {
        std::string quoted = "\\\"";
        for (unsigned char c : name) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            quoted += c < 0x80 && c != '"' && c != '\\' ? std::string(1, static_cast<char>(c))
                                                        : std::string(hex);
        }
        std::printf("\"%s\\\"\"\n", quoted.c_str());
    }
    return 0;
}
