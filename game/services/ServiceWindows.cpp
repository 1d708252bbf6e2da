/*
 * Implements the ad window and the consent form, and opens such windows above whatever is showing.
 * Both windows report their outcome through a callback that runs at most once, guarded by a flag
 * that the closing path and OnDestroy share, so the waiting code gets an answer even if the window
 * is destroyed without being closed. Register makes the classes known by name and has to run
 * before templates that name them are loaded.
 */
#include "services/ServiceWindows.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/routine/Timers.h"
#include "engine/storage/Storage.h"
#include "services/PerformanceTestCtrl.h"
#include "ui/WindowController.h"

// ---- The ad window ----

void AdWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    // Taken before opts is moved on to the base class. Options of another type give null, which is
    // treated as having no callback.
    _options = std::dynamic_pointer_cast<AdWindowOptions>(opts);
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const bool hasCallback = _options != nullptr && _options->callback;
    if (FinishButton != nullptr) FinishButton->SetActive(hasCallback);
    // With nothing to grant there is no finish button, and the window closes itself after a
    // second.
    if (!hasCallback) {
        engine::Ref<AdWindowCtrl> self(this);
        engine::Timers::Register(
            1.0f,
            [self] {
                if (AdWindowCtrl* w = self.Get()) w->Close();
            },
            false, false, this);
    }
}

void AdWindowCtrl::OnClickFinishButton() {
    if (_options != nullptr && _options->callback) {
        // Once: a second press while the window closes grants nothing.
        std::function<void()> callback = std::move(_options->callback);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        _options->callback = nullptr;
        // Runs before Close, so the reward is granted before onClosed is reported.
        callback();
    }
    Close();
}

void AdWindowCtrl::OnClickCloseButton() {
    // Ignored without a callback, where the timer does the closing.
    if (_options != nullptr && _options->callback) Close();
}

void AdWindowCtrl::Close() {
    // Read before the base call, which may change it; a repeated Close then reports nothing.
    const bool wasClosing = isClosing;
    ClosableWindowCtrl::Close();
    if (wasClosing) return;
    if (!_closedReported) {
        _closedReported = true;
        if (std::function<void()> closed = std::move(onClosed)) closed();
    }
}

void AdWindowCtrl::OnDestroy() {
    // A newer ad window may have taken over the instance already.
    if (instance == this) instance = nullptr;
    if (!_closedReported) {
        _closedReported = true;
        if (std::function<void()> closed = std::move(onClosed)) closed();
    }
}

engine::UIBindings AdWindowCtrl::Bindings(AdWindowCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Panel/FinishButton", "Panel/CloseButton"};
    // Without a window, only the references and handler names are wanted, so the handlers are
    // empty.
    if (self == nullptr) {
        b.handlers["OnClickFinishButton"] = [] {};
        b.handlers["OnClickCloseButton"] = [] {};
        return b;
    }
    self->FinishButton = self->GetGameObject()->Find("Panel/FinishButton");
    b.handlers["OnClickFinishButton"] = [self] { self->OnClickFinishButton(); };
    b.handlers["OnClickCloseButton"] = [self] { self->OnClickCloseButton(); };
    return b;
}

// ---- The consent form ----

void ConsentWindowCtrl::OnClickAcceptButton() {
    _Answer(true);
}

void ConsentWindowCtrl::OnClickDeclineButton() {
    _Answer(false);
}

// Closing without a choice answers with no value, which is distinct from declining.
void ConsentWindowCtrl::Close() {
    _Answer(std::nullopt);
}

void ConsentWindowCtrl::LateUpdate() {
    // The battle and its tutorials open windows of their own meanwhile; the form stays on top.
    engine::GameObject* self = GetGameObject();
    // Moves the form only when something lies above it: with five children, index 4 is already the
    // top.
    if (const engine::GameObject* layer = self->Parent();
        layer != nullptr && self->GetSiblingIndex() != layer->ChildCount() - 1)
        self->SetAsLastSibling();
}

void ConsentWindowCtrl::OnDestroy() {
    if (_answered) return;
    _answered = true;
    if (auto answer = std::move(onAnswer)) answer(std::nullopt);
}

void ConsentWindowCtrl::_Answer(std::optional<bool> personalised) {
    if (_answered) return;
    // Set first, so that closing, destruction or the callback itself cannot answer again. The base
    // Close is called directly because this class's own Close would stop at the guard above.
    _answered = true;
    ClosableWindowCtrl::Close();
    if (auto answer = std::move(onAnswer)) answer(personalised);
}

engine::UIBindings ConsentWindowCtrl::Bindings(ConsentWindowCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Panel/Message", "Panel/AcceptButton", "Panel/DeclineButton"};
    if (self == nullptr) {
        b.handlers["OnClickAcceptButton"] = [] {};
        b.handlers["OnClickDeclineButton"] = [] {};
        return b;
    }
    b.handlers["OnClickAcceptButton"] = [self] { self->OnClickAcceptButton(); };
    b.handlers["OnClickDeclineButton"] = [self] { self->OnClickDeclineButton(); };
    return b;
}

// ---- Opening ----

namespace ServiceWindows {

// A window can come from a registered template or from a JSON asset under ui/.
bool CanOpen(const std::string& templateName) {
    if (WindowController::instance == nullptr) return false;
    return engine::Templates::Has(templateName) ||
           engine::Storage::AssetExists("ui/" + templateName + ".json");
}

ClosableWindowCtrl* Open(const std::string& templateName, std::shared_ptr<ClosableWindowOptions> options) {
    if (!CanOpen(templateName)) return nullptr;
    // Options must not be null once CanOpen has passed; the flags are written into the caller's
    // own object.
    options->noQueue = true;
    options->isOverAnotherWindow = true;
    options->popupOverlay = true;
    return WindowController::instance->ShowWindow(templateName, std::move(options));
}

void Register() {
    engine::UIClasses::RegisterComponent<AdWindowCtrl>("AdWindowCtrl");
    engine::UIClasses::RegisterComponent<ConsentWindowCtrl>("ConsentWindowCtrl");
    engine::UIClasses::RegisterComponent<PerformanceTestCtrl>("PerformanceTestCtrl");
}

}  // namespace ServiceWindows
