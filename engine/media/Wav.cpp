/*
 * Converts between 16-bit PCM samples and WAV bytes. ReadWav walks the chunks in file order, takes
 * the rate and channel count from the format chunk and returns at the first data chunk, so the
 * format must come before it. WriteWav emits a 44-byte header followed by the samples. The helpers
 * build values byte by byte in little-endian order, so the host's own byte order and alignment do
 * not matter.
 */
#include "engine/media/Wav.h"

#include <cstring>

namespace engine::media {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    // The top byte is widened first: shifted as an int, a value of 128 or more would reach the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

Result<PcmAudio> ReadWav(std::span<const std::uint8_t> b) {
    using R = Result<PcmAudio>;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return R::Fail("WAV: not a RIFF/WAVE body");
    }
    PcmAudio audio;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        std::uint32_t size = U32(chunk + 4);
        const std::uint8_t* body = chunk + 8;
        size_t left = b.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > left) return R::Fail("WAV: cut-off format chunk");
            std::uint16_t format = U16(body);
            // The sub-format takes bytes 24 and 25 of the body, hence at least 26. A shorter chunk
            // keeps 0xFFFE and is refused below.
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
            if (format != 1 || U16(body + 14) != 16) return R::Fail("WAV: only 16-bit PCM is read");
            audio.channels = U16(body + 2);
            audio.sampleRate = static_cast<int>(U32(body + 4));
            if (audio.channels <= 0 || audio.sampleRate <= 0) return R::Fail("WAV: bad format chunk");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return R::Fail("WAV: data before the format chunk");
            if (size > left) return R::Fail("WAV: cut-off data chunk");
            // Halving drops the spare byte of an odd size: 7 bytes give 3 samples.
            audio.samples.resize(size / 2);
            for (size_t i = 0; i < audio.samples.size(); ++i) {
                audio.samples[i] = static_cast<std::int16_t>(U16(body + 2 * i));
            }
            return R{std::move(audio), {}};
        }
        if (size > left) break;
        // A 16-byte chunk at 12 puts the next one at 36; a 5-byte chunk there would move on by 14,
        // to 50.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return R::Fail("WAV: no data chunk");
}

std::vector<std::uint8_t> WriteWav(const PcmAudio& audio) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(audio.samples.size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(audio.channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. Three samples give a dataSize of 6 and 42 here, in a file of 50
    // bytes.
    Put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(audio.sampleRate));
    Put32(out, static_cast<std::uint32_t>(audio.sampleRate) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataSize);
    for (auto s : audio.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine::media
