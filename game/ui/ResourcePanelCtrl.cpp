#include "ui/ResourcePanelCtrl.h"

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
    if (battle == nullptr || ui == nullptr) return;
    Refresh();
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
    if (_followed != nullptr) _handle = _followed->Add([this] { Refresh(); }, this);
}

void ResourcePanelCtrl::OnDestroy() {
    // Whatever the resource, the event it follows forgets it (the facades may already be gone).
    if (_followed != nullptr && (UIController::instance != nullptr || SceneController::instance != nullptr))
        _followed->Remove(_handle);
    _followed = nullptr;
}

void ResourcePanelCtrl::Refresh() {
    engine::Log::Info("refresh");
    SceneController* battle = SceneController::instance;
    switch (resourceItemId) {
        case kCoins:
            SetCount(Utils::GetCoinCount());
            if (Progress != nullptr) Progress->SetProgress(0.0f);
            break;
        case kCash:
            SetCount(Utils::GetCashCount());
            if (Progress != nullptr) Progress->SetProgress(0.0f);
            break;
        case kFuel:
            SetCount(Utils::GetFuelCount());
            break;
        case kCourage:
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
