#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "game/battle/BattleFixture.h"
#include "support/UiArt.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/TutorialScripts.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/MissionsWindowCtrl.h"

namespace hudtest {

// The battle fixture with the real UI facade, a window manager on a 1280 x 720 canvas, the event
// system and the UI art: a battle opens its HUD, and pointer events reach it as in the window.
class HudTest : public battletest::BattleTest {
protected:
    static void SetUpTestSuite() {
        battletest::BattleTest::SetUpTestSuite();
        uiart::Load();
    }
    static void TearDownTestSuite() { uiart::Unload(); }

    void SetUp() override {
        battletest::BattleTest::SetUp();
        RegisterUIClasses();
        engine::UIScreen::SetSize(1280, 720);
        engine::GameObject* root = engine::GameObject::Create("UI");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::EventSystem>();
        realUi = root->AddComponent<UIController>();
        wc = root->AddComponent<WindowController>();
        auto layer = [&](const char* name) {
            engine::GameObject* o = engine::GameObject::Create(name, root);
            o->AddComponent<engine::RectTransform>()->Stretch();
            return o;
        };
        wc->Overlay = layer("Overlay");
        wc->PopupOverlay = layer("PopupOverlay");
        wc->Init();
        tutorial = engine::GameObject::Create("TutorialController")->AddComponent<TutorialScripts>();
    }
    void TearDown() override {
        engine::UIScreen::Reset();
        battletest::BattleTest::TearDown();
    }

    // A returning player's battle of `mission` with its HUD open.
    GameOverlayWindowCtrl* Open(int mission, bool returning = true) {
        if (returning) store->MarkTutorialAsPlayed(112);
        manager->LoadCampaign(mission);
        FinishLoading();
        return GameOverlayWindowCtrl::instance;
    }
    // The mission-loading window ends the load (the battle starts and the HUD opens).
    void FinishLoading() {
        if (MissionLoadingWindowCtrl::instance != nullptr)
            RunUntil([] { return GameOverlayWindowCtrl::instance != nullptr; }, 5.0f);
        else
            manager->OnMissionLoaded();
        Step();
    }

    // The screen point at the centre of a UI object.
    engine::Vector2 ScreenPointOf(engine::GameObject* o) const {
        auto* rt = o->GetComponent<engine::RectTransform>();
        const engine::Rect r = rt->CanvasRect();
        return rt->GetCanvas()->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    // A mouse click there, through the input queue and the event system.
    void Click(engine::Vector2 screen) {
        engine::Input::QueueMouseMove(screen);
        engine::Input::QueueMouseButton(0, true, screen);
        Step();
        engine::Input::QueueMouseButton(0, false, screen);
        Step();
    }
    void Click(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        Click(ScreenPointOf(o));
    }
    void Key(engine::KeyCode key) {
        engine::Input::QueueKey(key, true);
        Step();
        engine::Input::QueueKey(key, false);
        Step();
    }
    // Runs frames of game time until `done` holds or `seconds` pass; whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::Canvas* canvas = nullptr;
    UIController* realUi = nullptr;
    WindowController* wc = nullptr;
    TutorialScripts* tutorial = nullptr;
};

}  // namespace hudtest
