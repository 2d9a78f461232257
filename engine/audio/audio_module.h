#pragma once
// Joins the audio module to the scene system: its component types and its World system.

namespace rodovia {

class TypeRegistry;
class World;

void registerAudioComponents(TypeRegistry& registry);
// Gives the World its audio system (the SDL mixer, or the software mixer when
// RODOVIA_AUDIO=headless (docs/audio.md)).
// Then applies the player's volume settings.
void installAudio(World& world);
void installAudioSystem(World& world);

// The player's volumes, 0..1, kept in the preference store beside the saved game (absent: 1).
inline constexpr const char* kMasterVolumeKey = "settings.masterVolume";
inline constexpr const char* kMusicVolumeKey = "settings.musicVolume";
// Reads both keys into the World's audio system; call again after changing them.
void applyAudioSettings(World& world);

}  // namespace rodovia
