/*
 * Runs the small widgets of the battle HUD: booster buttons, speech bubbles over units, tap points
 * over cash boxes and player name plates. Bind ties a widget's fields and click handlers to its
 * template, then SetData, Init or SetName fills it with what it shows. After that, bubbles and
 * booster progress are refreshed by Update, while tap points move when the camera pans. Taps go to
 * the SceneController singleton, which holds the battle state, and the widgets over the
 * battlefield are placed through the HUD window. Singletons are checked for null at each use, so a
 * widget without its manager skips that work.
 */
#include "ui/windows/HudWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Enums.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/ResourceItemData.h"
#include "data/ShopRecords.h"
#include "data/TextRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "presentation/CameraController.h"
#include "presentation/SoundController.h"
#include "progress/UtilsStore.h"
#include "ui/CountDownTimerCtrl.h"
#include "ui/UIController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/WindowBindings.h"

namespace {

// Keys for Items::GetDialogueItem; the speaking unit's isEnemy flag picks between them.
constexpr int kPlayerDialogue = 269;
constexpr int kEnemyDialogue = 271;

}  // namespace

// ---- Booster-pack item

void BoosterPackItemCtrl::Bind(WindowBindings& b, BoosterPackItemCtrl* self) {
    // With a null self the fields bind to this local dummy, which is gone when Bind returns.
    // References taken in that case must not be used later, and the click handler must not run, as
    // it calls through self.
    BoosterPackItemCtrl dummy;
    BoosterPackItemCtrl& s = self != nullptr ? *self : dummy;
    if (self != nullptr) self->CanvasGroup = self->GetComponent<engine::CanvasGroup>();
    b.Ref("Icon", s.Icon);
    b.Obj("Glow", s.Glow);
    b.Obj("CountPanel", s.CountPanel);
    b.Ref("CountPanel/CountText", s.CountText);
    b.Obj("PlusButton", s.PlusButton);
    b.Ref("ProgressFiller", s.ProgressFiller);
    b.On("OnClickThis", [self] { self->OnClickThis(); });
}

void BoosterPackItemCtrl::SetData(BoosterPackItemOptions data) {
    _data = data;
    // An unknown id ends the call here with _data already replaced, while the icon and any running
    // progress stay as they were.
    _itemData = Items::instance != nullptr ? Items::instance->GetBoosterPackItem(data.itemId) : nullptr;
    if (_itemData == nullptr) return;
    if (Icon != nullptr)
        if (const engine::Sprite* s = engine::UISprites::Find(_itemData->spriteName)) Icon->sprite = *s;
    // Must come before Refresh, which starts progress only when none is running. In the reverse
    // order, the progress of an already active booster would be cancelled as soon as it began.
    StopProgressForPrepare();
    Refresh();
}

void BoosterPackItemCtrl::Refresh() {
    const int count = Utils::GetBoosterCount(_data.itemId);
    if (CountText != nullptr) CountText->SetText(std::to_string(count));
    // The timer value picks what is shown: -1 gives the count panel, above 0 gives the countdown,
    // and 0 gives neither.
    if (CountPanel != nullptr) CountPanel->SetActive(_data.timer == -1);
    if (CountDownTimer != nullptr) {
        CountDownTimer->GetGameObject()->SetActive(_data.timer > 0);
        if (_data.timer > 0) CountDownTimer->SetTime(_data.timer);
    }
    // The Started check keeps repeated refreshes from restarting a progress that is already under
    // way.
    if (IsBoosterPackActive() && !_progress.Started()) StartProgressForPrepare();
    if (PlusButton != nullptr) PlusButton->SetActive(count <= 0);
}

// Reads the battle's own flag for this booster, so the widget keeps no copy that could go stale.
// Ids outside the four cases, or no running scene, count as inactive.
bool BoosterPackItemCtrl::IsBoosterPackActive() const {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr) return false;
    using Data::BoosterPackItemIDs;
    switch (static_cast<BoosterPackItemIDs>(_data.itemId)) {
        case BoosterPackItemIDs::REINFORCEMENT:
            return sc->Boosters().isReinforcementBoosterPackActive;
        case BoosterPackItemIDs::ARTILLERY_SUPPORT:
            return sc->Boosters().isArtillerySupportBoosterPackActive;
        case BoosterPackItemIDs::MEDIC_KIT:
            return sc->Boosters().isMedicKitBoosterPackActive;
        case BoosterPackItemIDs::TIME_FILLER:
            return sc->Boosters().isTimeFillerBoosterActive;
        default:
            return false;
    }
}

// Starts with a full filler and a half-faded widget; Update then moves the filler, and
// StopProgressForPrepare restores the look. Without item data the duration is 0.
void BoosterPackItemCtrl::StartProgressForPrepare() {
    _progress.Start(_itemData != nullptr ? _itemData->prepareTime : 0.0f);
    if (ProgressFiller != nullptr) {
        ProgressFiller->GetGameObject()->SetActive(true);
        ProgressFiller->fillAmount = 1.0f;
    }
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 0.5f;
}

void BoosterPackItemCtrl::StopProgressForPrepare() {
    _progress.Stop();
    if (ProgressFiller != nullptr) ProgressFiller->GetGameObject()->SetActive(false);
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 1.0f;
}

void BoosterPackItemCtrl::Update() {
    if (!_progress.Started()) return;
    const std::optional<float> left = _progress.Left();
    // An empty result from Left means the time is up, so the normal look is restored instead of a
    // fill being set.
    if (!left) {
        StopProgressForPrepare();
        return;
    }
    if (ProgressFiller != nullptr) ProgressFiller->fillAmount = *left;
}

void BoosterPackItemCtrl::OnClickThis() {
    if (IsBoosterPackActive() || _progress.Started() || GameOverlayWindowCtrl::instance == nullptr) return;
    SceneController* sc = SceneController::instance;
    if (sc == nullptr || sc->War().warEnded) return;
    // A refused drop opens the shop on its booster tab. OnClicked is raised in both cases, so
    // listeners can't take it as proof that a booster was used.
    if (!sc->DropBoosterPacks(_data.itemId, {})) {
        if (UIController::instance != nullptr)
            UIController::instance->ShowShopWindow(Data::Ids::SHOP_BOOSTER_TAB);
    }
    OnClicked.Raise();
}

// ---- Speech bubble

void DialogueComponentCtrl::Bind(WindowBindings& b, DialogueComponentCtrl* self) {
    DialogueComponentCtrl dummy;
    DialogueComponentCtrl& s = self != nullptr ? *self : dummy;
    if (self != nullptr) self->RectTransform = self->GetComponent<engine::RectTransform>();
    b.Ref("Bubble/MessageText", s.MessageText);
}

// Remembers the unit's life counter along with the unit, so the bubble can tell when the same
// object has begun another life. A null unit leaves the text alone, and the next Update removes
// the bubble.
void DialogueComponentCtrl::SetData(SceneItemBaseCtrl* unit) {
    target = unit;
    if (unit == nullptr) return;
    _life = unit->lifeCounter;
    const Data::DialoguesData* lines =
        Items::instance != nullptr
            ? Items::instance->GetDialogueItem(unit->isEnemy ? kEnemyDialogue : kPlayerDialogue)
            : nullptr;
    if (MessageText != nullptr && lines != nullptr && !lines->dialogues.empty())
        MessageText->SetText(
            lines->dialogues[engine::Random::Range(0, static_cast<int>(lines->dialogues.size()))]);
    // Places the bubble at once, so it doesn't wait at its template position for the next frame.
    Update();
}

void DialogueComponentCtrl::Update() {
    SceneItemBaseCtrl* unit = target.Get();
    // The bubble ends with the life it was made for. If it was set at life 3 and the unit is now
    // at 4, it is destroyed rather than following the reused unit.
    if (unit == nullptr || unit->waitingToUnload || unit->lifeCounter != _life) {
        engine::Destroy(GetGameObject());
        return;
    }
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    if (hud == nullptr) return;
    // Over the unit's head.
    engine::Vector3 at = unit->GetGameObject()->transform.Position();
    at.y += 1.2f;
    hud->PlaceOver(RectTransform, at);
}

// ---- Cash-box tap point

void MoneyBonusItemTapPointCtrl::Bind(WindowBindings& b, MoneyBonusItemTapPointCtrl* self) {
    if (self != nullptr) self->RectTransform = self->GetComponent<engine::RectTransform>();
    b.On("OnClickThis", [self] { self->OnClickThis(); });
}

void MoneyBonusItemTapPointCtrl::SetData(SceneItemBaseCtrl* parent) {
    _parent = parent;
    _parentLife = parent != nullptr ? parent->lifeCounter : -1;
    // The flag keeps a second SetData from adding another pan handler. Passing this as owner lets
    // OnDestroy remove it.
    if (CameraController::instance != nullptr && !_subscribed) {
        CameraController::instance->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); }, this);
        _subscribed = true;
    }
    // Gives the first position, since later moves come only from camera pans.
    OnUpdateScenePan();
}

// Returns the box only while its life counter still matches the one stored in SetData, otherwise
// null. Callers need no life check of their own.
SceneItemBaseCtrl* MoneyBonusItemTapPointCtrl::Parent() const {
    SceneItemBaseCtrl* p = _parent.Get();
    return p != nullptr && p->lifeCounter == _parentLife ? p : nullptr;
}

void MoneyBonusItemTapPointCtrl::OnUpdateScenePan() {
    SceneItemBaseCtrl* p = Parent();
    if (p == nullptr || GameOverlayWindowCtrl::instance == nullptr) return;
    GameOverlayWindowCtrl::instance->PlaceOver(RectTransform, p->GetGameObject()->transform.Position());
}

void MoneyBonusItemTapPointCtrl::OnClickThis() {
    // A cash box's pooled unit may be living another life by now: only the box this point was
    // made for is collected.
    SceneItemBaseCtrl* box = Parent();
    if (box == nullptr || box->isDestroyed || box->waitingToUnload) return;
    SceneController* sc = SceneController::instance;
    // Checked before Kill, so a box isn't used up when there is nothing to credit.
    if (sc == nullptr || Items::instance == nullptr) return;
    box->Kill();
    const Data::ResourceItemData* courage = Items::instance->GetResourceItem(Data::Ids::COURAGE);
    const int max = courage != nullptr ? courage->max : 0;
    // Adds the bonus but stops at the resource's max: with 90 points, a bonus of 25 and a max of
    // 100, the result is 100. std::clamp requires that max is not below 0.
    const int value =
        std::clamp(sc->GetCurrentCouragePoints() + Items::instance->moneyBonusThresholdLimit, 0, max);
    sc->SetCurrentCouragePoints(value);
    if (SoundController::instance != nullptr)
        SoundController::instance->PlaySoundEffect("cashbox_pickup", false, 0.7f);
}

// The pan handler holds a raw this, so it must be removed before the widget goes. The camera
// controller may already be gone by then.
void MoneyBonusItemTapPointCtrl::OnDestroy() {
    if (_subscribed && CameraController::instance != nullptr)
        CameraController::instance->OnUpdateScenePan.RemoveOwner(this);
}

// ---- Name plate

void JoinedUserComponentCtrl::Bind(WindowBindings& b, JoinedUserComponentCtrl* self) {
    JoinedUserComponentCtrl dummy;
    JoinedUserComponentCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("NameText", s.NameText);
    b.Obj("ReadyLabel", s.ReadyLabel);
}

// Also hides the ready label, so SetReady has to be called after this for a player who is ready.
void JoinedUserComponentCtrl::SetName(const std::string& name) {
    if (NameText != nullptr) NameText->SetText(name);
    if (ReadyLabel != nullptr) ReadyLabel->SetActive(false);
}

void JoinedUserComponentCtrl::SetReady(bool isReady) {
    if (ReadyLabel != nullptr) ReadyLabel->SetActive(isReady);
}

// ---- Older booster button

void BoosterPackItemButtonCtrl::Bind(WindowBindings& b, BoosterPackItemButtonCtrl* self) {
    BoosterPackItemButtonCtrl dummy;
    BoosterPackItemButtonCtrl& s = self != nullptr ? *self : dummy;
    b.Obj("Glow", s.Glow);
    b.Obj("DisableOverlay", s.DisableOverlay);
    b.Ref("Text", s.Text);
    b.Obj("LockImage", s.LockImage);
    b.On("OnClickThis", [self] { self->OnClickThis(); });
}

// Looks the booster up by id, so id must be set beforehand.
void BoosterPackItemButtonCtrl::Init() {
    if (Items::instance != nullptr) _boosterPackItemData = Items::instance->GetBoosterPackItem(id);
    if (Glow != nullptr) Glow->SetActive(false);
    RefreshText();
}

void BoosterPackItemButtonCtrl::RefreshText() {
    if (Text != nullptr && _boosterPackItemData != nullptr) Text->SetText(_boosterPackItemData->name);
}

void BoosterPackItemButtonCtrl::OnClickThis() {
    if (UIController::instance == nullptr) return;
    const int pack = id;
    // The purchase callback may run after this button is destroyed. The copied id still lets the
    // booster drop, and the weak handle skips the text refresh if the button is gone.
    engine::Ref<BoosterPackItemButtonCtrl> self(this);
    UIController::instance->ShowBoosterPackPurchaseWindow(pack, [pack, self] {
        if (SceneController::instance != nullptr) SceneController::instance->DropBoosterPacks(pack, {});
        if (BoosterPackItemButtonCtrl* b = self.Get()) b->RefreshText();
    });
}

void BoosterPackItemButtonCtrl::StopUsingBoosterPack() {
    _startedUsingBoosterPack = false;
    if (Glow != nullptr) Glow->SetActive(false);
}

void BoosterPackItemButtonCtrl::SetLocked(bool isTrue) {
    isLocked = isTrue;
    if (LockImage != nullptr) LockImage->SetActive(isTrue);
    if (DisableOverlay != nullptr) DisableOverlay->SetActive(isTrue);
}

void BoosterPackItemButtonCtrl::Update() {
    if (!_startedUsingBoosterPack) return;
    _remainingTime -= engine::Time::deltaTime;
    if (_remainingTime <= 0.0f) {
        StopUsingBoosterPack();
        return;
    }
    if (Text == nullptr) return;
    // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05. During
    // the last second the text reads 00:00.
    const int minutes = static_cast<int>(std::floor(_remainingTime / 60.0f));
    const int seconds = static_cast<int>(std::fmod(_remainingTime, 60.0f));
    char line[16];
    std::snprintf(line, sizeof line, "%02d:%02d", minutes, seconds);
    Text->SetText(line);
}
