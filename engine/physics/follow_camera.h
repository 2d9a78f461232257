#pragma once
// The vehicle's follow camera ("VehicleCamera" in scenes): keeps its object `distance` metres
// behind the target along the ground, `height` metres above it, looking at a point
// `lookHeight` above the target's origin. Its heading eases toward the target's heading at
// `rotationDamping` per second (the shorter way round); the distance is kept exactly every
// late tick, so whoever writes `distance` (a zoom slider) sees it from the next frame on.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class VehicleCamera : public Component {
  public:
    Ref<SceneObject> target;    // the followed vehicle
    float distance = 8;         // along the ground, metres
    float height = 3;           // above the target's origin, metres
    float lookHeight = 1;       // the point looked at, above the target's origin
    float rotationDamping = 4;  // heading easing, per second (>= 1/dt: no easing)

    void onLateTick() override;

    [[nodiscard]] float yaw() const { return yaw_; }

    static void reflect(TypeBuilder<VehicleCamera>& t) {
        FIELD(t, target);
        FIELD(t, distance);
        FIELD(t, height);
        FIELD(t, lookHeight);
        FIELD(t, rotationDamping);
    }

  private:
    float yaw_ = 0;
    bool placed_ = false;  // the first tick takes the target's heading at once
};

}  // namespace rodovia
