/*
 * Holds the two pieces of music as data: Menu and Battle each fill in a Score whose tracks are
 * strings in the note notation of Score.h. Nothing is checked or synthesized here; RenderScore
 * parses each string when it renders the score and throws if the bars do not add up. Scores builds
 * both on its first call and hands out the same list from then on.
 */
#include "tools/sound/Score.h"

namespace sfx {

namespace {

// The space after each copy matters, as tokens are split on whitespace: without it the closing bar
// line would run into the next hit as `|!x:1`, which the parser rejects. A count of 0 gives an
// empty string.
std::string Times(int count, const std::string& bars) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += bars + " ";
    return out;
}

// The menu: a bugle tune in D minor over strings, a march on the snare. 16 bars at 96 beats a minute.
Score Menu() {
    Score s;
    s.name = "bgm";
    s.bpm = 96;
    s.bars = 16;
    s.echoSeconds = 0.3125;  // an eighth note
    s.echoFeedback = 0.3f;
    // Each track must last exactly 16 bars of 4 beats, 64 beats or 40 seconds, so a change to
    // `bars` needs every track changed with it.
    s.tracks = {
        {Instrument::Brass, 0.45f, -0.2f,
         "D4:1.5 E4:0.5 F4:1 A4:1 | Bb4:2 A4:1 F4:1 | A4:1.5 G4:0.5 F4:1 C4:1 | E4:3 r:1 | "
         "D4:1.5 E4:0.5 F4:1 A4:1 | D5:2 Bb4:1 G4:1 | A4:1.5 G4:0.5 E4:1 C#4:1 | A3:3 r:1 | "
         "F4:1.5 G4:0.5 A4:1 D5:1 | D5:2 C5:1 Bb4:1 | A4:1.5 G4:0.5 F4:1 A4:1 | G4:3 r:1 | "
         "G4:1.5 A4:0.5 Bb4:1 D5:1 | A4:1.5 G4:0.5 F4:1 D4:1 | E4:1 F4:1 G4:1 C#4:1 | D4:3 r:1 |"},
        {Instrument::Strings, 0.3f, 0.25f,
         "D3+F3+A3:4 | Bb2+D3+F3:4 | A2+C3+F3:4 | G2+C3+E3:4 | D3+F3+A3:4 | G2+Bb2+D3:4 | A2+C#3+E3:8 | "
         "D3+F3+A3:4 | Bb2+D3+F3:4 | A2+C3+F3:4 | G2+C3+E3:4 | G2+Bb2+D3:4 | D3+F3+A3:4 | A2+C#3+E3:4 | "
         "D3+F3+A3:4 |"},
        {Instrument::Bass, 0.5f, 0.0f,
         "D2:2 A1:2 | Bb1:2 F2:2 | F2:2 C2:2 | C2:2 G1:2 | D2:2 A1:2 | G1:2 D2:2 | A1:2 E2:2 | A1:2 C#2:2 | "
         "D2:2 A1:2 | Bb1:2 F2:2 | F2:2 C2:2 | C2:2 G1:2 | G1:2 D2:2 | D2:2 A1:2 | A1:2 E2:2 | D2:2 A1:2 |"},
        {Instrument::Snare, 0.22f, 0.1f,
         Times(15, "!x:1 x:0.5 x:0.5 !x:1 x:0.25 x:0.25 x:0.5 |") +
             "!x:1 x:0.5 x:0.5 x:0.25 x:0.25 x:0.25 x:0.25 x:1 |"},
        {Instrument::Drum, 0.6f, -0.05f, Times(16, "!x:2 x:2 |")},
    };
    return s;
}

// The battle: a slow lament in C minor under a heartbeat drum and distant guns. 12 bars at 72.
Score Battle() {
    Score s;
    s.name = "distant_war";
    s.bpm = 72;
    s.bars = 12;
    s.echoSeconds = 0.625;  // a dotted eighth
    s.echoFeedback = 0.35f;
    // Every track fills 48 beats. A note may span several bars, as the 8-beat chords do, and the
    // snare pattern is two bars long, so six copies make twelve.
    s.tracks = {
        {Instrument::Strings, 0.35f, 0.2f,
         "C3+Eb3+G3:8 | Ab2+C3+Eb3:8 | F2+Ab2+C3:8 | G2+B2+D3:8 | C3+Eb3+G3:4 | Ab2+C3+Eb3:4 | F2+Ab2+C3:4 | "
         "G2+B2+D3:4 |"},
        {Instrument::Bass, 0.5f, 0.0f, "C2:8 | Ab1:8 | F1:8 | G1:8 | C2:4 | Ab1:4 | F1:4 | G1:4 |"},
        {Instrument::Brass, 0.4f, -0.25f,
         "r:8 | r:4 | r:2 G3:1 C4:1 | C4:3 Ab3:1 | F4:4 | D4:3 G3:1 | B3:4 | C4:2 Eb4:1 G4:1 | Ab4:2 G4:1 "
         "Eb4:1 | "
         "F4:2 C4:2 | D4:2 B3:2 |"},
        {Instrument::Drum, 0.7f, 0.0f, Times(12, "!C2:0.5 C2:0.5 r:3 |")},
        {Instrument::Snare, 0.12f, 0.35f, Times(6, "r:4 | r:3 x:0.25 x:0.25 x:0.5 |")},
        {Instrument::Boom, 0.8f, -0.5f,
         "r:3 x:1 | r:4 | r:1.5 x:2.5 | r:4 | r:4 | r:2 x:2 | r:4 | r:3.5 x:0.5 | r:4 | r:1 x:3 | r:4 | r:4 "
         "|"},
        {Instrument::Boom, 0.5f, 0.6f,
         "r:4 | r:2.5 x:1.5 | r:4 | r:4 | r:1 x:3 | r:4 | r:4 | r:4 | r:2.5 x:1.5 | r:4 | r:4 | r:3 x:1 |"},
    };
    return s;
}

}  // namespace

const std::vector<Score>& Scores() {
    static const std::vector<Score> scores = {Menu(), Battle()};
    return scores;
}

}  // namespace sfx
