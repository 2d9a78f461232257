/*
 * Turns a counter into one active view. TrocarCam only changes the number; the next tick applies
 * it, so presses within one frame add up.
 */
#include "game/cameras/TrocaCam.h"

#include "engine/core/scene_object.h"

namespace rodovia {

void TrocaCam::TrocarCam(int Um) {
    // Wraps like the 32-bit counter it is rather than overflowing.
    CamAtiva = static_cast<int>(static_cast<unsigned>(CamAtiva) + static_cast<unsigned>(Um));
}

void TrocaCam::onTick() {
    // Restarts at 0 rather than keeping the remainder: a counter of 4 shows view 0, not view 1.
    if (CamAtiva >= 3) CamAtiva = 0;
    if (CamAtiva == 0) {
        Camera1->setActive(true);
        Camera2->setActive(false);
        Camera3->setActive(false);
    } else if (CamAtiva == 1) {
        Camera1->setActive(false);
        Camera2->setActive(true);
        Camera3->setActive(false);
    } else if (CamAtiva == 2) {
        Camera1->setActive(false);
        Camera2->setActive(false);
        Camera3->setActive(true);
    }
}

}  // namespace rodovia
