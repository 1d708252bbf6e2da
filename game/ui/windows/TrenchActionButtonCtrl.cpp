/*
 * Handles the orders given at one trench and keeps its list of bunches current. The stage holds
 * the trench and bunch state; the button reads it back through trenchIndex, which therefore has to
 * be set before Init, Refresh or StartTimer runs. Move-all orders go to the overlay window,
 * single-bunch orders to the scene controller, and lock changes straight to the stage. StartTimer
 * blocks move-all through isHolding until _HoldTimer ends and tells the stage.
 */
#include "ui/windows/TrenchActionButtonCtrl.h"

#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/Items.h"
#include "data/SceneItemData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/WindowBindings.h"

namespace {

StageItemBaseCtrl* Stage() {
    return SceneController::instance != nullptr ? SceneController::instance->stage : nullptr;
}

}  // namespace

// With a null self the references are written to a throwaway dummy, so the same paths and handler
// names can be listed without an instance. The handlers capture self itself and may be called only
// when it is real.
void TrenchActionButtonCtrl::Bind(WindowBindings& b, TrenchActionButtonCtrl* self) {
    TrenchActionButtonCtrl dummy;
    TrenchActionButtonCtrl& s = self != nullptr ? *self : dummy;
    if (self != nullptr) self->RectTransform = self->GetComponent<engine::RectTransform>();
    b.Ref("Container", s.Container);
    b.Obj("Container/MoveAllButton/Icon", s.Icon);
    b.Obj("Container/LockButton/Unlocked", s.LockStateEnabled);
    b.Obj("Container/LockButton/Locked", s.LockStateDisabled);
    engine::GameObject* group = nullptr;
    b.Obj("Container/GroupContainer", group);
    // The list component is looked up on the group object and added if the template does not carry
    // one.
    if (self != nullptr && group != nullptr) {
        self->GroupContainer = group->GetComponent<DataListComponentCtrl>();
        if (self->GroupContainer == nullptr)
            self->GroupContainer = group->AddComponent<DataListComponentCtrl>();
    }
    b.On("OnClickMoveAllButton", [self] { self->OnClickMoveAllButton(); });
    b.On("OnClickMoveGroupButton", [self] { self->OnClickMoveGroupButton(); });
    b.On("OnClickLockOrUnlockTrenchButton", [self] { self->OnClickLockOrUnlockTrenchButton(); });
}

// _previousBunchCount starts at 0, so for a trench without bunches this first Refresh returns
// before building a list.
void TrenchActionButtonCtrl::Init() {
    if (Icon != nullptr) Icon->SetActive(true);
    Refresh();
    _RefreshLockState();
}

void TrenchActionButtonCtrl::Refresh() {
    StageItemBaseCtrl* stage = Stage();
    if (stage == nullptr || GroupContainer == nullptr) return;
    const int count = stage->GetBunchCountInTrench(trenchIndex);
    // The count alone decides whether to rebuild. ShowGroupItems sets the stored count to -1 to
    // force one.
    if (count == _previousBunchCount) return;
    DataListComponentOptions list;
    list.prefab = TrenchActionGroupItemButton;
    _shownBunches.clear();
    if (const std::vector<int>* ids = stage->GetBunchIdsInTrench(trenchIndex)) {
        for (int bunchId : *ids) {
            auto o = std::make_shared<TrenchActionGroupItemButtonOptions>();
            o->id = bunchId;
            // The controller is non-null here because Stage() obtained the stage through it.
            o->itemId = SceneController::instance->GetItemIdFromBunchId(bunchId);
            o->trenchIndex = trenchIndex;
            list.list.push_back(o);
            _shownBunches.push_back(bunchId);
        }
    }
    // Remembered so that a rebuild leaves the group open or closed as it found it.
    const bool shown = GroupContainer->GetGameObject()->ActiveSelf();
    GroupContainer->Clear();
    GroupContainer->SetData(&list);
    // The list's order follows the bunches' order in the trench.
    for (std::size_t i = 0; i < _shownBunches.size(); ++i)
        if (UIBehaviour* item = GroupContainer->GetItem(_shownBunches[i]))
            item->GetGameObject()->SetSiblingIndex(static_cast<int>(i));
    GroupContainer->GetGameObject()->SetActive(shown);
    // Stored after the rebuild, so the next Refresh compares against what the list was built for.
    _previousBunchCount = count;
}

// Looks the buttons up by the bunch ids from the last rebuild, which gives trench order. Ids
// without a button of the right type are skipped, and the activity test looks at the button's own
// flag, not at whether the group is open.
std::vector<TrenchActionGroupItemButtonCtrl*> TrenchActionButtonCtrl::GroupButtons() const {
    std::vector<TrenchActionGroupItemButtonCtrl*> out;
    if (GroupContainer == nullptr) return out;
    for (int id : _shownBunches)
        if (auto* b = dynamic_cast<TrenchActionGroupItemButtonCtrl*>(GroupContainer->GetItem(id)))
            if (b->GetGameObject()->ActiveSelf()) out.push_back(b);
    return out;
}

void TrenchActionButtonCtrl::SetPosition(float pos_x, float /*pos_y*/) {
    // The button sits 80 units right of the given x and always at height 0: pos_x 120 gives 200.
    if (RectTransform != nullptr) RectTransform->anchoredPosition = {pos_x + 80.0f, 0.0f};
}

void TrenchActionButtonCtrl::SetInnerScale(float s) {
    // The scale goes on the inner container, so the root that SetPosition moves keeps its own
    // scale.
    if (Container != nullptr) Container->GetGameObject()->transform.localScale = {s, s, s};
}

// Takes the hold time from the mission's entry for this trench. Without a stage, mission data or
// an entry for the index it stays 0, and the routine skips its wait loop.
void TrenchActionButtonCtrl::StartTimer() {
    isHolding = true;
    int seconds = 0;
    StageItemBaseCtrl* stage = Stage();
    if (stage != nullptr && stage->missionData != nullptr && stage->missionData->holdingTrenches &&
        trenchIndex >= 0 && trenchIndex < static_cast<int>(stage->missionData->holdingTrenches->size()))
        seconds = (*stage->missionData->holdingTrenches)[trenchIndex];
    StartCoroutine(_HoldTimer(seconds));
}

// Counts down in one-second waits, so 3 means three waits. The hold flag is cleared before the
// stage is told, so move-all already works when the stage reacts.
engine::Routine TrenchActionButtonCtrl::_HoldTimer(int seconds) {
    int left = seconds;
    while (left > 0) {
        co_await engine::WaitForSeconds(1.0f);
        --left;
    }
    isHolding = false;
    if (Icon != nullptr) Icon->SetActive(true);
    // The stage is fetched afresh because it may have gone during the waits.
    if (StageItemBaseCtrl* stage = Stage()) stage->SetFinishHoldTimeForTrench(trenchIndex);
}

void TrenchActionButtonCtrl::_RefreshLockState() {
    StageItemBaseCtrl* stage = Stage();
    // With no stage the trench is shown as unlocked.
    const bool unlocked = stage == nullptr || stage->IsTrenchUnlocked(trenchIndex);
    if (LockStateEnabled != nullptr) LockStateEnabled->SetActive(unlocked);
    if (LockStateDisabled != nullptr) LockStateDisabled->SetActive(!unlocked);
}

void TrenchActionButtonCtrl::OnClickLockOrUnlockTrenchButton() {
    engine::Log::Info("OnClickLockOrUnlockTrenchButton");
    StageItemBaseCtrl* stage = Stage();
    if (stage == nullptr) return;
    if (stage->IsTrenchUnlocked(trenchIndex))
        stage->LockTrench(trenchIndex);
    else
        stage->UnlockTrench(trenchIndex);
    // Asks the stage again instead of flipping the look, so the icon shows the state the stage
    // really holds.
    _RefreshLockState();
}

void TrenchActionButtonCtrl::OnClickMoveAllButton() {
    // Taps are ignored while the hold timer runs.
    if (isHolding || GameOverlayWindowCtrl::instance == nullptr) return;
    GameOverlayWindowCtrl::instance->OnClickTrenchActionButton(trenchIndex);
}

void TrenchActionButtonCtrl::OnClickMoveGroupButton() {
    if (_isGroupOpen)
        HideGroupItems();
    else
        ShowGroupItems();
}

// The toggle shows the per-bunch list that Refresh keeps: its buttons are the ones that can
// release a bunch.
void TrenchActionButtonCtrl::ShowGroupItems() {
    _isGroupOpen = true;
    // No real count equals -1, so the Refresh below rebuilds even if the number of bunches is
    // unchanged. The group is activated first, and Refresh then preserves that state.
    _previousBunchCount = -1;
    if (GroupContainer != nullptr) GroupContainer->GetGameObject()->SetActive(true);
    Refresh();
}

// Hides the list without clearing it. Refresh may still rebuild it while it is closed.
void TrenchActionButtonCtrl::HideGroupItems() {
    _isGroupOpen = false;
    if (GroupContainer != nullptr) GroupContainer->GetGameObject()->SetActive(false);
}

// A null self is handled with a dummy, as in TrenchActionButtonCtrl::Bind.
void TrenchActionGroupItemButtonCtrl::Bind(WindowBindings& b, TrenchActionGroupItemButtonCtrl* self) {
    TrenchActionGroupItemButtonCtrl dummy;
    TrenchActionGroupItemButtonCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Container", s.Container);
    b.Ref("Container/Thumb", s.Thumb);
    b.On("OnClickThis", [self] { self->OnClickThis(); });
}

void TrenchActionGroupItemButtonCtrl::SetData(const UIBehaviourOptions* data) {
    UIBehaviour::SetData(data);
    engine::Log::Info("setdatacalled");
    const auto* o = dynamic_cast<const TrenchActionGroupItemButtonOptions*>(data);
    // Options of another type leave the button on its previous bunch.
    if (o == nullptr) return;
    _itemData = Items::instance != nullptr ? Items::instance->GetSceneItemById(o->itemId) : nullptr;
    _bunchId = o->id;
    _trenchIndex = o->trenchIndex;
    if (Thumb == nullptr) return;
    const engine::Sprite* sprite =
        _itemData != nullptr ? engine::UISprites::Find(_itemData->renderData.thumbName) : nullptr;
    // An unknown item or missing sprite clears the picture, so a button given new data does not
    // keep the old thumbnail.
    if (sprite != nullptr)
        Thumb->sprite = *sprite;
    else
        Thumb->sprite.reset();
}

void TrenchActionGroupItemButtonCtrl::OnClickThis() {
    // The release order goes out before the event, so listeners run after it. The event is raised
    // even when there is no scene controller.
    if (SceneController::instance != nullptr)
        SceneController::instance->OpenTrenchUserForBunch(_trenchIndex, _bunchId);
    OnClicked.Raise();
}
