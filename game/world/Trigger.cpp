/*
 * Each event sets Objeto's active flag outright; no count of bodies is kept.
 */
#include "game/world/Trigger.h"

namespace rodovia {

void Trigger::onTriggerEnter(SceneObject& /*other*/) { Objeto->setActive(true); }

void Trigger::onTriggerExit(SceneObject& /*other*/) { Objeto->setActive(false); }

}  // namespace rodovia
