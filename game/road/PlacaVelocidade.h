#pragma once
// A speed-limit sign with a face for each speed unit: every frame it shows the face of the
// unit the player's speedometer reads, so the number on the sign is the one the radar holds
// the player to.
//
// Scene fields: Velocimetro (the player's SpeedOMeter), PlacaKmh, PlacaMph (the two faces).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/road/SpeedOMeter.h"

namespace rodovia {

class PlacaVelocidade : public Component {
  public:
    Ref<SpeedOMeter> Velocimetro;
    Ref<SceneObject> PlacaKmh;
    Ref<SceneObject> PlacaMph;

    void onTick() override;

    static void reflect(TypeBuilder<PlacaVelocidade>& t) {
        FIELD(t, Velocimetro);
        FIELD(t, PlacaKmh);
        FIELD(t, PlacaMph);
    }
};

}  // namespace rodovia
