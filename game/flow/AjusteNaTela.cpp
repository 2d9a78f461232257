#include "game/flow/AjusteNaTela.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace rodovia {

namespace {

// The setting's value now; NaN for a name Configuracoes does not have.
float valueOf(const Configuracoes& c, const std::string& name) {
    if (name == "VolumeGeral") return c.VolumeGeral;
    if (name == "VolumeMusica") return c.VolumeMusica;
    if (name == "Unidade") return static_cast<float>(static_cast<int>(c.Unidade));
    if (name == "Idioma") return static_cast<float>(c.Idioma);
    if (name == "Qualidade") return static_cast<float>(c.Qualidade);
    if (name == "Trafego") return static_cast<float>(c.Trafego);
    if (name == "MostrarFPS") return c.MostrarFPS ? 1.0f : 0.0f;
    return std::nanf("");
}

void setValue(Configuracoes& c, const std::string& name, float v) {
    if (name == "VolumeGeral") c.DefinirVolumeGeral(v);
    if (name == "VolumeMusica") c.DefinirVolumeMusica(v);
}

}  // namespace

void AjusteNaTela::onTick() {
    if (!Ajustes) return;
    if (auto* slider = gameObject().getComponent<Slider>()) {
        // A value the slider did not get from here was dragged there by the player.
        if (shown_ >= 0 && slider->value() != shown_) setValue(*Ajustes, Ajuste, slider->value());
        slider->setValue(valueOf(*Ajustes, Ajuste));
        shown_ = slider->value();
    }
    if (auto* button = gameObject().getComponent<Button>())
        button->selected = valueOf(*Ajustes, Ajuste) == Valor;
}

void AjusteNaTela::reflect(TypeBuilder<AjusteNaTela>& t) {
    FIELD(t, Ajustes);
    FIELD(t, Ajuste);
    FIELD(t, Valor);
}

}  // namespace rodovia
