#pragma once
// Which layers can touch which: 32 layers (0..31), symmetric, every pair touching by default.
// It decides both collisions and trigger overlaps.
//
// Project-settings file (JSON), e.g. assets/config/physics.json:
//
//   {
//     "layers": { "Default": 0, "Route": 8, "Traffic": 9, "Triggers": 10 },
//     "ignore": [ ["Traffic", "Triggers"], [8, 8] ]
//   }
//
// "layers" (optional) names layers; each name maps to a distinct layer number.
// "ignore" (optional) lists pairs of layers that never touch; each side is a layer number
// 0..31 or a name from "layers". A pair with the same layer twice keeps that layer's bodies
// from touching each other. Any other key is an error, so a misspelt key cannot be ignored.
// Errors name the file and the JSON path: "physics.json: /ignore/1/0: unknown layer name
// \"Trafic\"".
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rodovia {

class LayerMatrix {
  public:
    static constexpr int kLayerCount = 32;

    struct LoadResult;

    // Reads and checks a settings file; the error text starts with `path`.
    static LoadResult loadFile(const std::string& path);
    // Same from text already in memory; `source` names it in errors.
    static LoadResult parse(std::string_view json, std::string_view source);

    // False (and no change) when either layer is outside 0..31.
    bool setCollides(int a, int b, bool collides);
    // False for a layer outside 0..31.
    [[nodiscard]] bool collides(int a, int b) const;
    // Bit b set when layer `layer` touches layer b; 0 for a layer outside 0..31.
    [[nodiscard]] uint32_t mask(int layer) const;

    // Layer names from the settings file.
    [[nodiscard]] std::optional<int> layerNamed(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, int, std::less<>>& names() const { return names_; }

    bool operator==(const LayerMatrix&) const = default;

  private:
    static bool inRange(int layer) { return layer >= 0 && layer < kLayerCount; }

    std::array<uint32_t, kLayerCount> masks_ = filled();
    std::map<std::string, int, std::less<>> names_;

    static constexpr std::array<uint32_t, kLayerCount> filled() {
        std::array<uint32_t, kLayerCount> m{};
        for (auto& row : m) row = ~uint32_t{0};
        return m;
    }
};

struct LayerMatrix::LoadResult {
    std::optional<LayerMatrix> matrix;
    std::string error;  // empty when `matrix` holds a value

    explicit operator bool() const { return matrix.has_value(); }
};

}  // namespace rodovia
