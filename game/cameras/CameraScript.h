#pragma once
// Orbits its object around a target while the primary pointer button is held ("Mouse X" about
// the world's up axis, "Mouse Y" about its own right axis), and zooms the scene's main camera with
// "Mouse ScroolWheel" every frame, within minFov..maxFov. Every frame it then keeps the view
// between 5 and 80 degrees above the target, looking at it with the horizon level: dragged
// further, the orbit stops at the ground or short of straight down instead of turning over.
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
    void keepAboveAndLevel();

    float speed = 5;  // orbit degrees per unit of the pointer axes

  public:
    float minFov = 15;
    float maxFov = 90;
    float sensitivity = 10;

    void onTick() override;

    static constexpr float kLowest = 5;  // degrees above the target
    static constexpr float kHighest = 80;

    static void reflect(TypeBuilder<CameraScript>& t) {
        FIELD(t, target);
        FIELD(t, minFov);
        FIELD(t, maxFov);
        FIELD(t, sensitivity);
    }
};

}  // namespace rodovia
