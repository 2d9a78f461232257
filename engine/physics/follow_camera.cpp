/*
 * Each late tick eases a stored yaw toward the target's ground heading and places the camera from
 * that yaw, so only the turning lags while the distance stays exact.
 */
#include "engine/physics/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace rodovia {

namespace {

// The target's heading from its forward axis, so that a truck nosing up a slope keeps it.
float headingOf(const Transform& t) {
    Vector3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
    return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace

void VehicleCamera::onLateTick() {
    const Transform& car = target->transform;
    const Vector3 carPos = car.position();
    const float wanted = headingOf(car);
    if (!placed_) {
        yaw_ = wanted;
        placed_ = true;
    } else {
        // Yaw -170 and wanted 170 differ by 340, which wraps to -20: a short turn through 180.
        float d = std::remainder(wanted - yaw_, 360.0f);  // -180..180
        // The cap at 1 keeps a long frame from overshooting the heading.
        yaw_ += d * std::clamp(rotationDamping * time().deltaTime, 0.0f, 1.0f);
        yaw_ = std::remainder(yaw_, 360.0f);
    }
    const float r = yaw_ * 0.017453292f;
    const Vector3 back{-std::sin(r) * distance, height, -std::cos(r) * distance};
    Transform& self = transform();
    self.setPosition(carPos + back);
    self.lookAt(carPos + Vector3{0, lookHeight, 0});
}

}  // namespace rodovia
