/*
 * Supplies vector arithmetic as small inline value operations. Length, normalising and distance
 * all go through sqrMagnitude(), and the compound assignments are written in terms of the plain
 * operators, so a change to one of those formulas reaches everything built on it.
 */
#pragma once
// Three floats in world units, y up, z forward (left-handed).
#include <cmath>

namespace rodovia {

struct Vector3 {
    // The JSON codec fills all three floats through a pointer to x, so they must stay adjacent and
    // in this order.
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to NaN.
    [[nodiscard]] Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
inline float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(Vector3 a, Vector3 b) {
    // Swapping a and b flips the sign: right() crossed with up() gives (0, 0, 1), which is
    // forward().
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
inline Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vector3 lerp(Vector3 a, Vector3 b, float t) {
    // Clamping stops the result from running past either end: from (0, 0, 0) to (10, 0, 0), t =
    // 1.5 gives (10, 0, 0).
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

}  // namespace rodovia
