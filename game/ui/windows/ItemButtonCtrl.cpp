/*
 * Drives one unit button from its data record to its taps: Init() reads the record by itemId,
 * RefreshState() works out the locked, capped or cooling look, and Update() drains the cooldown.
 * Starting and stopping the cooldown both end in RefreshState(), so the look follows; a change
 * elsewhere, such as the unit cap being reached, shows once RefreshState() is called again. A tap
 * counts only while the button is active, unlocked and not cooling. itemId has to be set before
 * Init().
 */
#include "ui/windows/ItemButtonCtrl.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "data/Items.h"
#include "data/ResourceItemData.h"
#include "data/SceneItemData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "presentation/SoundController.h"
#include "progress/UtilsStore.h"
#include "services/AnalyticsController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/WindowBindings.h"

// With a null self the paths are bound to a throwaway button, so b still receives the full list.
// The click handler captures self rather than the throwaway, so it may only run for a real button.
void ItemButtonCtrl::Bind(WindowBindings& b, ItemButtonCtrl* self) {
    ItemButtonCtrl dummy;
    ItemButtonCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Container", s.Container);
    b.Ref("Container/Group", s.Group);
    b.Ref("Container/Group/Thumb", s.Thumb);
    b.Obj("Container/Group/PricePanel", s.PricePanel);
    b.Ref("Container/Group/PricePanel/PriceText", s.PriceText);
    b.Ref("Container/Group/PricePanel/Icon", s.PriceIcon);
    b.Obj("Container/Group/CountPanel", s.CountPanel);
    b.Ref("Container/Group/CountPanel/CountText", s.CountText);
    b.Obj("Container/Group/CountLimitPanel", s.CountLimitPanel);
    b.Ref("Container/Group/CountLimitPanel/CountText", s.CountLimitPanelCountText);
    b.Obj("Container/Group/DragNDropPanel", s.DragNDropPanel);
    b.Obj("Container/Group/MaxLabel", s.MaxLabel);
    b.Ref("Container/Group/ProgressFiller", s.ProgressFiller);
    b.Obj("Container/Group/ProgressFiller/RealFiller", s.RealFiller);
    b.Obj("Container/Group/ProgressFiller/GreenFiller", s.GreenFiller);
    b.Ref("Container/Group/Hotkey", s.HotkeyText);
    b.Obj("Container/LockIcon", s.LockIcon);
    b.Obj("Container/LockIcon/LockImage", s.LockImage);
    b.On("OnClickThis", [self] { self->OnClickThis(); });
}

// An unknown itemId leaves _itemData null and the widgets as they were; the methods that read
// _itemData test for that.
void ItemButtonCtrl::Init() {
    _itemData = Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (_itemData == nullptr) return;
    if (Thumb != nullptr) {
        const std::string& name = _itemData->renderData.thumbName;
        if (const engine::Sprite* s = engine::UISprites::Find(name)) Thumb->sprite = *s;
    }
    if (PriceText != nullptr) PriceText->SetText(std::to_string(_itemData->cost.cost));
    // The cost's currency (courage or rage).
    if (PriceIcon != nullptr)
        if (const Data::ResourceItemData* r = Items::instance->GetResourceItem(_itemData->cost.costType))
            if (const engine::Sprite* s = engine::UISprites::Find(r->spriteName)) PriceIcon->sprite = *s;
    // The cost stays readable on the desktop, where there is no long-press to ask for it; a unit
    // without a price (a bunker or wire of the layout editor) shows none.
    if (PricePanel != nullptr) PricePanel->SetActive(_itemData->cost.cost >= 0);
    if (DragNDropPanel != nullptr) DragNDropPanel->SetActive(_itemData->dragAndDrop);
    // The order matters: StopProgressForPrepare() ends in RefreshState(), which can light the
    // button, so ChangeState(false) follows it to leave the button dimmed until the next
    // RefreshState().
    StopProgressForPrepare();
    ChangeState(false);
    isCustomItem = false;
    // A drag-and-drop unit begins with a cooldown instead of being ready at once.
    if (_itemData->dragAndDrop) StartProgressForPrepare();
}

void ItemButtonCtrl::SetHotkey(const std::string& label) {
    if (HotkeyText == nullptr) return;
    HotkeyText->SetText(label);
    HotkeyText->GetGameObject()->SetActive(!label.empty());
}

// Inactive is 0.3 alpha and 8 units lower. PressForDragAndDrop() writes the same y, so whichever
// of the two runs last decides it.
void ItemButtonCtrl::ChangeState(bool active) {
    isActive = active;
    if (Group != nullptr) Group->alpha = active ? 1.0f : 0.3f;
    if (Container != nullptr) Container->anchoredPosition.y = active ? 0.0f : -8.0f;
}

// Takes the active look first and then corrects it: a locked unit stops early with Group hidden, a
// capped or cooling one is dimmed again. Without a SceneController nothing counts as capped.
void ItemButtonCtrl::RefreshState() {
    ChangeState(true);
    _locked = _itemData != nullptr && Utils::IsItemLocked(itemId);
    if (LockIcon != nullptr) LockIcon->SetActive(_locked);
    if (Group != nullptr) Group->GetGameObject()->SetActive(!_locked);
    if (_locked) return;
    SceneController* sc = SceneController::instance;
    const bool capped = sc != nullptr && sc->IsMaxCountReached(itemId);
    const bool active = !capped && !_progress.Started();
    if (active != isActive) ChangeState(active);
    // Has to come after ChangeState(), which put y back to 0: the armed unit is lowered to -8
    // again here. An inactive button is skipped and keeps its _pressed value.
    if (_itemData != nullptr && _itemData->dragAndDrop && isActive)
        PressForDragAndDrop(sc != nullptr && sc->GetReadyDropUnit() == itemId);
    if (MaxLabel != nullptr) MaxLabel->SetActive(capped);
}

// RefreshState() calls this repeatedly for a unit that stays armed, so OnStartDrag is raised only
// on the change from not pressed to pressed.
void ItemButtonCtrl::PressForDragAndDrop(bool isTrue) {
    const bool was = _pressed;
    _pressed = isTrue;
    if (Container != nullptr) Container->anchoredPosition.y = isTrue ? -8.0f : 0.0f;
    if (isTrue && !was) OnStartDrag.Raise();
}

void ItemButtonCtrl::OnClickThis() {
    // A locked unit is shown in the active look with its face hidden; it still cannot be sent.
    if (!isActive || _progress.Started() || _locked) return;
    // The HUD handles the tap before OnClicked is raised, so listeners run after its handler has
    // returned.
    if (GameOverlayWindowCtrl* hud = GetGameObject()->GetComponentInParent<GameOverlayWindowCtrl>())
        hud->OnClickItemButton(this);
    if (_itemData != nullptr && !_itemData->analyticsEventName.empty())
        AnalyticsController::Track(_itemData->analyticsEventName);
    if (SoundController::instance != nullptr)
        SoundController::instance->PlaySoundEffect("button_tap_2", false, 1.0f);
    OnClicked.Raise();
}

void ItemButtonCtrl::StartProgressForPrepare() {
    if (_itemData == nullptr) return;
    _progress.Start(_itemData->prepareTimeNew);
    if (ProgressFiller != nullptr) {
        ProgressFiller->GetGameObject()->SetActive(true);
        ProgressFiller->fillAmount = 1.0f;
    }
    // Comes after _progress.Start(), because RefreshState() reads Started() to decide whether to
    // dim the button.
    RefreshState();
}

void ItemButtonCtrl::StopProgressForPrepare() {
    _progress.Stop();
    if (ProgressFiller != nullptr) ProgressFiller->GetGameObject()->SetActive(false);
    RefreshState();
}

void ItemButtonCtrl::Update() {
    if (!_progress.Started()) return;
    SceneController* sc = SceneController::instance;
    // The time-filler booster halves every cooldown while it runs, and shows it in green.
    const bool timeFiller = sc != nullptr && sc->Boosters().isTimeFillerBoosterActive;
    // ActiveSelf() equal to timeFiller means the plain filler is in the wrong state: with the
    // booster on, true == true switches it off. Both tests avoid setting a state that already
    // holds.
    if (RealFiller != nullptr && RealFiller->ActiveSelf() == timeFiller) RealFiller->SetActive(!timeFiller);
    if (GreenFiller != nullptr && GreenFiller->ActiveSelf() != timeFiller) GreenFiller->SetActive(timeFiller);
    const std::optional<float> left = _progress.Left(timeFiller ? 0.5f : 1.0f);
    // No value means the cooldown is over. Stopping hides the filler and refreshes the look, and
    // the return keeps *left from being read while empty.
    if (!left) {
        StopProgressForPrepare();
        return;
    }
    if (ProgressFiller != nullptr) ProgressFiller->fillAmount = *left;
    for (engine::GameObject* look : {RealFiller, GreenFiller})
        if (auto* image = look != nullptr ? look->GetComponent<engine::Image>() : nullptr)
            image->fillAmount = *left;
}

// Beginning a drag on a unit that is not armed acts as a tap, with the same checks; an armed one
// is not tapped a second time.
void ItemButtonCtrl::OnBeginDrag(engine::PointerEventData& e) {
    if (_itemData == nullptr || !_itemData->dragAndDrop) {
        UIBehaviour::OnBeginDrag(e);
        return;
    }
    SceneController* sc = SceneController::instance;
    if (sc != nullptr && sc->GetReadyDropUnit() != itemId) OnClickThis();
}

// For a drag-and-drop unit the event is dropped here, so the base class does not treat it as an
// ordinary UI drag.
void ItemButtonCtrl::OnDrag(engine::PointerEventData& e) {
    if (_itemData == nullptr || !_itemData->dragAndDrop) UIBehaviour::OnDrag(e);
}

void ItemButtonCtrl::OnEndDrag(engine::PointerEventData& e) {
    if (_itemData == nullptr || !_itemData->dragAndDrop) UIBehaviour::OnEndDrag(e);
}
