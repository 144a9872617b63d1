#pragma once
// 16-bit PCM WAV files (what the voice recorder writes).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace engine::media {

struct PcmAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved, channels per frame

    double Seconds() const {
        return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate
                                              : 0.0;
    }
};

// Reads a RIFF/WAVE body holding 16-bit PCM; other encodings and cut-off bodies fail.
Result<PcmAudio> ReadWav(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteWav(const PcmAudio& audio);

}  // namespace engine::media
