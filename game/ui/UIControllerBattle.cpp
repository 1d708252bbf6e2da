// The openers and hooks of the battle's windows: the HUD, pause, result, messages and tutorials.
#include <memory>

#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "data/SceneItemData.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Timers.h"
#include "engine/ui/UITemplate.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

namespace {

// While this tutorial counts as unplayed, a new trench button is reported to the tutorial
// controller.
constexpr int kIntroTutorial = 112;
// ShowMessageLog removes the child at index 2, the last of three, so a change here must change
// that index too.
constexpr int kMaxLogLines = 3;

// The battle's windows are all opened with noQueue set; the type parameter lets each opener fill
// its own fields before the pointer is handed on as the base type.
template <class T>
std::shared_ptr<T> Opts() {
    auto o = std::make_shared<T>();
    o->noQueue = true;
    return o;
}

// Returns null when there is no window manager, so a caller that uses the window must check the
// result.
ClosableWindowCtrl* Open(const char* name, std::shared_ptr<ClosableWindowOptions> options) {
    if (WindowController::instance == nullptr) return nullptr;
    return WindowController::instance->ShowWindow(name, std::move(options));
}

// The arrow lives on the overlay layer for the whole run, made the first time it is needed.
engine::Ref<TutorialArrowCtrl>& ArrowRef() {
    // One reference shared by the show, hide and lookup functions. It starts empty, and whenever
    // Get gives null ShowTutorialArrow makes a new arrow.
    static engine::Ref<TutorialArrowCtrl> arrow;
    return arrow;
}

}  // namespace

void UIController::ShowGameOverlayWindow() {
    Open("GameOverlayWindow", Opts<ClosableWindowOptions>());
}

void UIController::OnMissionLoaded() {
    // Opened first, because the next step reaches the HUD through its static instance, which is
    // still checked in case nothing opened.
    ShowGameOverlayWindow();
    if (GameOverlayWindowCtrl::instance != nullptr) GameOverlayWindowCtrl::instance->OnMissionLoaded();
    if (WindowController::instance != nullptr) WindowController::instance->SetBGActive(false);
    // The main menu's cash and fuel counters stay on through windows that leave them alone (the
    // multiplayer window, the custom battle); the battle shows its own counters.
    if (WindowController* wc = WindowController::instance) {
        // Only cash and fuel are switched off; the coin counter is not touched here.
        if (wc->CashResourcePanel != nullptr) wc->CashResourcePanel->SetActive(false);
        if (wc->FuelResourcePanel != nullptr) wc->FuelResourcePanel->SetActive(false);
    }
}

// Reverses the HUD and the background only. The cash and fuel counters hidden on loading stay as
// they are until something else shows them.
void UIController::OnMissionUnloaded() {
    if (GameOverlayWindowCtrl::instance != nullptr) GameOverlayWindowCtrl::instance->Close();
    if (WindowController::instance != nullptr) WindowController::instance->SetBGActive(true);
}

void UIController::OnUnitReachedTrench(SceneItemBaseCtrl* unit) {
    // Units without item data, or whose data lacks runAndHit, get no order button.
    if (unit == nullptr || unit->itemData == nullptr || !unit->itemData->runAndHit) return;
    if (GameOverlayWindowCtrl::instance != nullptr)
        GameOverlayWindowCtrl::instance->ShowTrenchActionButton(unit->currentTrenchIndex);
}

void UIController::OnTrenchActionButtonShown(int /*trenchIndex*/) {
    TutorialController* t = TutorialController::instance;
    // Fires for each button reported until the tutorial is marked as played, so
    // OnFirstUnitReachedTrench can be called more than once.
    if (t != nullptr && !t->IsTutorialPlayed(kIntroTutorial)) t->OnFirstUnitReachedTrench();
}

void UIController::ShowResultWindow(bool victory) {
    auto o = Opts<ResultWindowOptions>();
    o->victory = victory;
    Open("ResultWindow", o);
}

void UIController::ShowMultiplayerResultWindow(bool victory) {
    auto o = Opts<ResultWindowMultiplayerOptions>();
    o->victory = victory;
    Open("ResultWindowMultiplayer", o);
}

void UIController::ShowPauseWindow() {
    if (TutorialController::instance != nullptr && TutorialController::instance->isTutorialPlaying) return;
    Open("PauseWindow", Opts<ClosableWindowOptions>());
}

void UIController::ShowMessageWindow(const std::string& message, float time) {
    auto o = Opts<MessageWindowOptions>();
    o->message = message;
    o->time = time;
    o->isOverAnotherWindow = true;
    o->popupOverlay = true;
    Open("MessageWindow", o);
}

void UIController::CloseOverlayMessageWindow() {
    if (OverlayMessageWindowCtrl::instance != nullptr) OverlayMessageWindowCtrl::instance->Close();
}

void UIController::ShowOverlayMessageWindow(const std::string& message, float autoCloseTime) {
    auto o = Opts<OverlayMessageWindowOptions>();
    o->message = message;
    o->autoCloseTime = autoCloseTime;
    o->isOverAnotherWindow = true;
    o->popupOverlay = true;
    o->singleton = "overlay_message_window";
    Open("OverlayMessageWindow", o);
}

void UIController::ShowAlertWindow(std::shared_ptr<AlertWindowOptions> options) {
    if (options == nullptr) return;
    // Set on the caller's own object, which is shared and not copied, so the caller's options
    // change too.
    options->noQueue = true;
    Open("AlertWindow", options);
}

void UIController::ShowAlertWindow(const std::string& title, const std::string& message,
                                   const std::string& button1String, const std::string& button2String,
                                   std::function<void()> button1Callback,
                                   std::function<void()> button2Callback, bool enableCloseButton) {
    // Packs the loose arguments and goes through the other overload, so both forms open the window
    // in the same way. The callbacks arrive by value and are moved on.
    auto o = Opts<AlertWindowOptions>();
    o->alerttitle = title;
    o->message = message;
    o->button1String = button1String;
    o->button2String = button2String;
    o->button1Callback = std::move(button1Callback);
    o->button2Callback = std::move(button2Callback);
    o->enableCloseButton = enableCloseButton;
    ShowAlertWindow(o);
}

void UIController::ShowTutorialWindow(const std::string& caption, const std::string& description,
                                      const std::string& imageName, std::function<void()> onClose) {
    auto o = Opts<TutorialWindowOptions>();
    o->caption = caption;
    o->description = description;
    o->imageName = imageName;
    o->singleton = "tutorial_window";
    // The callback is attached after opening. If nothing opened, or the window is not a
    // TutorialWindowCtrl, it is dropped and never runs, so a caller must not rely on it to
    // continue a sequence when there may be no window manager.
    auto* card = dynamic_cast<TutorialWindowCtrl*>(Open("TutorialWindow", o));
    if (card != nullptr) card->OnClose = std::move(onClose);
}

void UIController::ShowTutorialMessageWindow(const std::string& message, float delay) {
    // The text is captured by copy because the caller's string may be gone when the timer fires.
    // The window manager is also looked up only then, so a manager missing at that moment means no
    // message.
    engine::Timers::Register(
        delay,
        [message] {
            auto o = Opts<TutorialMessageWindowOptions>();
            o->message = message;
            o->isOverAnotherWindow = true;
            o->singleton = "tutorial_message_window";
            Open("TutorialMessageWindow", o);
        },
        false, false, this);
}

void UIController::HideTutorialMessageWindow() {
    // Affects a bubble that is already open; a message still waiting for its delay is not
    // cancelled. The isClosing test keeps a bubble that is on its way out from being closed twice.
    if (TutorialMessageWindowCtrl* bubble = TutorialMessageWindowCtrl::instance)
        if (bubble->IsActive() && !bubble->isClosing) bubble->Close();
}

void UIController::ShowTutorialArrow(engine::GameObject* target, float angle) {
    // The template is loaded only when no arrow exists. If loading fails, or the root has no
    // TutorialArrowCtrl, nothing is stored and the next call tries again.
    TutorialArrowCtrl* arrow = ArrowRef().Get();
    if (arrow == nullptr) {
        engine::GameObject* layer =
            WindowController::instance != nullptr ? WindowController::instance->Overlay : nullptr;
        engine::GameObject* o = engine::UITemplate::Load("TutorialArrow", layer).root;
        arrow = o != nullptr ? o->GetComponent<TutorialArrowCtrl>() : nullptr;
        if (arrow == nullptr) return;
        ArrowRef() = arrow;
    }
    // A reused arrow may have been hidden, and other children may have joined the layer after it,
    // so it is switched on and moved to the end before it is aimed.
    arrow->GetGameObject()->SetActive(true);
    arrow->GetGameObject()->SetAsLastSibling();
    arrow->SetTarget(target);
    arrow->SetAngle(angle);
}

void UIController::HideTutorialArrow() {
    // Hides the arrow without destroying it, so the next show can reuse it.
    if (TutorialArrowCtrl* arrow = ArrowRef().Get()) arrow->GetGameObject()->SetActive(false);
}

// Null until an arrow has been made; a hidden arrow is still returned, so a result does not mean
// that it is showing.
TutorialArrowCtrl* UIController::TutorialArrow() const {
    return ArrowRef().Get();
}

void UIController::ShowNewRankWindow(int level) {
    auto o = Opts<NewLevelWindowOptions>();
    o->level = level;
    Open("NewRankWindow", o);
}

void UIController::ShowBoosterPackPurchaseWindow(int itemId, std::function<void()> onSuccess) {
    auto o = Opts<BoosterPackPurchaseWindowOptions>();
    o->itemId = itemId;
    o->OnSuccess = std::move(onSuccess);
    o->singleton = "boster_pack_purchase_window";
    Open("BoosterPackPurchaseWindow", o);
}

void UIController::ShowCompanyLogoWindow() {
    auto o = Opts<ClosableWindowOptions>();
    o->singleton = "company_logo_window";
    Open("CompanyLogoWindow", o);
}

void UIController::FinishRewardCollection() {
    // The event takes a bool, but its value is not read after the raise: the raise itself is the
    // request.
    bool collecting = false;
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
}

void UIController::ShowMessageLog(const std::string& message, LogColor color, bool topPriority) {
    // Lines that arrive during a tutorial are discarded, not kept for later.
    if (TutorialController::instance != nullptr && TutorialController::instance->isTutorialPlaying) return;
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    if (hud == nullptr || hud->MessageLogContainer == nullptr) return;
    // Room is made before the new line is loaded, which holds the log at three. With A, B, C
    // showing, C goes; a top-priority D then gives D, A, B, while an ordinary D takes no part in
    // reordering and A and B stay.
    engine::GameObject* log = hud->MessageLogContainer;
    // Lines being destroyed have already left the container.
    if (log->ChildCount() >= kMaxLogLines) engine::Destroy(log->GetChild(2));
    engine::GameObject* line = engine::UITemplate::Load("MessageLogItem", log).root;
    auto* item = line != nullptr ? line->GetComponent<MessageLogItemCtrl>() : nullptr;
    if (item == nullptr) return;
    if (topPriority) line->SetAsFirstSibling();
    // Copies the colour component by component, as the log colour is a type of its own.
    item->SetMessage(message, {color.r, color.g, color.b, color.a});
}
