/*
 * Checks the sound tools from outside: a WAV is encoded and decoded again, spoiled copies of one
 * must be refused with a message, and one-bar scores are rendered to samples. SmallWav gives the
 * WAV cases a known byte layout, and OneBar gives the score cases a known length, so offsets and
 * sample counts can be written as plain numbers. The cases share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sound/Score.h"
#include "tools/sound/Wav.h"

namespace {

// Four mono 16-bit samples make 8 data bytes after a 44-byte header, 52 bytes in all. The fixed
// offsets used below (20, 22, 28, 34, 36, 40) hold just for this plain layout, with the format
// chunk first and the data chunk at 36.
std::vector<uint8_t> SmallWav() {
    return sfx::EncodeWav({22050, 1, {0, 1000, -1000, 32000}});
}

// Writes low byte first, as RIFF sizes are stored: 12345 (0x3039) becomes 39 30 00 00. The vector
// must already hold the four bytes from `at`.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(Wav, ReadsBackWhatItWritesAndSkipsOtherChunks) {
    const sfx::Pcm stereo{44100, 2, {1, -2, 3, -4, 32767, -32768}};
    std::string error;
    const auto back = sfx::DecodeWav(sfx::EncodeWav(stereo), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->sampleRate, 44100);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, stereo.samples);

    // A list chunk of odd length between the format and the data, padded to an even length.
    std::vector<uint8_t> bytes = SmallWav();
    // The size field says 3 while four bytes follow it, so a reader that skips just the stated
    // size lands on the pad byte and misses the data chunk.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The RIFF size leaves out its own first 8 bytes: 52 + 12 inserted bytes gives 64, so 56 is
    // stored.
    Put32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    const auto skipped = sfx::DecodeWav(bytes, &error);
    ASSERT_TRUE(skipped.has_value()) << error;
    EXPECT_EQ(skipped->samples, (std::vector<int16_t>{0, 1000, -1000, 32000}));
}

TEST(Wav, RejectsMalformedHeaders) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    };
    // One spoiled field per case, so a refusal points at one check. "truncated", for example,
    // leaves 5 of the 8 bytes the data chunk claims.
    const Case cases[] = {
        {"not RIFF", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"truncated", [](std::vector<uint8_t>& b) { b.erase(b.end() - 3, b.end()); }},
        {"8-bit", [](std::vector<uint8_t>& b) { b[34] = 8; }},
        {"not PCM", [](std::vector<uint8_t>& b) { b[20] = 3; }},
        {"five channels", [](std::vector<uint8_t>& b) { b[22] = 5; }},
        {"wrong byte rate", [](std::vector<uint8_t>& b) { Put32(b, 28, 12345); }},
        {"data runs past the end", [](std::vector<uint8_t>& b) { Put32(b, 40, 1000); }},
        {"no data chunk", [](std::vector<uint8_t>& b) { b[36] = 'x'; }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = SmallWav();
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(sfx::DecodeWav(bytes, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// One bar at 120 beats a minute is 4 beats or 2 seconds, so the note lengths in `notes` have to
// add up to 4.
sfx::Score OneBar(sfx::Instrument instrument, const std::string& notes) {
    sfx::Score s;
    s.name = "test";
    s.bpm = 120;
    s.bars = 1;
    s.tracks = {{instrument, 1.0f, 0.0f, notes}};
    return s;
}

TEST(Score, MalformedTracksStopTheRender) {
    // Several of these still add up to 4 beats, such as "C4:0 C4:4" and "C4:-1 C4:5", so a check
    // of the total alone would let them through. "C4:3 | C4:1" fails through its early bar line.
    for (const char* notes : {"C4:3 | C4:1", "C4:3", "C4:5", "H4:4", "C9:4", "C#:4", "C4 :4", "C4:0 C4:4",
                              "C4:-1 C4:5", "C4:two C4:2", "C4+:4", "+C4:4"}) {
        EXPECT_THROW(sfx::RenderScore(OneBar(sfx::Instrument::Brass, notes), 8000), std::invalid_argument)
            << notes;
    }
    EXPECT_NO_THROW(sfx::RenderScore(OneBar(sfx::Instrument::Brass, "C4:1 D#4+Bb3:1 !x:1 r:1 |"), 8000));
}

// One loop exactly, and a note still ringing at the end sounds again from the start.
TEST(Score, RendersOneLoopAndWrapsTheTail) {
    const std::vector<float> quietStart = sfx::RenderScore(OneBar(sfx::Instrument::Brass, "A4:1 r:3"), 8000);
    ASSERT_EQ(quietStart.size(), 2u * 16000u);  // 4 beats at 120 a minute, two channels
    const std::vector<float> lastBeat = sfx::RenderScore(OneBar(sfx::Instrument::Brass, "r:3 A4:1"), 8000);
    // The range counts interleaved floats, not frames: 1600 floats are 800 stereo frames, or 0.1 s
    // at 8000 Hz.
    auto energy = [](const std::vector<float>& s, size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i)
            e += s[i] * s[i];
        return e;
    };
    // The release of the last beat's note, 0.12 s, lands in the first 0.1 s.
    EXPECT_GT(energy(lastBeat, 0, 1600), 1.0);
    EXPECT_GT(energy(quietStart, 0, 1600), 1.0);
    // The one-beat note ends at 0.5 s and its release at 0.62 s; this window runs from 0.75 s to 1
    // s, so exact zero can be expected.
    EXPECT_EQ(energy(quietStart, 2 * 6000, 2 * 8000), 0.0);  // nothing past the note's release
}

}  // namespace
