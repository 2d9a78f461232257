#include "game/navigation/map_roads.h"

#include <cmath>

namespace rodovia {

namespace {

bool valid(int n, size_t count) { return n >= 0 && static_cast<size_t>(n) < count; }

}  // namespace

std::vector<Vector3> mapRoadSegments(const std::vector<Point>& points, float maxBendDegrees) {
    const size_t count = points.size();
    std::vector<int> into(count, 0);
    for (const Point& p : points)
        for (int n : p.neighbours)
            if (valid(n, count)) ++into[static_cast<size_t>(n)];
    // A point a chain passes through: one lane in, one lane out.
    auto through = [&](size_t i) { return into[i] == 1 && points[i].neighbours.size() == 1; };
    const float minCos = std::cos(maxBendDegrees * 3.14159265f / 180.0f);
    std::vector<std::vector<bool>> drawn(count);
    for (size_t i = 0; i < count; ++i) drawn[i].assign(points[i].neighbours.size(), false);

    std::vector<Vector3> out;
    // Follows the lane from point `from` through its k-th neighbour, emitting a segment each
    // time the direction bends more than the limit.
    auto follow = [&](size_t from, size_t k) {
        size_t a = from, cur = from;
        size_t edge = k;
        Vector3 dir;
        bool haveDir = false;
        while (true) {
            drawn[cur][edge] = true;
            const int nx = points[cur].neighbours[edge];
            const size_t next = static_cast<size_t>(nx);
            Vector3 d = points[next].position - points[cur].position;
            const float len = std::sqrt(d.x * d.x + d.z * d.z);
            if (len > 0) d = {d.x / len, 0, d.z / len};
            if (haveDir && d.x * dir.x + d.z * dir.z < minCos) {
                out.push_back(points[a].position);
                out.push_back(points[cur].position);
                a = cur;
            }
            if (!haveDir || a == cur) {
                dir = d;
                haveDir = true;
            }
            cur = next;
            if (!through(cur) || drawn[cur][0] || !valid(points[cur].neighbours[0], count)) break;
            edge = 0;
        }
        out.push_back(points[a].position);
        out.push_back(points[cur].position);
    };
    for (size_t i = 0; i < count; ++i) {
        if (through(i)) continue;
        for (size_t k = 0; k < points[i].neighbours.size(); ++k)
            if (valid(points[i].neighbours[k], count) && !drawn[i][k]) follow(i, k);
    }
    // Closed loops have no start: what is left, from anywhere on it.
    for (size_t i = 0; i < count; ++i)
        for (size_t k = 0; k < points[i].neighbours.size(); ++k)
            if (valid(points[i].neighbours[k], count) && !drawn[i][k]) follow(i, k);
    return out;
}

}  // namespace rodovia
