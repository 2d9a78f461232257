#pragma once
// One setting as the pause panel shows it: on a button, the button is marked as the current
// choice while the setting has the button's value; on a slider, the slider shows the setting
// and a drag sets it.
//
// Scene fields: Ajustes (the Configuracoes), Ajuste (its field: VolumeGeral, VolumeMusica,
// Unidade (0 mph, 1 km/h), Idioma, Qualidade, Trafego, MostrarFPS (0 or 1)), Valor (the
// button's value).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/flow/Configuracoes.h"

namespace rodovia {

class AjusteNaTela : public Component {
  public:
    Ref<Configuracoes> Ajustes;
    std::string Ajuste;
    float Valor = 0;

    void onTick() override;

    static void reflect(TypeBuilder<AjusteNaTela>& t);

  private:
    float shown_ = -1;  // what the slider was last set to
};

}  // namespace rodovia
