#pragma once
// The loading screen: a progress bar and a percentage while the next scene loads in the
// background, or while a fixed time passes before it is loaded at once.
//
// Scene fields: cenaACarregar (scene name), TempoFixoSeg (seconds, default 5),
// TipoDeCarregamento (Carregamento or TempoFixo), barraDeCarregamento (fill image, optional),
// TextoProgresso (label, optional; its text at start is the prefix). No button operations.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/text_label.h"
#include "game/flow/TipoCarreg.h"

namespace rodovia {

class LOAD : public Component {
  public:
    std::string cenaACarregar;
    float TempoFixoSeg = 5;
    TipoCarreg TipoDeCarregamento = TipoCarreg::Carregamento;
    Ref<FillImage> barraDeCarregamento;
    Ref<TextLabel> TextoProgresso;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<LOAD>& t) {
        FIELD(t, cenaACarregar);
        FIELD(t, TempoFixoSeg);
        FIELD(t, TipoDeCarregamento);
        FIELD(t, barraDeCarregamento);
        FIELD(t, TextoProgresso);
    }

  private:
    Task CenaDeCarregamento(std::string cena);
    Task TempoFixo(std::string cena);

    int progresso = 0;
    std::string textoOriginal;
    // The game clock just before this screen's first frame: the fixed-time bar fills from here,
    // so a screen opened late in a run does not start out full.
    double inicio = 0;
};

}  // namespace rodovia
