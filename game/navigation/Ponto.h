#pragma once
// A search node, one per Point and at the same index. Links are indices into the node array.
#include <vector>

#include "engine/math/vector3.h"
#include "game/navigation/RouteCost.h"

namespace rodovia {

struct Ponto {
    static constexpr int kNone = -1;

    int origem = kNone;         // predecessor on the best path of the last search
    std::vector<int> Destinos;  // the point's neighbours, same order
    Vector3 posicao;
    int peso = 0;
    int gCost = 0;
    int hCost = 0;

    // Sum of the three, saturated to the int range (weights may be negative).
    [[nodiscard]] int fCost() const {
        return saturate(static_cast<int64_t>(gCost) + hCost + static_cast<int64_t>(peso));
    }
};

}  // namespace rodovia
