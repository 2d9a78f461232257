#pragma once
// The road scene as a player meets it: shortcuts for its objects and for driving the truck.
#include <cmath>
#include <string>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {

inline std::string text(GameSession& s, const std::string& id) {
    return s.object(id).getComponent<TextLabel>()->text;
}

template <class T>
T& component(GameSession& s, const std::string& id) {
    T* c = s.object(id).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + id);
    return *c;
}

// Puts the truck at z on the road and drives it straight ahead at `speed` m/s.
inline std::vector<json> driveFrom(float z, float speed) {
    return {{{"move", "truck"}, {"position", {0, 1.52, z}}, {"rotation", {0, 0, 0}}},
            {{"set", "truck"},
             {"component", "RigidBody"},
             {"field", "velocity"},
             {"value", {0, 0, speed}}}};
}

inline json framesAt(int n, double dt) { return {{"frames", n}, {"dt", dt}}; }

}  // namespace rodovia::testing
