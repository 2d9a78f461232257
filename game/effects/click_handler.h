#pragma once
// Adds a click handler that a component registers on a button at start. The handler stops
// reaching the component once the component is gone.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace rodovia {

inline void addClickHandler(Button& button, Component& owner, std::function<void()> handler) {
    button.addListener([life = owner.lifeToken(), handler = std::move(handler)] {
        if (!life.expired()) handler();
    });
}

}  // namespace rodovia
