#pragma once
// The toll barrier, on the object with the barrier's trigger volume: once the toll is paid,
// a body entering opens the arm and a body leaving closes it; the arm swings smoothly toward
// its target every frame.
//
// Scene fields: Cancela (the arm), script (the Pedagio consulted), RotateAberto, RotateFechado
// (the arm's local Euler angles open and closed), AbreCancela (should be open).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "game/road/Pedagio.h"

namespace rodovia {

class TriggerCancela : public Component {
  public:
    Ref<SceneObject> Cancela;
    Ref<Pedagio> script;
    Vector3 RotateAberto;
    Vector3 RotateFechado;
    bool AbreCancela = false;

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    void onTick() override;

    static void reflect(TypeBuilder<TriggerCancela>& t) {
        FIELD(t, Cancela);
        FIELD(t, script);
        FIELD(t, RotateAberto);
        FIELD(t, RotateFechado);
        FIELD(t, AbreCancela);
    }
};

}  // namespace rodovia
