#pragma once

#include <cstdint>
#include <vector>

namespace sfx {

enum class Wave { Sine, Triangle, Square, Saw, Noise, BrownNoise, Crackle };
enum class Filter { None, LowPass, HighPass, BandPass };

// One voice of a sound: a source, a filter, saturation and an envelope, placed in time. Built with the
// chained setters below so that a table of clips reads as a description of each sound.
struct Layer {
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    float start = 0.0f;     // seconds from the clip's start
    float length = 0.0f;    // seconds; 0 runs to the clip's end
    float attack = 0.002f;  // linear rise
    float hold = 0.0f;      // at full level after the attack
    float decay = 0.0f;     // seconds to fall by 60 dB towards `sustain`; 0 holds the level
    float sustain = 0.0f;
    float release = 0.005f;  // linear fade at the layer's end
    float freq = 440.0f;     // Hz; for crackle, clicks per second
    float freqEnd = 0.0f;    // reached exponentially after `glide` seconds; 0 keeps the pitch
    float glide = 0.0f;      // 0 sweeps over the whole layer
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // Hz, fraction of the pitch
    float tremoloRate = 0.0f, tremoloDepth = 0.0f;  // Hz, 0..1
    Filter filter = Filter::None;
    float cutoff = 1000.0f, cutoffEnd = 0.0f, q = 0.707f;  // the cutoff sweeps like the pitch
    float drive = 0.0f;                                    // tanh saturation; 0 is clean
    int repeats = 1;                                       // a rattle: copies every `interval` s,
    float interval = 0.0f;                                 // each varied in level and pitch by
    float jitter = 0.0f;                                   // up to `jitter`

    Layer& Gain(float g) {
        gain = g;
        return *this;
    }
    Layer& At(float seconds) {
        start = seconds;
        return *this;
    }
    Layer& For(float seconds) {
        length = seconds;
        return *this;
    }
    Layer& Env(float attackS, float decayS, float holdS = 0.0f, float sustainLevel = 0.0f) {
        attack = attackS;
        decay = decayS;
        hold = holdS;
        sustain = sustainLevel;
        return *this;
    }
    Layer& Release(float seconds) {
        release = seconds;
        return *this;
    }
    Layer& Sweep(float toHz, float seconds = 0.0f) {
        freqEnd = toHz;
        glide = seconds;
        return *this;
    }
    Layer& Glide(float seconds) {
        glide = seconds;
        return *this;
    }
    Layer& Vibrato(float rate, float depth) {
        vibratoRate = rate;
        vibratoDepth = depth;
        return *this;
    }
    Layer& Tremolo(float rate, float depth) {
        tremoloRate = rate;
        tremoloDepth = depth;
        return *this;
    }
    Layer& Lp(float hz, float toHz = 0.0f, float res = 0.707f) {
        return Filtered(Filter::LowPass, hz, toHz, res);
    }
    Layer& Hp(float hz, float toHz = 0.0f, float res = 0.707f) {
        return Filtered(Filter::HighPass, hz, toHz, res);
    }
    Layer& Bp(float hz, float toHz = 0.0f, float res = 1.0f) {
        return Filtered(Filter::BandPass, hz, toHz, res);
    }
    Layer& Drive(float amount) {
        drive = amount;
        return *this;
    }
    Layer& Rattle(int count, float every, float vary) {
        repeats = count;
        interval = every;
        jitter = vary;
        return *this;
    }

private:
    Layer& Filtered(Filter f, float hz, float toHz, float res) {
        filter = f;
        cutoff = hz;
        cutoffEnd = toHz;
        q = res;
        return *this;
    }
};

inline Layer Tone(Wave w, float hz) {
    Layer l;
    l.wave = w;
    l.freq = hz;
    return l;
}
inline Layer Noise() {
    return Tone(Wave::Noise, 0.0f);
}
inline Layer Brown() {
    return Tone(Wave::BrownNoise, 0.0f);
}
inline Layer Crackle(float clicksPerSecond) {
    return Tone(Wave::Crackle, clicksPerSecond);
}

// Adds the layer into `out`, whose size is the clip's length in samples. A looping layer ignores its
// placement, envelope and sweeps and comes out exactly periodic over `out`: its pitches and modulation
// rates are rounded to whole cycles of the loop, its noise repeats with the loop, and its filter runs
// through the loop twice so that the state at the seam is the one a player hears when it wraps.
void RenderLayer(const Layer& layer, int sampleRate, bool loop, uint64_t seed, std::vector<float>& out);

// A stable seed from a clip's name, so that a clip does not change when others are added.
uint64_t SeedOf(const char* name);

}  // namespace sfx
