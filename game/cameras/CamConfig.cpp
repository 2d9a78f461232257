/*
 * Steers a chase camera in two passes that share rotationVector. The physics pass stores the
 * wanted heading there and sets the field of view; the late pass reads it and moves the camera.
 * Both begin with ready(), which finds and keeps the rigid body and camera they use, and both skip
 * their work while it returns false.
 */
#include "game/cameras/CamConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"

namespace rodovia {

namespace {

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

std::string named(const SceneObject& o) {
    return "'" + o.path() + "'" + (o.id.empty() ? "" : " (id " + o.id + ")");
}

}  // namespace

bool CamConfig::ready() {
    SceneObject* target = car.get();
    // The kept references serve only while the body still sits on the current car, so assigning
    // another car leads to a fresh lookup.
    if (target && bodyRef_ && &bodyRef_->gameObject() == target && cameraRef_) return true;

    bodyRef_.reset(target ? target->getComponent<RigidBody>() : nullptr);
    cameraRef_.reset(gameObject().getComponent<Camera>());
    if (bodyRef_ && cameraRef_) {
        // Success clears the flag, so a later breakage is reported again even for the same car.
        reported_ = false;
        return true;
    }
    // Said once for each car it is given, so a broken scene does not flood the log.
    if (!reported_ || reportedFor_ != target) {
        std::string what = !target     ? "its car is not set"
                           : !bodyRef_ ? "its car " + named(*target) + " has no RigidBody"
                                       : "its own object has no Camera";
        log().error("CamConfig on " + named(gameObject()) + ": " + what +
                    "; the chase camera stays where it is");
        reported_ = true;
        reportedFor_ = target;
    }
    return false;
}

void CamConfig::onPhysicsTick() {
    if (!ready()) return;
    const Transform& truck = car->transform;
    Vector3 local = truck.inverseTransformDirection(bodyRef_->velocity());
    float yaw = truck.eulerAngles().y;
    // Local z is the speed along the truck's own forward axis. The -0.5 margin keeps a truck
    // rocking about standstill from flipping the view by 180 degrees.
    rotationVector.y = local.z < -0.5f ? yaw + 180 : yaw;
    float speed = bodyRef_->velocity().magnitude();
    cameraRef_->fieldOfView = DefaultFOV + speed * zoomRacio;
}

void CamConfig::onLateTick() {
    if (!ready()) return;
    const float dt = time().deltaTime;
    const Transform& truck = car->transform;
    Transform& self = transform();
    const Vector3 truckPos = truck.position();

    float wantedYaw = rotationVector.y;
    float wantedHeight = truckPos.y + height;
    float currentYaw = self.eulerAngles().y;
    float currentHeight = self.position().y;

    float d = wantedYaw - currentYaw;
    // Brings the turn into 0..360, then the next line picks the shorter way round. From 350 to 10
    // the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    d = std::clamp(d - std::floor(d / 360) * 360, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    float yaw = currentYaw + d * clamp01(rotationDamping * dt);
    float newHeight = currentHeight + (wantedHeight - currentHeight) * clamp01(heightDamping * dt);

    Quaternion turn = Quaternion::euler(0, yaw, 0);
    Vector3 p = truckPos - (turn * Vector3::forward()) * distance;
    // The offset is level because turn holds yaw only, so the eased height has to be put in here,
    // before lookAt uses the position.
    p.y = newHeight;
    self.setPosition(p);
    self.lookAt(truckPos, Vector3::up());
}

}  // namespace rodovia
