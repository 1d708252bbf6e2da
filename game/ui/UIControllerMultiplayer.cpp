/*
 * Opens the multiplayer and local game windows with identical unqueued options, including
 * background, back and home buttons, so that only template and title differ. Without a window
 * manager neither opens.
 */
#include <memory>

#include "ui/UIController.h"
#include "ui/WindowController.h"

namespace {

std::shared_ptr<ClosableWindowOptions> Chrome(const char* title) {
    auto options = std::make_shared<ClosableWindowOptions>();
    options->noQueue = true;
    options->showBG = true;
    options->showBackButton = true;
    options->showHomeButton = true;
    options->title = title;
    return options;
}

}  // namespace

void UIController::ShowMultiplayerWindow() {
    if (WindowController::instance != nullptr)
        WindowController::instance->ShowWindow("MultiplayerWindow", Chrome("MULTIPLAYER"));
}

void UIController::ShowLocalGameWindow() {
    if (WindowController::instance != nullptr)
        WindowController::instance->ShowWindow("LocalGameWindow", Chrome("LOCAL MULTIPLAYER"));
}
