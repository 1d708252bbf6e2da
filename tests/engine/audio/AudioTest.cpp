/*
 * Tests clips, sources and mixers with small sound files built in memory. Wav and Ogg make the
 * bytes, the fixture writes them to a temporary assets folder, AudioClip::Load reads them, and an
 * AudioSource plays them through the mixer installed at the time. Mixer, storage folders and game
 * objects are shared by the whole process, so the fixture sets them up and clears them for each
 * test. Time moves only through Step, which keeps positions exact, and the final test calls
 * ProbeAudio directly on bytes with no engine running.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "support/EngineTest.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// Both formats store numbers with the lowest byte first, so the bytes are shifted out one by one,
// whatever the order of the host: 8000 is 0x1F40 and becomes 40 1F 00 00.
void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

// A 16-bit PCM WAV file of `frames` silent frames.
std::string Wav(int rate, int channels, int frames) {
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own first eight bytes, so it is the 44-byte header less 8, plus
    // the samples. One second of mono at 8000 Hz has 16000 data bytes and a size of 16036.
    PutU32(s, 36 + data);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);
    PutU16(s, static_cast<std::uint16_t>(channels));
    PutU32(s, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame, both following from two bytes per sample. They must
    // agree with the rate and the channels above.
    PutU32(s, static_cast<std::uint32_t>(rate * channels * 2));
    PutU16(s, static_cast<std::uint16_t>(channels * 2));
    PutU16(s, 16);
    s += "data";
    PutU32(s, data);
    s += std::string(data, '\0');
    return s;
}

// The two Ogg pages the length is read from: the Vorbis identification header and a last page.
std::string Ogg(int rate, int channels, std::uint64_t samples) {
    // The type is 2 for the first page of a stream and 4 for the last. The granule of the last
    // page is the total sample count, so the length is that count divided by the rate: 132300 /
    // 44100 = 3 seconds.
    auto page = [](std::uint8_t type, std::uint64_t granule, const std::string& packet) {
        std::string s = "OggS";
        s += '\0';
        s += static_cast<char>(type);
        for (int i = 0; i < 8; ++i)
            s += static_cast<char>((granule >> (8 * i)) & 0xff);
        s += std::string(12, '\0');  // serial, sequence, checksum
        s += static_cast<char>(packet.empty() ? 0 : 1);
        // A packet's size is written as a single byte, which works only for packets shorter than
        // 255 bytes. The header packet has 30, and the last page has no packet at all.
        if (!packet.empty()) s += static_cast<char>(packet.size());
        return s + packet;
    };
    std::string id = "\x01vorbis";
    PutU32(id, 0);
    id += static_cast<char>(channels);
    PutU32(id, static_cast<std::uint32_t>(rate));
    // Marker, version, channels and rate take 16 bytes, and zeros fill the rest of the 30 that a
    // Vorbis identification header has.
    id += std::string(30 - id.size(), '\0');
    return page(2, 0, id) + page(4, samples, "");
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class AudioTest : public EngineTest {
protected:
    static constexpr float kTick = 0.125f;  // exact in binary, so times compare exactly

    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("sounds/Shot.wav", Wav(8000, 1, 8000));       // 1 s
        assets.Write("sounds/bgm.ogg", Ogg(44100, 2, 44100 * 3));  // 3 s
        // The length is given because the text contains null bytes, at the first of which a plain
        // conversion from a literal would stop. The file has a RIFF start but no format or data
        // chunk.
        assets.Write("sounds/Broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
        engine::Storage::SetFolders(assets.Path() / "data", assets.Path());
        AudioMixer::Install(nullptr);
    }
    // Undoes the set-up with the base class last. Storage is reset while the temporary folder
    // still exists, because that member is destroyed only after this has run.
    void TearDown() override {
        engine::Runtime::Reset();
        AudioMixer::Install(nullptr);
        engine::Storage::Reset();
        EngineTest::TearDown();
    }

    static AudioSource* MakeSource(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<AudioSource>();
    }

    testing_storage::TempFolder assets;
};

TEST_F(AudioTest, NullMixerKeepsEachSourcesStateAndTimeInRealTime) {
    auto shot = AudioClip::Load("sounds/Shot.wav");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(AudioClip::Load("sounds/Shot.wav"), shot);  // decoded once
    EXPECT_EQ(shot->name, "Shot");
    EXPECT_FLOAT_EQ(shot->length, 1.0f);

    AudioSource* once = MakeSource("once");
    AudioSource* looped = MakeSource("looped");
    // Both sources share one clip, so what they do differently below has to come from state each
    // source keeps for itself.
    once->clip = looped->clip = shot;
    looped->loop = true;
    looped->SetVolume(2.0f);
    // Volume is limited to 1, so the 2 set above is cut.
    EXPECT_EQ(looped->volume(), 1.0f);
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);

    engine::Time::timeScale = 0.0f;  // a paused game still sounds: sources keep real time
    Step(4, kTick);
    EXPECT_EQ(once->time(), 0.5f);
    EXPECT_EQ(looped->time(), 0.5f);
    // Four more ticks of 0.125 bring both to exactly 1 second, the length of the clip. Reaching
    // the end counts as finished, so the one stops and the other starts over at 0.
    Step(4, kTick);
    EXPECT_FALSE(once->isPlaying());  // played out
    EXPECT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(looped->time(), 0.0f);  // wrapped to the start
    Step(3, kTick);
    EXPECT_EQ(looped->time(), 0.375f);

    // Playing again restarts from the beginning; a deactivated object goes quiet.
    looped->Play();
    EXPECT_EQ(looped->time(), 0.0f);
    looped->GetGameObject()->SetActive(false);
    EXPECT_FALSE(looped->isPlaying());

    // The music channel is a voice of its own.
    AudioMixer& mixer = AudioMixer::Current();
    mixer.PlayMusic(AudioClip::Load("sounds/bgm.ogg"), 0.4f, true);
    EXPECT_TRUE(mixer.IsMusicPlaying());
    EXPECT_EQ(mixer.Volume(AudioMixer::kMusicVoice), 0.4f);
    Step(2, kTick);
    EXPECT_EQ(mixer.Time(AudioMixer::kMusicVoice), 0.25f);
    mixer.StopMusic();
    EXPECT_FALSE(mixer.IsMusicPlaying());

    // The list records each start in order and keeps clips that have ended: once, looped, looped
    // again, then the music.
    EXPECT_EQ(mixer.PlayedClips(), (std::vector<std::string>{"Shot", "Shot", "Shot", "bgm"}));
}

TEST_F(AudioTest, AMissingOrBrokenClipIsOneLogLineNamingItAndSilence) {
    engine::LogCapture log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(AudioClip::Load("sounds/Nope.wav"), nullptr);
        EXPECT_EQ(AudioClip::Load("sounds/Broken.wav"), nullptr);
    }
    // Four failed loads give two entries, so a failure is remembered as well as a success.
    ASSERT_EQ(log.Entries().size(), 2u);  // once per file, however often it is asked for
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sounds/Nope.wav"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sounds/Broken.wav"));

    AudioSource* source = MakeSource("source");
    source->clip = AudioClip::Load("sounds/Nope.wav");
    // The clip is null here. Playing it starts no voice, and nothing is added to the list of
    // played clips.
    source->Play();
    Step(2, kTick);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(AudioMixer::Current().PlayedClips().empty());
}

TEST_F(AudioTest, SourcesOutliveAChangeOfMixer) {
    AudioSource* source = MakeSource("source");
    source->clip = AudioClip::Load("sounds/Shot.wav");
    source->Play();
    AudioMixer::Install(nullptr);
    EXPECT_FALSE(source->isPlaying());  // its voice went with the old mixer
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The source is still playing on the new mixer when its object is destroyed, and the step
    // gives the destruction a frame to run in. There is nothing to compare afterwards; the test
    // only has to get through it.
    engine::Destroy(source->GetGameObject(), 0.0f);
    Step();
}

TEST_F(AudioTest, TheBuildsGeneratedClipsLoadByTheirShippedPaths) {
    engine::Storage::SetFolders(assets.Path() / "data",
                                std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets");
    engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
    engine::LogCapture log;
    auto bgm = AudioClip::Load("sounds/bgm.wav");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->name, "bgm");
    EXPECT_EQ(bgm->channels, 2);
    EXPECT_NEAR(bgm->length, 40.0f, 0.5f);
    // An empty log shows that the clip was found without even a warning on the way.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        // The old value is copied at once, because the pointer from getenv may no longer be valid
        // after setenv. The optional stays empty if the variable was not set, and the destructor
        // then removes it again instead of leaving an empty one.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(AudioTest, WithoutADeviceTheNullMixerStandsInAndTheLogSaysWhyOnce) {
    const struct {
        const char* driver;
        const char* reason;
    } cases[] = {{"dummy", "dummy"}, {"no-such-driver", "no audio device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        // Set before Open, since SDL looks at the variable when it starts audio. One case names a
        // driver that exists and the other one that does not, and both must end with the null
        // mixer.
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        engine::LogCapture log;
        AudioMixer::Install(engine::sdl::SdlAudio::Open());
        EXPECT_EQ(AudioMixer::Current().Name(), "null mixer");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(c.reason));
        // It plays on as the null mixer does.
        AudioSource* source = MakeSource("source");
        source->clip = AudioClip::Load("sounds/Shot.wav");
        source->Play();
        Step(2, kTick);
        EXPECT_EQ(source->time(), 0.25f);
        // Removes this round's source before the next round installs another mixer.
        engine::Runtime::Reset();
    }
}

// SDL's disk driver is a device that writes the mix to a file: the SDL_mixer path runs for real.
TEST_F(AudioTest, SdlMixerDecodesOnceAndKeepsTheSameStateAsTheNullMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (assets.Path() / "mix.raw").string());
    auto mixer = engine::sdl::SdlAudio::Open();
    // The name is read before the mixer is moved into Install, after which this pointer is empty.
    if (mixer->Name() != "SDL_mixer") GTEST_SKIP() << "this SDL has no disk audio driver";
    AudioMixer::Install(std::move(mixer));
    auto shot = AudioClip::Load("sounds/Shot.wav");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(AudioClip::Load("sounds/Shot.wav"), shot);
    EXPECT_NE(shot->samples, nullptr);
    EXPECT_NEAR(shot->length, 1.0f, 0.01f);  // resampled to the device's rate
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {  // more than the first channels: the mixer grows
        sources.push_back(MakeSource("source"));
        sources.back()->clip = shot;
        sources.back()->loop = i % 2 == 1;
        sources.back()->Play();
    }
    Step(4, kTick);
    EXPECT_TRUE(sources[0]->isPlaying());
    // The position matches the steps exactly even though the clip was resampled, so it is counted
    // from engine time and not asked of the device.
    EXPECT_EQ(sources[19]->time(), 0.5f);
    // Source 3 has an odd index and therefore loops, so it can only have gone quiet because of
    // Stop.
    sources[3]->SetVolume(0.25f);
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->isPlaying());
    EXPECT_EQ(AudioMixer::Current().PlayedClips().size(), 20u);
}

TEST(AudioProbe, LengthAndFormatComeFromTheHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        float length;
        int frequency, channels;
    };
    std::string streamed = Wav(8000, 2, 4000);  // a size field left at its maximum
    // Bytes 40 to 43 are the data size, the last field of the 44-byte header. With all of them at
    // 0xFF the length has to come from the bytes really present: 16000 at 32000 per second is 0.5
    // seconds.
    for (int i = 40; i < 44; ++i)
        streamed[static_cast<std::size_t>(i)] = '\xff';
    // The shortened WAV ends after 30 bytes, in the middle of the format chunk. The Ogg case of
    // 72000 samples at 48000 Hz gives 1.5 seconds.
    const Case cases[] = {
        {"wav mono", Wav(8000, 1, 4000), true, 0.5f, 8000, 1},
        {"wav stereo", Wav(44100, 2, 44100 * 2), true, 2.0f, 44100, 2},
        {"wav streamed", streamed, true, 0.5f, 8000, 2},
        {"ogg", Ogg(48000, 2, 48000 * 3 / 2), true, 1.5f, 48000, 2},
        {"wav cut short", Wav(8000, 1, 10).substr(0, 30), false, 0, 0, 0},
        {"ogg without vorbis", std::string("OggS") + std::string(40, '\0'), false, 0, 0, 0},
        {"text", "hello, not a sound", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioFormat format;
        std::string error;
        EXPECT_EQ(engine::ProbeAudio(Bytes(c.bytes), format, error), c.ok);
        // A failed probe must explain itself, and the format is not looked at in that case.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_FLOAT_EQ(format.length, c.length);
        EXPECT_EQ(format.frequency, c.frequency);
        EXPECT_EQ(format.channels, c.channels);
    }
}

}  // namespace
