/*
 * Turns the object a little each frame by three successive rotations scaled by frame time.
 */
#include "game/effects/Rotate.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace rodovia {

void Rotate::onTick() {
    const float dt = time().deltaTime;
    Quaternion r = transform().localRotation;
    // Renormalizing after each product keeps rounding errors from building up over many frames.
    r = (r * Quaternion::angleAxis(static_cast<float>(x) * dt, Vector3::right())).normalized();
    r = (r * Quaternion::angleAxis(static_cast<float>(y) * dt, Vector3::up())).normalized();
    r = (r * Quaternion::angleAxis(static_cast<float>(z) * dt, Vector3{0, -1, 0})).normalized();
    transform().localRotation = r;
}

}  // namespace rodovia
