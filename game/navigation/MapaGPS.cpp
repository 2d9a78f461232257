/*
 * Feeds the minimap and the two text lines under it from the GPS's state. Roads are taken once at
 * start; places are rebuilt when the culture changes. Each tick updates the marker and smoothed
 * speed, then turns the GPS's posicoes into a world-space route from which length, next turn and
 * arrival time are derived. Text is rebuilt only when the rounded figures in shown_ differ.
 */
#include "game/navigation/MapaGPS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"
#include "engine/ui/words.h"
#include "game/navigation/map_roads.h"
#include "game/navigation/route_shape.h"

namespace rodovia {

namespace {

constexpr float kMetresPerMile = 1609.344f;
// Seconds over which the estimate's speed follows the truck's.
constexpr float kSpeedMemory = 20;

}  // namespace

void MapaGPS::onStart() {
    Mapa->roads = mapRoadSegments(gps->points);
    updatePlaces();
}

void MapaGPS::updatePlaces() {
    Mapa->places.clear();
    // Lugares and NomesLugares are read in parallel, so each place needs a name key at the same
    // index. With Cidades at 3, places 0 to 2 are flagged as towns. Positions are captured here
    // and not refreshed each tick.
    for (int i = 0; i < Lugares.Length(); ++i) {
        Mapa->places.push_back({Lugares[i]->transform.position(),
                                wordsFor(world(), NomesLugares[i], {}), i < Cidades});
    }
    wordsGeneration_ = world().cultureGeneration();
}

// The figure a distance is shown with, in its unit's steps: round figures while far, as a
// driver reads them (metres in tens, then fifties; kilometres and miles in tenths).
float MapaGPS::shownDistance(float metres, bool& whole, const char*& key) const {
    if (Velocimetro->speedUnit == SpeedUnit::mph) {
        // Miles keep one decimal at any distance: 3000 m is 1.864 miles and shows as 1.9.
        whole = false;
        key = "hud.map.miles";
        return std::round(metres / kMetresPerMile * 10) / 10;
    }
    if (metres < 1000) {
        whole = true;
        key = "hud.map.metres";
        // 187 m gives 190 and 730 m gives 750. The unit is chosen before rounding, so 980 m shows
        // as 1000 metres, not 1.0 km.
        const float step = metres < 200 ? 10.0f : 50.0f;
        return std::round(metres / step) * step;
    }
    whole = false;
    key = "hud.map.kilometres";
    return std::round(metres / 100) / 10;
}

std::string MapaGPS::distanceText(float metres) const {
    bool whole = false;
    const char* key = nullptr;
    const float v = shownDistance(metres, whole, key);
    return wordsFor(world(), key, {culture().fixedDecimals(v, whole ? 0 : 1)});
}

int MapaGPS::placeAt(const Vector3& at) const {
    int best = -1;
    float bestD = 0;
    for (size_t i = 0; i < Mapa->places.size(); ++i) {
        const Vector3& p = Mapa->places[i].position;
        // Measured in the ground plane, ignoring height. The strict comparison keeps the lower
        // index on a tie, and with no places the result stays -1.
        const float d = std::hypot(p.x - at.x, p.z - at.z);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

void MapaGPS::onTick() {
    if (wordsGeneration_ != world().cultureGeneration()) updatePlaces();
    const SceneObject& player = *gps->playerReal;
    Mapa->marker = player.transform.position();
    const Vector3 f = player.transform.forward();
    // Zero degrees faces +z and 90 faces +x.
    Mapa->heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;

    // The estimate's speed in km/h: the truck's, smoothed, never below the planned least.
    float speed = Velocimetro->currentSpeed;
    if (Velocimetro->speedUnit == SpeedUnit::mph) speed *= 1.609344f;
    const float dt = time().deltaTime;
    // A negative average means no sample yet, so the first speed is taken whole. After that, a
    // 0.02 s frame moves it by a thousandth of the gap: from 60 towards 100 gives 60.04. The clamp
    // stops a very long frame from overshooting. It runs without a route too, so a new route
    // starts with a settled average.
    averageSpeed_ =
        averageSpeed_ < 0
            ? speed
            : averageSpeed_ + (speed - averageSpeed_) * std::clamp(dt / kSpeedMemory, 0.0f, 1.0f);

    const bool routed = gps->gpsAtivado && gps->posicoes.size() >= 2 && gps->destinoT;
    if (!routed) {
        Mapa->route.clear();
        Mapa->turn = 0;
        DistanciaRestante = 0;
        Curva = 0;
        DistanciaCurva = 0;
        Destino->text.clear();
        ProximaCurva->text.clear();
        // Back to the defaults, whose distance of -1 no real route matches, so the next route
        // always writes its text.
        shown_ = {};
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

    // For 5200 m at 40 km/h, 7.8 minutes rounds up to 8; the estimate never drops below one
    // minute.
    const float kmh = std::max(averageSpeed_, VelocidadePlanejada);
    const int minutes =
        std::max(1, static_cast<int>(std::ceil(DistanciaRestante / 1000 / kmh * 60)));
    // The words change only when a figure they show does: format them then, not every frame.
    bool whole = false;
    const char* key = nullptr;
    // Holds rounded figures, so 187 m and 186 m compare equal and cause no rewrite. Culture and
    // unit are included because either changes the words while the distances stand still. The
    // whole and key results are ignored here; distanceText works them out again.
    const Shown now{placeAt(gps->destinoT->transform.position()),
                    shownDistance(DistanciaRestante, whole, key),
                    minutes,
                    turn.side,
                    turn.side ? shownDistance(turn.distance, whole, key) : 0,
                    world().cultureGeneration(),
                    Velocimetro->speedUnit == SpeedUnit::mph};
    if (now == shown_) return;
    shown_ = now;
    const std::string place =
        now.place >= 0 ? Mapa->places[static_cast<size_t>(now.place)].name : std::string();
    Destino->text = wordsFor(world(), "hud.map.route",
                             {place, distanceText(DistanciaRestante),
                              wordsFor(world(), "hud.map.minutes", {std::to_string(minutes)})});
    ProximaCurva->text =
        turn.side == 0 ? std::string()
                       : wordsFor(world(), turn.side < 0 ? "hud.map.turnLeft" : "hud.map.turnRight",
                                  {distanceText(turn.distance)});
}

}  // namespace rodovia
