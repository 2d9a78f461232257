#pragma once
// The garage's browsing screen: steps through the trucks, shows the selected display model and
// keeps its drivable vehicle the only active one; the start buttons bring the drive to life.
//
// Scene fields: BotaoProximo, BotaoAnterior (buttons), Veiculos (display models),
// VeiculosProgramados (drivable vehicles), BotaoComeçar (start buttons, at least twenty),
// CarrosProgramadosObject (their container), QuantidadeVeiculos (highest index, 19).
// Button operations: Proximo, Anterior, Começar01 … Começar20.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class SelectionCar : public Component {
  public:
    Ref<SceneObject> BotaoProximo;
    Ref<SceneObject> BotaoAnterior;
    Array<Ref<SceneObject>> Veiculos;
    Array<Ref<SceneObject>> VeiculosProgramados;
    Array<Ref<SceneObject>> BotaoComeçar;
    Ref<SceneObject> CarrosProgramadosObject;
    float QuantidadeVeiculos = 0;

    void onTick() override;

    void Proximo();
    void Anterior();
    void Começar01() { começar(); }
    void Começar02() { começar(); }
    void Começar03() { começar(); }
    void Começar04() { começar(); }
    void Começar05() { começar(); }
    void Começar06() { começar(); }
    void Começar07() { começar(); }
    void Começar08() { começar(); }
    void Começar09() { começar(); }
    void Começar10() { começar(); }
    void Começar11() { começar(); }
    void Começar12() { começar(); }
    void Começar13() { começar(); }
    void Começar14() { começar(); }
    void Começar15() { começar(); }
    void Começar16() { começar(); }
    void Começar17() { começar(); }
    void Começar18() { começar(); }
    void Começar19() { começar(); }
    void Começar20() { começar(); }

    static void reflect(TypeBuilder<SelectionCar>& t);

  private:
    void começar();
};

}  // namespace rodovia
