#include "services/AdController.h"

#include "battle/BattleEvents.h"
#include "services/RemoteConfigController.h"

void AdController::Awake() {
    instance = this;
    _events.AddWhileInstance(BattleEvents::OnVictoryDecided, this, [this](int mission) {
        if (mission >= RemoteConfigController::GetLong("GPS206_first_interstitial_level")) ShowInterstial();
    });
}

void AdController::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}
