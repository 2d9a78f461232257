/*
 * Judges each trigger entry by the speedometer's latest stored reading.
 */
#include "game/road/Radar.h"

#include "engine/core/scene_object.h"
#include "game/state/DataGame.h"

namespace rodovia {

void Radar::onTriggerEnter(SceneObject& /*other*/) {
    const float speed = Script->currentSpeed;
    // The test is strict: with a limit of 80, a reading of 80 is not fined.
    if (speed > VelocidadePermitida) {
        AvisoMulta->setActive(true);
        DataGame::Dinheiro -= ValorMulta;
    } else if (speed <= VelocidadePermitida) {
        AvisoMulta->setActive(false);
    }
}

}  // namespace rodovia
