/*
 * Keeps the latest mixed frames in one ring per channel, under a mutex because mixing and reading
 * may happen on different threads. written_ is a running frame count whose low bits give the ring
 * slot, so a reader asks for a range by absolute frame number and copy can tell whether the ring
 * still holds it.
 */
#include "engine/audio/mix_history.h"

#include <algorithm>
#include <cstring>

namespace rodovia {

// Masking with kCapacity - 1 equals the modulo only for a power of two.
static_assert((MixHistory::kCapacity & (MixHistory::kCapacity - 1)) == 0);

MixHistory::MixHistory(int channels)
    : channels_(std::max(channels, 1)),
      ring_(static_cast<std::size_t>(channels_) * kCapacity, 0.0f) {}

void MixHistory::push(const void* interleaved, std::size_t frames) {
    const auto* bytes = static_cast<const unsigned char*>(interleaved);
    const auto channels = static_cast<std::size_t>(channels_);
    // Only the newest kCapacity frames can ever be read back.
    if (frames > kCapacity) {
        bytes += (frames - kCapacity) * channels * sizeof(float);
    }
    std::lock_guard lock(mutex_);
    if (frames > kCapacity) {
        // Dropped frames still count, so slots keep matching frame numbers: 40000 frames pushed
        // into an empty history store frames 7232 to 39999.
        written_ += frames - kCapacity;
        frames = kCapacity;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t slot = (written_ + f) & (kCapacity - 1);
        for (std::size_t c = 0; c < channels; ++c) {
            float sample;
            std::memcpy(&sample, bytes + (f * channels + c) * sizeof(float), sizeof(float));
            ring_[c * kCapacity + slot] = sample;
        }
    }
    written_ += frames;
}

void MixHistory::skip(std::uint64_t frames) {
    std::lock_guard lock(mutex_);
    written_ += frames;
}

std::uint64_t MixHistory::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool MixHistory::copy(int channel, std::uint64_t end, std::span<float> out) const {
    if (channel < 0 || channel >= channels_ || out.size() > kCapacity) return false;
    std::lock_guard lock(mutex_);
    const std::uint64_t count = out.size();
    // The oldest wanted frame may lie at most kCapacity behind written_: with 40000 written and
    // 16384 wanted, `end` may be 23616 but not 23615.
    if (end > written_ || written_ - end + count > kCapacity) return false;
    const float* ring = ring_.data() + static_cast<std::size_t>(channel) * kCapacity;
    // Frames before the first push: silence.
    const std::size_t silent = end < count ? static_cast<std::size_t>(count - end) : 0;
    std::fill_n(out.begin(), silent, 0.0f);
    std::uint64_t frame = end - (count - silent);
    // The ring wraps at most once here, so there are at most two runs: 128 frames from slot 32760
    // copy as 8 and 120.
    for (std::size_t i = silent; i < out.size();) {
        const std::size_t slot = frame & (kCapacity - 1);
        const std::size_t run = std::min(out.size() - i, kCapacity - slot);
        std::memcpy(out.data() + i, ring + slot, run * sizeof(float));
        i += run;
        frame += run;
    }
    return true;
}

}  // namespace rodovia
