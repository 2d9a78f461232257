#pragma once
// The player's choice of on-screen steering, kept in the saved settings: 0 left and right
// buttons, 1 a steering wheel (the window's touch pads read it every frame).
//
// Scene fields: Layout (run-time mirror of the saved choice). Operation: Definir(layout).
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class ControlesToque : public Component {
  public:
    static constexpr const char* kKey = "settings.touchLayout";
    int Layout = 0;

    void onTick() override;
    void Definir(int layout);

    static void reflect(TypeBuilder<ControlesToque>& t) {
        FIELD(t, Layout);
        OPERATION(t, Definir);
    }
};

}  // namespace rodovia
