/*
 * Adds the effects components to the registry it is given, each under a string equal to its class
 * name. The strings are separate literals, so renaming a class leaves its registered name
 * unchanged until the string is edited too.
 */
#include "engine/meta/type_registry.h"
#include "game/effects/Abafador.h"
#include "game/effects/AudioSourceGetSpectrumDataExample.h"
#include "game/effects/CarHorn.h"
#include "game/effects/CorRandom.h"
#include "game/effects/LedRGB.h"
#include "game/effects/PortaMala.h"
#include "game/effects/Rotate.h"
#include "game/effects/botaotest.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerEffectsTypes(TypeRegistry& registry) {
    registry.add<LedRGB>("LedRGB");
    registry.add<CorRandom>("CorRandom");
    registry.add<Rotate>("Rotate");
    registry.add<AudioSourceGetSpectrumDataExample>("AudioSourceGetSpectrumDataExample");
    registry.add<PortaMala>("PortaMala");
    registry.add<botaotest>("botaotest");
    registry.add<CarHorn>("CarHorn");
    registry.add<Abafador>("Abafador");
}

}  // namespace rodovia
