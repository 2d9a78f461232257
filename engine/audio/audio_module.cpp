#include "engine/audio/audio_module.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_scene_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/audio/sdl_audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"

namespace rodovia {

void registerAudioComponents(TypeRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

// RODOVIA_AUDIO picks what plays the sound (docs/audio.md):
//   unset or "device": the SDL mixer on the default device, or SDL's dummy driver without one;
//   "headless": the software mixer, advanced by the frame time; the same mix, deterministic.
// Any other value is logged and treated as "device".
void applyAudioSettings(World& world) {
    auto* system = world.system<AudioSceneSystem>();
    if (!system) return;
    PreferenceStore& prefs = world.prefs();
    system->audio().setMasterVolume(prefs.getFloat(kMasterVolumeKey, 1.0f));
    system->audio().setGroupVolume(SoundGroup::Music, prefs.getFloat(kMusicVolumeKey, 1.0f));
}

void installAudio(World& world) {
    installAudioSystem(world);
    applyAudioSettings(world);
}

void installAudioSystem(World& world) {
    const char* setting = std::getenv("RODOVIA_AUDIO");
    const std::string mode = setting ? setting : "device";
    if (mode != "headless") {
        if (mode != "device") {
            world.log().error("audio: RODOVIA_AUDIO='" + mode +
                              "' is neither 'device' nor 'headless'; using the device");
        }
        Log opening;
        opening.setEcho(false);
        auto sdl = SdlAudioSystem::open(opening);
        // A machine without a sound device plays on the dummy driver: that is not a fault.
        for (const auto& line : opening.lines()) {
            if (sdl || line.level == LogLevel::Info) {
                world.log().info(line.text);
            } else {
                world.log().error(line.text);
            }
        }
        if (sdl) {
            std::string driver = sdl->driverName();
            world.ownSystem(std::make_unique<AudioSceneSystem>(std::move(sdl), std::move(driver)));
            return;
        }
        // The mixer is process-wide: a second World (or a machine with no driver at all)
        // still gets the same mix, in software.
        world.log().info("audio: no SDL mixer for this World; mixing headless");
    }
    world.ownSystem(
        std::make_unique<AudioSceneSystem>(std::make_unique<HeadlessAudioSystem>(), "headless"));
}

}  // namespace rodovia
