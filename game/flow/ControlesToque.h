#pragma once
// The player's choice of on-screen steering, kept in the saved settings: 0 left and right
// buttons, 1 a steering wheel (the window's touch pads read it every frame).
//
// Scene fields: Layout (run-time mirror of the saved choice), Botoes (the choice's buttons, in
// layout order; the current one is marked). Operation: Definir(layout).
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/button.h"

namespace rodovia {

class ControlesToque : public Component {
  public:
    static constexpr const char* kKey = "settings.touchLayout";
    int Layout = 0;
    Array<Ref<Button>> Botoes;

    void onTick() override;
    void Definir(int layout);

    static void reflect(TypeBuilder<ControlesToque>& t) {
        FIELD(t, Layout);
        FIELD(t, Botoes);
        OPERATION(t, Definir);
    }
};

}  // namespace rodovia
