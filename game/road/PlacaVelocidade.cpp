/*
 * Shows one sign face according to the speedometer's unit; with no speedometer set, the km/h face
 * shows.
 */
#include "game/road/PlacaVelocidade.h"

#include "engine/core/scene_object.h"

namespace rodovia {

void PlacaVelocidade::onTick() {
    const bool mph = Velocimetro && Velocimetro->speedUnit == SpeedUnit::mph;
    if (PlacaKmh) PlacaKmh->setActive(!mph);
    if (PlacaMph) PlacaMph->setActive(mph);
}

}  // namespace rodovia
