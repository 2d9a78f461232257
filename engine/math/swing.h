#pragma once
// The smooth swing of a moving part: each frame its local rotation moves by normalised
// interpolation toward a target given as Euler angles, with the frame time (clamped to 0..1)
// as the fraction. Framerate-dependent on purpose: that is how the parts are tuned.
#include "engine/math/quaternion.h"

namespace rodovia {

inline Quaternion smoothSwing(const Quaternion& current, Vector3 targetEuler, float frameTime) {
    return lerp(current, Quaternion::euler(targetEuler), frameTime);
}

}  // namespace rodovia
