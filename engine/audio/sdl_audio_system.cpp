/*
 * Lets an SDL_mixer device drive the shared voices. open claims the single mixer slot, tries the
 * default driver and then the dummy one, and checks the format before it builds the system. For
 * each buffer SDL_mixer calls mixVoices, which adds the voices, and later postMix, which records
 * the finished mix for the spectrum. Both run on the audio thread with a raw pointer to the
 * system, so they must be unhooked before it goes away.
 */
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

// SDL_mixer has one global device and one set of hooks, so a second system would take them from
// the first.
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
        // Undoes the init above, so the next attempt can start audio with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioSystem> SdlAudioSystem::open(Log& log) {
    // Tests and claims the slot in one step; the failing exits below give it back.
    if (mixerOpen.exchange(true)) {
        log.error("audio: the SDL mixer is already open");
        return nullptr;
    }
    bool opened = openMixer(log, "default driver");
    if (!opened) {
        log.info("audio: falling back to the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = openMixer(log, "dummy driver");
        // The override serves this attempt alone; a later open tries the default driver again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!opened) {
        mixerOpen = false;
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The callbacks treat the stream as native floats, so no other format will do. A different
    // rate is fine, since clips are converted to it.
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
    // Sources sound through voices_, so SDL_mixer needs no channels of its own.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&SdlAudioSystem::mixVoices, this);
    Mix_SetPostMix(&SdlAudioSystem::postMix, this);
}

SdlAudioSystem::~SdlAudioSystem() {
    // The hooks go before the device closes, and the slot is released last, so a new open cannot
    // begin while this one is still closing.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

// Audio thread: the stream holds silence in the output format; the voices go first, before
// anything the mixer adds itself. SDL's stream buffers are aligned for floats.
void SdlAudioSystem::mixVoices(void* self, unsigned char* stream, int length) {
    auto* system = static_cast<SdlAudioSystem*>(self);
    // Turns bytes into frames: 8192 bytes of stereo floats are 8192 / 8 = 1024 frames.
    const auto frameBytes = sizeof(float) * static_cast<std::size_t>(system->outputChannels());
    if (length <= 0) return;
    system->voices_.mix(reinterpret_cast<float*>(stream),
                        static_cast<std::size_t>(length) / frameBytes);
}

// Audio thread: the final mix, in the output format.
void SdlAudioSystem::postMix(void* self, unsigned char* stream, int length) {
    auto* system = static_cast<SdlAudioSystem*>(self);
    const auto frameBytes = sizeof(float) * static_cast<std::size_t>(system->outputChannels());
    if (length <= 0) return;
    system->history_.push(stream, static_cast<std::size_t>(length) / frameBytes);
}

}  // namespace rodovia
