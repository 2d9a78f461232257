#include "game/cameras/CameraScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace rodovia {

namespace {

constexpr float kRadians = 0.017453292f;

}  // namespace

// The orbit never dips under the pivot's ground nor rolls over the top: the view stays between
// kLowest and kHighest degrees above the pivot, turned about the world's up, horizon level.
void CameraScript::keepAboveAndLevel() {
    Transform& self = transform();
    const Vector3 pivot = target->transform.position();
    Vector3 offset = self.position() - pivot;
    const float r = offset.magnitude();
    if (r < 1e-3f) return;
    float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    float elevation = std::atan2(offset.y, flat) / kRadians;
    float yaw = std::atan2(offset.x, offset.z);
    // Rolled past straight down (or up): the camera is upside down and on the far side.
    if (self.up().y < 0) {
        yaw += 180 * kRadians;
        elevation = 180 - elevation;
        if (elevation > 180) elevation -= 360;
    }
    elevation = std::clamp(elevation, kLowest, kHighest);
    flat = r * std::cos(elevation * kRadians);
    offset = {std::sin(yaw) * flat, r * std::sin(elevation * kRadians), std::cos(yaw) * flat};
    self.setPosition(pivot + offset);
    self.lookAt(pivot, Vector3::up());
}

void CameraScript::onTick() {
    Input& in = input();
    Transform& self = transform();
    if (in.pointerHeld()) {
        // About the world's up, not the camera's own tilted one: the horizon stays level.
        self.rotateAround(target->transform.position(), Vector3::up(), in.axis("Mouse X") * speed);
        self.rotateAround(target->transform.position(), self.right(),
                          -(speed * in.axis("Mouse Y")));
    }
    keepAboveAndLevel();
    Camera* main = Camera::main(world());
    if (!main) throw SceneError("no main camera (an active camera tagged \"MainCamera\")");
    float f = main->fieldOfView;
    f = f - in.axis("Mouse ScroolWheel") * sensitivity;
    if (f < minFov) {
        f = minFov;
    } else if (f > maxFov) {
        f = maxFov;
    }
    main->fieldOfView = f;
}

}  // namespace rodovia
