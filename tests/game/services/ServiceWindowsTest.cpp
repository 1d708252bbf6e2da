#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/ConsentService.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLoader.h"
#include "game/progress/StoreFixture.h"
#include "presentation/SceneItemSpriteCtrl.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "services/AdPlaceholder.h"
#include "services/ConsentInitializer.h"
#include "services/DebugListener.h"
#include "services/LocalAdProvider.h"
#include "services/MediationController.h"
#include "services/PerformanceTestCtrl.h"
#include "services/PerformanceTestScene.h"
#include "services/RewardedOffers.h"
#include "services/ServiceWindows.h"
#include "support/PictureScreen.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/WindowController.h"

namespace {

constexpr float kTick = 0.05f;

// The shipped window templates on a canvas with a window manager, and the ad services.
class ServiceWindowsTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Storage::SetFolders(folder.Path(), MUDFRONT_SOURCE_ASSETS_DIR);
        engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
        engine::UIScreen::SetSize(1280, 720);
        engine::UISpriteLoader::LoadAll();
        RegisterUIClasses();
        AdPlaceholder::Reset();
        engine::AdMediation::SetCurrent(&provider);
        store = std::make_unique<LocalStore2>();
        engine::GameObject* ui = engine::GameObject::Create("UI");
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<engine::RectTransform>();
        windows = ui->AddComponent<WindowController>();
        windows->Overlay = Layer(ui, "Overlay");
        windows->PopupOverlay = Layer(ui, "PopupOverlay");
        windows->Init();
    }
    void TearDown() override {
        store.reset();
        engine::AdMediation::SetCurrent(nullptr);
        engine::ConsentService::SetCurrent(nullptr);
        AdPlaceholder::Reset();
        engine::UIScreen::Reset();
        engine::UISprites::Clear();
        StoreTest::TearDown();
    }
    static engine::GameObject* Layer(engine::GameObject* ui, const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, ui);
        o->AddComponent<engine::RectTransform>()->Stretch();
        return o;
    }
    void StartAds() {
        auto* object = engine::GameObject::Create("Ads");
        mediation = object->AddComponent<MediationController>();
        ads = object->AddComponent<AdController>();
        Step(3, kTick);
    }
    static void Press(const char* path) {
        ASSERT_NE(AdWindowCtrl::instance, nullptr);
        engine::GameObject* o = AdWindowCtrl::instance->GetGameObject()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->onClick.Raise();
    }

    static constexpr const char* kRewardedUnit = "0000000000000002";
    std::unique_ptr<LocalStore2> store;
    LocalAdProvider provider{kRewardedUnit};
    WindowController* windows = nullptr;
    MediationController* mediation = nullptr;
    AdController* ads = nullptr;
};

TEST_F(ServiceWindowsTest, ARewardedOfferPlaysTheAdWindowAndGrantsOnce) {
    StartAds();
    auto* offer = engine::GameObject::Create("ResultWindow")->AddComponent<NotEnoughCoinsStore>();
    const int coins = Utils::GetCoinCount();
    offer->OnClickWatchButton(false);
    ASSERT_TRUE(AdPlaceholder::IsOpen());
    EXPECT_TRUE(AdWindowCtrl::instance->FinishButton->ActiveSelf());
    Press("Panel/FinishButton");
    AdPlaceholder::Close(true);
    Step(2, kTick);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 15);
    EXPECT_FALSE(AdPlaceholder::IsOpen());
    EXPECT_EQ(AdWindowCtrl::instance, nullptr);
}

TEST_F(ServiceWindowsTest, AnAdWithoutCallbackClosesItselfAfterASecondAndItsCloseButtonWaits) {
    ASSERT_TRUE(AdPlaceholder::Open(nullptr));
    EXPECT_FALSE(AdWindowCtrl::instance->FinishButton->ActiveSelf());
    Press("Panel/CloseButton");
    EXPECT_TRUE(AdPlaceholder::IsOpen());
    Step(static_cast<int>(0.9f / kTick), kTick);
    EXPECT_TRUE(AdPlaceholder::IsOpen());
    Step(static_cast<int>(0.2f / kTick) + 1, kTick);
    EXPECT_FALSE(AdPlaceholder::IsOpen());

    // Left through its close button, a rewarded ad grants nothing.
    bool completed = true;
    ASSERT_TRUE(AdPlaceholder::Open([&](bool done) { completed = done; }));
    Press("Panel/CloseButton");
    EXPECT_FALSE(completed);
    EXPECT_FALSE(AdPlaceholder::IsOpen());
}

TEST_F(ServiceWindowsTest, TheConsentFormKeepsTheAnswer) {
    PrefsConsentService consent;
    engine::ConsentService::SetCurrent(&consent);
    auto* gated = engine::GameObject::Create("gated");
    gated->SetActive(false);
    engine::GameObject::Create("consent")->AddComponent<ConsentInitializer>()->gameObjects.push_back(gated);
    Step(2, kTick);
    ASSERT_EQ(windows->OpenWindows().size(), 1u);
    auto* form = dynamic_cast<ConsentWindowCtrl*>(windows->OpenWindows().front());
    ASSERT_NE(form, nullptr);
    form->GetGameObject()->Find("Panel/AcceptButton")->GetComponent<engine::Button>()->onClick.Raise();
    Step(1, kTick);
    EXPECT_TRUE(gated->ActiveSelf());
    EXPECT_TRUE(provider.IsPersonalised());
    EXPECT_EQ(engine::Prefs::GetInt(PrefsConsentService::kKey), 1);
    EXPECT_TRUE(windows->OpenWindows().empty());
}

TEST_F(ServiceWindowsTest, ThePerformanceTestSceneShowsTheChosenCopies) {
    engine::LogCapture log;
    PerformanceTestScene::Register();
    engine::SceneManager::LoadScene(PerformanceTestScene::kName);
    Step(2, kTick);
    auto* test = engine::FindObjectOfType<PerformanceTestCtrl>();
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->Items().size(), 1u);
    auto press = [test](const char* button) {
        engine::GameObject* o = test->GetGameObject()->Find(std::string("Buttons/") + button);
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->onClick.Raise();
        Step(1, kTick);
    };
    // Each copy draws the soldier's art, walking, in the kind chosen.
    press("Items100Button");
    ASSERT_EQ(test->Items().size(), 100u);
    for (const auto& item : test->Items()) {
        auto* renderer = item->GetComponentInChildren<engine::anim::ArmatureRenderer>();
        ASSERT_TRUE(renderer != nullptr && renderer->GetArmature() != nullptr);
        EXPECT_EQ(renderer->GetArmature()->CurrentAnimation(), "Run");
    }
    press("SpriteSheetButton");
    ASSERT_EQ(test->Items().size(), 100u);
    for (const auto& item : test->Items())
        EXPECT_FALSE(item->GetComponent<SceneItemSpriteCtrl>()->spriteGroup.spriteSets.empty());
    EXPECT_EQ(test->InfoText->GetText(), "100 sprite-sheet units");
    press("Items1Button");
    EXPECT_EQ(test->Container->ChildCount(), 1);

    press("TestButton");
    EXPECT_FLOAT_EQ(test->progress, 0.05f);
    EXPECT_EQ(test->comp->GetArmature()->CurrentAnimation(), "Run");
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

namespace {

// `make screens` sets MUDFRONT_SCREENS to a folder: the consent form, the ad window and the
// developers' console are written there as consent.png, ad.png and console.png.
TEST_F(ServiceWindowsTest, PicturesForScreens) {
    if (PictureScreen::Folder().empty()) GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    engine::UIScreen::Reset();
    PictureScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    engine::ImmediateGui::Install();
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color{0.29f, 0.25f, 0.19f, 1};

    ClosableWindowCtrl* form =
        ServiceWindows::Open(PrefsConsentService::kFormTemplate, std::make_shared<ClosableWindowOptions>());
    ASSERT_NE(form, nullptr);
    Step(2);
    PictureScreen::Write("consent.png");
    form->Close();

    ASSERT_TRUE(AdPlaceholder::Open([](bool) {}));
    Step(2);
    PictureScreen::Write("ad.png");
    AdPlaceholder::Close(false);
    Step(1);

    auto* console = engine::GameObject::Create("DebugListener")->AddComponent<DebugListener>();
    console->SetConsoleEnabled(true);
    console->SetShown(true);
    console->m_ShowTimestamps = false;
    engine::Log::Info("Start-up: configuration imported from assets/gameconfig.json");
    engine::Log::Info("Items loaded");
    engine::Log::Error("Consent update failed: no consent service");
    engine::Log::Info("NPC difficulty level: 7");
    console->HandleLog("A log line with its stack", "MainScene/SceneController.Victory\nMain.Update",
                       engine::LogType::Info);
    console->ToggleEntry(static_cast<int>(console->Messages().size()) - 1);
    Step(3);
    PictureScreen::Write("console.png");

    engine::ImmediateGui::Shutdown();
}

}  // namespace
