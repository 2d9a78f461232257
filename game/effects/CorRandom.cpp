/*
 * Eases the material's colour toward corRandom on each tick while cronometro times the next draw.
 * onStart must come first: it finds the renderer, sets the first colour and draws the first
 * target.
 */
#include "game/effects/CorRandom.h"

#include <algorithm>

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace rodovia {

void CorRandom::onStart() {
    auto* renderer = gameObject().getComponent<MeshRenderer>();
    if (!renderer) throw SceneError("CorRandom needs a MeshRenderer on its own object");
    materialObjeto.reset(renderer);
    materialObjeto.setLabel("materialObjeto");
    materialObjeto->material().color = corInicial;
    cronometro = 0;
    sortearCor();
}

void CorRandom::sortearCor() {
    Random& random = world().random();
    corRandom.r = random.value();
    corRandom.g = random.value();
    corRandom.b = random.value();
    // Without alterarAlpha the target is opaque, so a transparent corInicial still fades to full
    // alpha.
    corRandom.a = alterarAlpha ? random.value() : 1.0f;
}

void CorRandom::onTick() {
    const float dt = time().deltaTime;
    Color& c = materialObjeto->material().color;
    // Share of the remaining gap closed this tick: 5 per second over 0.02 s gives 0.1. The cap at
    // 1 stops a long frame from overshooting the target.
    const float t = std::clamp(velocidadeCor * dt, 0.0f, 1.0f);
    c = {c.r + (corRandom.r - c.r) * t, c.g + (corRandom.g - c.g) * t,
         c.b + (corRandom.b - c.b) * t, c.a + (corRandom.a - c.a) * t};
    cronometro = cronometro + dt;
    if (cronometro > tempoParaTrocar) {
        cronometro = 0;
        sortearCor();
    }
}

}  // namespace rodovia
