/*
 * Hands clip loading to the current mixer, and reads length, channel count and frequency from the
 * headers of WAV and Ogg Vorbis bytes. ProbeAudio clears the format, then picks a parser by the
 * marks at the start of the bytes. Each parser checks its offsets against the buffer's size before
 * it reads. On failure the format may be partly filled, so callers must go by the result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioMixer.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    return AudioMixer::Current().LoadClip(assetPath);
}

namespace {

// Little-endian whatever the host: 44 AC 00 00 gives 0x44 + (0xAC << 8) = 44100. The top byte is
// widened to unsigned first, because a byte of 128 or more would shift into the sign bit of an
// int.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool ProbeWav(const std::vector<std::uint8_t>& b, AudioFormat& format, std::string& error) {
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) break;
            const std::uint16_t code = U16(b.data() + body);
            // PCM, IEEE float, or the extensible header that wraps either.
            if (code != 1 && code != 3 && code != 0xFFFE) {
                error = "an unsupported WAV encoding (" + std::to_string(code) + ")";
                return false;
            }
            format.channels = U16(b.data() + body + 2);
            format.frequency = static_cast<int>(U32(b.data() + body + 4));
            byteRate = U32(b.data() + body + 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without an earlier format chunk there is no byte rate to divide by, so the order of
            // the two chunks matters.
            if (!haveFormat || byteRate == 0 || format.channels == 0 || format.frequency == 0) break;
            // A writer that streamed the file may leave the size at its maximum: take what is there.
            const std::size_t bytes = std::min<std::size_t>(size, b.size() - body);
            // 88200 bytes at 176400 bytes a second give 0.5 s.
            format.length = static_cast<float>(static_cast<double>(bytes) / byteRate);
            return true;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
        at = body + size + (size & 1u);
    }
    error = "a WAV file without a usable format and data chunk";
    return false;
}

bool ProbeOgg(const std::vector<std::uint8_t>& b, AudioFormat& format, std::string& error) {
    // Set up front for all the early returns. It stays set on success too.
    error = "an Ogg file that is not Vorbis or is cut short";
    if (b.size() < 28) return false;
    const std::size_t segments = b[26];
    // The page header is 27 bytes, the last of them the number of entries in the segment table;
    // the first packet follows that table.
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || std::memcmp(b.data() + packet, "\x01vorbis", 7) != 0) return false;
    format.channels = b[packet + 11];
    format.frequency = static_cast<int>(U32(b.data() + packet + 12));
    if (format.channels == 0 || format.frequency == 0) return false;
    // The last page's granule position is the sample count.
    for (std::size_t at = b.size() - 14; at > 0; --at) {
        if (std::memcmp(b.data() + at, "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        // The position is 8 little-endian bytes from offset 6, so the furthest read is at + 13;
        // that is why the scan starts 14 bytes before the end.
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | b[at + 6 + i];
        if (granule == ~0ull) continue;  // a page where no packet ends
        format.length = static_cast<float>(static_cast<double>(granule) / format.frequency);
        return true;
    }
    return false;
}

}  // namespace

bool ProbeAudio(const std::vector<std::uint8_t>& bytes, AudioFormat& format, std::string& error) {
    format = {};
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return ProbeWav(bytes, format, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ProbeOgg(bytes, format, error);
    error = "neither a WAV nor an Ogg file";
    return false;
}

}  // namespace engine
