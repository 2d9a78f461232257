/*
 * A click only flips the flag; each frame then derives both rotation and volume from it.
 */
#include "game/effects/botaotest.h"

#include "engine/core/time.h"
#include "game/effects/click_handler.h"
#include "game/effects/swing_part.h"

namespace rodovia {

void botaotest::onStart() {
    addClickHandler(*yourButton, *this, [this] { TaskOnClick(); });
    // Overrides a value set in the scene.
    aberto1 = false;
}

void botaotest::TaskOnClick() { aberto1 = !aberto1; }

void botaotest::onTick() {
    swingPart(gameObject(), aberto1 ? rotacAberto : rotacFechado, time().deltaTime);
    som->setVolume(aberto1 ? volumeAberto : volumeFechado);
}

}  // namespace rodovia
