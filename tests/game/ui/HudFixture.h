#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <vector>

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
    // A returning player's battle of `mission` with `units` unlocked and in the deck, HUD open.
    GameOverlayWindowCtrl* OpenWith(int mission, std::initializer_list<int> units) {
        for (int id : units)
            battletest::Edit(Items::instance->GetSceneItemById(id)).unlockRank = 0;
        store->MarkTutorialAsPlayed(112);
        manager->LoadCampaign(mission);
        std::vector<int>& deck = manager->selectedTroops;
        for (int id : units)
            if (std::find(deck.begin(), deck.end(), id) == deck.end()) deck.push_back(id);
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
    // A mouse drag between two screen points through the input queue: first just past the drag
    // threshold (where the drag begins), then to `to` in `steps` moves.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        engine::Input::QueueMouseMove(from);
        engine::Input::QueueMouseButton(0, true, from);
        Step();
        const engine::Vector2 d{to.x - from.x, to.y - from.y};
        const float length = std::max(d.Magnitude(), 1e-3f);
        const float nudge = engine::Input::dragThreshold / length;
        const engine::Vector2 start{from.x + d.x * nudge, from.y + d.y * nudge};
        engine::Input::QueueMouseMove(start);
        Step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::QueueMouseMove({start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t});
            Step();
        }
        engine::Input::QueueMouseButton(0, false, to);
        Step();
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
