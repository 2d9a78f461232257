#include "game/navigation/NearestPointIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/navigation/RouteCost.h"

namespace rodovia {
namespace {

constexpr uint32_t kLeafSize = 8;
constexpr int kMaxDepth = 40;  // median splits never get near this; it bounds the query stack

float coord(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A lower bound on the single-precision squared distance from q to any point in the box. The
// exact bound is shrunk a little: the float sum of squares may round below the exact value by a
// few ulps, and pruning must never drop a point that could win or tie.
double lowerBound(const float lo[3], const float hi[3], Vector3 q) {
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        double c = coord(q, a);
        double d = c < lo[a] ? lo[a] - c : (c > hi[a] ? c - hi[a] : 0.0);
        sum += d * d;
    }
    return sum * (1.0 - 1e-6) - 1e-36;
}

}  // namespace

void NearestPointIndex::build(std::span<const Vector3> positions) {
    nodes_.clear();
    entries_.clear();
    // A position with an infinite or NaN coordinate never has a finite distance: leave it out.
    for (size_t i = 0; i < positions.size(); ++i) {
        if (finite(positions[i])) entries_.push_back({positions[i], static_cast<int>(i)});
    }
    if (entries_.empty()) return;
    nodes_.reserve(4 * (entries_.size() / kLeafSize + 1));
    buildNode(0, static_cast<uint32_t>(entries_.size()), 0);
}

void NearestPointIndex::buildNode(uint32_t begin, uint32_t end, int depth) {
    uint32_t id = static_cast<uint32_t>(nodes_.size());
    Node node{};
    for (int a = 0; a < 3; ++a) {
        node.lo[a] = FLT_MAX;
        node.hi[a] = -FLT_MAX;
    }
    for (uint32_t s = begin; s < end; ++s) {
        for (int a = 0; a < 3; ++a) {
            float c = coord(entries_[s].position, a);
            node.lo[a] = std::min(node.lo[a], c);
            node.hi[a] = std::max(node.hi[a], c);
        }
    }
    node.begin = begin;
    node.end = end;
    node.right = 0;
    nodes_.push_back(node);
    if (end - begin <= kLeafSize || depth >= kMaxDepth) return;

    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (static_cast<double>(node.hi[a]) - node.lo[a] >
            static_cast<double>(node.hi[axis]) - node.lo[axis])
            axis = a;
    }
    if (node.hi[axis] == node.lo[axis]) return;  // all in one place: a leaf, however large
    uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(entries_.begin() + begin, entries_.begin() + mid, entries_.begin() + end,
                     [axis](const Entry& l, const Entry& r) {
                         float a = coord(l.position, axis), b = coord(r.position, axis);
                         return a < b || (a == b && l.index < r.index);
                     });
    buildNode(begin, mid, depth + 1);
    nodes_[id].right = static_cast<uint32_t>(nodes_.size());
    buildNode(mid, end, depth + 1);
}

int NearestPointIndex::nearest(Vector3 query) const {
    if (nodes_.empty() || !finite(query)) return -1;
    float best = FLT_MAX;
    int bestIndex = -1;
    struct Pending {
        uint32_t node;
        double bound;
    };
    Pending stack[2 * kMaxDepth + 4];
    int top = 0;
    stack[top++] = {0, lowerBound(nodes_[0].lo, nodes_[0].hi, query)};
    while (top > 0) {
        Pending p = stack[--top];
        if (p.bound > best) continue;
        const Node& n = nodes_[p.node];
        if (n.right == 0) {
            for (uint32_t s = n.begin; s < n.end; ++s) {
                float d = squaredDistance(entries_[s].position, query);
                int i = entries_[s].index;
                // Below the starting best of FLT_MAX only; equal distances go to the lower index.
                if (d < best || (d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
            }
            continue;
        }
        uint32_t a = p.node + 1, b = n.right;
        double ba = lowerBound(nodes_[a].lo, nodes_[a].hi, query);
        double bb = lowerBound(nodes_[b].lo, nodes_[b].hi, query);
        if (ba > bb) {
            std::swap(a, b);
            std::swap(ba, bb);
        }
        // Farther child first on the stack so the nearer one is searched first.
        if (bb <= best) stack[top++] = {b, bb};
        if (ba <= best) stack[top++] = {a, ba};
    }
    return bestIndex;
}

}  // namespace rodovia
