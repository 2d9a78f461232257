#pragma once
// What a driver reads off a route's polyline (world metres, on the ground: x and z): how long
// it is, and where the next turn lies and to which side.
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

struct RouteTurn {
    int side = 0;         // -1 left, 1 right, 0 no turn ahead
    float distance = 0;   // metres along the route to it
};

[[nodiscard]] float routeLength(const std::vector<Vector3>& points);

// The first bend sharper than `minDegrees`, judged between the heading over the `window`
// metres before a point and over the `window` metres after it (so a lane's small jogs and a
// curve's many short segments read as what they are), within `lookAhead` metres.
[[nodiscard]] RouteTurn nextTurn(const std::vector<Vector3>& points, float minDegrees = 40,
                                 float window = 20, float lookAhead = 3000);

}  // namespace rodovia
