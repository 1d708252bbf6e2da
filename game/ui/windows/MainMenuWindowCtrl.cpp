#include "ui/windows/MainMenuWindowCtrl.h"

#include "progress/UtilsStore.h"

void MainMenuWindowCtrl::Awake() {
    instance = this;
}

void MainMenuWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MainMenuWindowCtrl::RefreshFuel() {
    shownFuel = Utils::GetFuelCount();
}

void MainMenuWindowCtrl::RefreshPlayerProfile() {
    shownRank = Utils::GetCurrentRank();
}
