/*
 * Converts road points between scene JSON and Point, and writes search nodes as JSON for the GPS's
 * views. Reading hands each known key to its type's codec and reports failure as a non-empty
 * string; an empty one means success.
 */
#include "game/navigation/PointCodec.h"

namespace rodovia {

std::string Codec<Point>::read(const json& j, Point& out, const RefResolver& r, const char* label) {
    if (!j.is_object())
        return "expected a road point object {origin, neighbours, position, weight}";
    // Filled apart from out, so a failed read leaves the caller's point unchanged.
    Point p;
    for (const auto& [key, value] : j.items()) {
        std::string err;
        if (key == "origin") {
            err = Codec<int>::read(value, p.origin, r, label);
        } else if (key == "neighbours") {
            err = Codec<std::vector<int>>::read(value, p.neighbours, r, label);
        } else if (key == "position") {
            err = Codec<Vector3>::read(value, p.position, r, label);
        } else if (key == "weight") {
            err = Codec<int>::read(value, p.weight, r, label);
        } else {
            return "unknown road point key '" + key + "'";
        }
        // The key is put in front so that nested errors show which field failed.
        if (!err.empty()) return key + ": " + err;
    }
    out = std::move(p);
    return {};
}

json Codec<Point>::write(const Point& p) {
    return {{"origin", p.origin},
            {"neighbours", p.neighbours},
            {"position", Codec<Vector3>::write(p.position)},
            {"weight", p.weight}};
}

json pontoToJson(const Ponto& p) {
    // kNone becomes null, so it cannot be mistaken for a node index.
    return {{"origem", p.origem == Ponto::kNone ? json(nullptr) : json(p.origem)},
            {"Destinos", p.Destinos},
            {"posicao", Codec<Vector3>::write(p.posicao)},
            {"peso", p.peso},
            {"gCost", p.gCost},
            {"hCost", p.hCost}};
}

}  // namespace rodovia
