#pragma once

#include <string>
#include <vector>

#include "tools/sound/Clips.h"
#include "tools/sound/Wav.h"

namespace sfx {

constexpr int kEffectRate = 22050;  // mono
constexpr int kMusicRate = 44100;   // stereo
constexpr float kCeiling = 0.891f;  // -1 dBFS: no clip reaches full scale
constexpr double kLoudnessWindow = 0.05;

struct Sound {
    std::string name;
    Kind kind = Kind::Shot;
    int sampleRate = kEffectRate;
    int channels = 1;
    bool loop = false;
    std::vector<float> samples;  // interleaved
};

// Every clip the tool writes: the effects, then the music.
std::vector<std::string> ClipNames();

// The loudness each kind is brought to, in dBFS of `LoudnessDb`. The music sits well under the effects.
double TargetDb(Kind kind);

// The loudest stretch of `kLoudnessWindow` seconds, as RMS over all channels in dBFS.
double LoudnessDb(const std::vector<float>& samples, int channels, int sampleRate);

// Renders a clip at its kind's loudness, kept below `kCeiling`. Throws std::invalid_argument for an
// unknown name or a malformed score.
Sound RenderSound(const std::string& name);

Pcm ToPcm(const Sound& sound);

}  // namespace sfx
