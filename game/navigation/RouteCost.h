#pragma once
// Costs of the route search. All 32-bit, saturating at the int range so that far-apart points
// and long routes stay defined instead of wrapping.
#include <climits>
#include <cstdint>

#include "engine/math/vector3.h"

namespace rodovia {

inline constexpr int kCostMax = INT_MAX;

// Single precision, in this operation order, so ties and strict comparisons come out the same
// everywhere the graph is measured.
inline float squaredDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Squared distance truncated toward zero; anything from 2^31 up (and NaN) saturates.
inline int stepCost(Vector3 a, Vector3 b) {
    float d = squaredDistance(a, b);
    if (!(d < 2147483648.0f)) return kCostMax;
    return static_cast<int>(d);
}

inline int saturate(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

inline int saturatingAdd(int a, int b) {
    return saturate(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

}  // namespace rodovia
