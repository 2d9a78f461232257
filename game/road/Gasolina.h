#pragma once
// The fuel gauge: burns fuel at a fixed rate and, once the gauge reads empty, shows the
// out-of-fuel warning, switches itself off and hands over to the refuelling station.
//
// Scene fields: GasolinaTruck (level, 0..100 gauge units), Velocidade (burn and fill rate per
// second), PrecoLitro (unit price), PrecoTotal (running bill), GasolinaUI (the gauge slider),
// AvisoAcabouGasolina (warning), Script (the Abastecer to hand over to).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/slider.h"

namespace rodovia {

class Abastecer;

class Gasolina : public Component {
  public:
    float GasolinaTruck = 100;
    float Velocidade = 0;
    float PrecoLitro = 0;
    float PrecoTotal = 0;
    Ref<Slider> GasolinaUI;
    Ref<SceneObject> AvisoAcabouGasolina;
    Ref<Abastecer> Script;

    void onTick() override;

    static void reflect(TypeBuilder<Gasolina>& t);
};

}  // namespace rodovia
