#pragma once
// The vehicle's speedometer: every frame the rigid body's speed (vertical part included) in
// km/h or mph, rounded to decimalPlaces with ties to even, kept in currentSpeed and shown.
//
// Scene fields: currentSpeed, speedText (label), previousText (put before the number),
// speedUnit (mph or kmh), decimalPlaces (0 to 15, checked when the scene loads).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text_label.h"
#include "game/road/SpeedUnit.h"

namespace rodovia {

class SpeedOMeter : public Component {
  public:
    float currentSpeed = 0;
    Ref<TextLabel> speedText;
    std::string previousText;
    SpeedUnit speedUnit = SpeedUnit::mph;
    int decimalPlaces = 0;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<SpeedOMeter>& t);

  private:
    Ref<RigidBody> rb;
};

}  // namespace rodovia
