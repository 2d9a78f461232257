/*
 * Looks the player up once at start, then compares distances each tick; with no player, objects
 * keep their last active state.
 */
#include "game/world/Otimizacao.h"

#include "engine/core/world.h"

namespace rodovia {

void Otimizacao::onStart() {
    JOGADOR.reset(world().findWithTag("Player"));
    JOGADOR.setLabel("JOGADOR");
}

void Otimizacao::onTick() {
    // Without a player there is nothing to measure from.
    if (!JOGADOR) return;
    const Vector3 player = JOGADOR->transform.position();
    for (int i = 0; i < _OBJETOS.Length(); ++i) {
        SceneObject& o = *_OBJETOS[i];
        const float d = distance(player, o.transform.position());
        // Overwritten for each object, so after the loop it holds the last one's distance.
        DistanciaDoPlayer = d;
        o.setActive(d < DistanciaMaxima);
    }
}

}  // namespace rodovia
