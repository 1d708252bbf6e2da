/*
 * Runs the life of the UI windows: a request is queued or shown at once, an instance is built or a
 * singleton reused, and the shared chrome is set from the window's options. _open lists the shown
 * windows, _activedWindows those with a back or home button, whose last entry receives the clicks,
 * and _templateOf remembers the template behind each. Closing has two halves: _RemoveObject hides
 * or destroys the object, and CloseWindowActions switches the chrome off.
 */
#include "ui/WindowController.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIInstance.h"

namespace {

void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

bool Has(const std::vector<engine::Ref<ClosableWindowCtrl>>& list, const ClosableWindowCtrl* w) {
    return std::any_of(list.begin(), list.end(), [w](const auto& r) { return r.Get() == w; });
}

// Also drops entries whose window is gone, so each erase clears out dead references.
void Erase(std::vector<engine::Ref<ClosableWindowCtrl>>& list, const ClosableWindowCtrl* w) {
    std::erase_if(list, [w](const auto& r) { return r.Get() == nullptr || r.Get() == w; });
}

}  // namespace

void WindowController::Awake() {
    instance = this;
}

void WindowController::Update() {
    if (__Config::IsDevelopment() && engine::Input::GetKeyDown(engine::KeyCode::F5)) ReloadTemplates();
}

// Works in two passes: the first takes down each window that can be reloaded and notes its name
// and options, the second shows them again in their opening order.
void WindowController::ReloadTemplates() {
    struct Reopen {
        std::string name;
        std::shared_ptr<ClosableWindowOptions> options;
    };
    std::vector<Reopen> reopen;
    for (ClosableWindowCtrl* w : OpenWindows()) {
        auto it = _templateOf.find(w);
        // A template registered in code has no document to read again, and a window without
        // options could not be reopened, so both stay as they are.
        if (it == _templateOf.end() || engine::Templates::Has(it->second) || w->options == nullptr) continue;
        reopen.push_back({it->second, w->options});
        // Without this the reopening could find the old instance under its key and show that
        // instead of building a new one.
        if (!w->options->singleton.empty()) _singletons.erase(w->options->singleton);
        Erase(_activedWindows, w);
        Erase(_open, w);
        _templateOf.erase(w);
        engine::Destroy(w->GetGameObject());
    }
    for (const Reopen& r : reopen) {
        engine::Log::Info("Reloading window template \"" + r.name + "\"");
        // Goes straight to _ShowWindow, so a reload adds nothing to the queue.
        _ShowWindow(r.name, r.options);
    }
}

void WindowController::OnDestroy() {
    // The check keeps a controller that is destroyed late from clearing the pointer of a newer
    // one.
    if (instance == this) instance = nullptr;
}

void WindowController::Init() {
    _activedWindows.clear();
    SetActive(Overlay, true);
    SetActive(BG, false);
    SetActive(BackButton, false);
    SetActive(HomeButton, false);
    SetActive(CashResourcePanel, false);
    ShowCoinResourcePanel(false);
    SetActive(FuelResourcePanel, false);
    if (TitleText != nullptr) TitleText->GetGameObject()->SetActive(false);
}

void WindowController::SetBGActive(bool active) {
    SetActive(BG, active);
}

ClosableWindowCtrl* WindowController::ShowWindow(const std::string& windowPrefab,
                                                 std::shared_ptr<ClosableWindowOptions> options) {
    if (options == nullptr || !options->noQueue) {
        _windows.push_back({windowPrefab, options});
        if (_windows.size() != 1) return nullptr;
        // _ShowWindow reads the options without a null check, so missing ones become defaults
        // here.
        if (options == nullptr) options = std::make_shared<ClosableWindowOptions>();
    }
    return _ShowWindow(windowPrefab, std::move(options));
}

// Returns the live singleton for the options' key, switched on again, or builds a new window. The
// key is options.singleton and not the template name, so two templates with one key share the
// instance that was built first.
ClosableWindowCtrl* WindowController::_GetWindowInstance(const std::string& windowPrefab,
                                                         const ClosableWindowOptions& options) {
    engine::GameObject* layer = options.popupOverlay ? PopupOverlay : Overlay;
    if (!options.singleton.empty()) {
        auto it = _singletons.find(options.singleton);
        if (it != _singletons.end())
            if (engine::GameObject* o = it->second.Get()) {
                o->SetActive(true);
                return o->GetComponent<ClosableWindowCtrl>();
            }
    }
    engine::GameObject* o = UIInstance::Create(windowPrefab, layer);
    if (o == nullptr) return nullptr;
    auto* window = o->GetComponent<ClosableWindowCtrl>();
    if (window == nullptr) {
        engine::Log::Error("Window template \"" + windowPrefab + "\" has no window class at its root");
        engine::Destroy(o);
        return nullptr;
    }
    // Stored only after the window class was found, so a template that failed is not kept for
    // reuse.
    if (!options.singleton.empty()) _singletons[options.singleton] = o;
    return window;
}

ClosableWindowCtrl* WindowController::_ShowWindow(const std::string& windowPrefab,
                                                  std::shared_ptr<ClosableWindowOptions> options) {
    if (windowPrefab.empty()) {
        engine::Log::Error("ShowWindow: no window template given");
        return nullptr;
    }
    // The instance first: a template that cannot be built leaves the chrome as it was.
    ClosableWindowCtrl* window = _GetWindowInstance(windowPrefab, *options);
    if (window == nullptr) {
        engine::Log::Error("ShowWindow: window \"" + windowPrefab + "\" does not open");
        return nullptr;
    }
    // A window over another one leaves the background and the buttons as the window beneath set
    // them.
    if (!options->isOverAnotherWindow) {
        SetActive(BG, options->showBG);
        SetActive(BackButton, options->showBackButton);
        SetActive(HomeButton, options->showHomeButton);
        ShowCoinResourcePanel(options->showCoinResourcePanel);
    } else {
        // Passing the panel's present state keeps its visibility while still letting the call
        // place the resource bar.
        ShowCoinResourcePanel(CoinResourcePanel != nullptr && CoinResourcePanel->ActiveSelf());
    }
    if (!options->title.empty() && TitleText != nullptr) {
        TitleText->GetGameObject()->SetActive(true);
        TitleText->SetText(options->title);
    }
    const bool stacked = options->showBackButton || options->showHomeButton;
    window->SetOptions(options);
    // A window reshown while already on the stack keeps its one entry, moved to the top.
    Erase(_activedWindows, window);
    if (stacked) _activedWindows.push_back(window);
    // The same move to the end as above, so OpenWindows lists a reshown window last.
    Erase(_open, window);
    _open.push_back(window);
    _templateOf[window] = windowPrefab;
    return window;
}

// Hides the window when it is the singleton stored under its key, so the next show can reuse it,
// and destroys it otherwise.
void WindowController::_RemoveObject(ClosableWindowCtrl* window) {
    Erase(_open, window);
    engine::GameObject* o = window->GetGameObject();
    const ClosableWindowOptions* opts = window->options.get();
    if (opts != nullptr && !opts->singleton.empty()) {
        auto it = _singletons.find(opts->singleton);
        if (it != _singletons.end() && it->second.Get() == o) {
            o->SetActive(false);
            return;
        }
    }
    engine::Destroy(o);
}

void WindowController::CloseWindow(ClosableWindowCtrl* window) {
    if (window == nullptr) return;
    _RemoveObject(window);
    CloseWindowActions(window);
}

// Does nothing unless isClosing is set, so a stray call leaves an open window in place.
void WindowController::CloseWindowEvent(ClosableWindowCtrl* window) {
    if (window == nullptr || !window->isClosing) return;
    _RemoveObject(window);
}

void WindowController::CloseWindowActions(ClosableWindowCtrl* window) {
    if (window == nullptr || window->options == nullptr) return;
    const ClosableWindowOptions& o = *window->options;
    // Only what this window's options asked for is switched off: with showBG and showBackButton
    // set, those two go and the home button is left alone.
    if (!o.isOverAnotherWindow) {
        if (o.showBG) SetActive(BG, false);
        if (o.showBackButton) SetActive(BackButton, false);
        if (o.showHomeButton) SetActive(HomeButton, false);
    }
    if (!o.title.empty() && TitleText != nullptr) TitleText->GetGameObject()->SetActive(false);
    if (o.showBackButton || o.showHomeButton) Erase(_activedWindows, window);
    // A window with an animator stays in _open until _RemoveObject takes it out.
    if (!window->WindowAnimator) Erase(_open, window);
}

// Only the top of the stack gets the click, and only when it has a back action and its options
// show the button. showArrowback is hidden even when nothing else happens.
void WindowController::OnClickBackButton() {
    SetActive(showArrowback, false);
    if (_activedWindows.empty()) return;
    ClosableWindowCtrl* top = _activedWindows.back().Get();
    if (top == nullptr || !top->backButtonAction || top->options == nullptr || !top->options->showBackButton)
        return;
    top->backButtonAction();
}

void WindowController::OnClickHomeButton() {
    // When the top window shows no home button the click ends here; it does not reach the windows
    // beneath.
    if (_activedWindows.empty()) return;
    ClosableWindowCtrl* top = _activedWindows.back().Get();
    if (top == nullptr || !top->homeButtonAction || top->options == nullptr || !top->options->showHomeButton)
        return;
    top->homeButtonAction();
}

void WindowController::CloseAllWindows() {
    // The stack in its order first, then every other open window.
    std::vector<engine::Ref<ClosableWindowCtrl>> all = _activedWindows;
    for (const auto& w : _open)
        if (!Has(all, w.Get())) all.push_back(w);
    // The loop walks a copy, so a Close that edits either list cannot upset it.
    for (const auto& w : all)
        if (ClosableWindowCtrl* c = w.Get(); c != nullptr && c->IsActive()) c->Close();
    _activedWindows.clear();
}

// The bar is placed for both values of isTrue, provided a SceneController exists.
void WindowController::ShowCoinResourcePanel(bool isTrue) {
    SetActive(CoinResourcePanel, isTrue);
    // The battle's top bar sits lower while a mission runs.
    if (ResourcePanel != nullptr && SceneController::instance != nullptr)
        ResourcePanel->anchoredPosition = {314, -95};
}

std::vector<ClosableWindowCtrl*> WindowController::OpenWindows() const {
    std::vector<ClosableWindowCtrl*> out;
    for (const auto& w : _open)
        if (ClosableWindowCtrl* c = w.Get()) out.push_back(c);
    return out;
}
