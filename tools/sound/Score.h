#pragma once

#include <string>
#include <vector>

namespace sfx {

enum class Instrument { Brass, Strings, Bass, Snare, Drum, Boom };

// One part of a score. `notes` is a line of tokens separated by spaces:
//   C4:1       a note (pitch name, octave, length in beats); sharps and flats as C#4, Bb3
//   C3+E3+G3:4 a chord
//   x:0.5      a hit at the instrument's own pitch
//   r:2        a rest
//   !          before a note or hit: accented
//   |          a bar line; the beats before it must fill whole bars
struct Track {
    Instrument instrument = Instrument::Brass;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    std::string notes;
};

struct Score {
    std::string name;
    double bpm = 100;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Track> tracks;
    double echoSeconds = 0.0;
    float echoFeedback = 0.0f;
};

// The menu and battle music, by clip name.
const std::vector<Score>& Scores();

// Renders one loop of the score, stereo interleaved. Notes ringing past the end sound again from the
// start, as they do when the clip loops. Throws std::invalid_argument on a malformed track.
std::vector<float> RenderScore(const Score& score, int sampleRate);

}  // namespace sfx
