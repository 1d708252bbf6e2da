#include <gtest/gtest.h>

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include "engine/core/Templates.h"
#include "services/CloudControllers.h"
#include "services/CloudSaveControllers.h"
#include "services/DebugListener.h"
#include "services/DeveloperLabels.h"
#include "services/PerformanceTestCtrl.h"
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

namespace {

TEST_F(ShellsTest, ThePerformanceTestRecreatesItsCopiesOfTheChosenKind) {
    for (const char* name : {"SkeletalUnit", "SheetUnit"})
        engine::Templates::Register(name, [name] { return engine::GameObject::Create(name); });
    auto* test = engine::GameObject::Create("PerformanceTest")->AddComponent<PerformanceTestCtrl>();
    test->SkeletalItemPrefab = "SkeletalUnit";
    test->SpriteSheetItemPrefab = "SheetUnit";
    test->Container = engine::GameObject::Create("Container");
    Step();
    ASSERT_EQ(test->Items().size(), 1u);
    test->OnClickItemButton(40);
    ASSERT_EQ(test->Items().size(), 40u);
    for (const auto& item : test->Items()) {
        const engine::Vector3 p = item->transform.localPosition;
        EXPECT_TRUE(p.x >= -7 && p.x <= 7 && p.y >= -4 && p.y <= 4 && p.z == 0);
        EXPECT_EQ(item->name, "SkeletalUnit");
    }
    test->OnClickSpriteSheetButton();
    Step();
    EXPECT_EQ(test->Items().size(), 40u);
    EXPECT_EQ(test->Items().front()->name, "SheetUnit");
    EXPECT_EQ(test->Container->ChildCount(), 40);
}

// The cloud merge: a failed load stops, an empty cloud or one behind the device uploads, one
// ahead loads.
TEST_F(ShellsTest, TheCloudMergeFollowsTheExperience) {
    auto* cloud = engine::GameObject::Create("ps")->AddComponent<PlayServicesController>();
    std::vector<std::string> lines;
    auto handle = engine::Log::MessageReceived().Add(
        [&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    struct Case {
        const char* text;
        const char* step;
    };
    for (const Case& c : {Case{"FAILED", ""}, Case{"", "SyncUpload"}, Case{R"({"xp":-5})", "SyncUpload"},
                          Case{R"({"xp":50})", "SyncLoad"}}) {
        lines.clear();
        int done = 0;
        cloud->_DecideOnCloudText(
            c.text, [&] { ++done; }, false);
        EXPECT_EQ(done, 1) << c.text;
        const bool logged = std::find(lines.begin(), lines.end(), std::string(c.step)) != lines.end();
        EXPECT_EQ(logged, *c.step != '\0') << c.text;
    }
    engine::Log::MessageReceived().Remove(handle);
    // Not connected: a sync only runs its completion.
    int done = 0;
    cloud->Synchronize([&] { ++done; }, false);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(cloud->isProcessing);
}

}  // namespace
