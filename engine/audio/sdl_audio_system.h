#pragma once
// Audio through SDL2_mixer on the real device. The engine's voices mix on the mixer's audio
// thread through its music hook (the mixer's own channels stay unused: they have no pitch),
// and the post-mix hook copies the final mix, as heard, into the history the spectrum reads.
// With no usable device it falls back to SDL's dummy driver, which mixes and discards, so the
// game and its spectrum behave the same.
#include <memory>
#include <string>

#include "engine/audio/mixer_audio_system.h"

namespace rodovia {

class Log;

class SdlAudioSystem final : public MixerAudioSystem {
  public:
    // Opens the default device (or the driver SDL_AUDIODRIVER names), else the dummy driver;
    // each fallback and failure is a line on `log`. Null if no driver opens, or if another
    // SdlAudioSystem is open (the mixer is process-wide).
    static std::unique_ptr<SdlAudioSystem> open(Log& log);
    ~SdlAudioSystem() override;
    SdlAudioSystem(const SdlAudioSystem&) = delete;
    SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

    // The device paces the mix.
    void advance(double) override {}

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk"...).
    [[nodiscard]] const std::string& driverName() const { return driver_; }

  private:
    SdlAudioSystem(OutputFormat format, std::string driver);

    static void mixVoices(void* self, unsigned char* stream, int length);
    static void postMix(void* self, unsigned char* stream, int length);

    std::string driver_;
};

}  // namespace rodovia
