#pragma once
// The garage's lock-and-buy bar: the selected truck's price, and either the lock overlay with
// its buy button or its start button. Writes the twenty truck keys and mirrors every frame.
//
// Scene fields: BotoesComecar, BotoesComprar (twenty each), BlocksCar (lock overlay),
// BoolsCars (owned latches, default all false), ValorVeiculos (prices, default all 0),
// ValorVeiculoUI (price label). Button operations: Comprar0, Comprar01 … Comprar19.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/text_label.h"

namespace rodovia {

class BarBloqueio : public Component {
  public:
    Array<Ref<SceneObject>> BotoesComecar;
    Array<Ref<SceneObject>> BotoesComprar;
    Ref<SceneObject> BlocksCar;
    Array<bool> BoolsCars = Array<bool>(20, false);
    Array<float> ValorVeiculos = Array<float>(20, 0.0f);
    Ref<TextLabel> ValorVeiculoUI;

    void onTick() override;

    void Comprar0() { comprar(0); }
    void Comprar01() { comprar(1); }
    void Comprar02() { comprar(2); }
    void Comprar03() { comprar(3); }
    void Comprar04() { comprar(4); }
    void Comprar05() { comprar(5); }
    void Comprar06() { comprar(6); }
    void Comprar07() { comprar(7); }
    void Comprar08() { comprar(8); }
    void Comprar09() { comprar(9); }
    void Comprar10() { comprar(10); }
    void Comprar11() { comprar(11); }
    void Comprar12() { comprar(12); }
    void Comprar13() { comprar(13); }
    void Comprar14() { comprar(14); }
    void Comprar15() { comprar(15); }
    void Comprar16() { comprar(16); }
    void Comprar17() { comprar(17); }
    void Comprar18() { comprar(18); }
    void Comprar19() { comprar(19); }

    static void reflect(TypeBuilder<BarBloqueio>& t);

  private:
    void comprar(int truck);
};

}  // namespace rodovia
