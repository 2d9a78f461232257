#pragma once
// Distance culling: every frame each listed object is active only while it is nearer than
// DistanciaMaxima to the player (tagged "Player", found once at start). Inactive objects are
// still measured, so they come back when the player does.
//
// Scene fields: _OBJETOS, DistanciaMaxima (default 40).
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Otimizacao : public Component {
  public:
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the scene files' field name
    Array<Ref<SceneObject>> _OBJETOS;

  private:
    Ref<SceneObject> JOGADOR;
    float DistanciaDoPlayer = 0;

  public:
    float DistanciaMaxima = 40;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<Otimizacao>& t) {
        FIELD(t, _OBJETOS);
        FIELD(t, JOGADOR);
        FIELD(t, DistanciaDoPlayer);
        FIELD(t, DistanciaMaxima);
    }
};

}  // namespace rodovia
