/*
 * Turns clip recipes and music scores into samples of an even loudness, and those into 16-bit PCM.
 * RenderSound finds the name, renders the raw samples, removes their offset and then scales them.
 * That order matters, because an offset left in would count towards both the loudness and the peak
 * that set the gain. ToPcm is a separate last step on the finished sound.
 */
#include "tools/sound/Bank.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/sound/Score.h"

namespace sfx {

namespace {

double PeakOf(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

// A one-shot keeps no offset from its saturated layers; a loop loses its mean, which keeps it periodic.
void RemoveOffset(std::vector<float>& samples, bool loop) {
    if (loop) {
        double mean = 0;
        for (float s : samples)
            mean += s;
        // The lower bound of 1 keeps an empty loop from dividing by zero.
        mean /= static_cast<double>(std::max<size_t>(1, samples.size()));
        for (float& s : samples)
            s = static_cast<float>(s - mean);
        return;
    }
    // A first-order high-pass filter: a constant input of 1 comes out as 1, 0.995, 0.990 and so on
    // towards zero. x1 must keep the unfiltered input, so s is overwritten last. Its start from
    // rest would break the seam of a loop.
    double x1 = 0, y1 = 0;
    for (float& s : samples) {
        const double y = s - x1 + 0.995 * y1;
        x1 = s, y1 = y;
        s = static_cast<float>(y);
    }
}

void Normalise(Sound& sound) {
    const double loudness = LoudnessDb(sound.samples, sound.channels, sound.sampleRate);
    const double peak = PeakOf(sound.samples);
    if (peak <= 0) throw std::invalid_argument(sound.name + " renders silent");
    // A shot measured at -20 dB needs 6 dB for its -14, a gain of about 2.0. If its peak is 0.6,
    // the ceiling allows only 0.891 / 0.6 = 1.485, so the clip ends up quieter than its target.
    // Silence was refused above, so the division is defined.
    double gain = std::pow(10.0, (TargetDb(sound.kind) - loudness) / 20.0);
    gain = std::min(gain, kCeiling / peak);
    for (float& s : sound.samples)
        s = static_cast<float>(s * gain);
}

Sound RenderEffect(const ClipSpec& clip) {
    Sound sound{clip.name, clip.kind, kEffectRate, 1, clip.loop, {}};
    sound.samples.assign(static_cast<size_t>(std::lround(clip.seconds * kEffectRate)), 0.0f);
    // The seed depends on the clip's name and the layer's index, so layers of one clip get
    // different seeds, and reordering them changes their seeds.
    const uint64_t seed = SeedOf(clip.name.c_str());
    for (size_t i = 0; i < clip.layers.size(); ++i)
        RenderLayer(clip.layers[i], kEffectRate, clip.loop, seed + 0x1000 * i, sound.samples);
    RemoveOffset(sound.samples, clip.loop);
    if (!clip.loop) {
        // Whatever still rings at the end fades out instead of stopping with a click.
        const size_t fade = std::min(sound.samples.size(), static_cast<size_t>(0.01 * kEffectRate));
        // Counts back from the end: the last sample is multiplied by 0 and the 220th from the end
        // by 219/220. It follows the offset filter, which could otherwise move the ending off
        // zero.
        for (size_t i = 0; i < fade; ++i)
            sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return sound;
}

}  // namespace

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (const ClipSpec& c : EffectClips())
        names.push_back(c.name);
    for (const Score& s : Scores())
        names.push_back(s.name);
    return names;
}

double TargetDb(Kind kind) {
    switch (kind) {
        case Kind::Blast:
            return -12;
        case Kind::Shot:
            return -14;
        case Kind::Impact:
            return -15;
        case Kind::Signal:
            return -15;
        case Kind::Whistle:
            return -16;
        case Kind::Ui:
            return -17;
        case Kind::Engine:
            return -19;
        case Kind::Hiss:
            return -19;
        case Kind::Music:
            return -24;
    }
    return -20;
}

double LoudnessDb(const std::vector<float>& samples, int channels, int sampleRate) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // A clip shorter than the window is measured whole. At 22050 Hz the window is 1102 frames; the
    // channel count must not be zero.
    const size_t window = std::min(frames, static_cast<size_t>(kLoudnessWindow * sampleRate));
    if (window == 0) return -200;
    double sum = 0, loudest = 0;
    auto energy = [&](size_t frame) {
        double e = 0;
        for (int c = 0; c < channels; ++c) {
            const double s = samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            e += s * s;
        }
        return e;
    };
    // The sum slides along: each frame adds its energy and drops that of the frame one window
    // back, so the cost does not grow with the window. Only full windows compete for the loudest.
    for (size_t i = 0; i < frames; ++i) {
        sum += energy(i);
        if (i >= window) sum -= energy(i - window);
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    const double rms =
        std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window * static_cast<size_t>(channels)));
    // A steady level of 0.5 gives about -6 dB; silence gives -200 instead of the logarithm of
    // zero.
    return rms > 0 ? 20.0 * std::log10(rms) : -200;
}

Sound RenderSound(const std::string& name) {
    for (const ClipSpec& c : EffectClips()) {
        if (c.name != name) continue;
        Sound sound = RenderEffect(c);
        Normalise(sound);
        return sound;
    }
    for (const Score& s : Scores()) {
        if (s.name != name) continue;
        // Music is always stereo and looped, so it loses its mean rather than passing through the
        // filter.
        Sound sound{s.name, Kind::Music, kMusicRate, 2, true, RenderScore(s, kMusicRate)};
        RemoveOffset(sound.samples, true);
        Normalise(sound);
        return sound;
    }
    throw std::invalid_argument("no clip named '" + name + "'");
}

Pcm ToPcm(const Sound& sound) {
    Pcm pcm{sound.sampleRate, sound.channels, {}};
    pcm.samples.reserve(sound.samples.size());
    for (float s : sound.samples) {
        // Keeps the 16-bit conversion in range for any finite sample: 1 becomes 32767 and -1
        // becomes -32767.
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        pcm.samples.push_back(static_cast<int16_t>(std::lround(clamped * 32767.0)));
    }
    return pcm;
}

}  // namespace sfx
