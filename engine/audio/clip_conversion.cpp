/*
 * Decodes WAV data or raw float samples and brings them to the output's rate and channel count
 * through SDL's audio converter. A file is read into memory and passed to the byte decoder; the
 * byte decoder and the raw sample path both end in convertRaw, which does the conversion. A
 * failure travels back as a ConvertedClip with an error text and no samples.
 */
#include "engine/audio/clip_conversion.h"

#include <cstring>
#include <limits>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/asset_file.h"
#include "engine/core/text_file.h"

namespace rodovia {
namespace {

// MixerAudioSystem::store recognises a failure by the text, not by the missing samples, so the
// message must not be empty.
ConvertedClip fail(std::string message) { return {{}, std::move(message)}; }

// SDL's converter, from any format it knows to native floats.
ConvertedClip convertRaw(const Uint8* data, std::size_t bytes, const SDL_AudioSpec& from,
                         std::string_view name, OutputFormat output) {
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(from.format) / 8) * from.channels;
    if (frameBytes == 0 || bytes < frameBytes) return fail(fmt::format("{}: no samples", name));
    // A partial last frame is dropped: 16-bit stereo has 4-byte frames, so 10 bytes become 8.
    bytes -= bytes % frameBytes;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_F32SYS,
                                        static_cast<Uint8>(output.channels), output.sampleRate);
    if (built < 0) {
        return fail(fmt::format("{}: cannot convert {} Hz, {} channels: {}", name, from.freq,
                                from.channels, SDL_GetError()));
    }
    // SDL counts bytes in an int, so the grown buffer must fit one too. With len_mult 4 the limit
    // is 2147483647 / 5 = 429496729 bytes, and four times that still fits.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max() / (cvt.len_mult + 1))) {
        return fail(fmt::format("{}: too long ({} bytes)", name, bytes));
    }
    // SDL converts in place and its steps can need more room than the input, hence len_mult times
    // the input size.
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, bytes);
    std::size_t outBytes = bytes;
    // 0 means the data already has the output format, and the copied bytes go on unchanged.
    if (built == 1) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return fail(fmt::format("{}: conversion failed: {}", name, SDL_GetError()));
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    const std::size_t outFrameBytes = sizeof(float) * static_cast<std::size_t>(output.channels);
    outBytes -= outBytes % outFrameBytes;
    if (outBytes == 0) return fail(fmt::format("{}: no samples after conversion", name));
    ConvertedClip clip;
    clip.samples.resize(outBytes / sizeof(float));
    std::memcpy(clip.samples.data(), buffer.data(), outBytes);
    return clip;
}

}  // namespace

ConvertedClip decodeWavFile(const std::string& path, OutputFormat output) {
    // Opened without blocking and with a size limit: a pipe or a device is refused, not waited on.
    TextFileRead read = readTextFile(path, kMaxSoundBytes);
    if (!read.text) return fail(fmt::format("{}: {}", path, read.error));
    return decodeWavBytes(*read.text, path, output);
}

ConvertedClip decodeWavBytes(std::string_view bytes, std::string_view name, OutputFormat output) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail(fmt::format("{}: too long ({} bytes)", name, bytes.size()));
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return fail(fmt::format("{}: cannot read WAV: {}", name, SDL_GetError()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `in` whether or not the load succeeds, so neither path closes it here.
    if (SDL_LoadWAV_RW(in, 1, &spec, &data, &length) == nullptr) {
        return fail(fmt::format("{}: cannot read WAV: {}", name, SDL_GetError()));
    }
    ConvertedClip clip = convertRaw(data, length, spec, name, output);
    // convertRaw works on its own copy, so SDL's buffer is released here even when the conversion
    // failed.
    SDL_FreeWAV(data);
    return clip;
}

ConvertedClip convertSamples(std::span<const float> samples, int sampleRate, int channels,
                             std::string_view name, OutputFormat output) {
    if (channels != 1 && channels != 2) {
        return fail(fmt::format("{}: {} channels (1 or 2 expected)", name, channels));
    }
    if (sampleRate <= 0) return fail(fmt::format("{}: sample rate {} Hz", name, sampleRate));
    // Five samples in two channels are refused; an empty span passes here and convertRaw reports
    // it as having no samples.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return fail(fmt::format("{}: {} samples do not make whole frames of {} channels", name,
                                samples.size(), channels));
    }
    SDL_AudioSpec from{};
    from.freq = sampleRate;
    from.format = AUDIO_F32SYS;
    from.channels = static_cast<Uint8>(channels);
    return convertRaw(reinterpret_cast<const Uint8*>(samples.data()), samples.size_bytes(), from,
                      name, output);
}

}  // namespace rodovia
