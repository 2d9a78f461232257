/*
 * The click only flips io; the next tick turns it into a volume.
 */
#include "game/effects/Abafador.h"

#include "game/effects/click_handler.h"

namespace rodovia {

void Abafador::onStart() {
    addClickHandler(*Botao, *this, [this] { Abafa(); });
}

void Abafador::Abafa() { io = !io; }

void Abafador::onTick() { Audio->setVolume(io ? Volume2 : Volume1); }

}  // namespace rodovia
