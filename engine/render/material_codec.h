#pragma once
// A material as scenes write it: {"name": "RouteLine", "color": [r, g, b, a]}, both optional.
// Textures are made at run time and are not part of the scene value.
#include <string>

#include "engine/meta/codec.h"
#include "engine/render/material.h"

namespace rodovia {

template <>
struct Codec<Material> {
    static std::string typeName() { return "material {name, color}"; }
    static std::string read(const json& j, Material& out, const RefResolver& r, const char* label) {
        if (!j.is_object()) return "expected a material object {name, color}";
        Material m;
        for (const auto& [key, value] : j.items()) {
            std::string err;
            if (key == "name") {
                err = Codec<std::string>::read(value, m.name, r, label);
            } else if (key == "color") {
                err = Codec<Color>::read(value, m.color, r, label);
            } else {
                return "unknown material key '" + key + "'";
            }
            if (!err.empty()) return key + ": " + err;
        }
        out = std::move(m);
        return {};
    }
    static json write(const Material& m) {
        return {{"name", m.name}, {"color", Codec<Color>::write(m.color)}};
    }
};

}  // namespace rodovia
