#include "ui/windows/MainMenuWindowCtrl.h"

#include "battle/BattleEvents.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"

void MainMenuWindowCtrl::Awake() {
    instance = this;
    _events.AddWhileInstance(ProgressEvents::OnChangePlayerProfile, this, [this] { RefreshPlayerProfile(); });
    _events.AddWhileInstance(BattleEvents::OnFuelChanged, this, [this] { RefreshFuel(); });
}

void MainMenuWindowCtrl::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}

void MainMenuWindowCtrl::RefreshFuel() {
    shownFuel = Utils::GetFuelCount();
}

void MainMenuWindowCtrl::RefreshPlayerProfile() {
    shownRank = Utils::GetCurrentRank();
}
