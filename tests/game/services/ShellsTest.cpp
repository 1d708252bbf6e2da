#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "services/CloudControllers.h"
#include "services/DebugListener.h"
#include "services/DeveloperLabels.h"
#include "support/EngineTest.h"

namespace {

class ShellsTest : public EngineTest {};

TEST_F(ShellsTest, SignInFailsAtOnceAndLogoutWhileDisconnectedDoesNothing) {
    auto* services = engine::GameObject::Create("gs")->AddComponent<GameServicesController>();
    std::optional<bool> signedIn;
    services->Login([&](bool ok) { signedIn = ok; }, false);
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(services->connectionStatus, GameServicesController::ConnectionStatus::NOT_CONNECTED);
    bool loggedOut = false;
    services->Logout([&] { loggedOut = true; });
    EXPECT_FALSE(loggedOut);
    EXPECT_EQ(GameServicesController::GetXPFromData(R"({"xp": 120})"), 120);
    EXPECT_EQ(GameServicesController::GetXPFromData("not json"), -1);
}

TEST_F(ShellsTest, ConsoleListensOnlyWhileOnAndKeepsTheLastLines) {
    auto* console = engine::GameObject::Create("console")->AddComponent<DebugListener>();
    console->m_ShowTimestamps = false;
    Step();
    engine::Log::Info("before");
    EXPECT_FALSE(console->IsListening());
    EXPECT_TRUE(console->Messages().empty());

    console->SetConsoleEnabled(true);
    EXPECT_TRUE(console->IsListening());
    for (std::size_t i = 0; i < DebugListener::kMaxMessages + 5; ++i)
        engine::Log::Info("  line " + std::to_string(i) + " ");
    engine::Log::Warning("dropped");
    ASSERT_EQ(console->Messages().size(), DebugListener::kMaxMessages);
    EXPECT_EQ(console->Messages().front().Condition, "line 5");
    EXPECT_EQ(console->Messages().back().Condition,
              "line " + std::to_string(DebugListener::kMaxMessages + 4));

    console->GetGameObject()->SetActive(false);
    EXPECT_FALSE(console->IsListening());
    console->SetConsoleEnabled(false);
    console->GetGameObject()->SetActive(true);
    EXPECT_FALSE(console->IsListening());
}

}  // namespace

namespace {

TEST_F(ShellsTest, LabelLoggerDropsNewLines) {
    auto* object = engine::GameObject::Create("label");
    object->AddComponent<TextLabel>()->SetText("two\nlines");
    engine::LogCapture log;
    object->AddComponent<TT>();
    Step();
    EXPECT_TRUE(log.Contains("twolines"));
}

}  // namespace
