/*
 * Builds a layer matrix from JSON settings and answers queries from one 32-bit mask per layer. The
 * checks stop at the first fault: helpers throw a ParseError that starts with the JSON path, and
 * parse turns it into a LoadResult without a matrix. Names are read before the ignore pairs,
 * because a pair may refer to a layer by name.
 */
#include "engine/physics/layer_matrix.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rodovia {

namespace {

using nlohmann::json;

struct ParseError {
    std::string text;
};

// A JSON pointer token: "~" and "/" are escaped as "~0" and "~1".
std::string pointerToken(const std::string& key) {
    std::string out;
    // One pass over the characters keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~" becomes "a~1b~0".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

[[noreturn]] void fail(std::string_view pointer, const std::string& what) {
    // An empty pointer means the whole document and is shown as "/".
    throw ParseError{std::string(pointer.empty() ? "/" : pointer) + ": " + what};
}

// Returns a layer in 0..31 or throws, so callers need no range check of their own. Names resolve
// against the matrix being filled, so only names already read are found.
int layerOf(const json& value, const std::string& pointer, const LayerMatrix& matrix) {
    // A number written as 9.0 is a float to the JSON library and falls through to the last
    // failure.
    if (value.is_number_integer()) {
        // Unsigned first: a huge number must not wrap into a small one.
        const bool inside =
            value.is_number_unsigned()
                ? value.get<uint64_t>() < static_cast<uint64_t>(LayerMatrix::kLayerCount)
                : value.get<int64_t>() >= 0 && value.get<int64_t>() < LayerMatrix::kLayerCount;
        // 4294967304 is rejected here; narrowed to int before the check it would have passed as
        // layer 8.
        if (!inside) fail(pointer, "layer " + value.dump() + " is outside 0..31");
        return static_cast<int>(value.get<int64_t>());
    }
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (auto layer = matrix.layerNamed(name)) return *layer;
        fail(pointer, "unknown layer name \"" + name + "\"");
    }
    fail(pointer, std::string("expected a layer number or name, found ") + value.type_name());
}

}  // namespace

LayerMatrix::LoadResult LayerMatrix::loadFile(const std::string& path) {
    TextFileRead file = readTextFile(path);
    if (!file.text) {
        return {std::nullopt,
                printable(path) + (file.missing ? ": cannot open the file" : ": " + file.error)};
    }
    return parse(*file.text, path);
}

LayerMatrix::LoadResult LayerMatrix::parse(std::string_view text, std::string_view source) {
    JsonParse parsed = parseJsonText(text);
    if (!parsed.document) {
        return {std::nullopt, printable(source) + ": not valid JSON: " + parsed.failure->text()};
    }
    const json& root = *parsed.document;

    LayerMatrix matrix;
    try {
        if (!root.is_object())
            fail("", std::string("expected an object, found ") + root.type_name());
        for (const auto& [key, value] : root.items()) {
            if (key != "layers" && key != "ignore")
                fail("/" + pointerToken(key), "unknown key (expected \"layers\" or \"ignore\")");
        }
        if (auto it = root.find("layers"); it != root.end()) {
            if (!it->is_object()) fail("/layers", "expected an object of layer names");
            // The reverse map catches two names for one number, which names_, being keyed by name,
            // would accept.
            std::map<int, std::string> byLayer;
            for (const auto& [name, value] : it->items()) {
                std::string pointer = "/layers/" + pointerToken(name);
                if (name.empty()) fail(pointer, "empty layer name");
                // layerOf would also take a string, which would let one layer name be defined
                // through another.
                if (!value.is_number_integer()) fail(pointer, "expected a layer number");
                int layer = layerOf(value, pointer, matrix);
                if (auto [prev, fresh] = byLayer.emplace(layer, name); !fresh)
                    fail(pointer, "layer " + std::to_string(layer) + " is already named \"" +
                                      prev->second + "\"");
                matrix.names_.emplace(name, layer);
            }
        }
        if (auto it = root.find("ignore"); it != root.end()) {
            if (!it->is_array()) fail("/ignore", "expected an array of layer pairs");
            for (size_t i = 0; i < it->size(); ++i) {
                const json& pair = (*it)[i];
                std::string pointer = "/ignore/" + std::to_string(i);
                if (!pair.is_array() || pair.size() != 2)
                    fail(pointer, "expected a pair of layers, like [9, 10]");
                int a = layerOf(pair[0], pointer + "/0", matrix);
                int b = layerOf(pair[1], pointer + "/1", matrix);
                // Both layers are already within range, so the result needs no check. With Traffic
                // 9 and Triggers 10, this clears bit 10 of row 9 and bit 9 of row 10.
                matrix.setCollides(a, b, false);
            }
        }
    } catch (const ParseError& e) {
        return {std::nullopt, printable(source) + ": " + printable(e.text)};
    }
    return {std::move(matrix), {}};
}

bool LayerMatrix::setCollides(int a, int b, bool collides) {
    // Both layers are checked before either row is touched, so a refused call cannot leave half a
    // change.
    if (!inRange(a) || !inRange(b)) return false;
    if (collides) {
        // Both rows are written because collides reads only the row of its first argument; the
        // symmetry rests on this.
        masks_[a] |= uint32_t{1} << b;
        masks_[b] |= uint32_t{1} << a;
    } else {
        masks_[a] &= ~(uint32_t{1} << b);
        masks_[b] &= ~(uint32_t{1} << a);
    }
    return true;
}

bool LayerMatrix::collides(int a, int b) const {
    // The range checks come first because they guard both the array index and the shift.
    return inRange(a) && inRange(b) && ((masks_[a] >> b) & 1u) != 0;
}

uint32_t LayerMatrix::mask(int layer) const { return inRange(layer) ? masks_[layer] : 0; }

std::optional<int> LayerMatrix::layerNamed(std::string_view name) const {
    // The map's transparent comparison lets the view be looked up without building a string.
    if (auto it = names_.find(name); it != names_.end()) return it->second;
    return std::nullopt;
}

}  // namespace rodovia
