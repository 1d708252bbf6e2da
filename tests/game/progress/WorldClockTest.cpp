/*
 * Checks that a world clock reads the service's answer, asks again until a valid one arrives and
 * from then on advances with the stepped time without another request. The fixture answers from a
 * scripted loopback server, whose address it puts in the clock's static service URL before the
 * test body creates a clock. Network transfers need real time while the retry delay runs on frame
 * time, so the tests alternate a short real wait on the shared HTTP client with one stepped frame.
 */
#include "progress/WorldClock.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono;

// No test reaches the real time service: every clock a test creates, also those of the scenes,
// asks a loopback port where nothing listens unless a test gives it a server.
constexpr const char* kNowhere = "http://127.0.0.1:9/api/json/utc/now";
// The lambda runs during static initialization, before any test body, so a clock created outside
// the fixture also starts with the dead address.
const bool kOffline = [] {
    WorldClock::_SetServiceUrlForTests(kNowhere);
    return true;
}();

// Midnight of the calendar date in UTC plus the hours and minutes. No local time zone enters, so
// the expected values are the same on every machine.
sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi) {
    return sys_seconds{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi};
}

TEST(WorldClockAnswer, ReadsTheTimeToTheMinute) {
    struct Case {
        const char* body;
        std::optional<sys_seconds> expected;
    };
    // Seconds are cut off, not rounded: 23:59:58.123 gives 23:59. A minute with one digit, a
    // non-digit in the month, 30 February, a number in place of the string, another key and a body
    // that is not JSON each give no value.
    const Case cases[] = {
        {R"({"currentDateTime":"2020-03-04T05:06Z"})", At(2020, 3, 4, 5, 6)},
        {R"({"$id":"1","currentDateTime":"2024-12-31T23:59:58.123+00:00","utcOffset":"00:00:00"})",
         At(2024, 12, 31, 23, 59)},
        {R"({"currentDateTime":"2020-03-04T05:0"})", std::nullopt},
        {R"({"currentDateTime":"2020-0x-04T05:06Z"})", std::nullopt},
        {R"({"currentDateTime":"2020-02-30T05:06Z"})", std::nullopt},
        {R"({"currentDateTime":20200304})", std::nullopt},
        {R"({"time":"2020-03-04T05:06Z"})", std::nullopt},
        {"<html>busy</html>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldClock::ParseAnswer(c.body), c.expected) << c.body;
}

class WorldClockTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handler runs on the server's side while the test thread reads the count, hence the
        // atomic counter.
        server.Get("/api/json/utc/now", [this](const httplib::Request&, httplib::Response& res) {
            // The count is read once into n, so one request takes exactly one branch: 1 gets the
            // error status, 2 the bad body, 3 and later the valid time.
            const int n = ++requests;
            if (n == 1) {
                res.status = 503;
                // The body is well formed on purpose. A clock that ignored the status would accept
                // it and show 1999.
                res.set_content(R"({"currentDateTime":"1999-01-01T00:00Z"})", "application/json");
            } else if (n == 2) {
                res.set_content("not json", "text/plain");
            } else {
                res.set_content(R"({"currentDateTime":"2020-03-04T05:06Z"})", "application/json");
            }
        });
        server.set_keep_alive_max_count(1);  // no idle connection holds up the shutdown
        // Started after the route is registered, so the first request already finds its handler.
        running = std::make_unique<testsupport::LoopbackServer>(server);
        ASSERT_GT(running->port, 0);
        WorldClock::_SetServiceUrlForTests(running->Url("/api/json/utc/now"));
    }
    void TearDown() override {
        // The URL is static and outlives the fixture, so it goes back to the dead address before
        // the server is released.
        WorldClock::_SetServiceUrlForTests(kNowhere);
        running.reset();
        EngineTest::TearDown();
    }

    // Declared before the object that runs it, because members are destroyed in reverse order and
    // the runner refers to this server.
    httplib::Server server;
    std::unique_ptr<testsupport::LoopbackServer> running;
    std::atomic<int> requests{0};
};

TEST_F(WorldClockTest, CountsOnlyAValidAnswerAndAdvancesOnTheMonotonicClock) {
    engine::LogCapture log;
    auto* clock = engine::GameObject::Create("clock")->AddComponent<WorldClock>();
    // Until a valid answer has arrived the clock reports its minimum time.
    EXPECT_EQ(clock->GetWorldTime(), WorldClock::MinTime());
    // Frames of one second; between them the transfers get real time to finish.
    for (int i = 0; i < 400 && !clock->timeFetched; ++i) {
        engine::HttpClient::Shared().WaitForActivity(20);
        Step(1, 1.0f);
    }
    ASSERT_TRUE(clock->timeFetched);
    EXPECT_EQ(requests.load(), 3);  // an error status and a bad body are retried
    EXPECT_EQ(clock->attempts, 3);
    EXPECT_TRUE(log.Contains("world time fetched!"));
    EXPECT_EQ(clock->GetWorldTime(), At(2020, 3, 4, 5, 6));
    // Ninety frames of one second move 05:06:00 to 05:07:30.
    Step(90, 1.0f);
    EXPECT_EQ(clock->GetWorldTime(), At(2020, 3, 4, 5, 6) + seconds{90});
    EXPECT_EQ(requests.load(), 3);  // nothing fetches again
}

TEST_F(WorldClockTest, AnUnreachableServiceIsLoggedOnceAndRetriedEveryFiveSeconds) {
    // Replaces the address that SetUp chose, so the fixture's server receives nothing in this
    // test.
    WorldClock::_SetServiceUrlForTests(kNowhere);
    engine::LogCapture log;
    auto* clock = engine::GameObject::Create("clock")->AddComponent<WorldClock>();
    // Frames of half a second; between them the refusals get real time to arrive.
    for (int i = 0; i < 400 && clock->attempts < 4; ++i) {
        engine::HttpClient::Shared().WaitForActivity(20);
        Step(1, 0.5f);
    }
    EXPECT_EQ(clock->attempts, 4);
    EXPECT_FALSE(clock->timeFetched);
    EXPECT_EQ(clock->GetWorldTime(), WorldClock::MinTime());
    // Counts the matching entries, since a plain search of the log could not tell one line from
    // several.
    auto lines = [&log] {
        int count = 0;
        for (const auto& entry : log.Entries())
            if (entry.text.find("cannot be reached") != std::string::npos) ++count;
        return count;
    };
    EXPECT_EQ(lines(), 1);
    // The next try waits its 5 s, then goes out and fails without another line.
    for (int i = 0; i < 9; ++i) {
        engine::HttpClient::Shared().WaitForActivity(5);
        Step(1, 0.5f);
    }
    EXPECT_EQ(clock->attempts, 4);
    for (int i = 0; i < 40 && clock->attempts < 5; ++i) {
        engine::HttpClient::Shared().WaitForActivity(20);
        Step(1, 0.5f);
    }
    EXPECT_EQ(clock->attempts, 5);
    EXPECT_EQ(lines(), 1);
}

TEST_F(WorldClockTest, SwitchedOffItSendsNothing) {
    // The switch is static and would stay off for later tests, so it is set back before the checks
    // below.
    WorldClock::fetchEnabled = false;
    auto* clock = engine::GameObject::Create("clock")->AddComponent<WorldClock>();
    // Forty frames of 0.5 s are 20 s, four times the retry delay, so a request that was merely
    // late would show up.
    for (int i = 0; i < 40; ++i) {
        engine::HttpClient::Shared().WaitForActivity(5);
        Step(1, 0.5f);
    }
    WorldClock::fetchEnabled = true;
    EXPECT_EQ(requests.load(), 0);
    EXPECT_EQ(clock->attempts, 0);
    EXPECT_EQ(WorldClock::instance, clock);
}

TEST(WorldClockService, IsReachedOverHttps) {
    EXPECT_EQ(std::string_view(WorldClock::kServiceUrl).substr(0, 8), "https://");
}

}  // namespace
