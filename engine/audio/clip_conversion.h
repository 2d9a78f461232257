#pragma once
// Turns clip data into interleaved native floats in the output's rate and channel count.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

struct ConvertedClip {
    std::vector<float> samples;  // interleaved, empty on failure
    std::string error;           // names the clip and the reason
};

struct OutputFormat {
    int sampleRate = 48000;
    int channels = 2;
};

// A WAV file read through SDL (no audio device needed), at most kMaxSoundBytes long.
ConvertedClip decodeWavFile(const std::string& path, OutputFormat output);
// The bytes of a WAV file; `name` stands for it in messages.
ConvertedClip decodeWavBytes(std::string_view bytes, std::string_view name, OutputFormat output);

// Interleaved floats with 1 or 2 channels.
ConvertedClip convertSamples(std::span<const float> samples, int sampleRate, int channels,
                             std::string_view name, OutputFormat output);

}  // namespace rodovia
