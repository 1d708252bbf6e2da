#pragma once

#include <string>

#include "battle/BattleEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/EventSubscriptions.h"

class SceneItemBaseCtrl;
namespace engine {
class GameObject;
}

// The UI facade of the main scene, reached through `instance`. The windows arrive with the UI
// layer. It opens what the battle raises on BattleEvents; the openers are virtual so that a battle
// can be observed.
class UIController : public engine::Component {
public:
    static inline UIController* instance = nullptr;

    // A colour of the battle message log, components 0 to 1.
    using LogColor = BattleEvents::LogColor;

    // Shown when a coin price cannot be paid.
    engine::GameObject* LowCoinPanel = nullptr;

    // Raised by the progress store after the count is stored and saved.
    engine::Event<> OnChangeXPCountEvent;
    engine::Event<> OnChangeCashCountEvent;
    engine::Event<> OnChangeCoinCountEvent;
    engine::Event<> OnChangeFuelCountEvent;

    virtual void ShowMainMenuWindow() {}
    virtual void ShowMissionLoadingWindow(int /*mission*/) {}
    // Opens the battle HUD.
    virtual void OnMissionLoaded() {}
    // Closes the battle HUD.
    virtual void OnMissionUnloaded() {}
    virtual void ShowResultWindow(bool /*victory*/) {}
    virtual void ShowCollectRewardsWindow() {}
    virtual void ShowOverlayMessageWindow(const std::string& /*message*/, float /*autoCloseTime*/) {}
    virtual void OnUnitReachedTrench(SceneItemBaseCtrl* /*unit*/) {}
    // A message window that closes by itself after `autoCloseTime` seconds of real time.
    virtual void ShowMessageWindow(const std::string& /*message*/, float /*autoCloseTime*/) {}
    // A line of the battle message log.
    virtual void ShowMessageLog(const std::string& /*message*/, LogColor /*color*/, bool /*topPriority*/) {}

    // ---- Windows around the battles: custom battle, daily rewards, troops, truck, settings,
    // profile, feedback, rate, share, follow and other games.
    virtual void ShowCustomBattleWindow();
    virtual void ShowDailyRewardsWindow();
    virtual void ShowTroopsWindow(const std::string& fromWindow);
    virtual void ShowTroopsWindowMini(int itemId);
    virtual void ShowTruckWindow();
    virtual void ShowSettingsWindow();
    virtual void ShowFeedbackWindow();
    virtual void ShowProfileWindow();
    virtual void ShowLoginWindow();
    virtual void ShowRateAppWindow();
    virtual void ShowShareAppWindow();
    virtual void ShowSocialMediaWindow();
    virtual void ShowOtherGamesWindow(int otherGameId);
    virtual void ShowFuelRewardAdWindow();
    virtual void ShowPVPWindow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
