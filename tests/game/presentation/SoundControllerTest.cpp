/*
 * Exercises the sound controller on generated silent clips and a null mixer, so the tests read
 * source state and the list of played clips instead of hearing anything. The first fixture writes
 * the clips, points storage at the folders, installs the mixer and opens the store before it
 * starts the controller. Its tests cover the turn in which sources are handed out, fades, saved
 * switches, menu and battle music, and bad names. The second fixture plays a whole mission on the
 * real assets and looks at which clips were asked for.
 */
#include "presentation/SoundController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/BattleRunner.h"
#include "app/CampaignProgress.h"
#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "progress/LocalStore2.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/progress/StoreFixture.h"

namespace {

using engine::AudioMixer;
using engine::AudioSource;

// Appends the low `bytes` bytes of `v`, lowest first, which is the byte order RIFF uses. For
// example, 8000 (0x1F40) in 4 bytes becomes 40 1F 00 00.
void PutLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A silent 16-bit mono PCM WAV of `seconds` at 8 kHz.
std::string Wav(float seconds) {
    // Each frame is one 2-byte sample, so 10 seconds give 80000 frames and 160000 data bytes.
    const auto frames = static_cast<std::uint32_t>(8000 * seconds);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    PutLE(s, 36 + frames * 2, 4);
    s += "WAVEfmt ";
    PutLE(s, 16, 4);
    PutLE(s, 1, 2);
    PutLE(s, 1, 2);
    PutLE(s, 8000, 4);
    // The byte rate is 8000 samples times 2 bytes; the block size after it is those same 2 bytes.
    PutLE(s, 16000, 4);
    PutLE(s, 2, 2);
    PutLE(s, 16, 2);
    s += "data";
    PutLE(s, frames * 2, 4);
    return s + std::string(frames * 2, '\0');
}

// c0 to c10 are eleven names, one more than there are effect sources, so the turn can be made to
// wrap without repeating a clip.
const std::vector<std::string> kClips = {"c0", "c1", "c2", "c3",  "c4",  "c5",         "c6",
                                         "c7", "c8", "c9", "c10", "bgm", "distant_war"};

// A progress store in a fresh folder, a sounds folder of long clips, the null mixer and an
// initialised sound manager.
class SoundControllerTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Ten seconds outlast the time stepped in these tests, so a source that stops was stopped
        // by the controller and did not simply run out.
        for (const std::string& name : kClips)
            assets.Write("sounds/" + name + ".wav", Wav(10.0f));
        engine::Storage::SetFolders(folder.Path(), assets.Path());
        AudioMixer::Install(nullptr);
        store = std::make_unique<LocalStore2>();
        sound = Start();
    }
    void TearDown() override {
        // The runtime is reset while the store still exists, and the storage folders are let go
        // only after both.
        engine::Runtime::Reset();
        store.reset();
        AudioMixer::Install(nullptr);
        engine::Storage::Reset();
        StoreTest::TearDown();
    }

    // Used for the first start and again for the restart. The controller belongs to the runtime,
    // so the pointer must be replaced after a Runtime::Reset.
    static SoundController* Start() {
        auto* controller = engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
        controller->Init();
        return controller;
    }

    // Where `source` sits among the effect sources (-1: not one of them).
    int Slot(const AudioSource* source) const {
        const auto& slots = sound->SoundEffectSources();
        const auto it = std::find(slots.begin(), slots.end(), source);
        return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
    }

    testing_storage::TempFolder assets;
    std::unique_ptr<LocalStore2> store;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, TheEleventhEffectOfAFrameRestartsTheFirstSource) {
    ASSERT_EQ(sound->SoundEffectSources().size(), 10u);
    ASSERT_EQ(sound->MusicSources().size(), 3u);
    std::vector<AudioSource*> used;
    for (int i = 0; i < 10; ++i)
        used.push_back(sound->PlaySoundEffect("c" + std::to_string(i), false, 0.6f));
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(Slot(used[static_cast<std::size_t>(i)]), i);
        EXPECT_TRUE(used[static_cast<std::size_t>(i)]->isPlaying());
    }
    // Moves playback off zero, so that a time of 0 below can only come from a restart.
    Step(3);
    AudioSource* eleventh = sound->PlaySoundEffect("c10", false, 0.3f);
    EXPECT_EQ(eleventh, used[0]);
    EXPECT_EQ(eleventh->clip->name, "c10");
    EXPECT_EQ(eleventh->volume(), 0.3f);
    EXPECT_EQ(eleventh->time(), 0.0f) << "restarted from the start";
    EXPECT_EQ(used[1]->clip->name, "c1") << "the others play on";
    // Music has its own turn: the first music source, whatever the effects did.
    EXPECT_EQ(sound->PlayMusic(sound->GetSoundByName("bgm"), true, 0.4f), sound->MusicSources()[0]);
}

TEST_F(SoundControllerTest, AFadeLowersTheVolumeOverTwoSecondsOfGameTimeThenStopsAndRestores) {
    AudioSource* source = sound->PlaySoundEffect("c0", false, 0.4f);
    sound->StopAllSounds();
    ASSERT_TRUE(sound->IsFading(source));
    // Paused game time holds the fade.
    engine::Time::timeScale = 0.0f;
    Step(30);
    // Sampled after some paused steps and compared with a later sample, so the check is about the
    // pause alone and not about the starting volume.
    const float held = source->volume();
    Step(30);
    EXPECT_EQ(source->volume(), held);
    engine::Time::timeScale = 1.0f;
    // 0.4 x 0.5 per second: half way after one second.
    Step(60);
    EXPECT_NEAR(source->volume(), 0.2f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(sound->IsFading(source));
    // Together with the 60 steps above this makes 122, two more than the two seconds need, which
    // leaves room for rounding.
    Step(62);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(sound->IsFading(source));
    // The volume returns to its value from before the fade once the source has stopped.
    EXPECT_EQ(source->volume(), 0.4f);
}

// Three sources fade while the other seven are filled, which brings the turn back round to the
// fading ones.
TEST_F(SoundControllerTest, AFadingSourceIsNeverHandedOut) {
    std::vector<AudioSource*> used;
    for (int i = 0; i < 3; ++i)
        used.push_back(sound->PlaySoundEffect("c" + std::to_string(i), false, 1.0f));
    // The three playing sources fade; sources 3 to 9 were never played and stay free.
    sound->StopAllSounds();
    for (AudioSource* s : used)
        ASSERT_TRUE(sound->IsFading(s));
    std::vector<AudioSource*> fresh;
    for (int i = 0; i < 7; ++i)
        fresh.push_back(sound->PlaySoundEffect("c5", false, 0.8f));
    EXPECT_EQ(Slot(fresh.front()), 3);
    EXPECT_EQ(Slot(fresh.back()), 9);
    // The turn wraps onto sources 0, 1 and 2, all fading: they are passed over.
    AudioSource* wrapped = sound->PlaySoundEffect("c6", false, 0.9f);
    ASSERT_NE(wrapped, nullptr);
    // Source 3 is the first one not fading. It is still playing, so the new effect takes it over
    // from the first of the fresh ones.
    EXPECT_EQ(Slot(wrapped), 3);
    EXPECT_EQ(wrapped->clip->name, "c6");
    // The new effects are not silenced by the fades, and the fades run their full course.
    Step(60);
    EXPECT_EQ(wrapped->volume(), 0.9f);
    // Starts at 1 because fresh[0] is the same source as `wrapped` and now has volume 0.9.
    for (std::size_t i = 1; i < fresh.size(); ++i)
        EXPECT_EQ(fresh[i]->volume(), 0.8f);
    EXPECT_NEAR(used[0]->volume(), 0.5f, 0.02f);
    Step(62);
    for (AudioSource* s : used) {
        EXPECT_FALSE(sound->IsFading(s));
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->volume(), 1.0f);
    }
    // With every effect source fading nothing plays.
    for (int i = 0; i < 10; ++i)
        sound->PlaySoundEffect("c0", false, 1.0f);
    // The ten plays occupy all ten sources, so the search finds nothing to hand out and has to end
    // with null instead of going round forever.
    sound->StopAllSounds();
    EXPECT_EQ(sound->PlaySoundEffect("c1", false, 1.0f), nullptr);
}

TEST_F(SoundControllerTest, TheSwitchesAreSavedAndSurviveARestart) {
    sound->SoundEffectsOn(false);
    sound->MusicOn(false);
    for (AudioSource* s : sound->MusicSources())
        EXPECT_EQ(s->volume(), 0.0f);
    EXPECT_EQ(sound->PlaySoundEffect("c0", false, 1.0f), nullptr) << "effects off refuse new effects";
    // Music off still starts the music, silent.
    sound->PlayBGMIfNotExists();
    EXPECT_TRUE(sound->MusicSources()[0]->isPlaying());
    EXPECT_EQ(sound->MusicSources()[0]->volume(), 0.0f);

    // Acts out a restart: the controller goes first, then the store, and the new store has to read
    // the switches back from the folder.
    engine::Runtime::Reset();
    store.reset();
    Reopen();
    store = std::make_unique<LocalStore2>();
    // The store is checked before a controller exists, which separates what was saved from what
    // Init takes over.
    EXPECT_FALSE(store->storeData.isSoundEffectsOn);
    EXPECT_FALSE(store->storeData.isMusicOn);
    sound = Start();
    EXPECT_FALSE(sound->isSoundEffectsOn);
    EXPECT_FALSE(sound->isMusicOn);
    EXPECT_EQ(sound->PlaySoundEffect("c0", false, 1.0f), nullptr);

    // Mute(false) turns both switches on and saves them. The music sources go to 0.5 even though
    // this run has started no music.
    sound->Mute(false);
    EXPECT_NE(sound->PlaySoundEffect("c0", false, 1.0f), nullptr);
    for (AudioSource* s : sound->MusicSources())
        EXPECT_EQ(s->volume(), 0.5f);
    engine::Runtime::Reset();
    store.reset();
    Reopen();
    store = std::make_unique<LocalStore2>();
    EXPECT_TRUE(store->storeData.isSoundEffectsOn);
    EXPECT_TRUE(store->storeData.isMusicOn);
}

TEST_F(SoundControllerTest, MenuMusicStartsOnceUntilEverythingFadesAndBattleMusicStops) {
    sound->PlayBGMIfNotExists();
    sound->PlayBGMIfNotExists();
    // The mixer lists a clip once per play, so a count of 1 shows that the second call did
    // nothing.
    EXPECT_EQ(std::count(AudioMixer::Current().PlayedClips().begin(),
                         AudioMixer::Current().PlayedClips().end(), "bgm"),
              1);
    AudioSource* menu = sound->MusicSources()[0];
    EXPECT_EQ(menu->volume(), 0.4f);
    EXPECT_TRUE(menu->loop);
    // Mission start: everything fades, the battle music takes the next music source.
    BattleEvents::OnStopAllSounds.Raise();
    // Comes after the stop, since the stop fades what is playing at that moment and would
    // otherwise catch the battle music too.
    BattleEvents::OnBattleMusic.Raise(true);
    AudioSource* battle = sound->MusicSources()[1];
    EXPECT_EQ(battle->clip->name, "distant_war");
    EXPECT_EQ(battle->volume(), 1.0f);
    EXPECT_TRUE(sound->IsFading(menu));
    BattleEvents::OnBattleMusic.Raise(false);
    EXPECT_FALSE(battle->isPlaying());
    // Back at the menu the menu music starts again.
    sound->PlayBGMIfNotExists();
    // No time has passed, so the old menu source is still fading; a fading bgm does not count as
    // existing, and the clip is played a second time.
    EXPECT_EQ(std::count(AudioMixer::Current().PlayedClips().begin(),
                         AudioMixer::Current().PlayedClips().end(), "bgm"),
              2);
}

TEST_F(SoundControllerTest, RandomEffectsAndBadNames) {
    // Each name of a list is picked.
    std::set<std::string> picked;
    // With even picks, sixty draws miss one of three names with a chance far below one in a
    // billion.
    for (int i = 0; i < 60; ++i)
        if (AudioSource* s = sound->PlayRandomSoundEffect("c1,c2,c3", false, 1.0f))
            picked.insert(s->clip->name);
    EXPECT_EQ(picked, (std::set<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(sound->PlayRandomSoundEffect("", false, 1.0f), nullptr);

    engine::LogCapture log;
    engine::Random::Seed(99);
    // "nope" comes twice to test that it is logged once. "../sounds/c1" leads to a real clip and
    // "c1.wav" is a real file name, yet both are refused: a name is neither a path nor a file
    // name.
    for (const char* bad : {"nope", "nope", "../sounds/c1", "", "c1.wav"})
        EXPECT_EQ(sound->PlaySoundEffect(bad, false, 1.0f), nullptr) << bad;
    const std::uint64_t next = engine::Random::NextBits();
    // Seeding again with the same value replays the sequence. Had one of the plays drawn a number,
    // the two results would differ.
    engine::Random::Seed(99);
    EXPECT_EQ(engine::Random::NextBits(), next) << "a plain effect draws nothing";
    int nopeLines = 0;
    for (const auto& entry : log.Entries())
        nopeLines += entry.text.find("\"nope\"") != std::string::npos;
    EXPECT_EQ(nopeLines, 1) << "one line per unknown name";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "../sounds/c1"));
    // A looping effect from the battle answers its source, and stopping it stops that source.
    int source = 0;
    BattleEvents::OnLoopingSound.Raise("c4", 1.0f, source);
    ASSERT_GT(source, 0);
    // The event answers with the slot number plus one, which leaves 0 free to mean that nothing
    // plays.
    AudioSource* walking = sound->SoundEffectSources()[static_cast<std::size_t>(source - 1)];
    EXPECT_TRUE(walking->isPlaying());
    EXPECT_TRUE(walking->loop);
    BattleEvents::OnStopSound.Raise(source);
    EXPECT_FALSE(walking->isPlaying());
    // Preset to a non-zero value, so the 0 below must have been written by the handler.
    source = 7;
    BattleEvents::OnLoopingSound.Raise("nope", 1.0f, source);
    EXPECT_EQ(source, 0);
}

// A whole battle played by the commander on the shipped content and the generated clips.
class SoundBattleTest : public EngineTest {
protected:
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so the game is finished even when the battle
        // never got to its end.
        GameRunner::Finish(0);
        EngineTest::TearDown();
        AudioMixer::Install(nullptr);
        engine::Storage::Reset();
    }
    testing_storage::TempFolder data;
};

TEST_F(SoundBattleTest, AnAutoplayedBattleAsksForTheDropShotBlastAndVictoryClipsAndNothingUnknown) {
    AudioMixer::Install(nullptr);
    CommandLine options;
    options.headless = true;
    // Saves go to the temporary folder, while the assets are read from the source tree.
    options.dataDir = data.Path().string();
    options.assetsDir = std::string(MUDFRONT_SOURCE_DIR) + "/assets";
    ASSERT_TRUE(GameRunner::Start(options));
    ASSERT_TRUE(GameRunner::RunUntilMainMenu());
    ASSERT_NE(SoundController::instance, nullptr);
    // Captures from here on, so the check at the end covers the mission and not the start of the
    // game.
    engine::LogCapture log;
    CampaignProgress::Apply(3);
    engine::Random::Seed(1);
    SceneController::instance->LoadCampaign(3);
    const BattleRunner::Result result = BattleRunner::PlayLoaded("mission 3", 1, 600.0);
    ASSERT_EQ(result.outcome, BattleRunner::Outcome::Victory) << BattleRunner::OutcomeName(result.outcome);
    // The second victory clip follows two seconds after the win.
    Step(150);
    const std::vector<std::string>& played = AudioMixer::Current().PlayedClips();
    const std::set<std::string> names(played.begin(), played.end());
    // True when a name begins with `prefix`; rfind with position 0 tries a match at the start
    // only, so "drop_" is not found in the middle of a name.
    auto any = [&](const std::string& prefix) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    };
    std::string all;
    for (const std::string& n : names)
        all += n + " ";
    EXPECT_TRUE(any("drop_")) << all;
    // One of the three kinds of shot is enough.
    EXPECT_TRUE(any("rifle_shot") || any("mg_burst") || any("pistol_shot")) << all;
    EXPECT_TRUE(any("explosion_")) << all;
    EXPECT_TRUE(names.count("victory_ours") && names.count("victory")) << all;
    EXPECT_TRUE(names.count("war_horn") && names.count("distant_war")) << all;
    EXPECT_FALSE(log.Contains("no clip named")) << "every clip the battle asks for exists";
}

}  // namespace
