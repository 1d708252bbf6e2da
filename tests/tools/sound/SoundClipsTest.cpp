// What the build rendered into assets-generated/sounds: every clip the game asks for, valid,
// balanced, seamless where it loops, and the same on every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/sound/Bank.h"
#include "tools/sound/Clips.h"
#include "tools/sound/Wav.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(MUDFRONT_GENERATED_DIR) / "sounds";

// A missing file gives an empty vector, which DecodeWav then has to reject; the callers see no
// separate error for it.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clip that cannot be decoded fails the test here and comes back as an empty default, so the
// failure carries the clip's name and the decoder's reason.
sfx::Pcm ReadClip(const std::string& name) {
    std::string error;
    const auto pcm = sfx::DecodeWav(ReadBytes(kSounds / (name + ".wav")), &error);
    EXPECT_TRUE(pcm.has_value()) << name << ": " << error;
    return pcm.value_or(sfx::Pcm{});
}

// The bullet items of the names list's sections whose heading starts with one of `headings`.
std::vector<std::string> NamesUnder(const std::vector<std::string>& headings) {
    std::ifstream in(std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets" / "names.md");
    std::vector<std::string> names;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            // Headings match by their beginning, so extra words after "Sounds" do not matter.
            // Every "## " heading decides again whether the following bullets count.
            inside = std::any_of(headings.begin(), headings.end(),
                                 [&](const std::string& h) { return line.starts_with("## " + h); });
        } else if (inside && line.starts_with("- ")) {
            names.push_back(line.substr(2));
        }
    }
    return names;
}

// Music is whatever the effects table does not hold, so a misspelt effect name would count as
// music too.
bool IsMusic(const std::string& name) {
    const auto& effects = sfx::EffectClips();
    return std::none_of(effects.begin(), effects.end(),
                        [&](const sfx::ClipSpec& c) { return c.name == name; });
}

// Silence maps to -200 instead of minus infinity, which keeps comparisons and differences finite.
// For scale, 0.5 is about -6 dB and 0.1 is -20 dB.
double Db(double x) {
    return x > 0 ? 20.0 * std::log10(x) : -200.0;
}

// Measured here from the file, independently of the tool's own meter.
struct Levels {
    double peak = 0, rms = 0, loudest50ms = 0;  // linear, of full scale
};

Levels Measure(const sfx::Pcm& pcm) {
    Levels l;
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.samples.size() / ch;
    // A window is a twentieth of a second and moves by a fifth of its length, so short peaks are
    // not split between two windows. At 22050 Hz that is 1102 frames with steps of 220.
    const size_t window = static_cast<size_t>(pcm.sampleRate / 20), hop = window / 5;
    double total = 0;
    for (int16_t s : pcm.samples) {
        l.peak = std::max(l.peak, std::abs(s / 32768.0));
        total += (s / 32768.0) * (s / 32768.0);
    }
    l.rms = std::sqrt(total / static_cast<double>(pcm.samples.size()));
    // Only whole windows count, so a clip shorter than 50 ms leaves this level at zero. The
    // channels are summed together and divided by window * ch, giving one level for the clip.
    for (size_t start = 0; start + window <= frames; start += hop) {
        double sum = 0;
        for (size_t i = start * ch; i < (start + window) * ch; ++i)
            sum += (pcm.samples[i] / 32768.0) * (pcm.samples[i] / 32768.0);
        l.loudest50ms = std::max(l.loudest50ms, std::sqrt(sum / static_cast<double>(window * ch)));
    }
    return l;
}

TEST(SoundClips, EveryClipTheContentAndTheGameNameIsGenerated) {
    const std::vector<std::string> wanted = NamesUnder({"Sounds", "Also needed: sounds"});
    // A subset of the list above, read separately so that an empty or renamed section of the
    // game's own clips cannot hide behind the content's.
    const std::vector<std::string> fromGame = NamesUnder({"Also needed: sounds"});
    // The list itself must have been read: the content's clips and the game's own.
    ASSERT_GT(wanted.size(), 40u);
    for (const char* name : {"war_horn", "bgm", "distant_war", "button_tap", "coin_collection"})
        EXPECT_NE(std::find(fromGame.begin(), fromGame.end(), name), fromGame.end()) << name;

    const std::vector<std::string> made = sfx::ClipNames();
    for (const std::string& name : wanted) {
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << "the tool has no clip " << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(kSounds / (name + ".wav"))) << "not generated: " << name;
    }
    // A set drops duplicates, so a smaller size means two clips would be written to the same file.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size())
        << "a clip name is used twice";
}

TEST(SoundClips, EveryFileIsValidPcmBelowFullScaleAndAudible) {
    for (const std::string& name : sfx::ClipNames()) {
        SCOPED_TRACE(name);
        const sfx::Pcm pcm = ReadClip(name);
        if (IsMusic(name)) {
            EXPECT_EQ(pcm.sampleRate, 44100);
            EXPECT_EQ(pcm.channels, 2);
            // Stereo samples are interleaved, so half their number is the frame count: at least
            // 882000 frames, or 20 seconds.
            EXPECT_GE(pcm.samples.size() / 2, 20u * 44100u) << "the music should last a few tens of seconds";
        } else {
            EXPECT_EQ(pcm.sampleRate, 22050);
            EXPECT_EQ(pcm.channels, 1);
            // At least 1102 samples, which is exactly one window of Measure, so the loudness of a
            // valid effect is never left at zero for want of length.
            EXPECT_GE(pcm.samples.size(), 22050u / 20u);
        }
        const auto [lo, hi] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
        // An empty clip makes both iterators equal to the end, so this has to stop the test before
        // they are dereferenced.
        ASSERT_NE(lo, pcm.samples.end());
        EXPECT_GT(*lo, -32767) << "reaches full scale";
        EXPECT_LT(*hi, 32767) << "reaches full scale";
        // A peak of -30 dB is about 0.032 of full scale, or roughly 1036 in 16-bit samples.
        EXPECT_GT(Db(Measure(pcm).peak), -30.0) << "next to silent";
    }
}

TEST(SoundClips, EffectsAreBalancedByKindAndTheMusicSitsUnderThem) {
    // Full scale is the highest level possible, so starting from 1.0 lets the first effect set the
    // minimum; the music's maxima start from zero for the same reason.
    double quietestEffect = 1.0, loudestMusic = 0.0, loudestMusicRms = 0.0;
    for (const sfx::ClipSpec& clip : sfx::EffectClips()) {
        SCOPED_TRACE(clip.name);
        const Levels l = Measure(ReadClip(clip.name));
        quietestEffect = std::min(quietestEffect, l.loudest50ms);
        // At its kind's level, unless the peak ceiling held it back.
        const bool heldByCeiling = Db(l.peak) > Db(sfx::kCeiling) - 0.2;
        // The upper limit holds for every effect. The lower one is dropped for a clip whose peak
        // is within 0.2 dB of the ceiling, since raising it further would break through. With a
        // target of -20 dB, other clips must lie between -20.5 and -19.5.
        EXPECT_LE(Db(l.loudest50ms), sfx::TargetDb(clip.kind) + 0.5);
        if (!heldByCeiling) {
            EXPECT_GE(Db(l.loudest50ms), sfx::TargetDb(clip.kind) - 0.5);
        }
    }
    for (const std::string& name : sfx::ClipNames()) {
        if (!IsMusic(name)) continue;
        const Levels l = Measure(ReadClip(name));
        loudestMusic = std::max(loudestMusic, l.loudest50ms);
        loudestMusicRms = std::max(loudestMusicRms, l.rms);
    }
    // Fails if no music clip was found or all of them are silent, as the comparison below would
    // then pass trivially.
    ASSERT_GT(loudestMusic, 0.0);
    // Even the music's loudest moment stays 3 dB under the quietest effect at its loudest.
    EXPECT_LT(Db(loudestMusic), Db(quietestEffect) - 3.0);
    // The average over a whole piece has to be below its loudest window, so the music cannot be
    // one unchanging level.
    EXPECT_LT(loudestMusicRms, loudestMusic);
}

// A loop must not click where it wraps: the step from the last frame to the first is no bigger than
// the clip's ordinary steps, and a one-clip loop keeps its level across the seam.
TEST(SoundClips, LoopsWrapWithoutASeam) {
    std::vector<std::string> loops;
    for (const sfx::ClipSpec& c : sfx::EffectClips())
        if (c.loop) loops.push_back(c.name);
    ASSERT_FALSE(loops.empty());
    // Effects come first in the list and music after, so this count later tells the two apart by
    // index.
    const size_t effectLoops = loops.size();
    for (const std::string& name : sfx::ClipNames())
        if (IsMusic(name)) loops.push_back(name);

    for (size_t k = 0; k < loops.size(); ++k) {
        SCOPED_TRACE(loops[k]);
        const sfx::Pcm pcm = ReadClip(loops[k]);
        const size_t ch = static_cast<size_t>(pcm.channels), frames = pcm.samples.size() / ch;
        for (size_t c = 0; c < ch; ++c) {
            auto at = [&](size_t frame) { return static_cast<double>(pcm.samples[frame * ch + c]); };
            double steps = 0;
            // The root mean square of all steps between neighbouring samples is the measure of an
            // ordinary step. If it is 100, the jump at the wrap may be up to 402; the added 2
            // leaves room for rounding in nearly silent clips.
            for (size_t i = 1; i < frames; ++i)
                steps += (at(i) - at(i - 1)) * (at(i) - at(i - 1));
            const double typicalStep = std::sqrt(steps / static_cast<double>(frames - 1));
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), 4.0 * typicalStep + 2.0) << "channel " << c;
        }
        if (k < effectLoops) {
            // Compares the first and last tenth of a second. Effects have one channel, so samples
            // are indexed without a stride. The levels are in raw sample units, which is harmless
            // because only the difference in dB counts, and 3 dB is a factor of about 1.4.
            const size_t window = static_cast<size_t>(pcm.sampleRate / 10);
            auto rms = [&](size_t from) {
                double sum = 0;
                for (size_t i = from; i < from + window; ++i)
                    sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
                return std::sqrt(sum / static_cast<double>(window));
            };
            EXPECT_NEAR(Db(rms(0)), Db(rms(frames - window)), 3.0);
        }
    }
}

TEST(SoundClips, GenerationIsDeterministic) {
    for (const std::string& name : sfx::ClipNames()) {
        SCOPED_TRACE(name);
        // Rendering twice in one process shows up state that leaks from one run into the next,
        // such as a random generator that is not reseeded.
        const sfx::Sound first = sfx::RenderSound(name), second = sfx::RenderSound(name);
        EXPECT_EQ(first.samples, second.samples);
        // And the build's own run of the tool, another process, wrote exactly these bytes.
        EXPECT_EQ(sfx::EncodeWav(sfx::ToPcm(first)), ReadBytes(kSounds / (name + ".wav")));
    }
}

}  // namespace
