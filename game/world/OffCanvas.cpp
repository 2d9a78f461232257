/*
 * Enter and exit only set a flag; each tick pushes it to the panel, overriding any other
 * setActive.
 */
#include "game/world/OffCanvas.h"

#include "engine/core/scene_object.h"

namespace rodovia {

void OffCanvas::onTriggerEnter(SceneObject& other) {
    if (other.tag == "Player") ToDentro = true;
}

void OffCanvas::onTriggerExit(SceneObject& other) {
    if (other.tag == "Player") ToDentro = false;
}

void OffCanvas::onTick() { Canvas1->setActive(ToDentro); }

}  // namespace rodovia
