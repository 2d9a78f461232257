/*
 * A plain colour value with exact float equality, constexpr presets and a straight-line blend
 * between two colours, alpha included.
 */
#pragma once
// Four floats r, g, b, a in 0..1.

namespace rodovia {

struct Color {
    // A default Color is opaque black, since alpha starts at 1 and the rest at 0.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
};

// Component-wise, t clamped to 0..1.
inline Color lerp(Color a, Color b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace rodovia
