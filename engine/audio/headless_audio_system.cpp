#include "engine/audio/headless_audio_system.h"

#include <algorithm>
#include <cmath>

namespace rodovia {
namespace {

// One block of the device mixer's size, so long advances do not need long buffers.
constexpr std::size_t kBlockFrames = 1024;

}  // namespace

HeadlessAudioSystem::HeadlessAudioSystem(OutputFormat format) : MixerAudioSystem(format) {}

void HeadlessAudioSystem::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    pendingFrames_ += seconds * outputSampleRate();
    const double whole = std::floor(pendingFrames_ + 0.5);
    pendingFrames_ -= whole;
    auto frames = static_cast<std::uint64_t>(whole);
    // Only the newest frames of the history can ever be heard or read back: the frames of a
    // long advance before them are not rendered, the voices are moved past them by arithmetic.
    if (frames > MixHistory::kCapacity) {
        const std::uint64_t skipped = frames - MixHistory::kCapacity;
        voices_.skip(skipped);
        history_.skip(skipped);
        frames = MixHistory::kCapacity;
    }
    while (frames > 0) {
        const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(frames, kBlockFrames));
        mix(block);
        frames -= block;
    }
}

void HeadlessAudioSystem::mix(std::size_t frames) {
    buffer_.assign(frames * static_cast<std::size_t>(outputChannels()), 0.0f);
    voices_.mix(buffer_.data(), frames);
    history_.push(buffer_.data(), frames);
    renderedFrames_ += frames;
}

}  // namespace rodovia
