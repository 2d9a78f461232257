#pragma once
// Spins its object about its own right axis, then its own up axis, then its own down axis,
// in degrees per second (a positive z undoes a positive y).
//
// Scene fields: x (5), y (3), z (5).
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Rotate : public Component {
  public:
    int x = 5;
    int y = 3;
    int z = 5;

    void onTick() override;

    static void reflect(TypeBuilder<Rotate>& t) {
        FIELD(t, x);
        FIELD(t, y);
        FIELD(t, z);
    }
};

}  // namespace rodovia
