#include "engine/audio/sdl_audio_system.h"

#include <atomic>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/core/log.h"

namespace rodovia {
namespace {

constexpr int kRequestedRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

std::atomic<bool> mixerOpen{false};

// Float output keeps the post-mix copy a plain copy; the rate may follow the device.
bool openMixer(Log& log, const char* what) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.error(fmt::format("audio: {}: SDL audio init failed: {}", what, SDL_GetError()));
        return false;
    }
    if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_F32SYS, kChannels, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        log.error(fmt::format("audio: {}: cannot open the mixer: {}", what, Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioSystem> SdlAudioSystem::open(Log& log) {
    if (mixerOpen.exchange(true)) {
        log.error("audio: the SDL mixer is already open");
        return nullptr;
    }
    bool opened = openMixer(log, "default driver");
    if (!opened) {
        log.info("audio: falling back to the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = openMixer(log, "dummy driver");
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!opened) {
        mixerOpen = false;
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS ||
        channels != kChannels || rate <= 0) {
        log.error(fmt::format("audio: the mixer opened an unusable format ({} Hz, {} channels)",
                              rate, channels));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioSystem> system(
        new SdlAudioSystem({rate, channels}, driver != nullptr ? driver : "unknown"));
    log.info(fmt::format("audio: {} at {} Hz", system->driver_, rate));
    return system;
}

SdlAudioSystem::SdlAudioSystem(OutputFormat format, std::string driver)
    : MixerAudioSystem(format), driver_(std::move(driver)) {
    Mix_AllocateChannels(0);
    Mix_SetPostMix(&SdlAudioSystem::postMix, this);
}

SdlAudioSystem::~SdlAudioSystem() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

void SdlAudioSystem::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

// Audio thread: the final mix, in the output format.
void SdlAudioSystem::postMix(void* self, unsigned char* stream, int length) {
    auto* system = static_cast<SdlAudioSystem*>(self);
    const auto frameBytes = sizeof(float) * static_cast<std::size_t>(system->outputChannels());
    if (length <= 0) return;
    system->history_.push(stream, static_cast<std::size_t>(length) / frameBytes);
}

bool SdlAudioSystem::clipAdded(std::size_t index, std::string& error) {
    const Clip& data = clip(index);
    // The chunk borrows the clip's samples, which never move and outlive it.
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(data.samples.data())),
                          static_cast<Uint32>(data.samples.size() * sizeof(float)));
    if (chunk == nullptr) {
        error = fmt::format("audio: cannot make a mixer chunk: {}", Mix_GetError());
        return false;
    }
    if (chunks_.size() <= index) chunks_.resize(index + 1);
    chunks_[index].reset(chunk);
    return true;
}

void SdlAudioSystem::voiceAdded(std::size_t voice) {
    Mix_AllocateChannels(static_cast<int>(voice + 1));
}

bool SdlAudioSystem::voicePlay(std::size_t voice, std::size_t clip, bool loop, int volumeSteps) {
    const int channel = static_cast<int>(voice);
    Mix_Volume(channel, volumeSteps);
    return Mix_PlayChannel(channel, chunks_[clip].get(), loop ? -1 : 0) == channel;
}

void SdlAudioSystem::voiceStop(std::size_t voice) { Mix_HaltChannel(static_cast<int>(voice)); }

bool SdlAudioSystem::voicePlaying(std::size_t voice) const {
    return Mix_Playing(static_cast<int>(voice)) != 0;
}

void SdlAudioSystem::voiceVolume(std::size_t voice, int volumeSteps) {
    Mix_Volume(static_cast<int>(voice), volumeSteps);
}

}  // namespace rodovia
