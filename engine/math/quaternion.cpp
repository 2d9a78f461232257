/*
 * Builds rotations from an axis and angle, Euler degrees or a view direction, and composes,
 * applies, blends and measures them. The public angles are in degrees and are converted to radians
 * only around the trigonometric calls. Rotating a vector assumes a unit quaternion, so
 * lookRotation and lerp normalize their results, while the product operator does not.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodovia {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first: a vector turns about z, then x, then y. eulerAngles decomposes
// in this same order, so the two must change together.
Quaternion Quaternion::euler(Vector3 d) {
    Quaternion qx = angleAxis(d.x, Vector3::right());
    Quaternion qy = angleAxis(d.y, Vector3::up());
    Quaternion qz = angleAxis(d.z, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Up parallel to forward: any right-angle right vector will do.
        r = cross(std::abs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f).normalized();
    }
    Vector3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    float trace = m00 + m11 + m22;
    // Each branch divides by a component that is well away from zero. Looking along -z with up +y
    // gives trace -1 and w = 0, so the m11 branch runs instead: s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation-matrix entries needed for the z-x-y decomposition.
    float r12 = 2 * (y * z - w * x);
    float r10 = 2 * (x * y + w * z);
    float r11 = 1 - 2 * (x * x + z * z);
    float r02 = 2 * (x * z + w * y);
    float r22 = 1 - 2 * (x * x + y * y);
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    if (std::abs(sx) < 0.99999f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        float r00 = 1 - 2 * (y * y + z * z);
        float r20 = 2 * (x * z - w * y);
        // At a pitch of 90 only yaw minus roll can be recovered, so (90, 50, 20) reads back as
        // about (90, 30, 0); at -90 it is their sum.
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), wrap360(az * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping b when the dot is negative blends along the shorter
    // arc.
    float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                 a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
    return r.normalized();
}

float angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::abs(dot(a, b)), 1.0f);
    // Near 1 acos magnifies rounding error, so angles under about 0.16 degrees count as 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace rodovia
