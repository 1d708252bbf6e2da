#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"
#include "engine/routine/Timers.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/EventSubscriptions.h"

class SceneItemBaseCtrl;
class BossHealthComponentCtrl;
class BoosterPackItemCtrl;
class ItemButtonCtrl;
class JoinedUserComponentCtrl;
class MoneyBonusItemTapPointCtrl;
class ProgressPanelCtrl;
class StageItemDragComponentCtrl;
struct StageItemDragComponenOptions;
class TrenchActionButtonCtrl;
class WindowBindings;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The battle HUD: the unit bar, the booster bar, the gas mask, both morale bars, the boss bar,
// the message log, pause, and the layer of widgets that sit over the battlefield. A new one opens
// for every mission; it only forwards the player's taps to the battle manager.
class GameOverlayWindowCtrl : public ClosableWindowCtrl {
public:
    static inline GameOverlayWindowCtrl* instance = nullptr;

    engine::GameObject* BottomContainer = nullptr;
    engine::GameObject* BottomContainerForCustomBattle = nullptr;
    engine::GameObject* CustomBattlePlayButton = nullptr;
    engine::GameObject* BoosterPacksPanel = nullptr;
    engine::GameObject* ActivedBoosterPacksPanel = nullptr;
    engine::GameObject* MiddleContainer = nullptr;
    engine::GameObject* TrenchActionButtonsContainer = nullptr;
    engine::GameObject* MessageLogContainer = nullptr;
    engine::GameObject* PauseButton = nullptr;
    engine::GameObject* FinishButton = nullptr;
    engine::GameObject* buttonMask = nullptr;
    engine::GameObject* BossScope = nullptr;
    engine::GameObject* TimeoutCatastropheOverlay = nullptr;
    engine::GameObject* TargetItem = nullptr;
    engine::Image* TargetItemImage = nullptr;
    engine::GameObject* RangeCircle = nullptr;
    engine::GameObject* RealPlayerIndicator = nullptr;
    engine::GameObject* CoinResourcePanel = nullptr;
    ProgressPanelCtrl* MoraleUser = nullptr;
    ProgressPanelCtrl* MoraleEnemy = nullptr;
    JoinedUserComponentCtrl* UserNamePlate = nullptr;
    JoinedUserComponentCtrl* OpponentNamePlate = nullptr;
    // The boss health bar of a boss battle; hidden otherwise.
    BossHealthComponentCtrl* bossHealthComponent = nullptr;

    std::vector<BoosterPackItemCtrl*> BoosterPackItems;
    // Booster id to the count the bar shows.
    std::map<int, int> boosterCounts;
    int totalMorale = 0;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;

    void OnMissionLoaded();
    void RefreshItemButtons();
    virtual void StartProgressForAllItemButtons();
    virtual void StartProgressForItemButton(int itemId);
    ItemButtonCtrl* GetItemButton(int id) const;
    const std::vector<ItemButtonCtrl*>& ItemButtons() const { return _itemButtons; }
    void DeactivateAllItemButtons(ItemButtonCtrl* filter);
    void LoadForTutorialSoldiersStep1();
    void ShowAll(bool isTrue);
    void ShowBottomContainer(bool isTrue);
    void RefreshBoosterPackItemsCount();
    virtual void RefreshBoosterPackButtons();
    virtual void RefreshMorale();
    void OnTimeout();
    void ShowBossScope();
    void ShowBossScope(bool isTrue);
    void ShowCoinResourcePanel(bool isTrue);
    void ShowDialogue(SceneItemBaseCtrl* target);
    MoneyBonusItemTapPointCtrl* CreateMoneyBonusItemTapPoint(SceneItemBaseCtrl* parent);
    virtual void ReadyDragAndDropUnit(int itemId);
    void OnUnitKilled(SceneItemBaseCtrl* unit);
    void ShowTutorialScope(bool) {}
    void ShowRagePointsResourcePanel(bool) {}
    void InitBoosterPackButtons() {}
    void ResetRangeCirclePosition() {}
    // A unit button was tapped and may act.
    void OnClickItemButton(ItemButtonCtrl* button);

    // Trench orders.
    void ShowTrenchActionButton(int trenchIndex);
    virtual void HideTrenchActionButton(int trenchIndex);
    TrenchActionButtonCtrl* GetTrenchActionButton(int trenchIndex) const;
    void RefreshTreanchActionButtons();
    void OnClickTrenchActionButton(int trenchIndex);
    void InitTrenchActionButtons();
    void ResetTrenchActionButtonPositions();

    // Targeting.
    virtual void OnArtilleryMode();
    virtual void OnExitArtilleryMode();
    void OnAircraftMode();
    void OnExitAircraftMode();
    void ShowTargetItem(bool isTrue, engine::Vector3 targettedPosition, bool allowedTargetItemPosition);
    // The battle's drag and targeting: the marker over a point, and its end.
    virtual void ShowTargetItem(engine::Vector3 position, bool allowed) {
        ShowTargetItem(true, position, allowed);
    }
    virtual void HideTargetItem() { ShowTargetItem(false, _targetItemTargettedPosition, true); }
    void ResetArtilleryTargetItemPosition();
    void ResetArtilleryRangeCirclePosition();

    // The camera moved: what sits over the battlefield follows it (may run twice per pan).
    void OnUpdateScenePan();

    // Bound to the template's buttons.
    void OnClickPauseButton();
    void OnClickExitGameButton();
    void OnClickFinishButton();
    void OnClickSpecialItemButton(int itemId);
    void OnClickSpecialItemModeExitButton();
    void OnClickCustomBattlePlayButton();

    // The custom-battle layout editor (no game flow opens it): handles that drag the trenches and
    // placed units along the field, a bar of the units it may place, and the start of its war.
    std::string StageItemDragComponent = "StageItemDragComponent";
    StageItemDragComponentCtrl* CreateTrenchDragComponentItem(int trenchIndex);
    StageItemDragComponentCtrl* CreateTrenchDragComponentItem(SceneItemBaseCtrl* inst);
    void LoadItemButtonsForCustomBattle();
    void StartCutomBattleWar();
    void AddSceneItemForCustomBattle(int itemId);
    std::vector<StageItemDragComponentCtrl*> StageItemDragComponents() const;

    // The anchored position on `MiddleContainer` over a world point (the main camera's view).
    engine::Vector2 WorldToMiddle(engine::Vector3 world) const;
    // Places a widget under `MiddleContainer` over a world point.
    void PlaceOver(engine::RectTransform* widget, engine::Vector3 world) const;
    // A screen point as an anchored position on `MiddleContainer`; false without a canvas.
    bool ScreenToMiddle(engine::Vector2 screen, engine::Vector2& out) const;
    // The world point under an anchored position on `MiddleContainer` (z 0).
    engine::Vector3 MiddleToWorld(engine::Vector2 anchored) const;

    static void Bind(WindowBindings& b, GameOverlayWindowCtrl* self);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void _LoadItemButtons();
    void _LoadBoosterPackButtons();
    StageItemDragComponentCtrl* _CreateDragComponent(const StageItemDragComponenOptions& options);
    void _Keys();

    EventSubscriptions _events;
    std::vector<ItemButtonCtrl*> _itemButtons;
    std::map<int, engine::Ref<TrenchActionButtonCtrl>> _trenchActionButtons;
    std::vector<engine::Ref<StageItemDragComponentCtrl>> _stageItemDragComponents;
    engine::Vector3 _targetItemTargettedPosition;
    bool _targetHidingRoutineRuns = false;
    engine::TimerHandle bossScopeTimer;
    bool _panSubscribed = false;
};

// One line of the battle message log.
class MessageLogItemCtrl : public UIBehaviour {
public:
    engine::Text* Text = nullptr;
    void SetMessage(const std::string& message, engine::Color color);
    void Remove();
    static void Bind(WindowBindings& b, MessageLogItemCtrl* self);
};
