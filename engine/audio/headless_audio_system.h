#pragma once
// Audio with no device: advance() mixes the playing sources in software, the way the device
// mixer does (saturating adds in voice order, volume in 128 steps), so tests hear the same mix
// and read a real spectrum, deterministically.
#include "engine/audio/mixer_audio_system.h"

namespace rodovia {

class HeadlessAudioSystem final : public MixerAudioSystem {
  public:
    explicit HeadlessAudioSystem(OutputFormat format = {});

    // Mixes round(seconds * rate) frames, carrying the fraction over to the next call. However
    // long the advance, at most MixHistory::kCapacity frames of it are rendered: the ones the
    // spectrum can still read. The voices end or loop as if every frame had been.
    void advance(double seconds) override;

    // Frames actually rendered so far (mixedFrames() counts every frame advanced).
    [[nodiscard]] std::uint64_t renderedFrames() const { return renderedFrames_; }

  private:
    struct Voice {
        std::size_t clip = 0;
        std::size_t position = 0;  // frames into the clip
        int volumeSteps = 128;
        bool loop = false;
        bool playing = false;
    };

    bool clipAdded(std::size_t, std::string&) override { return true; }
    void voiceAdded(std::size_t voice) override;
    bool voicePlay(std::size_t voice, std::size_t clip, bool loop, int volumeSteps) override;
    void voiceStop(std::size_t voice) override;
    [[nodiscard]] bool voicePlaying(std::size_t voice) const override;
    void voiceVolume(std::size_t voice, int volumeSteps) override;

    void mix(std::size_t frames);
    void skip(std::uint64_t frames);

    std::vector<Voice> voices_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
    std::uint64_t renderedFrames_ = 0;
};

}  // namespace rodovia
