#include "ui/UIController.h"

void UIController::Awake() { instance = this; }

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
