#pragma once
// Orbits its object around a target while the primary pointer button is held ("Mouse X" about
// its own up axis, "Mouse Y" about its own right axis), and zooms the scene's main camera with
// "Mouse ScroolWheel" every frame, within minFov..maxFov.
//
// Scene fields: target (the pivot object), minFov, maxFov, sensitivity (degrees of view per
// unit of scroll). No button operations.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class CameraScript : public Component {
  public:
    Ref<SceneObject> target;

  private:
    float speed = 5;  // orbit degrees per unit of the pointer axes

  public:
    float minFov = 15;
    float maxFov = 90;
    float sensitivity = 10;

    void onTick() override;

    static void reflect(TypeBuilder<CameraScript>& t) {
        FIELD(t, target);
        FIELD(t, minFov);
        FIELD(t, maxFov);
        FIELD(t, sensitivity);
    }
};

}  // namespace rodovia
