/*
 * Keeps a counter text in step with the resource chosen by resourceItemId. Start shows the present
 * count and subscribes Refresh to that resource's change event, held by UIController or, for
 * courage and rage, by SceneController. The events carry no value, so Refresh reads the count
 * again: coins, cash and fuel through Utils, courage and rage from the scene. OnDestroy ends the
 * subscription.
 */
#include "ui/ResourcePanelCtrl.h"

#include <set>
#include <string>

#include "battle/SceneController.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "progress/UtilsStore.h"
#include "ui/ProgressPanelCtrl.h"
#include "ui/UIController.h"

void ResourcePanelCtrl::Start() {
    SceneController* battle = SceneController::instance;
    UIController* ui = UIController::instance;
    // Both controllers must exist by now: if either is missing, the panel neither shows a count
    // nor follows an event.
    if (battle == nullptr || ui == nullptr) return;
    Refresh();
    // The event is picked once, so resourceItemId has to be set before Start. A later change would
    // alter what Refresh reads but not the event that triggers it.
    switch (resourceItemId) {
        case kCash:
            _followed = &ui->OnChangeCashCountEvent;
            break;
        case kCoins:
            _followed = &ui->OnChangeCoinCountEvent;
            break;
        case kFuel:
            _followed = &ui->OnChangeFuelCountEvent;
            break;
        case kXP:
            _followed = &ui->OnChangeXPCountEvent;
            break;
        case kCourage:
            _followed = &battle->OnChangeCouragePointsCountEvent;
            break;
        case kRage:
            _followed = &battle->OnChangeRagePointsEvent;
            break;
        default:
            break;
    }
    // The callback holds a raw `this`, so the handle is kept for OnDestroy to remove it.
    if (_followed != nullptr) _handle = _followed->Add([this] { Refresh(); }, this);
}

void ResourcePanelCtrl::OnDestroy() {
    // Whatever the resource, the event it follows forgets it (the facades may already be gone).
    if (_followed != nullptr && (UIController::instance != nullptr || SceneController::instance != nullptr))
        _followed->Remove(_handle);
    _followed = nullptr;
}

namespace {

// A stored count below zero is shown as 0 and logged once per resource; the store keeps its value.
int Shown(int count, int resource) {
    if (count >= 0) return count;
    static std::set<int> logged;
    // insert reports true only for an id not yet in the set, which lasts as long as the program. A
    // count of -3 for resource 148 is logged, a later -7 is shown as 0 without a message.
    if (logged.insert(resource).second)
        engine::Log::Warning("Resource " + std::to_string(resource) + ": stored count " +
                             std::to_string(count) + " is below zero; showing 0");
    return 0;
}

}  // namespace

void ResourcePanelCtrl::Refresh() {
    engine::Log::Info("refresh");
    SceneController* battle = SceneController::instance;
    switch (resourceItemId) {
        case kCoins:
            SetCount(Shown(Utils::GetCoinCount(), kCoins));
            // Coins and cash empty an attached bar; the other resources leave it as it is.
            if (Progress != nullptr) Progress->SetProgress(0.0f);
            break;
        case kCash:
            SetCount(Shown(Utils::GetCashCount(), kCash));
            if (Progress != nullptr) Progress->SetProgress(0.0f);
            break;
        case kFuel:
            SetCount(Shown(Utils::GetFuelCount(), kFuel));
            break;
        case kCourage:
            // Without a scene the text keeps its last value.
            if (battle != nullptr) SetCount(battle->GetCurrentCouragePoints());
            break;
        case kRage:
            if (battle != nullptr) SetCount(battle->GetCurrentRagePoints());
            break;
        default:
            break;
    }
}

void ResourcePanelCtrl::SetCount(int count) {
    engine::Log::Info("setcount");
    if (CountText != nullptr) CountText->SetText(std::to_string(count));
}
