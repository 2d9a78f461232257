#include "game/navigation/MapaGPS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"
#include "engine/ui/words.h"
#include "game/navigation/route_shape.h"

namespace rodovia {

namespace {

constexpr float kMetresPerMile = 1609.344f;
// Seconds over which the estimate's speed follows the truck's.
constexpr float kSpeedMemory = 20;

}  // namespace

void MapaGPS::onStart() {
    // The roads are the GPS's lanes: each point joined to the points one step away.
    Mapa->roads.clear();
    for (const Point& p : gps->points) {
        for (int n : p.neighbours) {
            if (n < 0 || n >= static_cast<int>(gps->points.size())) continue;
            Mapa->roads.push_back(p.position);
            Mapa->roads.push_back(gps->points[static_cast<size_t>(n)].position);
        }
    }
    updatePlaces();
}

void MapaGPS::updatePlaces() {
    Mapa->places.clear();
    for (int i = 0; i < Lugares.Length(); ++i) {
        Mapa->places.push_back({Lugares[i]->transform.position(),
                                wordsFor(world(), NomesLugares[i], {}), i < Cidades});
    }
    wordsGeneration_ = world().cultureGeneration();
}

std::string MapaGPS::distanceText(float metres) const {
    const bool miles = Velocimetro->speedUnit == SpeedUnit::mph;
    if (miles) return wordsFor(world(), "hud.map.miles", {culture().fixedDecimals(metres / kMetresPerMile, 1)});
    if (metres < 1000) {
        // Round figures while far, as a driver reads them.
        const float step = metres < 200 ? 10.0f : 50.0f;
        return wordsFor(world(), "hud.map.metres", {culture().fixedDecimals(std::round(metres / step) * step, 0)});
    }
    return wordsFor(world(), "hud.map.kilometres", {culture().fixedDecimals(metres / 1000, 1)});
}

std::string MapaGPS::placeName(const Vector3& at) const {
    const MapPlace* best = nullptr;
    float bestD = 0;
    for (const MapPlace& p : Mapa->places) {
        const float d = std::hypot(p.position.x - at.x, p.position.z - at.z);
        if (!best || d < bestD) {
            best = &p;
            bestD = d;
        }
    }
    return best ? best->name : std::string();
}

void MapaGPS::onTick() {
    if (wordsGeneration_ != world().cultureGeneration()) updatePlaces();
    const SceneObject& player = *gps->playerReal;
    Mapa->marker = player.transform.position();
    const Vector3 f = player.transform.forward();
    Mapa->heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;

    // The estimate's speed in km/h: the truck's, smoothed, never below the planned least.
    float speed = Velocimetro->currentSpeed;
    if (Velocimetro->speedUnit == SpeedUnit::mph) speed *= 1.609344f;
    const float dt = time().deltaTime;
    averageSpeed_ = averageSpeed_ < 0 ? speed
                                      : averageSpeed_ + (speed - averageSpeed_) *
                                                            std::clamp(dt / kSpeedMemory, 0.0f, 1.0f);

    const bool routed = gps->gpsAtivado && gps->posicoes.size() >= 2 && gps->destinoT;
    if (!routed) {
        Mapa->route.clear();
        Mapa->turn = 0;
        DistanciaRestante = 0;
        Curva = 0;
        DistanciaCurva = 0;
        Destino->text.clear();
        ProximaCurva->text.clear();
        return;
    }
    // The line's points are relative to the GPS's object, as its icon is.
    const Vector3 origin = gps->gameObject().transform.position();
    Mapa->route.resize(gps->posicoes.size());
    std::transform(gps->posicoes.begin(), gps->posicoes.end(), Mapa->route.begin(),
                   [&](const Vector3& p) { return p + origin; });
    DistanciaRestante = routeLength(Mapa->route);
    const RouteTurn turn = nextTurn(Mapa->route);
    Curva = turn.side;
    DistanciaCurva = turn.distance;
    Mapa->turn = turn.side;

    const float kmh = std::max(averageSpeed_, VelocidadePlanejada);
    const int minutes = std::max(1, static_cast<int>(std::ceil(DistanciaRestante / 1000 / kmh * 60)));
    Destino->text = wordsFor(world(), "hud.map.route",
                             {placeName(gps->destinoT->transform.position()),
                              distanceText(DistanciaRestante),
                              wordsFor(world(), "hud.map.minutes", {std::to_string(minutes)})});
    ProximaCurva->text =
        turn.side == 0 ? std::string()
                       : wordsFor(world(), turn.side < 0 ? "hud.map.turnLeft" : "hud.map.turnRight",
                                  {distanceText(turn.distance)});
}

}  // namespace rodovia
