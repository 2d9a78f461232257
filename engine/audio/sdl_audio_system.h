#pragma once
// Audio through SDL2_mixer on the real device. With no usable device it falls back to SDL's
// dummy driver, which mixes and discards, so the game and its spectrum behave the same.
#include <memory>
#include <string>

#include "engine/audio/mixer_audio_system.h"

struct Mix_Chunk;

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

    bool clipAdded(std::size_t index, std::string& error) override;
    void voiceAdded(std::size_t voice) override;
    bool voicePlay(std::size_t voice, std::size_t clip, bool loop, int volumeSteps) override;
    void voiceStop(std::size_t voice) override;
    [[nodiscard]] bool voicePlaying(std::size_t voice) const override;
    void voiceVolume(std::size_t voice, int volumeSteps) override;

    static void postMix(void* self, unsigned char* stream, int length);

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };

    std::string driver_;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
};

}  // namespace rodovia
