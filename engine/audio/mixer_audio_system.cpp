/*
 * Carries out the clip and source operations on top of a set of voices. Loading converts a clip to
 * the output format and stores it; a source ties a clip, its settings and one voice together, and
 * play hands the clip's samples to that voice. Volume and pitch changes go to the voice at once as
 * well as into the Source, while the loop flag waits there for the next play.
 */
#include "engine/audio/mixer_audio_system.h"

#include <algorithm>
#include <cmath>

namespace rodovia {

// history_ and voices_ are built before format_, so they must read the parameter; analyzer_ comes
// last because it is given history_.
MixerAudioSystem::MixerAudioSystem(OutputFormat format)
    : history_(format.channels), voices_(format.channels), format_(format), analyzer_(history_) {}

// Rounds to the nearest step: 0.5 gives 64, 0.3 gives 38 (from 38.4), and a volume below 1/256
// gives 0.
int MixerAudioSystem::volumeSteps(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128.0f));
}

ClipResult MixerAudioSystem::loadWav(const std::string& path) {
    return store(decodeWavFile(path, format_));
}

ClipResult MixerAudioSystem::loadWavBytes(std::string_view bytes, const std::string& name) {
    return store(decodeWavBytes(bytes, name, format_));
}

ClipResult MixerAudioSystem::makeClip(std::span<const float> samples, int sampleRate, int channels,
                                      std::string_view name) {
    return store(convertSamples(samples, sampleRate, channels, name, format_));
}

// An id is the clip's index plus one, which leaves 0 for no clip. Clips are not removed, so ids
// stay valid.
ClipResult MixerAudioSystem::store(ConvertedClip converted) {
    if (!converted.error.empty()) return {{}, std::move(converted.error)};
    auto clip = std::make_unique<Clip>();
    clip->frames = converted.samples.size() / static_cast<std::size_t>(format_.channels);
    clip->samples = std::move(converted.samples);
    clips_.push_back(std::move(clip));
    return {ClipId{static_cast<std::uint32_t>(clips_.size())}, {}};
}

double MixerAudioSystem::clipLength(ClipId clip) const {
    if (!clip.valid() || clip.value > clips_.size()) return 0.0;
    return static_cast<double>(clips_[clip.value - 1]->frames) / format_.sampleRate;
}

SourceId MixerAudioSystem::createSource() {
    Source source;
    if (!freeVoices_.empty()) {
        source.voice = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        source.voice = voiceCount_++;
        voices_.resize(voiceCount_);
    }
    // A reused voice may still carry the volume of its last source.
    voices_.setVolume(source.voice, heard(source));
    // Ids come from a counter, not from the voice number, so the id of a destroyed source does not
    // find the source that took over its voice.
    const SourceId id{nextSource_++};
    sources_.emplace(id.value, source);
    return id;
}

bool MixerAudioSystem::destroySource(SourceId id) {
    Source* source = find(id);
    if (source == nullptr) return false;
    voices_.stop(source->voice);
    // The voice is handed back before the erase, because `source` points into the map entry.
    freeVoices_.push_back(source->voice);
    sources_.erase(id.value);
    return true;
}

bool MixerAudioSystem::setClip(SourceId id, ClipId clip) {
    Source* source = find(id);
    // Clip 0 is accepted and leaves the source without a clip, so a play after it returns false.
    if (source == nullptr || (clip.valid() && clip.value > clips_.size())) return false;
    voices_.stop(source->voice);
    source->clip = clip.value;
    return true;
}

bool MixerAudioSystem::play(SourceId id) {
    Source* source = find(id);
    if (source == nullptr || source->clip == 0) return false;
    // A clip never moves once stored and lives as long as the system: the voice may read it.
    const Clip& clip = *clips_[source->clip - 1];
    voices_.play(source->voice, clip.samples.data(), clip.frames, source->loop, heard(*source),
                 source->pitch);
    return true;
}

bool MixerAudioSystem::stop(SourceId id) {
    Source* source = find(id);
    if (source == nullptr) return false;
    voices_.stop(source->voice);
    return true;
}

bool MixerAudioSystem::isPlaying(SourceId id) const {
    const Source* source = find(id);
    return source != nullptr && voices_.playing(source->voice);
}

bool MixerAudioSystem::setVolume(SourceId id, float volume) {
    Source* source = find(id);
    if (source == nullptr) return false;
    // NaN would survive clamp; treat it as silence.
    source->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    voices_.setVolume(source->voice, heard(*source));
    return true;
}

namespace {

float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int MixerAudioSystem::heard(const Source& source) const {
    // The factors are multiplied first and rounded once: 0.5 x 0.5 x 1 is 0.25, which is step 32.
    return volumeSteps(source.volume * groups_[static_cast<int>(source.group)] * master_);
}

void MixerAudioSystem::setMasterVolume(float volume) {
    master_ = unit(volume);
    // Voices are given the combined step, so a new master volume means recomputing it for each
    // source; the sources' own volumes stay as set.
    for (const auto& [id, source] : sources_) voices_.setVolume(source.voice, heard(source));
}

void MixerAudioSystem::setGroupVolume(SoundGroup group, float volume) {
    groups_[static_cast<int>(group)] = unit(volume);
    for (const auto& [id, source] : sources_) voices_.setVolume(source.voice, heard(source));
}

bool MixerAudioSystem::setGroup(SourceId id, SoundGroup group) {
    Source* source = find(id);
    if (source == nullptr) return false;
    source->group = group;
    voices_.setVolume(source->voice, heard(*source));
    return true;
}

float MixerAudioSystem::volume(SourceId id) const {
    const Source* source = find(id);
    return source == nullptr ? 0.0f : source->volume;
}

bool MixerAudioSystem::setPitch(SourceId id, float pitch) {
    Source* source = find(id);
    // NaN is refused before the clamp, which would let it through; positive infinity becomes
    // kMaxPitch.
    if (source == nullptr || std::isnan(pitch)) return false;
    source->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    voices_.setPitch(source->voice, source->pitch);
    return true;
}

float MixerAudioSystem::pitch(SourceId id) const {
    const Source* source = find(id);
    return source == nullptr ? 1.0f : source->pitch;
}

bool MixerAudioSystem::setLoop(SourceId id, bool loop) {
    Source* source = find(id);
    if (source == nullptr) return false;
    source->loop = loop;
    return true;
}

bool MixerAudioSystem::loop(SourceId id) const {
    const Source* source = find(id);
    return source != nullptr && source->loop;
}

// The pointer holds until that source is destroyed: adding entries to an unordered_map does not
// move the others.
MixerAudioSystem::Source* MixerAudioSystem::find(SourceId id) {
    auto it = sources_.find(id.value);
    return it == sources_.end() ? nullptr : &it->second;
}

const MixerAudioSystem::Source* MixerAudioSystem::find(SourceId id) const {
    auto it = sources_.find(id.value);
    return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace rodovia
