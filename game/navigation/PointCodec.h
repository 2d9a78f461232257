#pragma once
// Road points as scenes store them:
//   {"origin": 0, "neighbours": [1, 2], "position": [x, y, z], "weight": 0}
// Keys left out keep their defaults; unknown keys are refused.
#include <string>

#include "engine/meta/codec.h"
#include "game/navigation/Point.h"
#include "game/navigation/Ponto.h"

namespace rodovia {

template <>
struct Codec<Point> {
    static std::string typeName() { return "road point {origin, neighbours, position, weight}"; }
    static std::string read(const json& j, Point& out, const RefResolver& r, const char* label);
    static json write(const Point& p);
};

// A search node for the dump; links are node indices, `origem` null when there is none.
json pontoToJson(const Ponto& p);

}  // namespace rodovia
