#pragma once

#include <string>
#include <vector>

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

    virtual void ShowMainMenuWindow();
    virtual void ShowMissionLoadingWindow(int mission);
    // Opens the battle HUD.
    virtual void OnMissionLoaded() {}
    // Closes the battle HUD.
    virtual void OnMissionUnloaded() {}
    virtual void ShowResultWindow(bool /*victory*/) {}
    virtual void ShowCollectRewardsWindow();
    // The rank-up window (built with the battle's windows).
    virtual void ShowNewRankWindow(int /*rank*/) {}
    virtual void ShowOverlayMessageWindow(const std::string& /*message*/, float /*autoCloseTime*/) {}
    virtual void OnUnitReachedTrench(SceneItemBaseCtrl* /*unit*/) {}
    // A message window that closes by itself after `autoCloseTime` seconds of real time.
    virtual void ShowMessageWindow(const std::string& /*message*/, float /*autoCloseTime*/) {}
    // A line of the battle message log.
    virtual void ShowMessageLog(const std::string& /*message*/, LogColor /*color*/, bool /*topPriority*/) {}

    // ---- The meta-game's windows (main menu, missions, deck, shop, rewards, crates).
    void ShowMissionsWindow();
    void ShowLocationsWindow();
    void ShowDeckWindow(int mission);
    void ShowShopWindow(int shopSetId, std::vector<int> shopSets = {}, int itemFilter = -1);
    void ShowPurchaseItemWindow(int shopItemId);
    void ShowCrateOpenWindow(int crateId, int count);
    // Windows another part of the game builds: opened by their template name when it exists,
    // else the tap is logged and nothing opens.
    void ShowWindowByName(const std::string& windowPrefab, bool closesMenu);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
