#include "ui/WindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <filesystem>
#include <fstream>
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;

// An animator double: records triggers; the test ends the "hide" animation by hand.
struct FakeAnimator : WindowAnimation {
    std::vector<std::string> triggers;
    void SetTrigger(const std::string& name) override { triggers.push_back(name); }
    void FinishHide() {
        if (onHideFinished) onHideFinished();
    }
};

struct TestWindow : ClosableWindowCtrl {
    int setOptionsCalls = 0;
    void SetOptions(std::shared_ptr<ClosableWindowOptions> o) override {
        ClosableWindowCtrl::SetOptions(std::move(o));
        ++setOptionsCalls;
    }
    // The base back and home open the main menu through the facade; here they only close.
    void OnClickBackButton() override { Close(); }
    void OnClickHomeButton() override { Close(); }
};

class WindowControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("UI");
        wc = root->AddComponent<WindowController>();
        auto child = [&](const char* name) { return GameObject::Create(name, root); };
        wc->Overlay = child("Overlay");
        wc->PopupOverlay = child("PopupOverlay");
        wc->BG = child("BG");
        wc->BackButton = child("BackButton");
        wc->HomeButton = child("HomeButton");
        wc->CoinResourcePanel = child("CoinResourcePanel");
        GameObject* title = child("TitleText");
        title->AddComponent<engine::RectTransform>();
        wc->TitleText = title->AddComponent<engine::Text>();
        wc->Init();
        engine::Templates::Register("Plain", [] {
            GameObject* o = GameObject::Create("Plain");
            o->AddComponent<TestWindow>();
            return o;
        });
    }

    static std::shared_ptr<ClosableWindowOptions> Opts(bool bg, bool back, bool home,
                                                       std::string singleton = "", bool over = false,
                                                       std::string title = "") {
        auto o = std::make_shared<ClosableWindowOptions>();
        o->noQueue = true;
        o->showBG = bg;
        o->showBackButton = back;
        o->showHomeButton = home;
        o->showCoinResourcePanel = true;
        o->singleton = std::move(singleton);
        o->isOverAnotherWindow = over;
        o->title = std::move(title);
        return o;
    }

    WindowController* wc = nullptr;
};

TEST_F(WindowControllerTest, StackFollowsBackAndHomeAndTheChromeFollowsTheOptions) {
    ClosableWindowCtrl* menu = wc->ShowWindow("Plain", Opts(true, true, false, "menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(wc->BG->ActiveSelf());
    EXPECT_TRUE(wc->BackButton->ActiveSelf());
    EXPECT_FALSE(wc->HomeButton->ActiveSelf());
    EXPECT_TRUE(wc->CoinResourcePanel->ActiveSelf());

    // Over another window: the chrome stays as it was, the window is not on the stack.
    ClosableWindowCtrl* alert = wc->ShowWindow("Plain", Opts(false, false, false, "", true));
    EXPECT_TRUE(wc->BG->ActiveSelf());
    EXPECT_TRUE(wc->BackButton->ActiveSelf());
    EXPECT_EQ(wc->ActivedWindows().size(), 1u);
    alert->Close();
    EXPECT_TRUE(wc->BackButton->ActiveSelf());

    ClosableWindowCtrl* settings = wc->ShowWindow("Plain", Opts(true, true, true, "", false, "SETTINGS"));
    EXPECT_EQ(wc->TitleText->GetText(), "SETTINGS");
    EXPECT_TRUE(wc->TitleText->GetGameObject()->ActiveSelf());
    ASSERT_EQ(wc->ActivedWindows().size(), 2u);
    EXPECT_EQ(wc->ActivedWindows().back().Get(), settings);

    // The shared back button acts on the top window; closing it hides the back button even
    // though the window below asked for one, and hides the title.
    wc->OnClickBackButton();
    Step();
    ASSERT_EQ(wc->ActivedWindows().size(), 1u);
    EXPECT_EQ(wc->ActivedWindows().back().Get(), menu);
    EXPECT_FALSE(wc->BackButton->ActiveSelf());
    EXPECT_FALSE(wc->TitleText->GetGameObject()->ActiveSelf());

    // The HUD (no flags) hides all the chrome; a home click with a top window that shows no home
    // button does nothing.
    auto hud = Opts(false, false, false);
    hud->showCoinResourcePanel = false;
    wc->ShowWindow("Plain", hud);
    EXPECT_FALSE(wc->BG->ActiveSelf());
    EXPECT_FALSE(wc->CoinResourcePanel->ActiveSelf());
    wc->OnClickHomeButton();
    EXPECT_TRUE(menu->IsActive());
}

TEST_F(WindowControllerTest, SingletonsAreReusedAndReshowingKeepsOneStackEntry) {
    ClosableWindowCtrl* a = wc->ShowWindow("Plain", Opts(true, true, false, "units"));
    ClosableWindowCtrl* b = wc->ShowWindow("Plain", Opts(true, true, false, "units"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(wc->ActivedWindows().size(), 1u);
    EXPECT_EQ(static_cast<TestWindow*>(a)->setOptionsCalls, 2);

    // Closed, a singleton is kept hidden and comes back as the same object.
    a->Close();
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(a->GetGameObject()->IsAlive());
    EXPECT_EQ(wc->ShowWindow("Plain", Opts(true, true, false, "units")), a);
    EXPECT_TRUE(a->IsActive());

    // Without a singleton name every opening is a new window, and a closed one is destroyed.
    ClosableWindowCtrl* c = wc->ShowWindow("Plain", Opts(false, false, false));
    ClosableWindowCtrl* d = wc->ShowWindow("Plain", Opts(false, false, false));
    EXPECT_NE(c, d);
    engine::Ref<GameObject> cObject = c->GetGameObject();
    c->Close();
    Step();
    EXPECT_FALSE(cObject);
}

TEST_F(WindowControllerTest, ClosingIsIdempotentAndAStaleHideEventLeavesAReopenedWindowOpen) {
    auto animator = std::make_shared<FakeAnimator>();
    engine::Templates::Register("Animated", [animator] {
        GameObject* o = GameObject::Create("Animated");
        o->AddComponent<TestWindow>()->WindowAnimator = animator;
        return o;
    });
    ClosableWindowCtrl* w = wc->ShowWindow("Animated", Opts(true, true, false, "anim"));
    ClosableWindowCtrl* below = wc->ShowWindow("Plain", Opts(true, true, false, "below"));
    w->MoveToTop();
    w->Close();
    w->Close();  // a second close fires no second "hide" and removes nothing more
    EXPECT_EQ(std::count(animator->triggers.begin(), animator->triggers.end(), "hide"), 1);
    ASSERT_EQ(wc->ActivedWindows().size(), 1u);
    EXPECT_EQ(wc->ActivedWindows().back().Get(), below);
    EXPECT_TRUE(w->IsActive());  // still on screen while the animation plays

    // Reopened before the animation ends: the late end-of-hide does not close it.
    EXPECT_EQ(wc->ShowWindow("Animated", Opts(true, true, false, "anim")), w);
    animator->FinishHide();
    EXPECT_TRUE(w->IsActive());
    w->Close();
    animator->FinishHide();
    EXPECT_FALSE(w->IsActive());
}

TEST_F(WindowControllerTest, CloseAllClosesWindowsWithoutBackOrHomeToo) {
    ClosableWindowCtrl* menu = wc->ShowWindow("Plain", Opts(true, true, false, "menu"));
    ClosableWindowCtrl* hud = wc->ShowWindow("Plain", Opts(false, false, false, "hud"));
    ClosableWindowCtrl* message = wc->ShowWindow("Plain", Opts(false, false, false, "", true));
    engine::Ref<GameObject> messageObject = message->GetGameObject();
    wc->CloseAllWindows();
    Step();
    EXPECT_TRUE(wc->ActivedWindows().empty());
    EXPECT_FALSE(menu->IsActive());
    EXPECT_FALSE(hud->IsActive());
    EXPECT_FALSE(messageObject);
    EXPECT_TRUE(wc->OpenWindows().empty());
}

TEST_F(WindowControllerTest, AMissingTemplateOpensNothingAndChangesNothing) {
    wc->ShowWindow("Plain", Opts(true, true, false, "menu"));
    EXPECT_EQ(wc->ShowWindow("", Opts(false, false, false)), nullptr);
    EXPECT_EQ(wc->ShowWindow("NoSuchWindow", Opts(false, false, false, "x")), nullptr);
    EXPECT_TRUE(wc->BG->ActiveSelf());
    EXPECT_TRUE(wc->BackButton->ActiveSelf());
    EXPECT_EQ(wc->OpenWindows().size(), 1u);
    // The missing singleton was not remembered: a later good template under that name opens.
    engine::Templates::Register("NoSuchWindow", [] {
        GameObject* o = GameObject::Create("Late");
        o->AddComponent<TestWindow>();
        return o;
    });
    EXPECT_NE(wc->ShowWindow("NoSuchWindow", Opts(false, false, false, "x")), nullptr);
}

TEST_F(WindowControllerTest, ReloadRebuildsOpenWindowsFromTheirDocuments) {
    engine::UIClasses::Register(
        "TestWindow", {[](GameObject* o) -> engine::Component* { return o->AddComponent<TestWindow>(); },
                       [](engine::Component*) { return engine::UIBindings{}; }});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mudfront-ui-reload";
    std::filesystem::create_directories(dir / "ui");
    auto write = [&](float width) {
        std::ofstream(dir / "ui" / "Tuned.json")
            << R"({"class": "TestWindow", "root": {"name": "Tuned", "rect": {"size": [)" << width
            << R"(, 100]}}})";
    };
    write(300);
    engine::Storage::SetFolders(dir, dir);
    ClosableWindowCtrl* w = wc->ShowWindow("Tuned", Opts(true, true, false, "tuned"));
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::RectTransform>()->sizeDelta.x, 300.0f);
    write(420);
    wc->ReloadTemplates();
    Step();
    ASSERT_EQ(wc->OpenWindows().size(), 1u);
    ClosableWindowCtrl* again = wc->OpenWindows().front();
    EXPECT_FLOAT_EQ(again->GetComponent<engine::RectTransform>()->sizeDelta.x, 420.0f);
    EXPECT_EQ(wc->ActivedWindows().size(), 1u);
    EXPECT_TRUE(wc->BackButton->ActiveSelf());
    // A document broken while tuning: logged, and that window stays closed; the game goes on.
    std::ofstream(dir / "ui" / "Tuned.json") << "{ not json";
    wc->ReloadTemplates();
    Step();
    EXPECT_TRUE(wc->OpenWindows().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
