#pragma once
// A speed trap, on the object with its trigger volume: whenever a body enters, the player's
// speedometer reading is compared with the limit; above it the fine is taken and the warning
// shown, at or below it the warning is hidden.
//
// Scene fields: AvisoMulta (the warning), VelocidadePermitida (the limit, in the speedometer's
// unit), Script (the player's SpeedOMeter), ValorMulta (the fine).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/road/SpeedOMeter.h"

namespace rodovia {

class Radar : public Component {
  public:
    Ref<SceneObject> AvisoMulta;
    float VelocidadePermitida = 0;
    Ref<SpeedOMeter> Script;
    float ValorMulta = 0;

    void onTriggerEnter(SceneObject& other) override;

    static void reflect(TypeBuilder<Radar>& t) {
        FIELD(t, AvisoMulta);
        FIELD(t, VelocidadePermitida);
        FIELD(t, Script);
        FIELD(t, ValorMulta);
    }
};

}  // namespace rodovia
