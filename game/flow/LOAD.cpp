#include "game/flow/LOAD.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/scene_load_handle.h"

namespace rodovia {

void LOAD::onStart() {
    inicio = time().time - time().deltaTime;
    if (TipoDeCarregamento == TipoCarreg::TempoFixo) {
        startTask(TempoFixo(cenaACarregar));
    } else if (TipoDeCarregamento == TipoCarreg::Carregamento) {
        startTask(CenaDeCarregamento(cenaACarregar));
    }
    if (TextoProgresso) textoOriginal = TextoProgresso->text;
    if (barraDeCarregamento) {
        barraDeCarregamento->type = ImageType::Filled;
        barraDeCarregamento->fillMethod = FillMethod::Horizontal;
        barraDeCarregamento->fillOrigin = 0;
    }
}

Task LOAD::CenaDeCarregamento(std::string cena) {
    // The World switches to the scene as soon as it is ready, which ends this screen.
    std::shared_ptr<SceneLoadHandle> carga = world().loadSceneInBackground(std::move(cena));
    while (!carga->isDone()) {
        progresso = static_cast<int>(carga->progress() * 100.0f);
        co_await nextFrame();
    }
}

Task LOAD::TempoFixo(std::string cena) {
    co_await waitSeconds(TempoFixoSeg);
    // At the end of this frame: the task's own object goes with the scene.
    world().requestSceneLoad(std::move(cena));
}

void LOAD::onTick() {
    if (TipoDeCarregamento == TipoCarreg::TempoFixo) {
        double q = (time().time - inicio) / TempoFixoSeg;
        q = std::isnan(q) ? 0.0 : std::clamp(q, 0.0, 1.0);  // a zero wait at its first instant
        progresso = static_cast<int>(q * 100.0);
    }
    if (TextoProgresso)
        TextoProgresso->text = textoOriginal + " " + std::to_string(progresso) + "%";
    if (barraDeCarregamento)
        barraDeCarregamento->setFillAmount(static_cast<float>(progresso) / 100.0f);
}

}  // namespace rodovia
