/*
 * Turns a score written as text into a stereo loop. RenderScore takes each track through Parse,
 * which gives notes with times in beats, asks Voice for the synthesizer layers of each pitch,
 * renders them with RenderLayer and adds them into left and right buffers of one loop's length.
 * Positions wrap around the buffer, so ringing tails land on the loop's start. The echo is
 * computed last, from the finished mix.
 */
#include "tools/sound/Score.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "tools/sound/Synth.h"

namespace sfx {

namespace {

struct Note {
    double beat = 0, beats = 0;
    std::vector<double> hz;  // empty: the instrument's own pitch
    float velocity = 0.7f;
};

// Semitones count from C, because the octave number changes there, so A and B are 9 and 11. Bb3
// gives 11 - 1 = 10, then 12 * 4 + 10 = 58 and 440 * 2^(-11/12), about 233.1 Hz. Cb4 comes out as
// 59, the same as B3.
double PitchHz(const std::string& name, const std::string& token) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad pitch in '" + token + "'");
    int semitone = kSemitone[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        throw std::invalid_argument("bad octave in '" + token + "'");
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<Note> Parse(const Score& score, const Track& track) {
    std::vector<Note> notes;
    std::istringstream in(track.notes);
    std::string token;
    double beat = 0;
    const double bar = score.beatsPerBar;
    while (in >> token) {
        if (token == "|") {
            // The exact comparison suits lengths such as 0.25 or 1.5, which a double holds without
            // rounding; lengths like 0.1 can drift and be refused. Only the position is tested, so
            // one note may fill several bars.
            if (std::fmod(beat, bar) != 0)
                throw std::invalid_argument("a bar of the wrong length before beat " + std::to_string(beat));
            continue;
        }
        Note n;
        std::string body = token;
        if (body[0] == '!') n.velocity = 1.0f, body.erase(0, 1);
        const size_t colon = body.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("no length in '" + token + "'");
        try {
            size_t used = 0;
            n.beats = std::stod(body.substr(colon + 1), &used);
            // Rejects trailing characters as in `1x`, and the negated test also catches NaN. The
            // empty message never gets out: the handler replaces it with one that names the token.
            if (used != body.size() - colon - 1 || !(n.beats > 0)) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw std::invalid_argument("bad length in '" + token + "'");
        }
        n.beat = beat;
        beat += n.beats;
        const std::string pitches = body.substr(0, colon);
        if (pitches == "r") continue;
        if (pitches != "x") {
            for (size_t from = 0;;) {
                const size_t plus = pitches.find('+', from);
                // On the last pitch `plus` is npos and the count is huge, which substr cuts at the
                // end of the string. An empty part, as in `C3+`, fails in PitchHz.
                n.hz.push_back(PitchHz(pitches.substr(from, plus - from), token));
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        notes.push_back(n);
    }
    if (beat != bar * score.bars)
        throw std::invalid_argument(score.name + ": a track lasts " + std::to_string(beat) + " beats, not " +
                                    std::to_string(bar * score.bars));
    return notes;
}

// The layers of one note of `seconds`; each layer lasts as long as the note rings.
std::vector<Layer> Voice(Instrument instrument, double hz, double seconds) {
    const auto f = static_cast<float>(hz), d = static_cast<float>(seconds);
    switch (instrument) {
        // Brass, strings and bass last `d` plus their release, so the fade begins where the
        // written note ends. Glide here opens the filter from 1.5 to 5 times the pitch within 0.1
        // s; the pitch stays put because no end frequency is set.
        case Instrument::Brass:
            return {Tone(Wave::Saw, f)
                        .Lp(f * 1.5f, f * 5)
                        .Glide(0.1f)
                        .For(d + 0.12f)
                        .Env(0.03f, 0)
                        .Vibrato(5, 0.004f)
                        .Release(0.12f),
                    Tone(Wave::Triangle, f).For(d + 0.12f).Env(0.03f, 0).Release(0.12f).Gain(0.3f)};
        // Two saws 0.3% above and below the pitch beat slowly against each other: for 220 Hz,
        // 220.66 and 219.34 Hz, about 1.3 times a second.
        case Instrument::Strings:
            return {Tone(Wave::Saw, f * 1.003f)
                        .Lp(f * 3)
                        .For(d + 0.4f)
                        .Env(0.2f, 0)
                        .Vibrato(5.5f, 0.003f)
                        .Release(0.4f)
                        .Gain(0.5f),
                    Tone(Wave::Saw, f * 0.997f)
                        .Lp(f * 3)
                        .For(d + 0.4f)
                        .Env(0.2f, 0)
                        .Vibrato(4.7f, 0.003f)
                        .Release(0.4f)
                        .Gain(0.5f)};
        case Instrument::Bass:
            return {Tone(Wave::Triangle, f).For(d + 0.1f).Env(0.01f, 1.5f, 0, 0.4f).Release(0.1f),
                    Tone(Wave::Sine, f).For(d + 0.1f).Env(0.01f, 1.5f, 0, 0.4f).Release(0.1f).Gain(0.5f)};
        // Snare and Boom ignore both `hz` and the note's length; Drum uses only the pitch.
        case Instrument::Snare:
            return {Noise().Bp(2000, 0, 0.7f).For(0.3f).Env(0.001f, 0.25f),
                    Tone(Wave::Triangle, 180).Sweep(140, 0.05f).For(0.3f).Env(0.001f, 0.1f).Gain(0.6f)};
        case Instrument::Drum:
            return {Tone(Wave::Sine, f * 2).Sweep(f, 0.06f).For(1.0f).Env(0.002f, 0.8f),
                    Brown().Lp(300).For(0.4f).Env(0.002f, 0.2f).Gain(0.4f)};
        case Instrument::Boom:
            return {Brown().Lp(180).For(3.0f).Env(0.03f, 2.5f),
                    Tone(Wave::Sine, 45).Sweep(30, 0.5f).For(2.0f).Env(0.01f, 1.2f).Gain(0.5f),
                    Crackle(30).Lp(800).At(0.05f).For(2.0f).Env(0.05f, 1.0f).Gain(0.3f)};
    }
    return {};
}

double DefaultHz(Instrument instrument) {
    return instrument == Instrument::Drum ? 55.0 : 0.0;
}

}  // namespace

std::vector<float> RenderScore(const Score& score, int sampleRate) {
    const double sr = sampleRate;
    const double secondsPerBeat = 60.0 / score.bpm;
    const auto frames =
        static_cast<size_t>(std::llround(score.bars * score.beatsPerBar * secondsPerBeat * sr));
    std::vector<float> left(frames), right(frames);
    const uint64_t seed = SeedOf(score.name.c_str());
    for (size_t t = 0; t < score.tracks.size(); ++t) {
        const Track& track = score.tracks[t];
        // Constant-power pan.
        const double angle = (std::clamp(track.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        const double toLeft = std::cos(angle), toRight = std::sin(angle);
        const std::vector<Note> notes = Parse(score, track);
        for (size_t k = 0; k < notes.size(); ++k) {
            const Note& n = notes[k];
            std::vector<double> pitches = n.hz;
            if (pitches.empty()) pitches.push_back(DefaultHz(track.instrument));
            for (double hz : pitches) {
                const std::vector<Layer> layers = Voice(track.instrument, hz, n.beats * secondsPerBeat);
                float seconds = 0;
                for (const Layer& l : layers)
                    seconds = std::max(seconds, l.start + l.length);
                std::vector<float> voice(static_cast<size_t>(std::ceil(seconds * sr)));
                // Track, note and layer numbers sit in separate bits of the seed, so that their
                // noises differ while the same score still renders the same samples. Looping is
                // off because the wrap is done below.
                for (size_t i = 0; i < layers.size(); ++i)
                    RenderLayer(layers[i], sampleRate, false, seed + (t << 40) + (k << 8) + i, voice);
                const auto begin = static_cast<size_t>(std::llround(n.beat * secondsPerBeat * sr));
                const double g = track.gain * n.velocity;
                for (size_t i = 0; i < voice.size(); ++i) {
                    // With 1000 frames, a voice of 300 samples starting at 900 fills 900 to 999
                    // and then 0 to 199. With 0 bars `frames` is 0, but then Parse accepts no
                    // notes and this is not reached.
                    const size_t at = (begin + i) % frames;
                    left[at] += static_cast<float>(voice[i] * g * toLeft);
                    right[at] += static_cast<float>(voice[i] * g * toRight);
                }
            }
        }
    }

    // A ping-pong echo, run through the loop twice so that the echoes of its end fall on its start.
    std::vector<float> out(2 * frames);
    const auto delay = static_cast<size_t>(std::llround(score.echoSeconds * sr));
    if (delay == 0 || delay >= frames) {
        for (size_t i = 0; i < frames; ++i)
            out[2 * i] = left[i], out[2 * i + 1] = right[i];
        return out;
    }
    std::vector<float> echoL(2 * frames), echoR(2 * frames);
    // A sound on the right returns on the left after one delay at 0.5, then on the right at 0.5 *
    // feedback, 0.15 for a feedback of 0.3. It dies away only if the feedback is below 1. The
    // first lap starts with no history; the second inherits its echoes and is the one mixed into
    // the output.
    for (size_t i = delay; i < 2 * frames; ++i) {
        const size_t src = (i - delay) % frames;
        echoL[i] = 0.5f * right[src] + score.echoFeedback * echoR[i - delay];
        echoR[i] = 0.5f * left[src] + score.echoFeedback * echoL[i - delay];
    }
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = left[i] + echoL[frames + i];
        out[2 * i + 1] = right[i] + echoR[frames + i];
    }
    return out;
}

}  // namespace sfx
