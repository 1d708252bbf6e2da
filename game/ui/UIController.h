#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "ui/EventSubscriptions.h"

class SceneItemBaseCtrl;
struct AlertWindowOptions;
struct PopupComponentOptions;
class TutorialArrowCtrl;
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
    virtual void OnMissionLoaded();
    // Closes the battle HUD.
    virtual void OnMissionUnloaded();
    virtual void ShowResultWindow(bool victory);
    virtual void ShowCollectRewardsWindow();
    virtual void ShowOverlayMessageWindow(const std::string& message, float autoCloseTime);
    virtual void OnUnitReachedTrench(SceneItemBaseCtrl* unit);
    // The multiplayer windows, opened by template name ("MultiplayerWindow", "LocalGameWindow").
    virtual void ShowMultiplayerWindow();
    virtual void ShowLocalGameWindow();
    // Closes the overlay message if it is open.
    virtual void CloseOverlayMessageWindow();
    // A message window that closes by itself after `autoCloseTime` seconds of real time.
    virtual void ShowMessageWindow(const std::string& message, float autoCloseTime);
    // A line of the battle message log.
    virtual void ShowMessageLog(const std::string& message, LogColor color, bool topPriority);

    // ---- The battle's windows (UIControllerBattle.cpp)
    void ShowGameOverlayWindow();
    // Nothing opens while a tutorial plays.
    void ShowPauseWindow();
    void ShowMultiplayerResultWindow(bool victory);
    void ShowAlertWindow(std::shared_ptr<AlertWindowOptions> options);
    void ShowAlertWindow(const std::string& title, const std::string& message,
                         const std::string& button1String, const std::string& button2String,
                         std::function<void()> button1Callback, std::function<void()> button2Callback,
                         bool enableCloseButton);
    // The card pauses the battle while it shows; `onClose` runs once it closed.
    void ShowTutorialWindow(const std::string& caption, const std::string& description,
                            const std::string& imageName, std::function<void()> onClose = {});
    // Opens after `delay` seconds of game time.
    void ShowTutorialMessageWindow(const std::string& message, float delay);
    void HideTutorialMessageWindow();
    void ShowTutorialArrow(engine::GameObject* target, float angle);
    void HideTutorialArrow();
    TutorialArrowCtrl* TutorialArrow() const;
    virtual void ShowNewRankWindow(int level);
    virtual void ShowBoosterPackPurchaseWindow(int itemId, std::function<void()> onSuccess);
    void ShowCompanyLogoWindow();
    // After a rank-up window's OK: the menu windows it touches refresh themselves.
    // The rank-up window's OK: the map and the deck close (they list what the rank unlocked only
    // when rebuilt); an open troops window is rebuilt in place, else the map opens afresh.
    virtual void AfterRankUp();
    // A reward collection still counting credits what it holds at once.
    void FinishRewardCollection();
    // A run-and-hit unit of the player stopped in a trench that had no order button yet.
    void OnTrenchActionButtonShown(int trenchIndex);

    // What the multiplayer layer (above this one) tells the battle's windows about its game;
    // unset: no game runs.
    struct QuickGameLink {
        std::function<bool()> isLocalWifi;
        std::function<bool()> isOpponentConnected;
        std::function<std::string()> playerName;
        std::function<std::string()> opponentName;
        std::function<void()> destroy;
        std::function<void()> restart;
    };
    static inline QuickGameLink quickGame;
    // The game's restart (`Main::Restart`), which the app layer above sets at start-up.
    static inline std::function<void(bool)> restartApp;
    bool IsLocalWifiGame() const { return quickGame.isLocalWifi && quickGame.isLocalWifi(); }
    bool IsOpponentConnected() const {
        return quickGame.isOpponentConnected && quickGame.isOpponentConnected();
    }

    // ---- The meta-game's windows (main menu, missions, deck, shop, rewards, crates).
    void ShowMissionsWindow();
    void ShowLocationsWindow();
    void ShowDeckWindow(int mission);
    void ShowShopWindow(int shopSetId, std::vector<int> shopSets = {}, int itemFilter = -1);
    void ShowPurchaseItemWindow(int shopItemId);
    void ShowCrateOpenWindow(int crateId, int count);

    // ---- The popup host and the lookups every screen uses (UIControllerHosts.cpp).
    // Host of the bubble popups and the full-screen blocker behind them.
    engine::GameObject* PopupOverlay = nullptr;
    engine::GameObject* PopupBlocker = nullptr;
    std::string PopupComponent = "PopupComponent";
    // An animated unit preview: the template showing the item.
    struct ArmatureUIPrefab {
        int itemId = 0;
        std::string prefab;
    };
    std::vector<ArmatureUIPrefab> ArmatureUIPrefabs;
    // The shop's card templates.
    std::vector<std::string> ShopItemPrefabs{"ShopItem", "ShopItemBonus", "ShopItemBoosterCombo",
                                             "ShopItemMapGallipoli", "ShopItemMapSomme"};
    std::vector<engine::Color> skinColors;

    // Shows the blocker and one popup; a popup already shown is closed first.
    void ShowPopup(const PopupComponentOptions& data);
    void HidePopup();
    // Null when nothing matches.
    static const engine::Sprite* GetSpriteByName(const std::string& name);
    const ArmatureUIPrefab* GetArmatureUIPrefabById(int id) const;
    const std::string* GetShopItemPrefabByName(const std::string& name) const;
    // White for a skin without a colour.
    engine::Color GetSkinColor(int skin) const;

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
