#pragma once
// The chase camera: follows the truck `car` from behind, or from the front while it reverses.
// Each physics tick picks the wanted heading and widens the field of view with the truck's
// speed; each late tick eases the camera's heading and height, stands it `distance` behind the
// truck and turns it to look at the truck.
//
// Scene fields: car (the truck, which carries a RigidBody), distance, height, rotationDamping,
// heightDamping, zoomRacio (degrees of view per unit of speed), DefaultFOV. Needs a Camera on
// its own object. Without a car, a rigid body on it or its own camera the component does
// nothing and says once in the log which object lacks what.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"

namespace rodovia {

class CamConfig : public Component {
  public:
    Ref<SceneObject> car;
    float distance = 6.4f;
    float height = 1.4f;
    float rotationDamping = 3;
    float heightDamping = 2;
    float zoomRacio = 0.5f;
    float DefaultFOV = 60;

    void onPhysicsTick() override;
    void onLateTick() override;

    static void reflect(TypeBuilder<CamConfig>& t) {
        FIELD(t, car);
        FIELD(t, distance);
        FIELD(t, height);
        FIELD(t, rotationDamping);
        FIELD(t, heightDamping);
        FIELD(t, zoomRacio);
        FIELD(t, DefaultFOV);
    }

  private:
    Vector3 rotationVector;

    // The truck's rigid body and this object's camera, or false after saying what is missing.
    bool ready();

    Ref<RigidBody> bodyRef_;
    Ref<Camera> cameraRef_;
    const SceneObject* reportedFor_ = nullptr;
    bool reported_ = false;
};

}  // namespace rodovia
