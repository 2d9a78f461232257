#include "engine/audio/audio_module.h"

#include "engine/core/world.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

void registerAudioComponents(TypeRegistry& /*registry*/) {}

void installAudio(World& /*world*/) {}

}  // namespace rodovia
