#pragma once
// A road map in the interface ("MapView" in scenes): light roads on a dark ground in a rounded
// frame, named places, a route in a strong colour and the player as an arrow pointing where it
// heads, with the next turn's arrow in a corner. North (+z) is up; the view is centred on the
// marker and shows `span` metres across its width. Positions are world metres (x and z used).
//
// Scene fields: width, height (reference units, like the other widgets; never narrower than
// minWidthMillimetres at the screen's density, the height in proportion), span, ground, road,
// routeColor. A game component fills in the rest every frame: roads (pairs of points), places,
// route, marker, heading (degrees, the yaw of the player's forward axis), turn (-1 left, 0 none,
// 1 right).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

struct MapPlace {
    Vector3 position;
    std::string name;
    bool town = false;  // a town's name is drawn larger than a single place's
};

class MapView : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    float width = 320;
    float height = 220;
    float minWidthMillimetres = 34;
    float span = 500;
    Color ground = {0.07f, 0.09f, 0.12f, 0.92f};
    Color road = {0.78f, 0.80f, 0.84f, 1.0f};
    Color routeColor = {0.10f, 0.55f, 1.0f, 1.0f};

    std::vector<Vector3> roads;  // segment ends, two per segment
    std::vector<MapPlace> places;
    std::vector<Vector3> route;
    Vector3 marker;
    float heading = 0;
    int turn = 0;

    static void reflect(TypeBuilder<MapView>& t) {
        FIELD(t, width);
        FIELD(t, height);
        FIELD(t, minWidthMillimetres);
        FIELD(t, span);
        FIELD(t, ground);
        FIELD(t, road);
        FIELD(t, routeColor);
        FIELD(t, heading);
        FIELD(t, turn);
    }
};

}  // namespace rodovia
