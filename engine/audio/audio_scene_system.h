#pragma once
// The World's sound: owns the AudioSystem, keeps it mixing and starts its spectrum snapshot
// at the start of every frame, and loads each clip once per path.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world_system.h"

namespace rodovia {

class AudioSceneSystem final : public WorldSystem {
  public:
    // `backend` names what plays the sound ("headless", or the SDL driver) for messages.
    AudioSceneSystem(std::unique_ptr<AudioSystem> audio, std::string backend);

    [[nodiscard]] AudioSystem& audio() { return *audio_; }
    [[nodiscard]] const std::string& backend() const { return backend_; }

    // A WAV under the assets folder (a name leaving it is refused); loaded once, then shared.
    ClipResult clip(const std::string& assetsDir, const std::string& path);
    // True the first time it is asked for a clip's path: a failed file is logged once, not
    // once per source naming it.
    bool firstReport(const std::string& path) { return reported_.insert(path).second; }
    // A sine of `hz` lasting `seconds` at `amplitude`; made once per set of values.
    ClipResult tone(float hz, float seconds, float amplitude);

    // Mixes the real time that passed (sound does not slow down with the game clock), then
    // starts the frame's spectrum snapshot.
    void onFrameStart(World& world) override;

  private:
    std::unique_ptr<AudioSystem> audio_;
    std::string backend_;
    std::map<std::string, ClipResult> clips_;
    std::set<std::string> reported_;
};

}  // namespace rodovia
