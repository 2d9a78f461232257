#pragma once
// Puts a stuck or overturned truck back on the road: the recover button (RecuperarCaminhao)
// or its key fades the screen to black over half of `Espera` seconds; in the dark the truck is
// put upright on the nearest lane point of the road graph, facing along the lane, at rest; then
// the screen fades back in and the panel hides. The whole vehicle moves as one (its body and
// everything under it).
//
// Scene fields: Veiculo (the truck, with its RigidBody), gps (whose points are the lanes),
// Tela (the fade panel, may be empty: a modal Stack, whose backdrop is the fade), Tecla (the
// key, "r"), Espera (seconds, 0.6), Altura (the truck's origin above the lane point, metres).
// Operation: RecuperarCaminhao().
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/GPS.h"

namespace rodovia {

class Recuperar : public Component {
  public:
    Ref<SceneObject> Veiculo;
    Ref<GPS> gps;
    Ref<SceneObject> Tela;
    std::string Tecla = "r";
    float Espera = 0.6f;
    float Altura = 1.25f;

    void RecuperarCaminhao() {
        pendente_ = 0;
        placed_ = false;
    }
    void onTick() override;

    [[nodiscard]] bool recovering() const { return pendente_ >= 0; }

    static void reflect(TypeBuilder<Recuperar>& t) {
        FIELD(t, Veiculo);
        FIELD(t, gps);
        FIELD(t, Tela);
        FIELD(t, Tecla);
        FIELD(t, Espera);
        FIELD(t, Altura);
        OPERATION(t, RecuperarCaminhao);
        t.observed("recovering", [](const Recuperar& r) { return r.recovering(); });
    }

  private:
    void placeOnLane();
    void shade(float darkness);

    float pendente_ = -1;  // seconds into the fade; negative: not recovering
    bool placed_ = false;  // moved already, in the dark middle of this fade
};

}  // namespace rodovia
