#pragma once
// Audio with no device: advance() mixes the playing voices in software, exactly as the device
// backend's audio thread does, so tests hear the same mix and read a real spectrum,
// deterministically.
#include <vector>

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
    void mix(std::size_t frames);

    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
    std::uint64_t renderedFrames_ = 0;
};

}  // namespace rodovia
