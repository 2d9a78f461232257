/*
 * Looks up the audio source in onStart, which must run before either button operation uses aS.
 */
#include "game/effects/CarHorn.h"

#include "engine/core/scene_object.h"

namespace rodovia {

void CarHorn::onStart() {
    aS.reset(gameObject().getComponent<AudioSource>());
    aS.setLabel("aS");
}

void CarHorn::PlayHorn() { aS->play(); }

void CarHorn::stopHorn() { aS->stop(); }

}  // namespace rodovia
