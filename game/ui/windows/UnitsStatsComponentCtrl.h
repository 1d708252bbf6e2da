/*
 * Declares the stats component and the buttons of its list, which point at each other. The
 * component keeps references to its buttons, and each button finds the component above it and
 * hands clicks back to it. The component holds the selection, so a button only reports the click
 * and takes the tint it is given. Init has to come before use, since it sets the roster and loads
 * the list.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/UIBehaviour.h"
#include "ui/windows/ConfigurationItemComponentCtrl.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class UnitsStatsComponentCtrl;

// One item of the stats component's list.
class UnitItemButtonCtrl : public UIBehaviour {
public:
    int itemId = -1;
    // Holds a UnitsStatsComponentCtrl::Type as an int, because that nested enum cannot be named
    // before its class is defined below.
    int type = 0;
    // The choice made when the list was loaded; later clicks do not change it.
    bool selected = false;
    bool isLocked = false;
    engine::Color SelectedColor{0.80f, 0.86f, 0.52f, 1.0f};

    engine::Image* BG = nullptr;
    engine::Image* Thumb = nullptr;
    engine::GameObject* LockImage = nullptr;
    engine::GameObject* LevelPanel = nullptr;
    engine::Text* LevelText = nullptr;
    engine::GameObject* UpgradeNotification = nullptr;
    engine::GameObject* NewIndicator = nullptr;
    engine::Ref<UnitsStatsComponentCtrl> _parent;

    void SetData(const UIBehaviourOptions* data) override;
    void Refresh();
    void SetSelected(bool isTrue);
    void OnClickThis();

    static engine::UIBindings Bindings(UnitItemButtonCtrl* self);
};

// The list, details, stats and hire-or-upgrade action for one roster.
class UnitsStatsComponentCtrl : public UIBehaviour {
public:
    enum class Type { TROOP = 0, TRUCK = 1, BOOSTERS = 2, AIR_UNITS = 3 };
    static constexpr const char* UnitItemButton = "UnitItemButton";
    static constexpr const char* kNeedRank = "Need Player Rank ";

    Type type = Type::TROOP;
    // The item shown on the right, or -1 for none, in which case Refresh and the action button do
    // nothing.
    int _selectedItemId = -1;
    // The button that carries the tint, kept so that it can be cleared when another is chosen.
    engine::Ref<UnitItemButtonCtrl> _selectedItem;
    // Previews built so far, by item id; Init destroys them when the roster changes.
    std::map<int, engine::Ref<engine::GameObject>> _armatureUIPrefabMap;
    // The preview now switched on, remembered so that it can be hidden before the next one
    // appears.
    engine::Ref<engine::GameObject> _activedArmatureUIPrefab;

    engine::GameObject* DataList = nullptr;
    engine::Text* UnitNameText = nullptr;
    engine::Text* DescriptionText = nullptr;
    engine::Text* UnitLevelText = nullptr;
    engine::Text* LeftContainerTitleLabel = nullptr;
    engine::GameObject* ActionButtonPanel = nullptr;
    engine::Button* ActionButton = nullptr;
    engine::Text* ActionLabel = nullptr;
    engine::Image* ActionButtonBG = nullptr;
    engine::Color ActionButtonColorNormal = engine::Color::White();
    engine::Color ActionButtonColorHire{1.0f, 0.78f, 0.42f, 1.0f};
    engine::GameObject* CostItem = nullptr;
    engine::Image* CostIcon = nullptr;
    engine::Text* CostText = nullptr;
    engine::GameObject* NeedPlayerRankPanel = nullptr;
    engine::Text* NeedPlayerRankInfoLabel = nullptr;
    engine::Text* NeedPlayerRankInfoText = nullptr;
    engine::GameObject* UnlockedInfoPanel = nullptr;
    // The stat rows are added by Bindings and stay null when the template has no such child.
    ConfigurationItemComponentCtrl* DamageItem = nullptr;
    ConfigurationItemComponentCtrl* RangeItem = nullptr;
    ConfigurationItemComponentCtrl* HealthItem = nullptr;
    ConfigurationItemComponentCtrl* SpeedItem = nullptr;
    ConfigurationItemComponentCtrl* DurationItem = nullptr;
    engine::GameObject* LeftButton = nullptr;
    engine::GameObject* RightButton = nullptr;
    engine::GameObject* ArmatureUI = nullptr;
    engine::GameObject* ArmatureUIPrefabPlaceHolder = nullptr;

    // Whether the cost shown can be paid now.
    bool costAffordable = false;

    void Init(Type newType);
    void LoadItemButtons();
    void Refresh();
    void SelectItem(int itemId);
    // Called by clicks and also by a button that loads as selected.
    void SelectItem(UnitItemButtonCtrl* button);
    void OnClickUnitItemButton(UnitItemButtonCtrl* button);
    void OnClickActionButton();
    void OnClickLeftButton();
    void OnClickRightButton();
    void _SwitchTroopType();
    void ShowArmatureUIPrefab(int itemId);

    // The roster list of a type.
    static int RosterOf(Type type);

    static engine::UIBindings Bindings(UnitsStatsComponentCtrl* self);

private:
    void _ShowCost(int costType, int cost);
    void _RankPanel(int rank);
    // Refreshed together with the details; entries are tested before use because a button may be
    // gone.
    std::vector<engine::Ref<UnitItemButtonCtrl>> _buttons;
};
