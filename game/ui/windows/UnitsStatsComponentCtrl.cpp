/*
 * Fills the stats screen for one roster: a button list, the chosen item's texts, stat bars and
 * preview, and the action that hires or upgrades it. Bindings ties the fields to named children,
 * then Init sets the roster and loads the buttons. The first button selects itself through its
 * parent, which runs the component's Refresh, and later clicks go through the same SelectItem.
 * After a hire or upgrade that succeeds outside the mini window, Refresh runs again and reads the
 * levels and locks afresh. These steps share _selectedItemId, where -1 means nothing is chosen.
 */
#include "ui/windows/UnitsStatsComponentCtrl.h"

#include <algorithm>
#include <cmath>

#include "battle/SceneController.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/SceneItemPixelUIPrefabCtrl.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/UIController.h"
#include "ui/windows/DeckWindowCtrl.h"
#include "ui/windows/RewardGrant.h"
#include "ui/windows/TroopsWindowCtrl.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

constexpr int kGasMask = 68;
constexpr int kMaxBoosterLevel = 10;

void SetText(engine::Text* t, const std::string& s) {
    if (t != nullptr) t->SetText(s);
}
void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
// Without a store the level reads as 0, so Refresh offers level 1 as the next step.
int BoosterLevel(int id) {
    return LocalStore2::instance != nullptr ? LocalStore2::instance->GetBoosterLevel(id) : 0;
}
// Each booster id has its own level table, so a new booster needs its own case here. Any other id
// gives null, and Refresh then leaves the cost row hidden.
const Data::BoosterLevelItemData* BoosterLevelItem(int boosterId, int level) {
    if (Items::instance == nullptr) return nullptr;
    switch (boosterId) {
        case 106:
            return Items::instance->GetBooster2xProductionLevelItem(level);
        case 107:
            return Items::instance->GetBoosterShieldLevelItem(level);
        case 108:
            return Items::instance->GetBooster2XAttackLevelItem(level);
        default:
            return nullptr;
    }
}
// The size of the level list doubles as the top level: with 10 entries, a unit at level 9 can
// still go up and one at level 10 cannot. Without Items it is 0, which makes Refresh treat units
// as being at the top.
int UnitLevels() {
    return Items::instance != nullptr ? static_cast<int>(Items::instance->GetUnitLevels().size()) : 0;
}

}  // namespace

// ---------------------------------------------------------------- stat bar

void ConfigurationItemComponentCtrl::BindParts(engine::GameObject* root) {
    // Has to run before SetData, because the bar width measured at the end is what _SetProgress
    // scales by. A missing child leaves its pointer null, and the setters skip it.
    ProgressBar = root->Find("ProgressBar");
    auto rect = [root](const char* path) -> engine::RectTransform* {
        engine::GameObject* o = root->Find(path);
        return o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
    };
    ProgressFiller = rect("ProgressBar/ProgressFiller");
    ProgressFillerNextLevel = rect("ProgressBar/ProgressFillerNextLevel");
    if (engine::GameObject* t = root->Find("ValueText")) ValueText = t->GetComponent<engine::Text>();
    if (ProgressBar != nullptr)
        if (auto* rt = ProgressBar->GetComponent<engine::RectTransform>()) _barFullWidth = rt->sizeDelta.x;
}

// Sets the width as a share of the full bar: with a full width of 200, a fraction of 0.25 gives
// 50. The clamp keeps a fraction of 1.2 at 200, so a filler cannot run past its track.
void ConfigurationItemComponentCtrl::_SetProgress(engine::RectTransform* bar, float fraction) {
    if (bar != nullptr) bar->sizeDelta.x = std::clamp(fraction, 0.0f, 1.0f) * _barFullWidth;
}

void ConfigurationItemComponentCtrl::SetData(int itemId, Type type) {
    _type = type;
    const Data::SceneItemData* r =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    // An id with no scene item hides the whole row, so the previous item's value does not stay on
    // screen.
    if (r == nullptr) {
        GetGameObject()->SetActive(false);
        return;
    }
    // Duration does not depend on the item's level and has no fill to draw. The row is switched on
    // explicitly because an earlier item may have hidden it.
    if (type == Type::DURATION) {
        GetGameObject()->SetActive(true);
        SetText(ValueText, std::to_string(Data::Truncate(r->prepareTimeNew)) + "s");
        return;
    }
    _itemLevel = Utils::GetItemLevel(itemId);
    const int n = UnitLevels();
    // The same stat is read at three levels: the current one, the top one as the scale of the bar,
    // and the next one for the preview filler.
    const float v = Utils::GetLevelItemValue(*r, _itemLevel, false, type);
    const float vmax = Utils::GetLevelItemValue(*r, n, false, type);
    const float vnext = Utils::GetLevelItemValue(*r, _itemLevel + 1, false, type);
    // Range is shown scaled by ten, so 3.5 is shown from 35; the other stats keep one decimal, so
    // 12.34 reads 12.3. The bars below use the unscaled values.
    if (type == Type::RANGE) {
        SetText(ValueText, std::to_string(Data::Truncate(v * 10.0f)));
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        SetText(ValueText, buf);
    }
    // With 30 now, 36 at the next level and 120 at the top, the fillers take 0.25 and 0.3 of the
    // bar. A top value of zero or less gives empty fillers instead of a division by zero.
    _SetProgress(ProgressFiller, vmax > 0 ? v / vmax : 0.0f);
    _SetProgress(ProgressFillerNextLevel, vmax > 0 ? vnext / vmax : 0.0f);
    // A stat the item does not have, with a value of zero, hides its row.
    GetGameObject()->SetActive(v > 0);
}

// ---------------------------------------------------------------- list item

struct UnitItemButtonOptions : UIBehaviourOptions {
    bool selected = false;
    int type = 0;
};

// Copies what it needs out of the options, because LoadItemButtons passes a local that is gone
// after the call. Options of another kind are ignored.
void UnitItemButtonCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* o = dynamic_cast<const UnitItemButtonOptions*>(data);
    if (o == nullptr) return;
    itemId = o->id;
    type = o->type;
    selected = o->selected;
    Refresh();
    // The tint is reset before the selection below, since SelectItem paints the chosen button; the
    // other way round the reset would wipe the highlight.
    if (BG != nullptr) BG->color = engine::Color::White();
    // The lookup works because the button is loaded under the component's DataList. The parent
    // must be known before SelectItem can be called on it.
    _parent = GetGameObject()->GetComponentInParent<UnitsStatsComponentCtrl>();
    if (selected && _parent) _parent->SelectItem(this);
}

// Reads the item's state again each time, so the parent can call it after a hire or upgrade to
// update the marks. An unknown id returns early and leaves the pictures as they were.
void UnitItemButtonCtrl::Refresh() {
    int level = 0;
    if (type == static_cast<int>(UnitsStatsComponentCtrl::Type::BOOSTERS)) {
        const Data::BoosterPackItemData* pack =
            Items::instance != nullptr ? Items::instance->GetBoosterPackItem(itemId) : nullptr;
        if (pack == nullptr) return;
        // Boosters are never shown as locked, new or ready to upgrade, so those marks are cleared
        // here.
        isLocked = false;
        WindowWidgets::ShowSprite(Thumb, pack->spriteName);
        level = BoosterLevel(itemId);
        SetActive(NewIndicator, false);
        SetActive(UpgradeNotification, false);
    } else {
        const Data::SceneItemData* r =
            Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
        if (r == nullptr) return;
        isLocked = Utils::IsItemLocked(itemId);
        WindowWidgets::ShowSprite(Thumb, r->renderData.thumbName);
        level = Utils::GetItemLevel(itemId);
        const bool hired = Utils::IsTroopHired(itemId);
        // The two marks exclude each other: "new" needs an unlocked item not yet hired, while the
        // upgrade mark needs a hired one that is also in the upgrade list.
        SetActive(NewIndicator, !isLocked && !hired);
        const std::vector<int> up = Items::instance->GetUpgradeAvailableUnits();
        SetActive(UpgradeNotification, hired && std::find(up.begin(), up.end(), itemId) != up.end());
    }
    SetActive(LevelPanel, level > 0);
    SetText(LevelText, std::to_string(level));
    SetActive(LockImage, isLocked);
}

// Changes only the tint; which item is current is recorded by the parent in SelectItem.
void UnitItemButtonCtrl::SetSelected(bool isTrue) {
    if (BG != nullptr) BG->color = isTrue ? SelectedColor : engine::Color::White();
}

void UnitItemButtonCtrl::OnClickThis() {
    if (_parent) _parent->OnClickUnitItemButton(this);
}

// A null self returns an empty table at once, because the list below takes references to the
// fields of self.
engine::UIBindings UnitItemButtonCtrl::Bindings(UnitItemButtonCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Get("BG", self->BG)
        .Get("BG/Thumb", self->Thumb)
        .Obj("BG/LockImage", self->LockImage)
        .Obj("BG/LevelPanel", self->LevelPanel)
        .Get("BG/LevelPanel/LevelText", self->LevelText)
        .Obj("BG/UpgradeNotification", self->UpgradeNotification)
        .Obj("BG/NewIndicator", self->NewIndicator)
        .On("OnClickThis", [self] { self->OnClickThis(); });
    return b.Done();
}

// ---------------------------------------------------------------- stats component

int UnitsStatsComponentCtrl::RosterOf(Type t) {
    switch (t) {
        case Type::TROOP:
            return Data::Ids::GROUND_ROSTER;
        case Type::TRUCK:
            return Data::Ids::TRUCK_LIST;
        case Type::BOOSTERS:
            return Data::Ids::BATTLE_BOOSTERS;
        case Type::AIR_UNITS:
            return Data::Ids::AIR_ROSTER;
    }
    // Reached only by a value outside the enum, which then falls back to the ground roster.
    return Data::Ids::GROUND_ROSTER;
}

// Order matters here. The first button loaded selects itself and runs Refresh, which reads the
// type and may build a preview, so the type, the selection and the preview map must all be reset
// before LoadItemButtons. If the old id were kept, a first button with that same id would be
// ignored by SelectItem.
void UnitsStatsComponentCtrl::Init(Type newType) {
    _selectedItemId = -1;
    _selectedItem = nullptr;
    type = newType;
    // Previews belong to the roster being left, so their objects are destroyed before the map
    // forgets them. A reference may already be empty, hence the test.
    for (auto& [id, ref] : _armatureUIPrefabMap)
        if (engine::GameObject* o = ref.Get()) engine::Destroy(o, 0);
    _armatureUIPrefabMap.clear();
    _activedArmatureUIPrefab = nullptr;
    LoadItemButtons();
    SetActive(ArmatureUI, type == Type::TROOP || type == Type::AIR_UNITS);
    // Only the ground and air rosters switch into each other.
    SetActive(LeftButton, type == Type::TROOP || type == Type::AIR_UNITS);
    SetActive(RightButton, type == Type::TROOP || type == Type::AIR_UNITS);
    SetText(LeftContainerTitleLabel, type == Type::TROOP ? "TROOPS" : "AIR UNITS");
}

// Rebuilds the list from nothing: old references are dropped and old children destroyed before the
// new buttons are added. An unknown roster therefore leaves an empty list.
void UnitsStatsComponentCtrl::LoadItemButtons() {
    _buttons.clear();
    if (DataList == nullptr || Items::instance == nullptr) return;
    WindowWidgets::DestroyChildren(DataList);
    const Data::MarketItemData* roster = Items::instance->GetMarketItem(RosterOf(type));
    if (roster == nullptr) return;
    const std::vector<int> ids = roster->GetItems();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == kGasMask) continue;
        engine::UITemplate::Result r = engine::UITemplate::Load(UnitItemButton, DataList);
        // A template that fails to load ends the loop, since every entry uses the same one.
        if (!r.Ok()) return;
        auto* button = r.root->GetComponent<UnitItemButtonCtrl>();
        UnitItemButtonOptions o;
        o.id = ids[i];
        o.selected = i == 0;
        o.type = static_cast<int>(type);
        // The button is listed before SetData, because a selected button triggers Refresh from
        // inside that call and Refresh walks this list.
        _buttons.emplace_back(button);
        button->SetData(&o);
    }
}

// Choosing the item already shown does nothing, which saves a full refresh. The old button loses
// its tint before the new one is recorded, as _selectedItem is the only link to it.
void UnitsStatsComponentCtrl::SelectItem(UnitItemButtonCtrl* button) {
    if (button == nullptr || SceneController::instance == nullptr || button->itemId == _selectedItemId)
        return;
    if (UnitItemButtonCtrl* old = _selectedItem.Get()) old->SetSelected(false);
    button->SetSelected(true);
    _selectedItem = button;
    _selectedItemId = button->itemId;
    Refresh();
}

// Unlike the button version, this one refreshes even when the id is already selected. An id of -1
// is ignored.
void UnitsStatsComponentCtrl::SelectItem(int itemId) {
    if (itemId == -1) return;
    _selectedItemId = itemId;
    Refresh();
}

void UnitsStatsComponentCtrl::OnClickUnitItemButton(UnitItemButtonCtrl* button) {
    SelectItem(button);
}

// Affordability only sets the flag and the text colour. The action button stays usable when the
// cost cannot be paid, and OnClickActionButton acts on the result of the attempt.
void UnitsStatsComponentCtrl::_ShowCost(int costType, int cost) {
    SetActive(CostItem, true);
    costAffordable =
        SceneController::instance != nullptr && SceneController::instance->IsCostAvailable(costType, cost);
    WindowWidgets::ShowSprite(CostIcon, RewardGrant::IconOf(costType));
    if (CostText != nullptr) {
        CostText->SetText(std::to_string(cost));
        CostText->color = costAffordable ? engine::Color{1.0f, 0.97f, 0.86f, 1.0f}
                                         : engine::Color{0.93f, 0.42f, 0.32f, 1.0f};
    }
}

// Writes the texts only; Refresh decides at its end whether the panel is seen.
void UnitsStatsComponentCtrl::_RankPanel(int rank) {
    SetText(NeedPlayerRankInfoLabel, kNeedRank);
    SetText(NeedPlayerRankInfoText, std::to_string(rank));
}

// Redraws everything on the right from the selected id, and the list buttons as well, since a hire
// or upgrade can change their marks. Boosters take a shorter path with no ranks or hiring and
// return early.
void UnitsStatsComponentCtrl::Refresh() {
    if (_selectedItemId == -1) return;
    for (const auto& ref : _buttons)
        if (UnitItemButtonCtrl* b = ref.Get()) b->Refresh();
    // Both panels start hidden, so the early returns below leave neither showing the previous
    // item.
    SetActive(NeedPlayerRankPanel, false);
    SetActive(ActionButtonPanel, false);
    // The two arrays are matched by position, so a new stat has to be added at the same place in
    // both and counted in the loop.
    ConfigurationItemComponentCtrl* bars[] = {DamageItem, RangeItem, HealthItem, SpeedItem, DurationItem};
    const ConfigurationItemComponentCtrl::Type kinds[] = {
        ConfigurationItemComponentCtrl::Type::DAMAGE, ConfigurationItemComponentCtrl::Type::RANGE,
        ConfigurationItemComponentCtrl::Type::HEALTH, ConfigurationItemComponentCtrl::Type::SPEED,
        ConfigurationItemComponentCtrl::Type::DURATION};
    auto setBars = [&] {
        for (int i = 0; i < 5; ++i)
            if (bars[i] != nullptr) bars[i]->SetData(_selectedItemId, kinds[i]);
    };
    if (type == Type::BOOSTERS) {
        const Data::BoosterPackItemData* pack =
            Items::instance != nullptr ? Items::instance->GetBoosterPackItem(_selectedItemId) : nullptr;
        if (pack == nullptr) return;
        const int level = BoosterLevel(_selectedItemId);
        SetText(UnitNameText, pack->name);
        SetText(DescriptionText, pack->description);
        SetText(UnitLevelText, std::to_string(level));
        // At level 9 the price of level 10 is shown. At level 10 this block is skipped and the
        // action panel stays hidden from the reset above.
        if (level <= kMaxBoosterLevel - 1) {
            SetText(ActionLabel, "UPGRADE");
            if (ActionButtonBG != nullptr) ActionButtonBG->color = ActionButtonColorNormal;
            SetActive(CostItem, false);
            if (const Data::BoosterLevelItemData* next = BoosterLevelItem(_selectedItemId, level + 1))
                _ShowCost(next->cost.costType, next->cost.cost);
            if (ActionButton != nullptr) ActionButton->interactable = true;
            SetActive(ActionButtonPanel, true);
        }
        setBars();
        return;
    }
    const bool locked = Utils::IsItemLocked(_selectedItemId);
    const Data::SceneItemData* r =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(_selectedItemId) : nullptr;
    if (r == nullptr) return;
    const int level = Utils::GetItemLevel(_selectedItemId);
    SetText(UnitNameText, r->name);
    SetText(DescriptionText, r->description);
    const int n = UnitLevels();
    const bool hired = Utils::IsTroopHired(_selectedItemId);
    // Hiring needs only an unlocked item, while an upgrade also needs a next level and enough
    // player rank. Either one enables the button at the end.
    const bool canHire = !locked && !hired;
    bool upgradeAllowed = false;
    if (level < n) {
        SetText(ActionLabel, hired ? "UPGRADE" : "HIRE");
        if (ActionButtonBG != nullptr)
            ActionButtonBG->color = hired ? ActionButtonColorNormal : ActionButtonColorHire;
        // Hidden first, because _ShowCost turns it on again only when there is a price: the next
        // level's for a hired unit, the hire cost for the rest.
        SetActive(CostItem, false);
        const Data::UnitLevelItemData* next = Items::instance->GetUnitLevelItem(level + 1);
        if (hired && next != nullptr)
            _ShowCost(next->cost.costType, next->cost.cost);
        else if (!hired && r->hireCost)
            _ShowCost(r->hireCost->costType, r->hireCost->cost);
        // If the next level needs rank 5, a player at rank 5 may upgrade. A player at rank 4 gets
        // the rank text instead, and upgradeAllowed stays false.
        if (hired && next != nullptr) {
            const int rank = next->unlockRank;
            if (locked)
                _RankPanel(rank);
            else if (Utils::GetCurrentRank() >= rank)
                upgradeAllowed = true;
            else
                _RankPanel(rank);
        }
    } else {
        // At the top level nothing is left to buy.
        SetText(ActionLabel, "MAX LEVEL");
        SetActive(CostItem, false);
    }
    setBars();
    if (type == Type::TROOP || type == Type::AIR_UNITS) ShowArmatureUIPrefab(_selectedItemId);
    SetText(UnitLevelText, std::to_string(level));
    // Comes after the level check so that a locked item's own unlock rank replaces a rank written
    // there for its next level.
    if (locked) _RankPanel(r->unlockRank);
    // The rank panel is left out at the top level, where the upgrade is refused because nothing is
    // left to buy and not because of rank.
    SetActive(NeedPlayerRankPanel, !upgradeAllowed && !canHire && level < n);
    if (ActionButton != nullptr) ActionButton->interactable = upgradeAllowed || canHire;
    // The button's own tint is on its (clear) hit area; its face shows that it cannot be used.
    if (ActionButtonBG != nullptr && !(upgradeAllowed || canHire))
        ActionButtonBG->color = {0.55f, 0.55f, 0.52f, 1.0f};
    // A locked item shows no action at all, while a unit held back by rank or at its top level
    // keeps a greyed button.
    SetActive(ActionButtonPanel, !locked);
}

// Picks booster upgrade, hire or unit upgrade from the type and the hired state. If the controller
// returns false, nothing on screen is touched.
void UnitsStatsComponentCtrl::OnClickActionButton() {
    SceneController* sc = SceneController::instance;
    if (_selectedItemId == -1 || sc == nullptr) return;
    if (type == Type::BOOSTERS) {
        if (!sc->UpgradeBooster(_selectedItemId)) return;
    } else if (!Utils::IsTroopHired(_selectedItemId)) {
        if (!sc->HireTroop(_selectedItemId)) return;
        // The deck is changed before any deck window refreshes, otherwise that window would redraw
        // without the new unit.
        Utils::AddToDeck(_selectedItemId);
        if (auto* w = GetGameObject()->GetComponentInParent<TroopsWindowCtrl>();
            w != nullptr && w->isMiniWindow) {
            // The deck window behind shows the new hire.
            if (DeckWindowCtrl::instance != nullptr) DeckWindowCtrl::instance->Refresh();
            // The mini window closes after a hire, so the refresh of this panel below is skipped.
            w->Close();
            return;
        }
    } else if (!sc->UpgradeItem(_selectedItemId)) {
        return;
    }
    Refresh();
    if (DeckWindowCtrl::instance != nullptr) DeckWindowCtrl::instance->Refresh();
}

// Both arrows come here, as with two rosters left and right lead to the same place. Going through
// Init drops the selection and the previews of the roster being left.
void UnitsStatsComponentCtrl::_SwitchTroopType() {
    if (type == Type::TROOP)
        Init(Type::AIR_UNITS);
    else if (type == Type::AIR_UNITS)
        Init(Type::TROOP);
    else
        Init(type);
}
void UnitsStatsComponentCtrl::OnClickLeftButton() {
    _SwitchTroopType();
}
void UnitsStatsComponentCtrl::OnClickRightButton() {
    _SwitchTroopType();
}

// The unit's animated preview: the UI controller's preview list names its frame sheet, else the
// unit's drawing does; the unit's picture stands in while the sheet cannot draw.
void UnitsStatsComponentCtrl::ShowArmatureUIPrefab(int itemId) {
    // The old preview is hidden before anything can return early, so a unit without a preview does
    // not appear with another unit's picture.
    if (engine::GameObject* shown = _activedArmatureUIPrefab.Get()) shown->SetActive(false);
    if (ArmatureUIPrefabPlaceHolder == nullptr || Items::instance == nullptr) return;
    engine::GameObject* preview = nullptr;
    if (auto it = _armatureUIPrefabMap.find(itemId); it != _armatureUIPrefabMap.end())
        preview = it->second.Get();
    // Built on first use and kept by item id, so going back to a unit only switches its object on.
    // An empty reference counts as not built.
    if (preview == nullptr) {
        const Data::SceneItemData* r = Items::instance->GetSceneItemById(itemId);
        if (r == nullptr) return;
        const UIController::ArmatureUIPrefab* listed =
            UIController::instance != nullptr ? UIController::instance->GetArmatureUIPrefabById(itemId)
                                              : nullptr;
        const std::string sheet =
            listed != nullptr ? listed->prefab : SceneItemPixelUIPrefabCtrl::PreviewSheetFor(r->renderData);
        // With neither a sheet nor a thumbnail there is nothing to draw. Nothing is stored either,
        // so the next selection looks again.
        if (sheet.empty() && engine::UISprites::Find(r->renderData.thumbName) == nullptr) return;
        preview = SceneItemPixelUIPrefabCtrl::BuildPreview(itemId, sheet, ArmatureUIPrefabPlaceHolder);
        WindowWidgets::ShowSprite(preview->GetComponent<engine::Image>(), r->renderData.thumbName);
        _armatureUIPrefabMap[itemId] = preview;
    }
    preview->SetActive(true);
    _activedArmatureUIPrefab = preview;
}

// Besides filling the fields, this sets the state shown until Init and the first Refresh: no
// description and no preview area.
engine::UIBindings UnitsStatsComponentCtrl::Bindings(UnitsStatsComponentCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Obj("Left/DataList", self->DataList)
        .Get("Left/LeftContainerTitleLabel", self->LeftContainerTitleLabel)
        .Get("Right/UnitNameText", self->UnitNameText)
        .Get("Right/DescriptionText", self->DescriptionText)
        .Get("Right/UnitLevelText", self->UnitLevelText)
        .Obj("Right/ActionButtonPanel", self->ActionButtonPanel)
        .Get("Right/ActionButtonPanel/ActionButton", self->ActionButton)
        .Get("Right/ActionButtonPanel/ActionButton/ActionButtonBG", self->ActionButtonBG)
        .Get("Right/ActionButtonPanel/ActionButton/ActionLabel", self->ActionLabel)
        .Obj("Right/ActionButtonPanel/CostItem", self->CostItem)
        .Get("Right/ActionButtonPanel/CostItem/Icon", self->CostIcon)
        .Get("Right/ActionButtonPanel/CostItem/Count", self->CostText)
        .Obj("Right/NeedPlayerRankPanel", self->NeedPlayerRankPanel)
        .Get("Right/NeedPlayerRankPanel/NeedPlayerRankInfoLabel", self->NeedPlayerRankInfoLabel)
        .Get("Right/NeedPlayerRankPanel/NeedPlayerRankInfoText", self->NeedPlayerRankInfoText)
        .Obj("Right/UnlockedInfoPanel", self->UnlockedInfoPanel)
        .Obj("Left/LeftButton", self->LeftButton)
        .Obj("Left/RightButton", self->RightButton)
        .Obj("Right/ArmatureUI", self->ArmatureUI)
        .Obj("Right/ArmatureUI/ArmatureUIPrefabPlaceHolder", self->ArmatureUIPrefabPlaceHolder);
    const char* barPaths[] = {"Right/Stats/DamageItem", "Right/Stats/RangeItem", "Right/Stats/HealthItem",
                              "Right/Stats/SpeedItem", "Right/Stats/DurationItem"};
    // Matched by position with the paths above; each bar found is written straight into its field
    // through these pointers.
    ConfigurationItemComponentCtrl** bars[] = {&self->DamageItem, &self->RangeItem, &self->HealthItem,
                                               &self->SpeedItem, &self->DurationItem};
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* o = nullptr;
        b.Obj(barPaths[i], o);
        if (o == nullptr) continue;
        // The bar component is added here, then BindParts measures it at once so that it is ready
        // for SetData. A missing child leaves its field null, which Refresh allows for.
        auto* bar = o->AddComponent<ConfigurationItemComponentCtrl>();
        bar->BindParts(o);
        *bars[i] = bar;
    }
    // The handlers hold a plain pointer to the component, so they must not be called after it is
    // gone.
    b.On("OnClickActionButton", [self] { self->OnClickActionButton(); })
        .On("OnClickLeftButton", [self] { self->OnClickLeftButton(); })
        .On("OnClickRightButton", [self] { self->OnClickRightButton(); });
    SetActive(self->UnlockedInfoPanel, false);
    SetText(self->DescriptionText, "");
    SetActive(self->ArmatureUI, false);
    return b.Done();
}
