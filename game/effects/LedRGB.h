#pragma once
// Steps a shared material through five colours in order; a slider shows the timer of the
// current colour, and the colour advances in the frame after the slider reads exactly 2.
//
// Scene fields: Cor1 … Cor5, CorF (timer), Velocidade (timer speed per second), Material (the
// renderer whose shared material changes), Value (the slider), XX (apply the colour).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"

namespace rodovia {

class LedRGB : public Component {
  public:
    Color Cor1{0, 0, 0, 0};
    Color Cor2{0, 0, 0, 0};
    Color Cor3{0, 0, 0, 0};
    Color Cor4{0, 0, 0, 0};
    Color Cor5{0, 0, 0, 0};
    float CorF = 0;
    float Velocidade = 0;
    Ref<MeshRenderer> Material;
    Ref<Slider> Value;
    bool XX = false;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<LedRGB>& t) {
        FIELD(t, Cor1);
        FIELD(t, Cor2);
        FIELD(t, Cor3);
        FIELD(t, Cor4);
        FIELD(t, Cor5);
        FIELD(t, CorF);
        FIELD(t, Velocidade);
        FIELD(t, Material);
        FIELD(t, Value);
        FIELD(t, XX);
        FIELD(t, Acoount);
    }

  private:
    float Acoount = 0;
};

}  // namespace rodovia
