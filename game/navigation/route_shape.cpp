/*
 * Measures a route polyline on the x/z plane, leaving height out. nextTurn visits the interior
 * vertices in order, uses walk to find a point on either side of each, and compares the two
 * headings.
 */
#include "game/navigation/route_shape.h"

#include <cmath>

namespace rodovia {

namespace {

float flatDistance(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The point `metres` along the polyline from vertex i, forwards (step 1) or backwards (-1).
Vector3 walk(const std::vector<Vector3>& p, size_t i, float metres, int step) {
    Vector3 at = p[i];
    long long j = static_cast<long long>(i);
    const long long n = static_cast<long long>(p.size());
    while (metres > 0 && j + step >= 0 && j + step < n) {
        const Vector3& next = p[static_cast<size_t>(j + step)];
        const float d = flatDistance(at, next);
        // Since metres is above zero here, d is too, and the division holds: 5 metres left on a 20
        // metre segment give t = 0.25.
        if (d >= metres) {
            const float t = metres / d;
            return {at.x + (next.x - at.x) * t, at.y, at.z + (next.z - at.z) * t};
        }
        metres -= d;
        at = next;
        j += step;
    }
    // The polyline ended first, so its end vertex is returned, nearer than asked.
    return at;
}

}  // namespace

float routeLength(const std::vector<Vector3>& points) {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += flatDistance(points[i - 1], points[i]);
    return total;
}

RouteTurn nextTurn(const std::vector<Vector3>& points, float minDegrees, float window,
                   float lookAhead) {
    const float minCos = std::cos(minDegrees * 3.14159265f / 180.0f);
    float along = 0;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        along += flatDistance(points[i - 1], points[i]);
        if (along > lookAhead) break;
        const Vector3 before = walk(points, i, window, -1), after = walk(points, i, window, 1);
        const float ax = points[i].x - before.x, az = points[i].z - before.z;
        const float bx = after.x - points[i].x, bz = after.z - points[i].z;
        const float la = std::hypot(ax, az), lb = std::hypot(bx, bz);
        // Too little route on one side gives no dependable heading: with a window of 20, under 10
        // metres straight across skips the vertex.
        if (la < window * 0.5f || lb < window * 0.5f) continue;
        const float cosine = (ax * bx + az * bz) / (la * lb);
        if (cosine > minCos) continue;
        // Seen from above with +z up and +x right, a turn from +z towards +x is to the right.
        const float cross = az * bx - ax * bz;
        // Heading (0, 1) then (1, 0) in x, z gives cross = 1, so side is 1.
        return {cross > 0 ? 1 : -1, along};
    }
    return {};
}

}  // namespace rodovia
