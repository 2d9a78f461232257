#pragma once
// The road network as the minimap draws it: the GPS's lanes, joined into as few straight
// segments as their shape allows (a chain of points with one way in and one way out is one
// line for as long as it runs straight), two points per segment.
#include <vector>

#include "game/navigation/Point.h"

namespace rodovia {

[[nodiscard]] std::vector<Vector3> mapRoadSegments(const std::vector<Point>& points,
                                                   float maxBendDegrees = 2);

}  // namespace rodovia
