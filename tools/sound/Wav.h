#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfx {

// 16-bit PCM audio, channels interleaved.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// A canonical 44-byte-header RIFF/WAVE file.
std::vector<uint8_t> EncodeWav(const Pcm& pcm);

// Reads a 16-bit PCM WAVE file, skipping chunks it does not need. On a malformed file returns nothing
// and says why in `error`.
std::optional<Pcm> DecodeWav(const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace sfx
