#pragma once
// The destinations a player picks for the GPS (each town, each depot, the fuel station): a
// button per entry calls Escolher with the entry's number, and the GPS routes from the
// player's vehicle to that place.
//
// Scene fields: gps, origem (the player's vehicle), Destinos (the places, in button order).
// Run-time: Escolhido (the entry last picked, -1 before any). Operation: Escolher(index).
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/GPS.h"

namespace rodovia {

class SeletorDestino : public Component {
  public:
    Ref<GPS> gps;
    Ref<SceneObject> origem;
    Array<Ref<SceneObject>> Destinos;
    int Escolhido = -1;

    void Escolher(int index);

    static void reflect(TypeBuilder<SeletorDestino>& t) {
        FIELD(t, gps);
        FIELD(t, origem);
        FIELD(t, Destinos);
        FIELD(t, Escolhido);
        OPERATION(t, Escolher);
    }
};

}  // namespace rodovia
