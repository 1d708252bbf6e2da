/*
 * Ties events raised by the progress store and the battle to the UI. Awake publishes the component
 * through the static instance pointer and fills one subscription set, whose handlers either
 * re-raise a count change on this object's own events or call one of its window openers. Most of
 * those openers are virtual, so a subclass receives the calls instead. OnDestroy drops the whole
 * set and then gives up the instance pointer.
 */
#include "ui/UIController.h"

#include "battle/SceneController.h"

#include "engine/core/GameObject.h"
#include "progress/ProgressEvents.h"

void UIController::Awake() {
    instance = this;
    // The store's count changes, re-raised for the resource counters.
    auto relay = [this](engine::Event<>& from, engine::Event<> UIController::*to) {
        // Captures the member pointer by value, because the lambda outlives both this call and
        // Awake.
        _events.AddWhileInstance(from, this, [this, to] {
            engine::Event<>& e = this->*to;
            if (e.HasListeners()) e.Raise();
        });
    };
    relay(ProgressEvents::OnChangeXPCount, &UIController::OnChangeXPCountEvent);
    relay(ProgressEvents::OnChangeCashCount, &UIController::OnChangeCashCountEvent);
    relay(ProgressEvents::OnChangeCoinCount, &UIController::OnChangeCoinCountEvent);
    relay(ProgressEvents::OnChangeFuelCount, &UIController::OnChangeFuelCountEvent);
    // Fuel has two sources, the store and the running battle, and both end in the same event, so a
    // fuel counter needs one subscription.
    relay(BattleEvents::OnFuelChanged, &UIController::OnChangeFuelCountEvent);

    _events.AddWhileInstance(BattleEvents::OnShowMainMenu, this, [this] { ShowMainMenuWindow(); });
    _events.AddWhileInstance(BattleEvents::OnMissionLoading, this,
                             [this](int mission) { ShowMissionLoadingWindow(mission); });
    _events.AddWhileInstance(BattleEvents::OnMissionLoaded, this, [this] { OnMissionLoaded(); });
    _events.AddWhileInstance(BattleEvents::OnMissionUnloaded, this, [this] { OnMissionUnloaded(); });
    _events.AddWhileInstance(BattleEvents::OnResult, this, [this](bool victory) {
        // A quick game of the multiplayer session ends with the multiplayer result.
        const SceneController* battle = SceneController::instance;
        // Without a scene controller the ordinary result window opens.
        if (battle != nullptr && battle->Mission().isQuickGame)
            ShowMultiplayerResultWindow(victory);
        else
            ShowResultWindow(victory);
    });
    _events.AddWhileInstance(BattleEvents::OnShowCollectRewards, this,
                             [this] { ShowCollectRewardsWindow(); });
    _events.AddWhileInstance(BattleEvents::OnMessage, this, [this](const std::string& text, float autoClose) {
        ShowMessageWindow(text, autoClose);
    });
    _events.AddWhileInstance(BattleEvents::OnMessageLog, this,
                             [this](const std::string& text, LogColor color, bool topPriority) {
                                 ShowMessageLog(text, color, topPriority);
                             });
    _events.AddWhileInstance(BattleEvents::OnLowCoins, this, [this] {
        // Checked when the event fires, so the panel may be assigned after Awake.
        if (LowCoinPanel != nullptr) LowCoinPanel->SetActive(true);
    });
    _events.AddWhileInstance(BattleEvents::OnUnitReachedTrench, this,
                             [this](SceneItemBaseCtrl* unit) { OnUnitReachedTrench(unit); });
}

void UIController::OnDestroy() {
    _events.Clear();
    // Leaves the pointer alone if another controller has already taken it over in its own Awake.
    if (instance == this) instance = nullptr;
}
