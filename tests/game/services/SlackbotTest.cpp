#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "services/Slackbot.h"
#include "support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

namespace {

constexpr const char* kToken = "xoxp-000000000000-000000000000-000000000000-0123456789abcdef0123456789abcdef";

class SlackbotTest : public EngineTest {
protected:
    void TearDown() override {
        Slackbot::SetEndpointForTests("", "");
        EngineTest::TearDown();
    }

    std::optional<Slackbot::Result> Post(const std::string& url, const std::string& message) {
        Slackbot::SetEndpointForTests(url, kToken);
        std::optional<Slackbot::Result> result;
        Slackbot::Send(message, true, [&](Slackbot::Result r) { result = r; });
        for (int i = 0; i < 200 && !result; ++i) {
            Step();
            engine::HttpClient::Shared().WaitForActivity(20);
        }
        return result;
    }

    std::mutex mutex;
    std::string seenBody, seenAuthorization;
};

TEST_F(SlackbotTest, PostsTheMessageAndDetailsWithTheBearerToken) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Post("/services/hook", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        seenBody = req.body;
        seenAuthorization = req.get_header_value("Authorization");
        res.set_content("ok", "text/plain");
    });
    testsupport::LoopbackServer running{server};
    ASSERT_GT(running.port, 0);
    engine::LogCapture log;
    const std::string message = "He said \"dig\"\\ then\nleft";
    EXPECT_EQ(Post(running.Url("/services/hook"), message), Slackbot::Result::Sent);

    std::lock_guard lock(mutex);
    EXPECT_EQ(seenBody, Slackbot::BuildMessage(message));
    EXPECT_EQ(seenAuthorization, std::string("Bearer ") + kToken);
    const auto parsed = engine::json::Parse(seenBody);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.value.Members()[0].key, "text");
    EXPECT_EQ(parsed.value.Get("text").DecodedString(), message);
    const auto& attachment = parsed.value.Get("attachments").At(0);
    EXPECT_EQ(attachment.Get("title").DecodedString(), "App Info");
    const std::string details = attachment.Get("text").DecodedString();
    // No store: no nickname, rank 0; the engine version closes the block without a new-line.
    EXPECT_EQ(details.rfind("user_name : \nuser_rank : 0\nversion : ", 0), 0u) << details;
    EXPECT_NE(details.find("\npatch : "), std::string::npos);
    EXPECT_NE(details.find("\nsdk_ver : "), std::string::npos);
    EXPECT_NE(details.back(), '\n');
    // Neither the token nor the address reaches the log.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(kToken), std::string::npos);
        EXPECT_EQ(entry.text.find("/services/hook"), std::string::npos);
    }
    EXPECT_TRUE(log.Contains(std::to_string(seenBody.size()) + " bytes: sent"));
}

TEST_F(SlackbotTest, FailedOrUnsetPostIsNotReportedAsSent) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Post("/services/hook", [](const httplib::Request&, httplib::Response& res) { res.status = 403; });
    testsupport::LoopbackServer running{server};
    ASSERT_GT(running.port, 0);
    EXPECT_EQ(Post(running.Url("/services/hook"), "text"), Slackbot::Result::Failed);
    // Nobody listens here.
    EXPECT_EQ(Post("http://127.0.0.1:1/services/hook", "text"), Slackbot::Result::Failed);

    Slackbot::SetEndpointForTests("", "");
    std::optional<Slackbot::Result> result;
    Slackbot::Send("text", true, [&](Slackbot::Result r) { result = r; });
    EXPECT_EQ(result, Slackbot::Result::NotConfigured);
}

}  // namespace
