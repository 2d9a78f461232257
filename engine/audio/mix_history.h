#pragma once
// The most recent output of the mixer, per channel, written by whichever thread mixes and
// read by the spectrum on the main thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace rodovia {

class MixHistory {
  public:
    // Frames kept per channel: twice the largest transform, so a snapshot anchored at the
    // start of a frame survives a good deal of mixing before it is overwritten.
    static constexpr std::size_t kCapacity = 32768;

    explicit MixHistory(int channels);

    [[nodiscard]] int channels() const { return channels_; }

    // `interleaved` holds `frames` * channels() native floats; any alignment, any thread.
    void push(const void* interleaved, std::size_t frames);

    // Counts `frames` of output that no one can read back any more (they would be overwritten
    // before any read): a push of kCapacity frames must follow before the next read.
    void skip(std::uint64_t frames);

    // Frames pushed so far.
    [[nodiscard]] std::uint64_t written() const;

    // Copies the out.size() frames of `channel` that end just before frame `end`. Frames
    // before the first push read 0. False if some of them have already been overwritten or
    // are not written yet (nothing is copied then).
    bool copy(int channel, std::uint64_t end, std::span<float> out) const;

  private:
    mutable std::mutex mutex_;
    int channels_;
    std::vector<float> ring_;  // channel-major: channel * kCapacity + frame % kCapacity
    std::uint64_t written_ = 0;
};

}  // namespace rodovia
