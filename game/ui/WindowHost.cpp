/*
 * Assembles the window canvas: it loads the chrome template, points the controller's fields at the
 * template's nodes by path, attaches the resource counters and connects the back and home buttons.
 * The order matters: the UI classes are registered before the chrome is loaded, and the fields are
 * filled before Init, which works through them.
 */
#include "ui/WindowHost.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "ui/ResourcePanelCtrl.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/ShopWindowCtrl.h"

namespace WindowHost {

namespace {

// A panel missing from the chrome gets no counter; a panel without a CountText node gets one whose
// text pointer is null.
void Counter(engine::GameObject* chrome, const char* path, int resource) {
    engine::GameObject* panel = UIFind::Child(chrome, path);
    if (panel == nullptr) return;
    auto* counter = panel->AddComponent<ResourcePanelCtrl>();
    counter->resourceItemId = resource;
    counter->CountText = UIFind::Get<engine::Text>(panel, "CountText");
}

}  // namespace

engine::GameObject* Build() {
    if (WindowController::instance != nullptr) return WindowController::instance->GetGameObject();
    // An event system that already exists is used as it is, so the host does not add a second.
    if (engine::FindObjectOfType<engine::EventSystem>(true) == nullptr)
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    RegisterUIClasses();
    engine::GameObject* root = engine::GameObject::Create("WindowCanvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 10;
    engine::UITemplate::Result chrome = engine::UITemplate::Load("WindowChrome", root);
    if (!chrome.Ok()) {
        engine::Log::Error("Window host: the chrome template does not build; no windows can open");
        // The controller is not attached yet, so instance is still null and a later Build can try
        // again from the start.
        engine::Destroy(root);
        return nullptr;
    }
    engine::GameObject* c = chrome.root;
    auto* wc = root->AddComponent<WindowController>();
    // A node absent from the template leaves its field null, which the controller's SetActive
    // helper accepts.
    wc->BG = UIFind::Child(c, "BG");
    wc->Overlay = UIFind::Child(c, "Overlay");
    wc->PopupOverlay = UIFind::Child(c, "PopupOverlay");
    wc->BackButton = UIFind::Child(c, "BackButton");
    wc->HomeButton = UIFind::Child(c, "HomeButton");
    wc->showArrowback = UIFind::Child(c, "BackButton/ArrowIndicator");
    wc->ResourcePanel = UIFind::Get<engine::RectTransform>(c, "ResourcePanel");
    wc->CashResourcePanel = UIFind::Child(c, "ResourcePanel/CashResourcePanel");
    wc->CoinResourcePanel = UIFind::Child(c, "ResourcePanel/CoinResourcePanel");
    wc->FuelResourcePanel = UIFind::Child(c, "ResourcePanel/FuelResourcePanel");
    wc->TitleText = UIFind::Get<engine::Text>(c, "TitleText");
    Counter(c, "ResourcePanel/CashResourcePanel", ResourcePanelCtrl::kCash);
    Counter(c, "ResourcePanel/CoinResourcePanel", ResourcePanelCtrl::kCoins);
    Counter(c, "ResourcePanel/FuelResourcePanel", ResourcePanelCtrl::kFuel);
    // The handlers look the controller up at click time instead of capturing wc, so a click after
    // it is gone does nothing.
    if (auto* b = UIFind::Get<engine::Button>(c, "BackButton"))
        b->onClick.Add([] {
            if (WindowController::instance != nullptr) WindowController::instance->OnClickBackButton();
        });
    if (auto* b = UIFind::Get<engine::Button>(c, "HomeButton"))
        b->onClick.Add([] {
            if (WindowController::instance != nullptr) WindowController::instance->OnClickHomeButton();
        });
    root->AddComponent<IAPController>();
    wc->Init();
    engine::Log::Step("Window host built");
    return root;
}

}  // namespace WindowHost
