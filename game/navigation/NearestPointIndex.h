#pragma once
// k-d tree over the node positions answering "nearest node" exactly as a scan in index order
// would: smallest single-precision squared distance, strictly below the largest finite float,
// lowest index on ties.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

class NearestPointIndex {
  public:
    void build(std::span<const Vector3> positions);
    // Index of the nearest position, or -1 when none qualifies (no positions, a non-finite
    // query, or every distance beyond float range).
    [[nodiscard]] int nearest(Vector3 query) const;

  private:
    struct Entry {
        Vector3 position;
        int index;
    };
    struct Node {
        float lo[3];
        float hi[3];
        uint32_t begin, end;  // range of entries_
        uint32_t right;       // second child (the first follows this node); 0 for a leaf
    };

    void buildNode(uint32_t begin, uint32_t end, int depth);

    std::vector<Node> nodes_;
    std::vector<Entry> entries_;
};

}  // namespace rodovia
