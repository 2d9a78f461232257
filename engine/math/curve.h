#pragma once
// Keys with in and out tangents, evaluated as piecewise cubic Hermite, flat outside the keys.
#include <vector>

namespace rodovia {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

struct Curve {
    std::vector<CurveKey> keys;  // sorted by time

    [[nodiscard]] float evaluate(float time) const;
    static Curve constant(float value) { return Curve{{{0, value, 0, 0}}}; }
};

}  // namespace rodovia
