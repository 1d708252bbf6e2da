#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLoader.h"
#include "game/battle/BattleFixture.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/WindowController.h"

namespace windowstest {

// The battle fixture's main scene with a headless 1280 x 720 screen, the window manager on a
// canvas, the shipped window templates, and the pointer driven like a player's.
class WindowsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::Storage::SetFolders(folder.Path(), MUDFRONT_SOURCE_ASSETS_DIR);
        engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
        // The templates name the built UI art; loaded once per process (another suite may clear it).
        if (engine::UISprites::Find("ui_panel") == nullptr) engine::UISpriteLoader::LoadAll();
        engine::Input::Reset();
        engine::UIScreen::Reset();
        engine::Fonts::Reset();
        engine::UIScreen::SetSize(1280, 720);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        RegisterUIClasses();
        engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        wc = canvas->AddComponent<WindowController>();
        auto child = [&](const char* name) {
            engine::GameObject* o = engine::GameObject::Create(name, canvas);
            auto* rt = o->AddComponent<engine::RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            return o;
        };
        wc->Overlay = child("Overlay");
        wc->PopupOverlay = child("PopupOverlay");
        wc->BG = child("BG");
        wc->BackButton = child("BackButton");
        wc->HomeButton = child("HomeButton");
        wc->CoinResourcePanel = child("CoinResourcePanel");
        wc->Init();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::UIScreen::Reset();
        engine::Fonts::Reset();
        BattleTest::TearDown();
    }

    // The object at `path` under the window, failing the test when missing.
    static engine::GameObject* Part(const engine::Component* window, const std::string& path) {
        engine::GameObject* o = window != nullptr ? window->GetGameObject()->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A press and release at the middle of the object on screen.
    static void Tap(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        Step();  // lay out what the last step built
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::QueueMouseButton(0, true, p);
        Step();
        engine::Input::QueueMouseButton(0, false, p);
        Step();
    }
    // Taps a text field and types into it as a player would.
    static void Type(engine::GameObject* field, std::string_view text) {
        Tap(field);
        engine::Input::QueueText(text);
        Step();
    }
    static std::string TextOf(const engine::Component* window, const std::string& path) {
        engine::GameObject* o = Part(window, path);
        const engine::Text* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->GetText() : std::string("<no text>");
    }
    template <class T>
    static T* Open() {
        Step();
        for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
            if (auto* t = dynamic_cast<T*>(w)) return t;
        return nullptr;
    }

    WindowController* wc = nullptr;
};

}  // namespace windowstest
