/*
 * Runs a recovery as a timer that onTick advances: pendente_ at zero or above means one is
 * running, and it drives both the fade and the move. The move happens once per recovery, at the
 * first tick that reaches halfway, and placed_ keeps later ticks from repeating it.
 */
#include "game/world/Recuperar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/widget_stack.h"

namespace rodovia {

void Recuperar::onTick() {
    if (!Tecla.empty() && input().keyDown(Tecla) && !recovering()) RecuperarCaminhao();
    if (!recovering()) return;
    if (SceneObject* fade = Tela.get()) fade->setActive(true);
    pendente_ += time().deltaTime;
    const float t = Espera > 0 ? std::min(pendente_ / Espera, 1.0f) : 1.0f;
    // A long frame, or an Espera of 0, can take t straight to 1; the move still happens before the
    // fade ends.
    if (!placed_ && t >= 0.5f) {
        placeOnLane();
        placed_ = true;
    }
    // Darkness rises and falls in a triangle: t = 0.25 gives 0.5, t = 0.5 gives 1, t = 1 gives 0.
    shade(1 - std::abs(2 * t - 1));
    if (t < 1) return;
    pendente_ = -1;
    if (SceneObject* fade = Tela.get()) fade->setActive(false);
}

void Recuperar::shade(float darkness) {
    SceneObject* fade = Tela.get();
    auto* screen = fade ? fade->getComponent<WidgetStack>() : nullptr;
    if (screen) screen->backdrop.a = darkness;
}

void Recuperar::placeOnLane() {
    SceneObject& truck = *Veiculo;
    const std::vector<Point>& points = gps->points;
    const Vector3 at = truck.transform.position();
    size_t nearest = points.size();
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        // A point with no neighbours gives no direction to face, and front() below needs one.
        if (points[i].neighbours.empty()) continue;
        const Vector3 d = points[i].position - at;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 < best) {
            best = d2;
            nearest = i;
        }
    }
    if (nearest == points.size()) return;  // no lanes: stay put
    const Point& p = points[nearest];
    const Vector3 next = points.at(static_cast<size_t>(p.neighbours.front())).position;
    // Yaw runs from +z towards +x: a neighbour due +x gives atan2 of a positive x and 0, 90
    // degrees.
    const float yaw = std::atan2(next.x - p.position.x, next.z - p.position.z) * 57.29578f;
    const Vector3 to = p.position + Vector3{0, Altura, 0};
    const Quaternion upright = Quaternion::euler(0, yaw, 0);
    if (auto* body = truck.getComponent<RigidBody>()) {
        body->setPosition(to);
        body->setRotation(upright);
        // Otherwise the truck would carry its old speed and spin into the new pose.
        body->setVelocity({});
        body->setAngularVelocity({});
    } else {
        truck.transform.setPosition(to);
        truck.transform.setRotation(upright);
    }
}

}  // namespace rodovia
