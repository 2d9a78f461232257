#pragma once
// Rotations. Euler angles are degrees applied about z, then x, then y (q = qy * qx * qz),
// so a yaw of 90 turns forward (0,0,1) into +x. eulerAngles() reads back in [0, 360).
#include "engine/math/vector3.h"

namespace rodovia {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
    // Rotation whose forward is `forward` and whose up leans toward `up`.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    [[nodiscard]] Vector3 eulerAngles() const;
    [[nodiscard]] Quaternion inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

float dot(const Quaternion& a, const Quaternion& b);
// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations.
float angle(const Quaternion& a, const Quaternion& b);

}  // namespace rodovia
