/*
 * Drives a slider from the running value CorF and colours a material with one of five colours
 * chosen by Acoount, which returns to 0 on reaching 5.
 */
#include "game/effects/LedRGB.h"

#include "engine/core/time.h"

namespace rodovia {

void LedRGB::onStart() { XX = true; }

void LedRGB::onTick() {
    Value->setValue(CorF);
    CorF = CorF + time().deltaTime * Velocidade;
    if (Value->value() == 2) {
        CorF = 0;
        Acoount += 1;
    }
    if (Acoount == 5) Acoount = 0;
    if (!XX) return;
    // This is the shared material, so everything drawn with it changes colour too.
    Color& c = Material->sharedMaterial().color;
    if (Acoount == 0) c = Cor1;
    if (Acoount == 1) c = Cor2;
    if (Acoount == 2) c = Cor3;
    if (Acoount == 3) c = Cor4;
    if (Acoount == 4) c = Cor5;
}

}  // namespace rodovia
