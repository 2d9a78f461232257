#pragma once
// Frames the driven truck with the driving cameras: whenever the truck is built from another
// model's data (the garage's start buttons pick the body), it sets the chase camera's distance
// and height, the follow camera's look-at height and the zoom slider (range and value: the
// follow distance) from the model's camera framing, and puts the orbit camera behind the truck
// at that distance. So each truck, trailer and all, fills the views instead of its load.
//
// Scene fields: Veiculo (the truck's VehicleController), Perseguicao (CamConfig), Seguir
// (VehicleCamera), Orbita (the orbit camera's object, a child of the truck), Zoom (the zoom
// slider). Any of the cameras may be left empty; a truck without vehicle data changes nothing.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/follow_camera.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/slider.h"
#include "game/cameras/CamConfig.h"

namespace rodovia {

class Enquadramento : public Component {
  public:
    Ref<VehicleController> Veiculo;
    Ref<CamConfig> Perseguicao;
    Ref<VehicleCamera> Seguir;
    Ref<SceneObject> Orbita;
    Ref<Slider> Zoom;

    void onTick() override;

    static void reflect(TypeBuilder<Enquadramento>& t) {
        FIELD(t, Veiculo);
        FIELD(t, Perseguicao);
        FIELD(t, Seguir);
        FIELD(t, Orbita);
        FIELD(t, Zoom);
    }

  private:
    int framed_ = 0;  // the vehicle's data serial last framed
};

}  // namespace rodovia
