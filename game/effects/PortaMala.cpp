/*
 * Finds the lid's button at start and ties its click to one flag, which each frame's ease reads,
 * so a click in mid-swing turns the lid back from where it is.
 */
#include "game/effects/PortaMala.h"

#include "engine/core/scene_error.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/effects/click_handler.h"
#include "game/effects/swing_part.h"

namespace rodovia {

void PortaMala::onStart() {
    // A button object already set through the reflected field is kept; the search by name runs
    // only when it is empty.
    if (!myButton) {
        myButton.reset(world().find("Porta"));
        myButton.setLabel("myButton");
    }
    if (!myButton) throw SceneError("no active object named \"Porta\": the lid has no button");
    auto* button = myButton->getComponent<Button>();
    if (!button) {
        throw SceneError("the object \"Porta\" (" + myButton->path() +
                         ") has no Button: the lid has no button");
    }
    addClickHandler(*button, *this, [this] { AbrirFecharPortaMalas(); });
}

void PortaMala::AbrirFecharPortaMalas() { isOpened = !isOpened; }

void PortaMala::onTick() {
    swingPart(*PortaMalas, isOpened ? RotacIncial : RotacFinal, time().deltaTime);
}

}  // namespace rodovia
