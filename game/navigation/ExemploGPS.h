#pragma once
// Switches the GPS on for a fixed origin and destination two seconds of game time after the
// scene starts, once the GPS and its route line have built themselves.
//
// Scene fields: origem (normally the player's vehicle), destino, gps. Operation: LoadGPS.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/GPS.h"

namespace rodovia {

class ExemploGPS : public Component {
  public:
    static constexpr float kDelaySeconds = 2;

    Ref<SceneObject> origem;
    Ref<SceneObject> destino;
    Ref<GPS> gps;

    void onStart() override { invoke("LoadGPS", kDelaySeconds); }

    void LoadGPS() { gps->LigarGPS(origem, destino); }

    static void reflect(TypeBuilder<ExemploGPS>& t) {
        FIELD(t, origem);
        FIELD(t, destino);
        FIELD(t, gps);
        OPERATION(t, LoadGPS);
    }
};

}  // namespace rodovia
