#pragma once
// Moves an object to another's world position, keeping its orientation and motion.
#include "engine/core/scene_object.h"

namespace rodovia {

void placeAt(SceneObject& object, const SceneObject& target);

}  // namespace rodovia
