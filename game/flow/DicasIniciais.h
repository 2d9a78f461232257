#pragma once
// The first-run hints: short panels a new player meets once each (how to drive, where money
// comes from, the GPS button, the pump, the depots). The first hint not yet dismissed whose
// moment has come shows alone; a tap on its button (Dispensar) puts it away for good, and the
// next one may follow. What was dismissed is saved under "Dicas.Vistas" (bit i: hint i), so a
// save from before the hints simply shows them all once.
//
// Scene fields: Dicas (the hint panels, in the order a player meets them), Quando (per hint,
// the object whose being shown is its moment, e.g. the driving screen or the pump's panel;
// empty: at once). Button operation: Dispensar.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class DicasIniciais : public Component {
  public:
    static constexpr const char* kSaveKey = "Dicas.Vistas";

    Array<Ref<SceneObject>> Dicas;
    Array<Ref<SceneObject>> Quando;
    int Vistas = 0;

    void onStart() override;
    void onTick() override;

    void Dispensar();

    static void reflect(TypeBuilder<DicasIniciais>& t);

  private:
    int shown_ = -1;
};

}  // namespace rodovia
