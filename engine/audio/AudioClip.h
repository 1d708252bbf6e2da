#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound: WAV or Ogg Vorbis, decoded once when it is loaded and shared by every source
// that plays it. `samples` belongs to the mixer that loaded it.
class AudioClip {
public:
    std::string name;     // the file name without folder or extension ("Shot" for "sounds/Shot.wav")
    std::string path;     // the asset path it was loaded from
    float length = 0.0f;  // seconds
    int frequency = 0;
    int channels = 0;
    std::shared_ptr<void> samples;

    // Through the current mixer: the clip of that asset path, decoded on first use. A missing or
    // broken file gives null and one log line naming it (once per path).
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
};

struct AudioFormat {
    float length = 0.0f;
    int frequency = 0;
    int channels = 0;
};

// Reads the length and format from a WAV (PCM or IEEE float) or Ogg Vorbis file's headers without
// decoding it. False with `error` set when the bytes are neither or are cut short.
bool ProbeAudio(const std::vector<std::uint8_t>& bytes, AudioFormat& format, std::string& error);

}  // namespace engine
