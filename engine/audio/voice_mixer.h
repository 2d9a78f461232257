#pragma once
// The engine's own voices, mixed the same way on every backend: each voice reads one clip at
// its volume (0..128 steps) and pitch, and the voices are added in order with a clamp to -1..1
// after each add. Pitch is a playback rate: the clip advances `pitch` frames per output frame,
// read between frames by linear interpolation (at pitch 1 the clip's own samples come out).
// Every call may come from any thread: the device mixes on its audio thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace rodovia {

class VoiceMixer {
  public:
    explicit VoiceMixer(int channels) : channels_(static_cast<std::size_t>(channels)) {}

    // Voices are numbered from 0; this makes voice `count - 1` exist, silent.
    void resize(std::size_t count);

    // Plays `frames` frames of interleaved `samples` from the start (a playing voice
    // restarts). The samples must stay in place until the voice stops or plays another clip.
    void play(std::size_t voice, const float* samples, std::size_t frames, bool loop,
              int volumeSteps, double pitch);
    void stop(std::size_t voice);
    [[nodiscard]] bool playing(std::size_t voice) const;
    void setVolume(std::size_t voice, int volumeSteps);
    // Finite and positive; the caller clamps it.
    void setPitch(std::size_t voice, double pitch);

    // Adds `frames` frames of every playing voice into `out` (interleaved, already holding
    // silence or other sound) and moves the voices on.
    void mix(float* out, std::size_t frames);
    // Moves the voices on by `frames` output frames without making them: they end or loop
    // where the mix would have.
    void skip(std::uint64_t frames);

  private:
    struct Voice {
        const float* samples = nullptr;
        std::size_t frames = 0;
        double position = 0;  // frames into the clip, with the fraction between two
        double pitch = 1;
        int volumeSteps = 128;
        bool loop = false;
        bool playing = false;
    };

    void mixVoice(Voice& voice, float* out, std::size_t frames) const;

    std::size_t channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace rodovia
