#pragma once
// The editable form of one road point, one on each child of the GPS object. Editing tools link
// and number them; GPS::LoadGPSData bakes them into the GPS's points.
//
// Scene fields: origin (not read by the game), neighbours (points one step away), position
// (stored as data, not taken from the object's placement), weight, index (must equal the
// object's place among the GPS object's children). Data only.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class PointEdit : public Component {
  public:
    Ref<PointEdit> origin;
    Array<Ref<PointEdit>> neighbours;
    Vector3 position;
    int weight = 0;
    int index = 0;

    static void reflect(TypeBuilder<PointEdit>& t) {
        FIELD(t, origin);
        FIELD(t, neighbours);
        FIELD(t, position);
        FIELD(t, weight);
        FIELD(t, index);
    }
};

}  // namespace rodovia
