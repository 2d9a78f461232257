#pragma once
// One road point as the scene stores it.
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

struct Point {
    int origin = 0;               // kept for the stored format; unused at run time
    std::vector<int> neighbours;  // indices of the points one directed step away
    Vector3 position;
    int weight = 0;  // delays the point in the search without adding to path costs
};

}  // namespace rodovia
