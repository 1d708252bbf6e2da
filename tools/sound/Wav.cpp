/*
 * Converts 16-bit PCM audio to and from the bytes of a WAV file. EncodeWav writes a fixed layout
 * of one format chunk and one data chunk; DecodeWav walks the chunks it finds, checks them
 * strictly and returns at the first data chunk. Both go through helpers that handle the low byte
 * first, one byte at a time, so the result does not depend on the machine's byte order.
 */
#include "tools/sound/Wav.h"

#include <cstring>

namespace sfx {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// Does no bounds check; callers make sure that `at + 1` lies inside the buffer. The same holds for
// Get32 and IsTag with four bytes.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (in[at + 1] << 8);
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return Get16(in, at) | (Get16(in, at + 2) << 16);
}

bool IsTag(const std::vector<uint8_t>& in, size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

std::optional<Pcm> Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(pcm.channels * 2);
    std::vector<uint8_t> out;
    // The header is 12 bytes of RIFF, 24 of format chunk and 8 of data chunk header. The RIFF size
    // leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, a size of 2036 and a
    // file of 2044.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(pcm.channels));
    Put32(out, static_cast<uint32_t>(pcm.sampleRate));
    Put32(out, static_cast<uint32_t>(pcm.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm.samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::optional<Pcm> DecodeWav(const std::vector<uint8_t>& in, std::string* error) {
    if (in.size() < 12 || !IsTag(in, 0, "RIFF") || !IsTag(in, 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");
    if (Get32(in, 4) != in.size() - 8) return Fail(error, "RIFF size does not match the file");
    Pcm pcm;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= in.size()) {
        const uint32_t size = Get32(in, at + 4);
        const size_t body = at + 8;
        // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
        // guarantees that `body` is within the file.
        if (size > in.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (IsTag(in, at, "fmt ")) {
            if (size < 16) return Fail(error, "format chunk too short");
            const uint32_t format = Get16(in, body), channels = Get16(in, body + 2);
            const uint32_t rate = Get32(in, body + 4), byteRate = Get32(in, body + 8);
            const uint32_t blockAlign = Get16(in, body + 12), bits = Get16(in, body + 14);
            if (format != 1 || bits != 16) return Fail(error, "not 16-bit PCM");
            if (channels < 1 || channels > 2) return Fail(error, "unsupported channel count");
            if (rate == 0 || blockAlign != channels * 2 || byteRate != rate * blockAlign)
                return Fail(error, "inconsistent format fields");
            pcm.sampleRate = static_cast<int>(rate);
            pcm.channels = static_cast<int>(channels);
            haveFormat = true;
        } else if (IsTag(in, at, "data")) {
            // The frame size needs the channel count, so the format has to come first. An empty
            // data chunk passes and gives no samples.
            if (!haveFormat) return Fail(error, "data chunk before the format chunk");
            if (size % (pcm.channels * 2) != 0) return Fail(error, "data chunk holds a partial frame");
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(Get16(in, body + 2 * i));
            return pcm;
        }
        // Unknown chunks, and the extra bytes of a long format chunk, are stepped over here: a
        // 5-byte chunk moves on by 6.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace sfx
