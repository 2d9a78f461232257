#pragma once
// Joins the audio module to the scene system: its component types and its World system.

namespace rodovia {

class TypeRegistry;
class World;

void registerAudioComponents(TypeRegistry& registry);
// Gives the World its audio system (the SDL mixer, or the software mixer when
// RODOVIA_AUDIO=headless (docs/audio.md)).
void installAudio(World& world);

}  // namespace rodovia
