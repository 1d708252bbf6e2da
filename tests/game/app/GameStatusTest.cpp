#include "app/GameStatus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/GameRunner.h"
#include "app/Main.h"
#include "battle/SceneController.h"
#include "data/IO.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "progress/WorldClock.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::json::Value;
using testing_storage::TempFolder;

class GameStatusTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WorldClock::fetchEnabled = false;
        CommandLine options;
        options.headless = true;
        options.dataDir = data.Path().string();
        options.assetsDir = (std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets").string();
        ASSERT_TRUE(GameRunner::Start(options) && GameRunner::RunUntilMainMenu());
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Close();
        engine::Storage::Reset();
        IO::_ResetForTests();
        Main::startupError.clear();
        WorldClock::fetchEnabled = true;
    }

    static Value Parsed(const std::string& text) {
        engine::json::ParseResult r = engine::json::Parse(text);
        EXPECT_TRUE(r.Ok()) << r.error << " in " << text;
        return std::move(r.value);
    }
    static std::string Text(const Value& v) { return std::string(v.AsString()); }

    TempFolder data;
};

// What a driver waits for: the scene, the windows, the battle's state and the player's purse, from
// the main menu into a running battle.
TEST_F(GameStatusTest, DescribesTheSceneTheBattleAndThePlayer) {
    Value menu = Parsed(GameStatus::Describe(12));
    EXPECT_EQ(menu.Get("frame").AsInteger(), 12);
    EXPECT_EQ(Text(menu.Get("scene")), Main::kMainScene);
    EXPECT_TRUE(menu.Get("windows").IsArray());
    EXPECT_TRUE(menu.Get("player").Get("cash").IsNumber());
    EXPECT_TRUE(menu.Get("player").Has("musicOn"));
    EXPECT_TRUE(menu.Get("progress").Get("wins").Get("LOCATION_1").IsNumber());

    SceneController& s = *SceneController::instance;
    s.UnloadMission();
    EXPECT_EQ(Text(Parsed(GameStatus::Describe(0)).Get("battle").Get("state")), "none");
    s.LoadCampaign(3);
    s.OnMissionLoaded();
    engine::Runtime::Step(GameRunner::kFrameTime);
    Value battle = Parsed(GameStatus::Describe(0)).Get("battle");
    EXPECT_EQ(Text(battle.Get("state")), "playing");
    EXPECT_EQ(battle.Get("mission").AsInteger(), 3);
    EXPECT_EQ(battle.Get("courage").AsInteger(), s.Economy().currentCouragePoints);
    EXPECT_TRUE(battle.Get("playerUnits").IsNumber());
    s.Victory();
    EXPECT_EQ(Text(Parsed(GameStatus::Describe(0)).Get("battle").Get("state")), "victory");
}

// Written at once, then at most four times a second of the clock it is given; a file that cannot be
// written is said once, not every second.
TEST_F(GameStatusTest, TheFileIsRewrittenFourTimesASecondAndAFailureIsLoggedOnce) {
    const std::filesystem::path file = data.Path() / "status.json";
    GameStatus::StatusFile status(file);
    auto frameInFile = [&] {
        std::string text;
        EXPECT_EQ(engine::ReadWholeFile(file, text), engine::ReadStatus::Ok);
        return Parsed(text).Get("frame").AsInteger();
    };
    status.Tick(1, 100.0);
    EXPECT_EQ(frameInFile(), 1);
    status.Tick(2, 100.2);
    EXPECT_EQ(frameInFile(), 1);
    status.Tick(3, 100.25);
    EXPECT_EQ(frameInFile(), 3);
    status.Write(4);
    EXPECT_EQ(frameInFile(), 4);
    status.Tick(5, 100.3, true);  // the open windows changed: written at once
    EXPECT_EQ(frameInFile(), 5);

    engine::LogCapture log;
    GameStatus::StatusFile nowhere(data.Path() / "missing" / "status.json");
    nowhere.Tick(1, 0.0);
    nowhere.Tick(2, 5.0);
    EXPECT_EQ(log.Errors(), 1);
}

// The timings a driver reports: the first screen, how long a window took after the click that
// opened it (a window the game opened by itself is not counted), and a battle's frame lengths.
TEST_F(GameStatusTest, TimingsFollowTheFirstScreenTheClicksAndTheBattleFrames) {
    GameStatus::Measures m;
    const std::vector<std::string> none, hud{"GameOverlayWindow"},
        result{"GameOverlayWindow", "ResultWindow"};
    EXPECT_FALSE(m.AfterFrame(0.00, 0.50, false, none, "none", 0));
    EXPECT_TRUE(m.AfterFrame(0.50, 0.60, false, hud, "playing", 1));  // opened by the game
    EXPECT_FALSE(m.AfterFrame(0.60, 0.62, false, hud, "playing", 1));
    EXPECT_FALSE(m.AfterFrame(0.62, 0.70, true, hud, "playing", 1));  // a 80 ms frame; a click
    EXPECT_TRUE(m.AfterFrame(0.70, 0.72, false, result, "paused", 1));
    EXPECT_FALSE(m.AfterFrame(3.00, 3.02, false, result, "paused", 1));  // paused frames are not counted
    const Value t = m.Describe();
    EXPECT_EQ(Text(t.Get("firstScreen").Get("window")), "GameOverlayWindow");
    EXPECT_NEAR(t.Get("firstScreen").Get("ms").AsFloat(), 600.0, 0.1);
    ASSERT_EQ(t.Get("windowOpens").Size(), 1u);
    EXPECT_EQ(Text(t.Get("windowOpens").At(0).Get("window")), "ResultWindow");
    EXPECT_NEAR(t.Get("windowOpens").At(0).Get("ms").AsFloat(), 100.0, 0.1);
    const Value& battle = t.Get("battles").Get("1");
    EXPECT_EQ(battle.Get("frames").AsInteger(), 3);
    EXPECT_NEAR(battle.Get("worstMs").AsFloat(), 100.0, 0.1);
    EXPECT_EQ(battle.Get("slowFrames").AsInteger(), 2);

    // A window that shows long after the last click was the game's own doing.
    EXPECT_TRUE(m.AfterFrame(3.02, 3.04, false, hud, "playing", 1));
    EXPECT_TRUE(m.AfterFrame(4.50, 4.52, false, result, "victory", 1));
    EXPECT_EQ(m.Describe().Get("windowOpens").Size(), 1u);
}

// The signal only asks: nothing is written until a frame is done, and without a drawn frame the
// shot is refused with a line, once per signal.
TEST_F(GameStatusTest, AShotIsTakenAfterAFrameOnlyWhenASignalAskedForIt) {
    GameStatus::SignalShots shots;
    ASSERT_TRUE(shots.Install(data.Path() / "shots"));
    engine::LogCapture log;
    shots.AfterFrame();
    EXPECT_EQ(log.Errors(), 0);
    std::raise(SIGUSR1);
    shots.AfterFrame();  // headless: no frame was drawn
    shots.AfterFrame();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(shots.Taken(), 0);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "shots" / "shot-1.png"));
    std::signal(SIGUSR1, SIG_DFL);
}

}  // namespace
