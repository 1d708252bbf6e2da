#include "services/AnalyticsController.h"

#include "battle/BattleEvents.h"

void AnalyticsController::Awake() {
    instance = this;
    _events.AddWhileInstance(BattleEvents::OnTrack, this, [](const std::string& name) { Track(name); });
}

void AnalyticsController::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}
