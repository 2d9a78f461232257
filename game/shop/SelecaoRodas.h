#pragma once
// The wheel shop: steps through fifteen wheel sets (four wheel objects each), shows the
// selected one, buys and equips the first five. Writes the wheel keys and mirrors every frame.
//
// Scene fields: Rodas (sixty wheel objects, set m at 4m..4m+3), BotaoComprar, BotaoEquipar,
// ValorRodas (five prices), ComprarItem, DinheiroInsuficiente (the notice),
// BotaoProximo, BotaoAnterior (buttons; the start hook adds the browse listeners).
// Button operations: Comprar, Equipar.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class SeleçaoRodas : public Component {
  public:
    Array<Ref<SceneObject>> Rodas;
    Ref<SceneObject> BotaoComprar;
    Ref<SceneObject> BotaoEquipar;
    Array<float> ValorRodas;
    Ref<SceneObject> ComprarItem;
    Ref<SceneObject> DinheiroInsuficiente;
    Ref<SceneObject> BotaoProximo;
    Ref<SceneObject> BotaoAnterior;

    void onStart() override;
    void onTick() override;

    void Comprar();
    void Equipar();

    static void reflect(TypeBuilder<SeleçaoRodas>& t);

  private:
    void Proximo();
    void Anterior();
};

}  // namespace rodovia
