/*
 * Runs the in-battle overlay: the bars of unit and booster buttons, morale, trench orders,
 * targeting marks, and the handles for laying out a custom battle. Bind fills the fields from the
 * template, Awake subscribes to battle events, SetOptions builds the bars for the chosen deck, and
 * OnMissionLoaded then sets the morale scale and clears old trench buttons. From there battle
 * events and clicks drive it: events end in Refresh or Show methods, while clicks and keys go to
 * SceneController and are mostly followed by RefreshItemButtons. World-anchored widgets live under
 * MiddleContainer and are placed through WorldToMiddle again on each camera pan. A small message
 * line widget that can remove itself closes the code.
 */
#include "ui/windows/GameOverlayWindowCtrl.h"

#include "battle/AIController.h"
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/Enums.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "data/ShopRecords.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "presentation/CameraController.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "ui/ProgressPanelCtrl.h"
#include "ui/ResourcePanelCtrl.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/BossHealthComponentCtrl.h"
#include "ui/windows/HudWidgets.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/StageItemDragComponentCtrl.h"
#include "ui/windows/TrenchActionButtonCtrl.h"
#include "ui/windows/WindowBindings.h"

namespace {

engine::GameObject* BuildWidget(const char* name, engine::GameObject* parent) {
    engine::UITemplate::Result r = engine::UITemplate::Load(name, parent);
    return r.root;
}

// A widget template's controller under `parent`; null (and nothing left behind) when the template
// is missing or does not carry that controller.
template <class T>
T* BuildWidgetOf(const char* name, engine::GameObject* parent) {
    // Load may give no root, and a root may lack the wanted controller. The second case destroys
    // the built object, so a caller that gets null has nothing to tidy up.
    engine::GameObject* o = BuildWidget(name, parent);
    T* c = o != nullptr ? o->GetComponent<T>() : nullptr;
    if (c == nullptr && o != nullptr) engine::Destroy(o);
    return c;
}

// A unit button of `itemId` under `parent`, set up.
ItemButtonCtrl* BuildItemButton(int itemId, engine::GameObject* parent) {
    auto* button = BuildWidgetOf<ItemButtonCtrl>("ItemButton", parent);
    if (button == nullptr) return nullptr;
    // The id goes in before Init, so set-up runs on a button that already knows its unit.
    button->itemId = itemId;
    button->Init();
    return button;
}

void DestroyChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    // Taking child 0 until none is left avoids skipping siblings as indexes shift. The loop ends
    // because a destroyed child leaves its parent at once; a delayed removal would keep ChildCount
    // above zero for good.
    while (parent->ChildCount() > 0)
        engine::Destroy(parent->GetChild(0));
}

// Returns a copy, and an empty one when the item store or the list is missing, so callers can loop
// over the result without checks.
std::vector<int> ListItems(int listId) {
    if (Items::instance == nullptr) return {};
    const Data::MarketItemData* list = Items::instance->GetMarketItem(listId);
    return list != nullptr ? list->GetItems() : std::vector<int>{};
}

}  // namespace

void GameOverlayWindowCtrl::Bind(WindowBindings& b, GameOverlayWindowCtrl* self) {
    // With a null self the lookups still need fields to write into, so they fill this local
    // object, which is dropped at the end. The steps that add components or touch self directly
    // are skipped in that case.
    GameOverlayWindowCtrl dummy;
    GameOverlayWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Obj("BottomContainer", s.BottomContainer);
    b.Obj("BottomContainerForCustomBattle", s.BottomContainerForCustomBattle);
    b.Obj("CustomBattlePlayButton", s.CustomBattlePlayButton);
    b.Obj("BoosterPacksPanel", s.BoosterPacksPanel);
    b.Obj("ActivedBoosterPacksPanel", s.ActivedBoosterPacksPanel);
    b.Obj("MiddleContainer", s.MiddleContainer);
    b.Obj("MiddleContainer/TrenchActionButtonsContainer", s.TrenchActionButtonsContainer);
    b.Obj("MessageLogContainer", s.MessageLogContainer);
    b.Obj("TopContainer/PauseButton", s.PauseButton);
    b.Obj("TopContainer/FinishButton", s.FinishButton);
    b.Obj("buttonMask", s.buttonMask);
    b.Obj("BossScope", s.BossScope);
    b.Obj("TimeoutCatastropheOverlay", s.TimeoutCatastropheOverlay);
    b.Obj("MiddleContainer/TargetItem", s.TargetItem);
    b.Ref("MiddleContainer/TargetItem/Image", s.TargetItemImage);
    b.Obj("MiddleContainer/RangeCircle", s.RangeCircle);
    b.Obj("TopContainer/RealPlayerIndicator", s.RealPlayerIndicator);
    b.Obj("TopContainer/CoinResourcePanel", s.CoinResourcePanel);
    b.Child("TopContainer/BossHealthComponent", s.bossHealthComponent);
    b.Child("TopContainer/UserNamePlate", s.UserNamePlate);
    b.Child("TopContainer/OpponentNamePlate", s.OpponentNamePlate);
    // The battle's two currencies, each following its own change event.
    engine::GameObject* courage = nullptr;
    engine::GameObject* rage = nullptr;
    b.Obj("TopContainer/CourageResourcePanel", courage);
    b.Obj("TopContainer/RagePointsResourcePanel", rage);
    // These lookups reuse the variables of the two above, so from here courage and rage mean the
    // Count labels. The panels themselves are reached through Parent() below.
    b.Obj("TopContainer/CourageResourcePanel/Count", courage);
    b.Obj("TopContainer/RagePointsResourcePanel/Count", rage);
    if (self != nullptr) {
        for (auto [count, id] :
             {std::pair{courage, ResourcePanelCtrl::kCourage}, std::pair{rage, ResourcePanelCtrl::kRage}}) {
            if (count == nullptr) continue;
            // The controller sits on the panel, not on the label, and is told which currency to
            // follow and which Text to write.
            auto* panel = count->Parent()->AddComponent<ResourcePanelCtrl>();
            panel->resourceItemId = id;
            panel->CountText = count->GetComponent<engine::Text>();
        }
    }
    engine::GameObject* user = nullptr;
    engine::GameObject* enemy = nullptr;
    // As with the currencies, the second lookup overwrites the first: user and enemy end up as the
    // Fill objects, and bar() climbs back to the frame through Parent().
    b.Obj("TopContainer/MoraleUser", user);
    b.Obj("TopContainer/MoraleUser/Fill", user);
    b.Obj("TopContainer/MoraleEnemy", enemy);
    b.Obj("TopContainer/MoraleEnemy/Fill", enemy);
    if (self != nullptr) {
        // The morale bars fill from their own side towards the middle.
        auto bar = [](engine::GameObject* fill) -> ProgressPanelCtrl* {
            if (fill == nullptr || fill->Parent() == nullptr) return nullptr;
            engine::GameObject* frame = fill->Parent();
            auto* p = frame->GetComponent<ProgressPanelCtrl>();
            // An existing panel controller on the frame is reused, so binding does not put a
            // second one beside it.
            if (p == nullptr) p = frame->AddComponent<ProgressPanelCtrl>();
            p->ProgressFiller = fill->GetComponent<engine::RectTransform>();
            // The full width is read from the template while the fill still has its designed size.
            // Reading it after progress had changed the fill would record a shortened bar as full.
            if (p->ProgressFiller != nullptr) p->fillerFullWidth = p->ProgressFiller->sizeDelta.x;
            return p;
        };
        self->MoraleUser = bar(user);
        self->MoraleEnemy = bar(enemy);
    }
    // The handlers capture self as it is, so after a pass with a null self they must not be
    // invoked.
    b.On("OnClickPauseButton", [self] { self->OnClickPauseButton(); });
    b.On("OnClickExitGameButton", [self] { self->OnClickExitGameButton(); });
    b.On("OnClickFinishButton", [self] { self->OnClickFinishButton(); });
    b.On("OnClickMaskButton",
         [self] { self->OnClickSpecialItemButton(static_cast<int>(Data::SceneItemIDs::MASK)); });
    b.On("OnClickSpecialItemModeExitButton", [self] { self->OnClickSpecialItemModeExitButton(); });
    b.On("OnClickCustomBattlePlayButton", [self] { self->OnClickCustomBattlePlayButton(); });
}

void GameOverlayWindowCtrl::Awake() {
    // Set before the subscriptions, which are tied to this object being the current instance.
    instance = this;
    using E = BattleEvents;
    _events.AddWhileInstance(ProgressEvents::OnChangeBoosterCounts, this,
                             [this] { RefreshBoosterPackItemsCount(); });
    _events.AddWhileInstance(E::OnCloseHud, this, [this] { Close(); });
    _events.AddWhileInstance(E::OnAllUnitButtonsCooldown, this, [this] { StartProgressForAllItemButtons(); });
    _events.AddWhileInstance(E::OnUnitButtonCooldown, this,
                             [this](int id) { StartProgressForItemButton(id); });
    _events.AddWhileInstance(E::OnReadyDragAndDropUnit, this, [this](int id) { ReadyDragAndDropUnit(id); });
    _events.AddWhileInstance(E::OnShowTarget, this,
                             [this](engine::Vector3 at, bool allowed) { ShowTargetItem(at, allowed); });
    _events.AddWhileInstance(E::OnHideTarget, this, [this] { HideTargetItem(); });
    _events.AddWhileInstance(E::OnArtilleryMode, this, [this] { OnArtilleryMode(); });
    _events.AddWhileInstance(E::OnExitArtilleryMode, this, [this] { OnExitArtilleryMode(); });
    _events.AddWhileInstance(E::OnAircraftMode, this, [this] { OnAircraftMode(); });
    _events.AddWhileInstance(E::OnExitAircraftMode, this, [this] { OnExitAircraftMode(); });
    _events.AddWhileInstance(E::OnResetArtilleryRange, this, [this] { ResetArtilleryRangeCirclePosition(); });
    _events.AddWhileInstance(E::OnBoosterButtonsChanged, this, [this] { RefreshBoosterPackButtons(); });
    _events.AddWhileInstance(E::OnUserUnitKilled, this,
                             [this](SceneItemBaseCtrl* unit) { OnUnitKilled(unit); });
    _events.AddWhileInstance(E::OnMoraleChanged, this, [this] { RefreshMorale(); });
    _events.AddWhileInstance(E::OnTrenchButtonsChanged, this, [this] { RefreshTreanchActionButtons(); });
    _events.AddWhileInstance(E::OnHideTrenchActionButton, this, [this](int t) { HideTrenchActionButton(t); });
    _events.AddWhileInstance(E::OnBossArrived, this, [this](SceneItemBaseCtrl* boss) {
        if (bossHealthComponent != nullptr) bossHealthComponent->SetData(boss);
    });
    _events.AddWhileInstance(E::OnBossHealthChanged, this, [this] {
        if (bossHealthComponent != nullptr) bossHealthComponent->Refresh();
    });
    // Courage and rage move the buttons' affordability only through their state; the cost label is
    // refreshed with the state.
    if (SceneController* sc = SceneController::instance)
        _events.AddWhileInstance(sc->OnChangeCouragePointsCountEvent, this, [this] { RefreshItemButtons(); });
}

// The pan event belongs to CameraController and is not held in _events, so it is removed by owner
// separately. The instance pointer is cleared only if it still names this object, because a newer
// overlay may already have taken it over.
void GameOverlayWindowCtrl::OnDestroy() {
    _events.Clear();
    if (CameraController::instance != nullptr) CameraController::instance->OnUpdateScenePan.RemoveOwner(this);
    if (instance == this) instance = nullptr;
}

// Sets the overlay up for the current battle. The deck bar is built whatever the battle's state,
// but the booster panel only if the war has already started. Multiplayer swaps the pause button
// for the two name plates.
void GameOverlayWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    SceneController* sc = SceneController::instance;
    const bool multiplayer = sc != nullptr && sc->isOnMultiplayerMode;
    if (RealPlayerIndicator != nullptr) RealPlayerIndicator->SetActive(false);
    if (UserNamePlate != nullptr) UserNamePlate->GetGameObject()->SetActive(multiplayer);
    if (OpponentNamePlate != nullptr) OpponentNamePlate->GetGameObject()->SetActive(multiplayer);
    if (PauseButton != nullptr) PauseButton->SetActive(!multiplayer);
    _LoadItemButtons();
    if (sc != nullptr && sc->warStarted) _LoadBoosterPackButtons();
    // _panSubscribed keeps a second SetOptions call from adding the handler twice, which would
    // place every widget twice per pan. Close resets the flag along with the subscription.
    if (CameraController::instance != nullptr && !_panSubscribed) {
        CameraController::instance->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); }, this);
        _panSubscribed = true;
    }
    // The button behind this wins the battle outright, so it shows in development builds alone.
    if (FinishButton != nullptr) FinishButton->SetActive(__Config::IsDevelopment());
    if (bossHealthComponent != nullptr)
        bossHealthComponent->GetGameObject()->SetActive(sc != nullptr && sc->Mission().currentMissionType ==
                                                                             Data::MissionType::BOSSES);
    if (BossScope != nullptr) BossScope->SetActive(false);
    if (BottomContainer != nullptr) BottomContainer->SetActive(true);
    if (BottomContainerForCustomBattle != nullptr) BottomContainerForCustomBattle->SetActive(false);
    if (CustomBattlePlayButton != nullptr) CustomBattlePlayButton->SetActive(false);
    if (AdController::instance != nullptr) engine::Log::Info("sha6");
}

// The pan handler and the instance pointer go first, so neither outlives the window on either
// path. A window that was given options closes through the window base class; one without options
// or without a window controller destroys its own object.
void GameOverlayWindowCtrl::Close() {
    if (CameraController::instance != nullptr) CameraController::instance->OnUpdateScenePan.RemoveOwner(this);
    _panSubscribed = false;
    if (instance == this) instance = nullptr;
    if (WindowController::instance != nullptr && options != nullptr) {
        ClosableWindowCtrl::Close();
        return;
    }
    engine::Destroy(GetGameObject());
}

// Prepares the overlay for a fresh mission. totalMorale has to be taken from the user's morale
// before RefreshMorale runs, because it is the divisor for both bars.
void GameOverlayWindowCtrl::OnMissionLoaded() {
    InitTrenchActionButtons();
    if (TargetItem != nullptr) TargetItem->SetActive(false);
    if (TimeoutCatastropheOverlay != nullptr) TimeoutCatastropheOverlay->SetActive(false);
    if (SceneController::instance != nullptr) totalMorale = SceneController::instance->Mission().moraleUser;
    RefreshMorale();
    RefreshItemButtons();
}

// Rebuilds the unit bar from the selected troops. Buttons follow roster order, ground units before
// air units, and not the order in which the deck was picked; a deck id found in neither roster
// gets no button.
void GameOverlayWindowCtrl::_LoadItemButtons() {
    DestroyChildren(BottomContainer);
    // The list holds plain pointers to the buttons just destroyed, so it is emptied before the
    // early return below can leave it behind.
    _itemButtons.clear();
    if (BottomContainer == nullptr || SceneController::instance == nullptr) return;
    const std::vector<int>& deck = SceneController::instance->selectedTroops;
    auto inDeck = [&deck](int id) { return std::find(deck.begin(), deck.end(), id) != deck.end(); };
    std::vector<int> order;
    for (int list : {Data::Ids::GROUND_ROSTER, Data::Ids::AIR_ROSTER})
        for (int id : ListItems(list))
            if (inDeck(id)) order.push_back(id);
    for (int id : order) {
        ItemButtonCtrl* button = BuildItemButton(id, BottomContainer);
        // A button that fails to build is skipped before numbering, so the hotkeys stay in step
        // with positions in _itemButtons, which _Keys uses as its index.
        if (button == nullptr) continue;
        // n is the position the button is about to take. The first has n = 0 and gets \"1\", the
        // tenth has n = 9 and gets 10 % 10, so \"0\", and from n = 10 on the label is empty.
        const int n = static_cast<int>(_itemButtons.size());
        // Keys 1 to 9 and 0 press the first ten buttons.
        button->SetHotkey(n < 10 ? std::to_string((n + 1) % 10) : std::string());
        _itemButtons.push_back(button);
    }
}

// Rebuilds the booster widgets from the battle booster list. Both panels are emptied first, and
// BoosterPackItems is cleared with them because it points at the destroyed widgets.
void GameOverlayWindowCtrl::_LoadBoosterPackButtons() {
    DestroyChildren(BoosterPacksPanel);
    DestroyChildren(ActivedBoosterPacksPanel);
    BoosterPackItems.clear();
    if (BoosterPacksPanel == nullptr || Items::instance == nullptr) return;
    const int rank = Utils::GetCurrentRank();
    for (int id : ListItems(Data::Ids::BATTLE_BOOSTERS)) {
        const Data::BoosterPackItemData* pack = Items::instance->GetBoosterPackItem(id);
        // A pack appears from its unlock rank on: with unlockRank 5 it is skipped at rank 4 and
        // shown at rank 5.
        if (pack == nullptr || rank < pack->unlockRank) continue;
        auto* item = BuildWidgetOf<BoosterPackItemCtrl>("BoosterPackItem", BoosterPacksPanel);
        if (item == nullptr) continue;
        item->SetData({id, Utils::GetBoosterCount(id), -1});
        BoosterPackItems.push_back(item);
    }
    BoosterPacksPanel->SetActive(true);
}

// Does nothing until the war has started, so calls made during set-up have no effect on the
// buttons. Click handlers call this after placing an order so that states and costs catch up.
void GameOverlayWindowCtrl::RefreshItemButtons() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr || !sc->warStarted) return;
    // The mask button shows during a gas attack from either side, and goes away once the user's
    // masks are on.
    if (buttonMask != nullptr)
        buttonMask->SetActive((sc->isGasAttackEnemy || sc->Drops().isGasAttackUser) &&
                              !sc->Drops().isMaskActivatedUser);
    for (ItemButtonCtrl* b : _itemButtons)
        b->RefreshState();
}

// Drag-and-drop units are left out of the common cooldown. They can still get one through
// StartProgressForItemButton, which does not look at that flag.
void GameOverlayWindowCtrl::StartProgressForAllItemButtons() {
    for (ItemButtonCtrl* b : _itemButtons)
        if (b->ItemData() != nullptr && !b->ItemData()->dragAndDrop) b->StartProgressForPrepare();
}

void GameOverlayWindowCtrl::StartProgressForItemButton(int itemId) {
    if (ItemButtonCtrl* b = GetItemButton(itemId)) b->StartProgressForPrepare();
}

// A linear search that returns the first match, or null if the unit is not in the current deck.
// Buttons of the custom-battle bar are not in this list and are never found here.
ItemButtonCtrl* GameOverlayWindowCtrl::GetItemButton(int id) const {
    for (ItemButtonCtrl* b : _itemButtons)
        if (b->itemId == id) return b;
    return nullptr;
}

// The button passed in gets true and the others get false; a null filter therefore gives false to
// all of them.
void GameOverlayWindowCtrl::DeactivateAllItemButtons(ItemButtonCtrl* filter) {
    for (ItemButtonCtrl* b : _itemButtons)
        b->ChangeState(b == filter);
}

// Hides every unit button but the soldier's. The hidden ones stay in _itemButtons, and _Keys
// checks their active state, so their number keys do nothing either.
void GameOverlayWindowCtrl::LoadForTutorialSoldiersStep1() {
    for (ItemButtonCtrl* b : _itemButtons)
        b->GetGameObject()->SetActive(b->itemId == static_cast<int>(Data::SceneItemIDs::SOLDIER));
}

// In a custom mission the unit bar stays hidden even when everything is asked to show; there
// StartCutomBattleWar brings it up.
void GameOverlayWindowCtrl::ShowAll(bool isTrue) {
    if (PauseButton != nullptr) PauseButton->SetActive(isTrue);
    const bool custom = SceneController::instance != nullptr &&
                        SceneController::instance->Mission().currentMissionType == Data::MissionType::CUSTOM;
    ShowBottomContainer(isTrue && !custom);
}

void GameOverlayWindowCtrl::ShowBottomContainer(bool isTrue) {
    if (BottomContainer != nullptr) BottomContainer->SetActive(isTrue);
}

// Updates the stored count of all seven boosters, including those whose rank lock kept them off
// the panel, before the visible widgets refresh.
void GameOverlayWindowCtrl::RefreshBoosterPackItemsCount() {
    using Data::BoosterPackItemIDs;
    for (BoosterPackItemIDs id :
         {BoosterPackItemIDs::REINFORCEMENT, BoosterPackItemIDs::ARTILLERY_SUPPORT,
          BoosterPackItemIDs::MEDIC_KIT, BoosterPackItemIDs::TIME_FILLER, BoosterPackItemIDs::PRODUCTION_2X,
          BoosterPackItemIDs::SHIELD, BoosterPackItemIDs::ATTACK_2X}) {
        const int itemId = static_cast<int>(id);
        boosterCounts[itemId] = Utils::GetBoosterCount(itemId);
    }
    for (BoosterPackItemCtrl* item : BoosterPackItems)
        item->Refresh();
}

// Works from the panel's children and not from BoosterPackItems. Unlike the count refresh above,
// it is skipped until the war has started.
void GameOverlayWindowCtrl::RefreshBoosterPackButtons() {
    if (SceneController::instance == nullptr || !SceneController::instance->warStarted) return;
    if (BoosterPacksPanel == nullptr) return;
    for (BoosterPackItemCtrl* item : BoosterPacksPanel->GetComponentsInChildren<BoosterPackItemCtrl>(true))
        item->Refresh();
}

// Both bars are measured against totalMorale, the user's morale at mission load. With a total of
// 200, a user at 150 shows 0.75 and an enemy at 100 shows 0.5. The float casts keep the fraction.
void GameOverlayWindowCtrl::RefreshMorale() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr) return;
    const float total = static_cast<float>(totalMorale);
    if (MoraleUser != nullptr) MoraleUser->SetProgress(static_cast<float>(sc->Mission().moraleUser) / total);
    if (MoraleEnemy != nullptr)
        MoraleEnemy->SetProgress(static_cast<float>(sc->Mission().moraleEnemy) / total);
}

void GameOverlayWindowCtrl::OnTimeout() {
    if (TimeoutCatastropheOverlay != nullptr) TimeoutCatastropheOverlay->SetActive(true);
}

void GameOverlayWindowCtrl::ShowBossScope() {
    if (BossScope == nullptr) return;
    BossScope->SetActive(true);
    // Drops the timer of an earlier showing, which would otherwise hide the scope before this
    // showing had its full four seconds.
    engine::Timers::Cancel(bossScopeTimer);
    // The timer callback holds a checked reference, since the scope object may be destroyed before
    // the four seconds are up.
    engine::Ref<engine::GameObject> scope(BossScope);
    bossScopeTimer = engine::Timers::Register(
        4.0f,
        [scope] {
            if (engine::GameObject* s = scope.Get()) s->SetActive(false);
        },
        false, false, this);
}

// Sets the state directly and leaves bossScopeTimer alone, so a hide already scheduled by the
// other overload still runs.
void GameOverlayWindowCtrl::ShowBossScope(bool isTrue) {
    if (BossScope != nullptr) BossScope->SetActive(isTrue);
}

void GameOverlayWindowCtrl::ShowCoinResourcePanel(bool isTrue) {
    if (CoinResourcePanel != nullptr) CoinResourcePanel->SetActive(isTrue);
}

// Each call builds a new bubble under MiddleContainer and keeps no pointer to it; earlier ones are
// not replaced here.
void GameOverlayWindowCtrl::ShowDialogue(SceneItemBaseCtrl* target) {
    if (MiddleContainer == nullptr || target == nullptr) return;
    if (auto* d = BuildWidgetOf<DialogueComponentCtrl>("DialogueComponent", MiddleContainer))
        d->SetData(target);
}

// The result is null when the container or the template is missing, so callers need to check it.
// The widget is a child of MiddleContainer and is not tracked by this class.
MoneyBonusItemTapPointCtrl* GameOverlayWindowCtrl::CreateMoneyBonusItemTapPoint(SceneItemBaseCtrl* parent) {
    if (MiddleContainer == nullptr) return nullptr;
    auto* point = BuildWidgetOf<MoneyBonusItemTapPointCtrl>("MoneyBonusItemTapPoint", MiddleContainer);
    if (point != nullptr) point->SetData(parent);
    return point;
}

void GameOverlayWindowCtrl::ReadyDragAndDropUnit(int itemId) {
    // The armed unit shows on its button at the next refresh.
    (void)itemId;
    RefreshItemButtons();
}

void GameOverlayWindowCtrl::OnUnitKilled(SceneItemBaseCtrl*) {}

// Routes a click by the kind of unit: drag-and-drop units are only armed here and wait for
// placement, while ordinary ones are dropped at once. Hotkeys reach the buttons through
// OnClickThis.
void GameOverlayWindowCtrl::OnClickItemButton(ItemButtonCtrl* button) {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr || button == nullptr || button->ItemData() == nullptr) return;
    // The layout editor's bar places its units (its buttons are never marked so after set-up).
    if (button->isCustomItem)
        AddSceneItemForCustomBattle(button->itemId);
    else if (button->ItemData()->dragAndDrop)
        sc->ReadyDragAndDropUnit(button->itemId);
    else
        sc->DropBunchUnit(button->itemId);
    RefreshItemButtons();
}

// ---- Trench orders

void GameOverlayWindowCtrl::ShowTrenchActionButton(int trenchIndex) {
    // At most one live button exists per trench, so repeated calls are harmless. An entry whose
    // button was destroyed elsewhere reads as null and is simply replaced.
    if (GetTrenchActionButton(trenchIndex) != nullptr || TrenchActionButtonsContainer == nullptr) return;
    auto* button = BuildWidgetOf<TrenchActionButtonCtrl>("TrenchActionButton", TrenchActionButtonsContainer);
    if (button == nullptr) return;
    // The button must be in the map before the positions are reset, because that pass walks the
    // map; otherwise the new button would stay at its template position until the next pan.
    _trenchActionButtons[trenchIndex] = button;
    button->trenchIndex = trenchIndex;
    button->Init();
    ResetTrenchActionButtonPositions();
    if (UIController::instance != nullptr) UIController::instance->OnTrenchActionButtonShown(trenchIndex);
}

void GameOverlayWindowCtrl::HideTrenchActionButton(int trenchIndex) {
    auto it = _trenchActionButtons.find(trenchIndex);
    if (it == _trenchActionButtons.end()) return;
    if (TrenchActionButtonCtrl* b = it->second.Get()) engine::Destroy(b->GetGameObject());
    // The entry goes even if its button is already gone, so a dead reference does not linger in
    // the map.
    _trenchActionButtons.erase(it);
}

// Null covers both cases: no entry for this trench, or an entry whose button has since been
// destroyed.
TrenchActionButtonCtrl* GameOverlayWindowCtrl::GetTrenchActionButton(int trenchIndex) const {
    auto it = _trenchActionButtons.find(trenchIndex);
    return it != _trenchActionButtons.end() ? it->second.Get() : nullptr;
}

void GameOverlayWindowCtrl::RefreshTreanchActionButtons() {
    for (auto& [index, button] : _trenchActionButtons)
        if (TrenchActionButtonCtrl* b = button.Get()) b->Refresh();
}

void GameOverlayWindowCtrl::OnClickTrenchActionButton(int trenchIndex) {
    if (SceneController::instance != nullptr) SceneController::instance->OpenTrench(trenchIndex);
}

// Despite its name it creates nothing: it removes the buttons left from the previous mission. New
// ones come one at a time from ShowTrenchActionButton.
void GameOverlayWindowCtrl::InitTrenchActionButtons() {
    for (auto& [index, button] : _trenchActionButtons)
        if (TrenchActionButtonCtrl* b = button.Get()) engine::Destroy(b->GetGameObject());
    _trenchActionButtons.clear();
}

// Moves each button over its trench. The map key is also the index into the stage's Trenches, so a
// key outside that list, or one with a null trench, leaves its button where it is.
void GameOverlayWindowCtrl::ResetTrenchActionButtonPositions() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr || sc->stage == nullptr || sc->stage->WaypointsHelper == nullptr) return;
    const std::vector<engine::GameObject*>& trenches = sc->stage->WaypointsHelper->Trenches;
    for (auto& [index, button] : _trenchActionButtons) {
        TrenchActionButtonCtrl* b = button.Get();
        if (b == nullptr || index < 0 || index >= static_cast<int>(trenches.size()) ||
            trenches[index] == nullptr)
            continue;
        const engine::Vector2 p = WorldToMiddle(trenches[index]->transform.Position());
        b->SetPosition(p.x, p.y);
    }
}

// ---- Targeting

void GameOverlayWindowCtrl::OnArtilleryMode() {
    ShowBottomContainer(false);
    if (RangeCircle != nullptr) RangeCircle->SetActive(true);
    ResetArtilleryRangeCirclePosition();
}

// Undoes OnArtilleryMode. The target mark is left alone while _targetHidingRoutineRuns is set, so
// this does not cut that hiding short.
void GameOverlayWindowCtrl::OnExitArtilleryMode() {
    ShowBottomContainer(true);
    if (RangeCircle != nullptr) RangeCircle->SetActive(false);
    if (!_targetHidingRoutineRuns && TargetItem != nullptr) TargetItem->SetActive(false);
}

void GameOverlayWindowCtrl::OnAircraftMode() {
    ShowBottomContainer(false);
}

void GameOverlayWindowCtrl::OnExitAircraftMode() {
    ShowBottomContainer(true);
    if (!_targetHidingRoutineRuns && TargetItem != nullptr) TargetItem->SetActive(false);
}

// One exit button serves both targeting modes, so the active one is looked up here; with neither
// on, the click does nothing.
void GameOverlayWindowCtrl::OnClickSpecialItemModeExitButton() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr) return;
    if (sc->Drops().isOnArtilleryMode)
        sc->ExitArtillery();
    else if (sc->Drops().isOnAircraftMode)
        sc->ExitAircraft();
}

void GameOverlayWindowCtrl::ShowTargetItem(bool isTrue, engine::Vector3 point, bool allowed) {
    SceneController* sc = SceneController::instance;
    float groundY = point.y;
    // The mark is pinned to the ground whatever height was hit. With the ground at y = 1, a point
    // (4, 7, 2) is stored as (4, 1, 2). Without a ground level the point's own height is kept.
    if (sc != nullptr && sc->stage != nullptr && sc->stage->GroundLevel != nullptr)
        groundY = sc->stage->GroundLevel->transform.Position().y;
    _targetItemTargettedPosition = {point.x, groundY, point.z};
    if (TargetItem == nullptr) return;
    // Activation comes before the placement at the end, because ResetArtilleryTargetItemPosition
    // returns early for an inactive mark.
    TargetItem->SetActive(isTrue);
    // White leaves the image's own colours, black marks a spot where the order is not allowed.
    if (TargetItemImage != nullptr)
        TargetItemImage->color = allowed ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    TargetItem->transform.localScale = {2.5f, 2.5f, 2.5f};
    ResetArtilleryTargetItemPosition();
}

// Projects the stored world position again, so the mark stays on its spot in the field as the
// camera moves. A hidden mark is skipped.
void GameOverlayWindowCtrl::ResetArtilleryTargetItemPosition() {
    if (TargetItem == nullptr || !TargetItem->ActiveSelf()) return;
    PlaceOver(TargetItem->GetComponent<engine::RectTransform>(), _targetItemTargettedPosition);
}

void GameOverlayWindowCtrl::ResetArtilleryRangeCirclePosition() {
    SceneController* sc = SceneController::instance;
    if (RangeCircle == nullptr || sc == nullptr) return;
    // The officer can be gone by the time of a pan or a reset; the circle then keeps its last
    // position.
    SceneItemBaseCtrl* officer = sc->Drops().artilleryControllingOfficer.Get();
    if (officer == nullptr) return;
    PlaceOver(RangeCircle->GetComponent<engine::RectTransform>(),
              officer->GetGameObject()->transform.Position());
}

// These widgets live on the canvas, not in the world, so they would drift off their targets during
// a pan unless all three groups were placed again.
void GameOverlayWindowCtrl::OnUpdateScenePan() {
    if (SceneController::instance == nullptr || SceneController::instance->stage == nullptr) return;
    ResetTrenchActionButtonPositions();
    ResetArtilleryTargetItemPosition();
    ResetArtilleryRangeCirclePosition();
}

// Takes a world point through the screen to a position relative to MiddleContainer's centre. A
// missing camera, container or canvas yields a default vector, so callers cannot tell failure from
// a real result.
engine::Vector2 GameOverlayWindowCtrl::WorldToMiddle(engine::Vector3 world) const {
    engine::Camera* camera = engine::Camera::Main();
    engine::Vector2 local;
    if (camera == nullptr) return {};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return ScreenToMiddle({screen.x, screen.y}, local) ? local : engine::Vector2{};
}

void GameOverlayWindowCtrl::PlaceOver(engine::RectTransform* widget, engine::Vector3 world) const {
    if (widget == nullptr) return;
    widget->anchoredPosition = WorldToMiddle(world);
}

bool GameOverlayWindowCtrl::ScreenToMiddle(engine::Vector2 screen, engine::Vector2& out) const {
    auto* middle =
        MiddleContainer != nullptr ? MiddleContainer->GetComponent<engine::RectTransform>() : nullptr;
    // On false the out parameter is left unwritten, so the caller has to test the result before
    // using it.
    if (middle == nullptr || middle->GetCanvas() == nullptr) return false;
    const engine::Vector2 canvas = middle->GetCanvas()->ScreenToCanvas(screen);
    // For a rect at (100, 50) sized 800 by 400 the centre is (500, 250), so a canvas point (620,
    // 200) becomes (120, -50).
    const engine::Rect r = middle->CanvasRect();
    // Relative to the container's centre, where its widgets are anchored.
    out = {canvas.x - (r.x + r.width * 0.5f), canvas.y - (r.y + r.height * 0.5f)};
    return true;
}

// The way back from WorldToMiddle: the centre is added again, so with a rect at (100, 50) sized
// 800 by 400, (120, -50) returns to the canvas point (620, 200). Depth was dropped on the way in,
// so the camera is given a depth of 0 and not the original one.
engine::Vector3 GameOverlayWindowCtrl::MiddleToWorld(engine::Vector2 anchored) const {
    engine::Camera* camera = engine::Camera::Main();
    auto* middle =
        MiddleContainer != nullptr ? MiddleContainer->GetComponent<engine::RectTransform>() : nullptr;
    if (camera == nullptr || middle == nullptr || middle->GetCanvas() == nullptr) return {};
    const engine::Rect r = middle->CanvasRect();
    const engine::Vector2 screen = middle->GetCanvas()->CanvasToScreen(
        {anchored.x + r.x + r.width * 0.5f, anchored.y + r.y + r.height * 0.5f});
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

// ---- Buttons

void GameOverlayWindowCtrl::OnClickPauseButton() {
    if (UIController::instance != nullptr) UIController::instance->ShowPauseWindow();
}

void GameOverlayWindowCtrl::OnClickExitGameButton() {
    if (UIController::instance == nullptr) return;
    auto o = std::make_shared<AlertWindowOptions>();
    o->alerttitle = "Leave Game?";
    o->message = "Are you sure want to leave the game?";
    o->button1String = "Yes";
    o->button2String = "No";
    o->enableCloseButton = true;
    // The alert can stay open longer than this overlay lives, so the callback keeps a checked
    // reference in place of a plain this.
    engine::Ref<GameOverlayWindowCtrl> self(this);
    // Runs when the player confirms, perhaps much later, so every controller is looked up again
    // and tested. The overlay closes last and is checked at that moment, since the steps before it
    // may already have removed it.
    o->button1Callback = [self] {
        if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
        if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
        if (SceneController::instance != nullptr) SceneController::instance->UnloadMission();
        if (UIController::quickGame.destroy) UIController::quickGame.destroy();
        if (GameOverlayWindowCtrl* hud = self.Get()) hud->Close();
    };
    UIController::instance->ShowAlertWindow(o);
}

void GameOverlayWindowCtrl::OnClickFinishButton() {
    if (SceneController::instance != nullptr) SceneController::instance->Victory();
}

// Masks go out through the bunch drop and any other special item through the single-unit drop. The
// refresh afterwards lets the mask button hide once the masks are on.
void GameOverlayWindowCtrl::OnClickSpecialItemButton(int itemId) {
    if (SceneController::instance == nullptr) return;
    if (itemId == static_cast<int>(Data::SceneItemIDs::MASK))
        SceneController::instance->DropBunchUnit(itemId);
    else
        SceneController::instance->DropUnit(itemId);
    RefreshItemButtons();
}

void GameOverlayWindowCtrl::OnClickCustomBattlePlayButton() {
    StartCutomBattleWar();
}

// ---- Custom-battle layout editor

StageItemDragComponentCtrl* GameOverlayWindowCtrl::CreateTrenchDragComponentItem(int trenchIndex) {
    // The two overloads differ in what the handle moves: a trench given by index, or a placed
    // scene item. Each fills one field of the options and leaves the other at its default.
    StageItemDragComponenOptions options;
    options.trenchIndex = trenchIndex;
    return _CreateDragComponent(options);
}

StageItemDragComponentCtrl* GameOverlayWindowCtrl::CreateTrenchDragComponentItem(SceneItemBaseCtrl* inst) {
    if (inst == nullptr) return nullptr;
    StageItemDragComponenOptions options;
    options.sceneItem = inst;
    return _CreateDragComponent(options);
}

StageItemDragComponentCtrl* GameOverlayWindowCtrl::_CreateDragComponent(
    const StageItemDragComponenOptions& options) {
    if (MiddleContainer == nullptr) return nullptr;
    auto* handle = BuildWidgetOf<StageItemDragComponentCtrl>(StageItemDragComponent.c_str(), MiddleContainer);
    if (handle == nullptr) return nullptr;
    // The options are a local of the calling overload, so this pointer is good only for the length
    // of the SetData call.
    handle->SetData(&options);
    // The list holds checked references, so a handle destroyed elsewhere leaves an empty entry,
    // not a dangling pointer. StageItemDragComponents filters those out.
    _stageItemDragComponents.emplace_back(handle);
    return handle;
}

std::vector<StageItemDragComponentCtrl*> GameOverlayWindowCtrl::StageItemDragComponents() const {
    std::vector<StageItemDragComponentCtrl*> out;
    for (const auto& h : _stageItemDragComponents)
        if (StageItemDragComponentCtrl* c = h.Get()) out.push_back(c);
    return out;
}

// Fills the editor's bar with bunker and wire. These buttons are not put in _itemButtons, so they
// get no hotkeys and RefreshItemButtons does not reach them.
void GameOverlayWindowCtrl::LoadItemButtonsForCustomBattle() {
    DestroyChildren(BottomContainerForCustomBattle);
    if (BottomContainerForCustomBattle == nullptr) return;
    for (Data::SceneItemIDs id : {Data::SceneItemIDs::BUNKER, Data::SceneItemIDs::WIRE})
        BuildItemButton(static_cast<int>(id), BottomContainerForCustomBattle);
}

// Switches from layout to battle: the editor's bar and play button go, the unit bar comes up and
// the AI is told to begin. The drag handles are then destroyed and forgotten, so the layout can no
// longer be moved with them.
void GameOverlayWindowCtrl::StartCutomBattleWar() {
    if (BottomContainerForCustomBattle != nullptr) BottomContainerForCustomBattle->SetActive(false);
    if (CustomBattlePlayButton != nullptr) CustomBattlePlayButton->SetActive(false);
    ShowBottomContainer(true);
    if (AIController::instance != nullptr) AIController::instance->OnStartPlayCustomBattle();
    for (const auto& h : _stageItemDragComponents)
        if (StageItemDragComponentCtrl* c = h.Get()) engine::Destroy(c->GetGameObject());
    _stageItemDragComponents.clear();
}

void GameOverlayWindowCtrl::AddSceneItemForCustomBattle(int itemId) {
    SceneController* sc = SceneController::instance;
    engine::Camera* camera = engine::Camera::Main();
    if (sc == nullptr || sc->stage == nullptr || sc->stage->CameraClampLeft == nullptr || camera == nullptr)
        return;
    // The field under the middle of the screen, on the path's height.
    const engine::Vector3 clamp = sc->stage->CameraClampLeft->transform.Position();
    // Only x is taken from the screen centre, for example pixel (960, 540) at 1920 by 1080; y and
    // z come from the stage's left camera clamp.
    const float x = camera
                        ->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth() / 2),
                                              static_cast<float>(camera->PixelHeight() / 2), 0.0f})
                        .x;
    SceneItemBaseCtrl* unit = sc->AddSceneItem(itemId, "", true, {x, clamp.y, clamp.z});
    // AddSceneItem may return null, and then no handle is made.
    if (unit != nullptr) CreateTrenchDragComponentItem(unit);
}

void GameOverlayWindowCtrl::Update() {
    _Keys();
}

// Handles the keyboard once per frame, and only during a running war.
void GameOverlayWindowCtrl::_Keys() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr || !sc->warStarted || sc->War().warEnded) return;
    // This comes before the Escape check, so Escape or Space does not open the pause window again
    // while the game is paused.
    if (sc->War().isPaused) return;
    // Escape is the phone's back key; Space pauses too on the desktop.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) || engine::Input::GetKeyUp(engine::KeyCode::Space)) {
        // A multiplayer battle cannot be paused, so the same keys offer to leave the game there.
        if (sc->isOnMultiplayerMode)
            OnClickExitGameButton();
        else
            OnClickPauseButton();
        // Stops here so that a digit pressed in the same frame does not also order a unit behind
        // the window just opened.
        return;
    }
    // The order matches the labels set in _LoadItemButtons: index 0 is key 1 and index 9 is key 0.
    static constexpr engine::KeyCode kDigits[10] = {
        engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3, engine::KeyCode::Alpha4,
        engine::KeyCode::Alpha5, engine::KeyCode::Alpha6, engine::KeyCode::Alpha7, engine::KeyCode::Alpha8,
        engine::KeyCode::Alpha9, engine::KeyCode::Alpha0};
    // The digits follow the bar's visibility, so they are dead while artillery or aircraft
    // targeting hides it.
    if (BottomContainer == nullptr || !BottomContainer->ActiveInHierarchy()) return;
    // The second bound covers decks with fewer than ten units; buttons past the tenth can only be
    // clicked.
    for (int i = 0; i < 10 && i < static_cast<int>(_itemButtons.size()); ++i)
        if (engine::Input::GetKeyDown(kDigits[i]) && _itemButtons[i]->GetGameObject()->ActiveSelf())
            _itemButtons[i]->OnClickThis();
}

// ---- Message log line

void MessageLogItemCtrl::Bind(WindowBindings& b, MessageLogItemCtrl* self) {
    // Gives the lookup a pointer to write to when there is no object to bind.
    engine::Text* dummy = nullptr;
    b.Ref("Text", self != nullptr ? self->Text : dummy);
    b.On("Remove", [self] { self->Remove(); });
}

// Without a bound Text the call does nothing, and the message is not kept for later.
void MessageLogItemCtrl::SetMessage(const std::string& message, engine::Color color) {
    if (Text == nullptr) return;
    Text->SetText(message);
    Text->color = color;
}

void MessageLogItemCtrl::Remove() {
    // Destroys the object that carries this controller, so members must not be used after this
    // call.
    engine::Destroy(GetGameObject());
}
