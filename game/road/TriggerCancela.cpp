/*
 * Trigger entry and exit only set the target flag; onTick does the moving, so the arm can turn
 * back in mid-swing.
 */
#include "game/road/TriggerCancela.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/swing.h"

namespace rodovia {

void TriggerCancela::onTriggerEnter(SceneObject& /*other*/) {
    // An unpaid toll leaves the flag alone, so arriving does not open the barrier.
    if (script->PedagioPago) AbreCancela = true;
}

void TriggerCancela::onTriggerExit(SceneObject& /*other*/) {
    if (script->PedagioPago) AbreCancela = false;
}

void TriggerCancela::onTick() {
    Transform& arm = Cancela->transform;
    arm.localRotation = smoothSwing(arm.localRotation, AbreCancela ? RotateAberto : RotateFechado,
                                    time().deltaTime);
}

}  // namespace rodovia
