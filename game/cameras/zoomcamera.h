#pragma once
// Ties a slider to the follow distance of the vehicle's follow camera: every frame tick the
// camera's distance (world units) becomes the slider's value.
//
// Scene fields: camera (the VehicleCamera), zoom (the slider). No button operations.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/follow_camera.h"
#include "engine/ui/slider.h"

namespace rodovia {

class zoomcamera : public Component {
  public:
    Ref<VehicleCamera> camera;
    Ref<Slider> zoom;

    void onTick() override;

    static void reflect(TypeBuilder<zoomcamera>& t) {
        FIELD(t, camera);
        FIELD(t, zoom);
    }
};

}  // namespace rodovia
