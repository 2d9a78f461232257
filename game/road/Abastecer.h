#pragma once
// The refuelling station: shows the unit price and the running bill; after the refuel button
// it fills the tank, and when the gauge reads full it charges the bill and hands back to the
// fuel gauge. The bill grows with filling time, one sixth of the unit price per sixtieth of a
// second, so a fill costs the same at any frame rate.
//
// Scene fields: Script (the Gasolina whose level and bill it changes), Abastecendo (filling),
// ValorCombustivel, TotalCombustivel (labels). Button operation: AbastecerTruck.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/text_label.h"

namespace rodovia {

class Gasolina;

class Abastecer : public Component {
  public:
    Ref<Gasolina> Script;
    bool Abastecendo = false;
    Ref<TextLabel> ValorCombustivel;
    Ref<TextLabel> TotalCombustivel;

    void onTick() override;
    void AbastecerTruck() { Abastecendo = true; }

    static void reflect(TypeBuilder<Abastecer>& t);
};

}  // namespace rodovia
