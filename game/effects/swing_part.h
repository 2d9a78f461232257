#pragma once
// One frame of a swinging part's ease toward its pose.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/swing.h"

namespace rodovia {

inline void swingPart(SceneObject& part, Vector3 poseEuler, float dt) {
    part.transform.localRotation =
        smoothSwing(part.transform.localRotation, poseEuler, std::clamp(dt, 0.0f, 1.0f));
}

}  // namespace rodovia
