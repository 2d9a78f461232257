#pragma once
// Fades its own object's colour toward a random colour, drawing a new one every
// tempoParaTrocar seconds. Works on the object's own material copy.
//
// Scene fields: corInicial (opaque green), alterarAlpha, tempoParaTrocar (1 s),
// velocidadeCor (5 per second).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"
#include "engine/render/mesh_renderer.h"

namespace rodovia {

class CorRandom : public Component {
  public:
    Color corInicial{0, 1, 0, 1};
    bool alterarAlpha = false;
    float tempoParaTrocar = 1;
    float velocidadeCor = 5;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<CorRandom>& t) {
        FIELD(t, corInicial);
        FIELD(t, alterarAlpha);
        FIELD(t, tempoParaTrocar);
        FIELD(t, velocidadeCor);
        FIELD(t, materialObjeto);
        FIELD(t, corRandom);
        FIELD(t, cronometro);
    }

  private:
    void sortearCor();

    Ref<MeshRenderer> materialObjeto;  // its own material copy is the one that changes
    Color corRandom{0, 0, 0, 0};
    float cronometro = 0;
};

}  // namespace rodovia
