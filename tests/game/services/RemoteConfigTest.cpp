/*
 * Checks that remote settings fall back to built-in defaults and that fetched values replace them
 * one by one when they are valid. Each test gives a controller an address, steps frames until the
 * log shows how the fetch ended, and then reads the values through the static accessors. Two tests
 * also raise battle victories and count the interstitials requested, which shows that the
 * first-interstitial level reaches the battle.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "services/AdController.h"
#include "services/RemoteConfigController.h"
#include "support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

namespace {

// A named constant because the platform service takes the address of a status. A null pointer
// there ends the override.
constexpr engine::DependencyStatus kAvailable = engine::DependencyStatus::Available;

// Counts the interstitials the battle's victories ask for.
class CountingAds : public AdController {
public:
    int shown = 0;
    // Counts the request in place of showing an ad, so no provider is needed.
    void ShowInterstial() override { ++shown; }
};

class RemoteConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlatformServices::SetStatusForTests(&kAvailable);
    }
    void TearDown() override {
        engine::PlatformServices::SetStatusForTests(nullptr);
        EngineTest::TearDown();
    }

    RemoteConfigController* StartController(const std::string& url) {
        auto* controller = engine::GameObject::Create("remote")->AddComponent<RemoteConfigController>();
        // The address is set before any frame has run, so the controller finds it when its start
        // runs in the first step.
        controller->url = url;
        return controller;
    }

    // Runs frames until the log has `marker`, at most a few seconds of waiting.
    void RunUntil(const engine::LogCapture& log, const char* marker) {
        // The loop ends quietly when the marker does not appear, so the caller has to check the
        // log or the values itself.
        for (int i = 0; i < 200 && !log.Contains(marker); ++i) {
            Step();
            engine::HttpClient::Shared().WaitForActivity(20);
        }
    }

    static int VictoriesShowing(int fromMission, int toMission) {
        auto* ads = engine::GameObject::Create("ads")->AddComponent<CountingAds>();
        for (int mission = fromMission; mission <= toMission; ++mission)
            BattleEvents::OnVictoryDecided.Raise(mission);
        // Read before the object is destroyed. The destruction keeps this counter from listening
        // to the victories of a later call.
        const int shown = ads->shown;
        engine::Destroy(ads->GetGameObject());
        return shown;
    }
};

TEST_F(RemoteConfigTest, DefaultsServeTheBattleWithoutAnAddressOrWhenTheLibraryFails) {
    // Both passes must end with the same defaults. They differ in the log alone, where the failing
    // library leaves one error.
    for (bool libraryFails : {false, true}) {
        SCOPED_TRACE(libraryFails ? "library unavailable" : "no address");
        ResetEngine();
        const engine::DependencyStatus missing = engine::DependencyStatus::UnavailableMissing;
        engine::PlatformServices::SetStatusForTests(libraryFails ? &missing : &kAvailable);
        engine::LogCapture log;
        StartController("");
        Step(3);
        EXPECT_EQ(RemoteConfigController::GetLong("GPS206_first_interstitial_level"), 8);
        EXPECT_EQ(RemoteConfigController::GetLong("GPS206_difficulty_system"), 5);
        EXPECT_EQ(RemoteConfigController::GetLong("IOS206_difficulty_system"), 0);
        EXPECT_EQ(log.Errors(), libraryFails ? 1 : 0);
        // Missions 1-10 won: the eighth and later ask for an interstitial.
        EXPECT_EQ(VictoriesShowing(1, 10), 3);
    }
}

TEST_F(RemoteConfigTest, FetchedValuesAreActivatedAndBadOnesKeepTheirDefault) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        // One value for each outcome: 3 is taken, the text keeps the default 5, -4 is out of range
        // and keeps the default 1, and 7 becomes the difficulty value.
        res.set_content(R"({"GPS206_first_interstitial_level": 3, "GPS206_difficulty_system": "hard",)"
                        R"( "GPS206_refreshtime_sub": -4, "IOS206_difficulty_system": 7})",
                        "application/json");
    });
    testsupport::LoopbackServer running{server};
    ASSERT_GT(running.port, 0);
    engine::LogCapture log;
    StartController(running.Url("/config"));
    // Waits for the line about the difficulty value rather than for the end of the fetch, since
    // that value is checked below as well.
    RunUntil(log, "DifficultyValue");
    ASSERT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_EQ(RemoteConfigController::GetLong("GPS206_first_interstitial_level"), 3);
    EXPECT_EQ(RemoteConfigController::GetLong("GPS206_difficulty_system"), 5);
    EXPECT_EQ(RemoteConfigController::GetLong("GPS206_refreshtime_sub"), 1);
    EXPECT_EQ(RemoteConfigController::DifficultyValue, 7);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"GPS206_difficulty_system\" is not an integer"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"GPS206_refreshtime_sub\" is out of range"));
    // With the fetched level 3, missions 3 to 10 ask for an ad, which makes eight instead of
    // three.
    EXPECT_EQ(VictoriesShowing(1, 10), 8);
}

TEST_F(RemoteConfigTest, FailedFetchKeepsTheDefaults) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        // The body holds a valid value, so the default 8 below proves that the error status alone
        // rejects the answer.
        res.status = 500;
        res.set_content(R"({"GPS206_first_interstitial_level": 3})", "application/json");
    });
    testsupport::LoopbackServer running{server};
    ASSERT_GT(running.port, 0);
    engine::LogCapture log;
    StartController(running.Url("/config"));
    RunUntil(log, "Fetch failed for unknown reason");
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_EQ(RemoteConfigController::GetLong("GPS206_first_interstitial_level"), 8);
}

}  // namespace
