#pragma once
// The minimap's content: the road network from the GPS's points, the route the GPS follows,
// the player's arrow, the places by name, and under the map the destination with the distance
// left along the route and an arrival estimate, and the next turn with its distance.
//
// Scene fields: gps, Mapa (the MapView), Velocimetro (the unit and the speed for the estimate),
// Lugares and NomesLugares (places and their string-table keys; the first Cidades are towns),
// Destino and ProximaCurva (the two lines under the map), VelocidadePlanejada (km/h: the
// estimate's least speed, so a stop does not promise forever). Run-time, in the dump:
// DistanciaRestante (metres along the route), Curva (-1 left, 0 none, 1 right), DistanciaCurva.
#include <string>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/map_view.h"
#include "engine/ui/text_label.h"
#include "game/navigation/GPS.h"
#include "game/road/SpeedOMeter.h"

namespace rodovia {

class MapaGPS : public Component {
  public:
    Ref<GPS> gps;
    Ref<MapView> Mapa;
    Ref<SpeedOMeter> Velocimetro;
    Array<Ref<SceneObject>> Lugares;
    Array<std::string> NomesLugares;
    int Cidades = 3;
    Ref<TextLabel> Destino;
    Ref<TextLabel> ProximaCurva;
    float VelocidadePlanejada = 40;
    float DistanciaRestante = 0;
    int Curva = 0;
    float DistanciaCurva = 0;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<MapaGPS>& t) {
        FIELD(t, gps);
        FIELD(t, Mapa);
        FIELD(t, Velocimetro);
        FIELD(t, Lugares);
        FIELD(t, NomesLugares);
        FIELD(t, Cidades);
        FIELD(t, Destino);
        FIELD(t, ProximaCurva);
        FIELD(t, VelocidadePlanejada);
        FIELD(t, DistanciaRestante);
        FIELD(t, Curva);
        FIELD(t, DistanciaCurva);
    }

  private:
    // What the lines under the map show, to know when their words need making again.
    struct Shown {
        int place = -1;
        float distance = -1;
        int minutes = -1;
        int side = 0;
        float turnDistance = -1;
        unsigned culture = ~0u;
        bool miles = false;
        bool operator==(const Shown&) const = default;
    };
    float shownDistance(float metres, bool& whole, const char*& key) const;
    [[nodiscard]] std::string distanceText(float metres) const;
    [[nodiscard]] int placeAt(const Vector3& at) const;
    void updatePlaces();
    Shown shown_;
    float averageSpeed_ = -1;  // km/h, smoothed
    unsigned wordsGeneration_ = ~0u;
};

}  // namespace rodovia
