/*
 * Runs a window's life from opening to removal. SetOptions stores the options, wires the buttons
 * and starts the "show" animation; Close marks the window as closing and either plays "hide" or
 * goes straight to the window manager. With an animator, the manager's last step comes through
 * CloseEvent when "hide" ends.
 */
#include "ui/ClosableWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"

void ClosableWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    options = std::move(opts);
    // The lambda calls the virtual method, so a derived window's own back handling is used.
    backButtonAction = [this] { OnClickBackButton(); };
    homeButtonAction = [this] { OnClickHomeButton(); };
    if (WindowAnimator) {
        WindowAnimator->onHideFinished = [this] { CloseEvent(); };
        WindowAnimator->SetTrigger("show");
    }
    // Clearing the flag lets a reopened window be closed again.
    isClosing = false;
}

void ClosableWindowCtrl::Close() {
    if (isClosing) return;
    isClosing = true;
    WindowController* wc = WindowController::instance;
    if (WindowAnimator) {
        WindowAnimator->SetTrigger("hide");
        // The manager is told at once that closing has begun, while the window itself stays until
        // the animation ends.
        if (wc != nullptr) wc->CloseWindowActions(this);
        return;
    }
    if (wc != nullptr) wc->CloseWindow(this);
}

void ClosableWindowCtrl::CloseEvent() {
    if (!isClosing) return;
    if (WindowController::instance != nullptr) WindowController::instance->CloseWindowEvent(this);
}

void ClosableWindowCtrl::Hide() {
    // The background is touched only by windows that asked for it, so hiding another window leaves
    // it as it is.
    if (options && options->showBG && WindowController::instance != nullptr)
        WindowController::instance->SetBGActive(false);
    GetGameObject()->SetActive(false);
}

void ClosableWindowCtrl::Unhide() {
    if (options && options->showBG && WindowController::instance != nullptr)
        WindowController::instance->SetBGActive(true);
    GetGameObject()->SetActive(true);
}

void ClosableWindowCtrl::OnClickHomeButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

void ClosableWindowCtrl::OnClickBackButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

bool ClosableWindowCtrl::IsActive() const {
    const engine::GameObject* o = GetGameObject();
    return o != nullptr && o->IsAlive() && o->ActiveSelf();
}

void ClosableWindowCtrl::MoveToTop() {
    GetGameObject()->SetAsLastSibling();
}
