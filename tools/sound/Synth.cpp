/*
 * Renders single layers of sound into sample buffers. RenderLayer decides placement, repeats and
 * looping and calls Voice, which computes one pass sample by sample: source wave, then filter,
 * then saturation, then envelope and gain. Randomness comes from hashing a seed with the sample
 * index rather than from a running generator, so equal inputs give equal samples. Output is added
 * to the buffer, which lets callers stack layers but means that they must start it at zero.
 */
#include "tools/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uniform in [0, 1) from a hash, so that noise at index i is a pure function of (seed, i).
double Unit(uint64_t seed, uint64_t i) {
    return static_cast<double>(Mix(seed ^ Mix(i)) >> 11) * 0x1.0p-53;
}

double Signed(uint64_t seed, uint64_t i) {
    return 2.0 * Unit(seed, i) - 1.0;
}

// Second-order section after the well-known audio cookbook formulas.
class Biquad {
public:
    // The clamp keeps the cutoff below half the sample rate, beyond which alpha would turn
    // negative and the filter unstable; at 44100 Hz the ceiling is 19845 Hz. `q` must not be 0.
    // The past samples are left alone, so a sweep can call this midway without restarting the
    // filter.
    void Set(Filter type, double hz, double q, double sampleRate) {
        hz = std::clamp(hz, 10.0, 0.45 * sampleRate);
        const double w = kTwoPi * hz / sampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0 = 1 + alpha, b1 = -2 * c, b2 = 1 - alpha;  // none: the section passes its input
        switch (type) {
            case Filter::LowPass:
                b0 = b2 = (1 - c) / 2;
                b1 = 1 - c;
                break;
            case Filter::HighPass:
                b0 = b2 = (1 + c) / 2;
                b1 = -(1 + c);
                break;
            case Filter::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
            case Filter::None:
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A value swept exponentially from `from` to `to` over `seconds`.
double Swept(double from, double to, double seconds, double t) {
    // An end of 0 means no sweep. Otherwise equal times give equal ratios: from 180 to 140 Hz,
    // halfway is about 158.7 Hz, and after `seconds` the value stays at `to`.
    if (to <= 0 || seconds <= 0 || from <= 0) return from;
    return from * std::pow(to / from, std::min(t / seconds, 1.0));
}

struct VoiceSetup {
    size_t samples = 0;
    uint64_t noiseSeed = 0;
    uint64_t noisePeriod = 0;  // 0: never repeats
    double pitchScale = 1.0;
    bool loop = false;
};

// One pass of a layer from its own time 0.
std::vector<float> Voice(const Layer& l, double sr, const VoiceSetup& v) {
    std::vector<float> out(v.samples);
    const double seconds = static_cast<double>(v.samples) / sr;
    const double glide = l.glide > 0 ? l.glide : seconds;
    // A loop must close on itself: whole cycles of every periodic part over the loop's length.
    const double loopSeconds = v.loop ? seconds / 2.0 : 0.0;
    // In a 2 s loop 440.3 Hz makes 880.6 cycles, rounded to 881, so 440.5 Hz is played; a slow 0.1
    // Hz is raised to one whole cycle, 0.5 Hz. The length is halved above because a looping pass
    // covers two laps.
    auto wholeCycles = [&](double hz) {
        return v.loop && hz > 0 ? std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds : hz;
    };
    const double baseHz = wholeCycles(l.freq * v.pitchScale);
    const double vibratoHz = wholeCycles(l.vibratoRate), tremoloHz = wholeCycles(l.tremoloRate);
    const double crackleDecay = std::exp(-1.0 / (0.0015 * sr));
    const size_t releaseSamples = static_cast<size_t>(std::max(0.0f, l.release) * sr);

    Biquad filter;
    double phase = 0, brown = 0, crackle = 0;
    for (size_t i = 0; i < v.samples; ++i) {
        const double t = static_cast<double>(i) / sr;
        const uint64_t n = v.noisePeriod > 0 ? i % v.noisePeriod : i;
        double hz = v.loop ? baseHz : Swept(baseHz, l.freqEnd * v.pitchScale, glide, t);
        // Linear vibrato integrates to nothing over whole cycles, so a loop keeps its phase.
        if (l.vibratoDepth > 0) hz *= 1.0 + l.vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        // Phase is accumulated rather than computed from `t`, so a changing pitch bends the wave
        // without jumps.
        phase += hz / sr;
        phase -= std::floor(phase);

        double s = 0;
        switch (l.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                s = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Wave::Square:
                s = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                s = 2.0 * phase - 1.0;
                break;
            case Wave::Noise:
                s = Signed(v.noiseSeed, n);
                break;
            case Wave::BrownNoise:
                // The 0.98 leak pulls the sum back towards zero so that it cannot wander off; the
                // 0.2 brings its RMS level to about 0.58, the same as white noise.
                brown = 0.98 * brown + 0.2 * Signed(v.noiseSeed, n);
                s = brown;
                break;
            case Wave::Crackle:
                // Each sample starts a click with chance hz / sr, which averages `hz` clicks a
                // second. Seeds offset by 1 and 2 keep sign and size independent of that draw.
                if (Unit(v.noiseSeed, n) < hz / sr)
                    crackle = (Unit(v.noiseSeed + 1, n) < 0.5 ? -1.0 : 1.0) *
                              (0.4 + 0.6 * Unit(v.noiseSeed + 2, n));
                s = crackle;
                crackle *= crackleDecay;
                break;
        }
        if (l.filter != Filter::None) {
            // Refreshing every 16th sample spares most of the trigonometry; index 0 is included,
            // so the coefficients are set before the first Process.
            if (i % 16 == 0)
                filter.Set(l.filter, v.loop ? l.cutoff : Swept(l.cutoff, l.cutoffEnd, glide, t), l.q, sr);
            s = filter.Process(s);
        }
        if (l.drive > 0) s = std::tanh(l.drive * s) / std::tanh(l.drive);

        double env = 1.0;
        if (!v.loop) {
            if (t < l.attack) {
                env = t / l.attack;
            } else if (l.decay > 0 && t > l.attack + l.hold) {
                // At `decay` seconds past the hold the exponent is -3, a factor of 0.001 or -60
                // dB. With sustain 0.4 and decay 1.5, the level 0.5 s into the decay is 0.4 + 0.6
                // * 0.1 = 0.46.
                env =
                    l.sustain + (1.0 - l.sustain) * std::pow(10.0, -3.0 * (t - l.attack - l.hold) / l.decay);
            }
            const size_t left = v.samples - i;
            // The fade lies inside the layer's length and multiplies the envelope, so it also
            // works during attack or decay. `left` is at least 1, so a release of 0 never divides
            // by 0.
            if (left < releaseSamples) env *= static_cast<double>(left) / static_cast<double>(releaseSamples);
        }
        if (l.tremoloDepth > 0) env *= 1.0 - l.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremoloHz * t));
        out[i] = static_cast<float>(s * env * l.gain);
    }
    return out;
}

}  // namespace

uint64_t SeedOf(const char* name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (; *name != '\0'; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 0x100000001b3ull;
    return h;
}

void RenderLayer(const Layer& layer, int sampleRate, bool loop, uint64_t seed, std::vector<float>& out) {
    const double sr = sampleRate;
    if (loop) {
        const size_t period = out.size();
        const std::vector<float> twice = Voice(layer, sr, {2 * period, seed, period, 1.0, true});
        for (size_t i = 0; i < period; ++i)
            out[i] += twice[period + i];
        return;
    }
    for (int r = 0; r < std::max(1, layer.repeats); ++r) {
        const uint64_t copySeed = Mix(seed + static_cast<uint64_t>(r));
        // Jitter only lowers the level, and moves the pitch by a fifth as much either way: at 0.5
        // the level lies in 0.5 to 1 and the pitch factor in 0.9 to 1.1.
        const double level = 1.0 - layer.jitter * Unit(copySeed, 1);
        const double pitch = 1.0 + 0.2 * layer.jitter * Signed(copySeed, 2);
        const auto begin = static_cast<size_t>(std::lround((layer.start + r * layer.interval) * sr));
        if (begin >= out.size()) break;
        const size_t room = out.size() - begin;
        // The length is cut to the room left before rendering, so the release still ends at the
        // buffer's edge instead of being chopped off.
        const size_t length =
            layer.length > 0 ? std::min(room, static_cast<size_t>(std::lround(layer.length * sr))) : room;
        const std::vector<float> voice = Voice(layer, sr, {length, copySeed, 0, pitch, false});
        for (size_t i = 0; i < length; ++i)
            out[begin + i] += static_cast<float>(voice[i] * level);
    }
}

}  // namespace sfx
