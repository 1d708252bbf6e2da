/*
 * Plays the scripted lessons of the first battles as coroutines. Loading a mission looks up its
 * tutorial record, and the record's event name picks the routine to start. A routine prepares the
 * battle, then hooks a button or passes a card the code that does; the player's tap ends the
 * lesson through _Finish or starts the next step. The lessons share two routine handles, the
 * isTutorialPlaying flag and the references to hooked buttons, which _Unlisten needs to detach the
 * handlers. A step that cannot go on ends in _GiveUp, which restores the HUD and still stores the
 * played mark.
 */
#include "ui/TutorialScripts.h"

#include "battle/AIController.h"
#include "battle/BattleData.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/CampaignRecords.h"
#include "data/Items.h"
#include "data/SceneItemData.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "presentation/CameraController.h"
#include "progress/UtilsStore.h"
#include "ui/UIController.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/HudWidgets.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/TrenchActionButtonCtrl.h"

namespace {

constexpr int kSoldier = 56;
constexpr int kMachineGunGuy = 59;
constexpr int kGrenade = 195;
constexpr int kMortar = 644;
constexpr int kReinforcement = 649;
constexpr int kOfficer = 57;
constexpr int kArtillery = 73;
constexpr int kUserArtillery = 76;

// This and the two helpers below read the instance pointer on each call, so code that resumes
// after a wait sees the current object or null and has to test it again.
UIController* UI() {
    return UIController::instance;
}
GameOverlayWindowCtrl* Hud() {
    return GameOverlayWindowCtrl::instance;
}
SceneController* Battle() {
    return SceneController::instance;
}

// Gives 0 when the item table or the record is missing, so callers then set the points to 0.
int CostOf(int itemId) {
    const Data::SceneItemData* r =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    return r != nullptr ? r->cost.cost : 0;
}

}  // namespace

void TutorialScripts::OnMissionLoaded() {
    if (Battle() != nullptr) CheckTutorialNeededAndPlay(Battle()->currentMission);
}

bool TutorialScripts::CheckTutorialNeededAndPlay(int mission) {
    // A battle with no HUD (the harness, a headless run) has nothing to show a tutorial on.
    if (Hud() == nullptr) return false;
    // Wins are compared with the mission number: with 3 wins, missions 1 to 3 are passed over and
    // mission 4 goes on to the record lookup.
    if (Utils::GetLocation1Wins() >= mission || Items::instance == nullptr) return false;
    const Data::TutorialItemData* record = Items::instance->GetTutorialItem(mission);
    if (record == nullptr || IsTutorialPlayed(record->itemId)) return false;
    // _Play can reach _GiveUp before it returns. The flag tells _GiveUp to leave the opponent
    // alone during that time, and it has to drop again afterwards for give-ups that come later in
    // the battle.
    _starting = true;
    const bool playing = _Play(*record);
    _starting = false;
    return playing;
}

void TutorialScripts::PlayTutorial(const Data::TutorialItemData& tutorialItem) {
    _Play(tutorialItem);
}

bool TutorialScripts::_Play(const Data::TutorialItemData& record) {
    // Whatever an earlier script left running or hooked goes first, so two scripts never share the
    // handles and buttons.
    StopTutorialRoutine();
    _Unlisten();
    // Set before a script starts, so that the false written by _Finish is the later of the two
    // writes.
    isTutorialPlaying = true;
    _recordId = record.itemId;
    if (record.eventName == "TUTORIAL_INTRO") {
        // OnFirstUnitReachedTrench acts only while this is false, so clearing it arms the second
        // half of the intro.
        _isFirstBunchReachedTrench = false;
        _routine = StartCoroutine(_PlayIntro());
    } else if (record.eventName == "TUTORIAL_DRAG_N_DROP") {
        // Drag and drop has no trench step; true makes OnFirstUnitReachedTrench return at once.
        _isFirstBunchReachedTrench = true;
        _routine = StartCoroutine(_PlayDragAndDrop());
    } else if (record.eventName == "TUTORIAL_BOOSTER") {
        _routine = StartCoroutine(_PlayBooster());
    } else if (record.eventName == "TUTORIAL_SWIPE") {
        // A script of the class that nothing starts: the battle stays simplified.
    } else {
        _GiveUp(record.itemId, "names no script (\"" + record.eventName + "\")");
        return false;
    }
    // TUTORIAL_SWIPE also ends up here without a routine, so true means the event name was
    // recognised, not that a coroutine is running. isTutorialPlaying stays set in that case.
    return true;
}

void TutorialScripts::_GiveUp(int markId, const std::string& why) {
    engine::Log::Error("Tutorial " + std::to_string(markId) + " " + why +
                       "; it is skipped and counted as played");
    if (UI() != nullptr) {
        UI()->HideTutorialArrow();
        UI()->HideTutorialMessageWindow();
    }
    // Undoes what a script may have hidden, such as the whole HUD that the intro switches off
    // before its first card.
    if (Hud() != nullptr) {
        Hud()->ShowAll(true);
        for (ItemButtonCtrl* b : Hud()->ItemButtons())
            b->GetGameObject()->SetActive(true);
    }
    _Finish(markId);
    // The battle goes on as an ordinary one (at the start, the battle starts its opponent itself).
    if (!_starting && AIController::instance != nullptr && Battle() != nullptr && Battle()->warStarted)
        AIController::instance->OnMissionLoaded(false);
}

// Ends a lesson. Listeners go first so that a further tap cannot end it twice, and the stored mark
// makes CheckTutorialNeededAndPlay pass the record over next time. The arrow and bubble are not
// touched here, so callers hide them beforehand.
void TutorialScripts::_Finish(int markId) {
    _Unlisten();
    Utils::MarkTutorialAsPlayed(markId);
    isTutorialPlaying = false;
    StopTutorialRoutine();
}

// Stops both the script and the step it may have started, then empties the handles.
// isTutorialPlaying, the listeners and the played mark stay as they are.
void TutorialScripts::StopTutorialRoutine() {
    StopCoroutine(_routine);
    StopCoroutine(_stepRoutine);
    _routine = {};
    _stepRoutine = {};
}

// Stores no mark, so the same record can be played again on a later mission load.
void TutorialScripts::StopTutorial() {
    StopTutorialRoutine();
    isTutorialPlaying = false;
}

// Detaches the handlers registered with this object as owner. Each reference is resolved first
// because the button may be gone. A newly hooked button must be kept in one of these members, or
// its handler stays behind.
void TutorialScripts::_Unlisten() {
    if (ItemButtonCtrl* b = _soldierButton.Get()) b->OnClicked.RemoveOwner(this);
    if (ItemButtonCtrl* b = _mortarButton.Get()) {
        b->OnClicked.RemoveOwner(this);
        b->OnStartDrag.RemoveOwner(this);
    }
    if (TrenchActionGroupItemButtonCtrl* b = _trenchActionGroupItemButton.Get())
        b->OnClicked.RemoveOwner(this);
    for (auto& item : _boosterItems)
        if (BoosterPackItemCtrl* i = item.Get()) i->OnClicked.RemoveOwner(this);
    // _PlayBooster tests this list for emptiness to learn whether it found a booster, so entries
    // of an earlier run must not remain.
    _boosterItems.clear();
    for (const auto& button : {_artilleryButton, _officerButton})
        if (ItemButtonCtrl* b = button.Get()) b->OnClicked.RemoveOwner(this);
    // The flag is up only between step 4 of the artillery lesson and the tap it waits for.
    if (_listensToGroundTap && CameraController::instance != nullptr)
        CameraController::instance->OnTapGround.RemoveOwner(this);
    _listensToGroundTap = false;
}

void TutorialScripts::OnMissionUnloaded() {
    StopTutorialRoutine();
    isTutorialPlaying = false;
    if (UI() != nullptr) {
        UI()->HideTutorialMessageWindow();
        UI()->HideTutorialArrow();
    }
    // A card of the battle that went must not keep the next one paused, nor run its step there.
    if (TutorialWindowCtrl* card = TutorialWindowCtrl::instance; card != nullptr && card->IsActive()) {
        // The step has to be cleared before Close, which would otherwise still find it set.
        card->OnClose = nullptr;
        card->Close();
    }
    // Must precede the resets below, because _Unlisten reaches the buttons through these
    // references.
    _Unlisten();
    _soldierButton = nullptr;
    _trenchActionButton = nullptr;
    _trenchActionGroupItemButton = nullptr;
    _mortarButton = nullptr;
    _artilleryButton = nullptr;
    _officerButton = nullptr;
}

// ---- Intro

engine::Routine TutorialScripts::_PlayIntro() {
    if (Hud() == nullptr || UI() == nullptr) {
        _GiveUp(_recordId, "has no HUD to play on");
        co_return;
    }
    Hud()->ShowAll(false);
    co_await engine::WaitForSeconds(1.5f);
    // Gives the price of exactly one soldier: at a cost of 50, courage becomes 50. The button
    // refresh follows so that it works from the new amount.
    if (Battle() != nullptr) Battle()->SetCurrentCouragePoints(CostOf(kSoldier));
    if (Hud() != nullptr) Hud()->RefreshItemButtons();
    UI()->ShowTutorialWindow(
        "Hello Commander", "You will command our troops to assault against enemy trenches!", "", [this] {
            GameOverlayWindowCtrl* hud = Hud();
            // Looked up when the card's callback runs, not before the wait, so the pointer belongs
            // to the HUD of that moment. A null button ends the lesson instead of leaving the
            // player with nothing to tap.
            ItemButtonCtrl* soldier = hud != nullptr ? hud->GetItemButton(kSoldier) : nullptr;
            if (soldier == nullptr) {
                _GiveUp(kIntro, "needs the soldier button, which the deck does not hold");
                return;
            }
            hud->ShowAll(true);
            hud->LoadForTutorialSoldiersStep1();
            _soldierButton = soldier;
            soldier->OnClicked.Add(
                [this] {
                    ++_soldierButtonClickCount;
                    if (UI() != nullptr) UI()->HideTutorialArrow();
                    // The handler removes itself, so only the first click counts. The lesson is
                    // not finished here: it continues when OnFirstUnitReachedTrench is called,
                    // while the swipe hint follows 3 seconds after the click.
                    if (ItemButtonCtrl* b = _soldierButton.Get()) b->OnClicked.RemoveOwner(this);
                    engine::Timers::Register(
                        3.0f,
                        [] {
                            if (UI() != nullptr)
                                UI()->ShowTutorialWindow("Swipe",
                                                         "Swipe the screen to view the whole battlefield!",
                                                         "swipe_thumb");
                        },
                        false, false, this);
                },
                this);
            UI()->ShowTutorialArrow(soldier->GetGameObject(), 0.0f);
        });
}

void TutorialScripts::OnFirstUnitReachedTrench() {
    if (_isFirstBunchReachedTrench || !isTutorialPlaying) return;
    GameOverlayWindowCtrl* hud = Hud();
    TrenchActionButtonCtrl* button = hud != nullptr ? hud->GetTrenchActionButton(0) : nullptr;
    // Returns before the flag is set, so a later call can still start the step once the first
    // trench has its button.
    if (button == nullptr) return;
    _trenchActionButton = button;
    // From here on further arrivals are ignored, and the bunch step runs once per intro.
    _isFirstBunchReachedTrench = true;
    _stepRoutine = StartCoroutine(_IntroBunchStep());
}

engine::Routine TutorialScripts::_IntroBunchStep() {
    co_await engine::WaitForSeconds(0.1f);
    // Resolved again because the button may have been destroyed during the wait.
    TrenchActionButtonCtrl* trench = _trenchActionButton.Get();
    if (trench == nullptr) co_return;
    // The bunch buttons are the list of the group toggle; the step opens it to point at one.
    trench->ShowGroupItems();
    const std::vector<TrenchActionGroupItemButtonCtrl*> bunches = trench->GroupButtons();
    if (bunches.empty()) {
        _GiveUp(kIntro, "found no bunch button in the first trench");
        co_return;
    }
    // Only the first bunch button gets the arrow and the handler; tapping another one does not end
    // the lesson.
    TrenchActionGroupItemButtonCtrl* bunch = bunches.front();
    _trenchActionGroupItemButton = bunch;
    bunch->OnClicked.Add(
        [this] {
            if (UI() != nullptr) UI()->HideTutorialArrow();
            if (TrenchActionGroupItemButtonCtrl* b = _trenchActionGroupItemButton.Get())
                b->OnClicked.RemoveOwner(this);
            SceneController* sc = Battle();
            if (sc != nullptr) {
                // The drop comes before the loop, which works on the units _Units(true) returns at
                // that point. Inactive units and those still waiting to unload keep their full
                // health.
                sc->DropBunchEnemy(kSoldier, "");
                for (SceneItemBaseCtrl* u : sc->_Units(true))
                    if (u != nullptr && u->GetGameObject()->ActiveSelf() && !u->waitingToUnload)
                        u->healthPoints = u->healthPoints / 2;
            }
            _Finish(kIntro);
        },
        this);
    if (UI() != nullptr) UI()->ShowTutorialArrow(bunch->GetGameObject(), 0.0f);
}

// ---- Drag and drop

void TutorialScripts::_DropWalkingEnemies(int count, bool halfHealth) {
    SceneController* sc = Battle();
    if (sc == nullptr) return;
    for (int i = 0; i < count; ++i) {
        SceneItemBaseCtrl* unit = sc->DropEnemy(kSoldier);
        // A failed drop is skipped and not retried, so fewer than `count` enemies may appear.
        if (unit == nullptr) continue;
        // The product is taken in float, so 75 gives 37.5 before Data::Truncate makes it the
        // stored value.
        if (halfHealth) unit->healthPoints = Data::Truncate(static_cast<float>(unit->healthPoints) * 0.5f);
    }
}

engine::Routine TutorialScripts::_PlayDragAndDrop() {
    if (Hud() == nullptr || UI() == nullptr) {
        _GiveUp(_recordId, "has no HUD to play on");
        co_return;
    }
    CameraController* camera = CameraController::instance;
    SceneController* sc = Battle();
    if (camera != nullptr && sc != nullptr && sc->stage != nullptr &&
        sc->stage->CameraClampRight != nullptr) {
        // The move to the mission is stopped first so it cannot pull the camera away from the new
        // point, and the clamp comes last so it applies to the final position.
        camera->StopMoveCameraToMission();
        camera->MoveCameraToPoint(sc->stage->CameraClampRight->transform.Position(), 0.0f);
        camera->ClampCamera();
    }
    // Dropped before the wait, so the targets are already on their way when the card asks the
    // player to destroy them.
    _DropWalkingEnemies(2, true);
    co_await engine::WaitForSeconds(1.5f);
    // Twice the cost of item kGrenade: a cost of 30 gives 60 rage, and a missing record gives 0.
    if (Battle() != nullptr) Battle()->SetCurrentRagePoints(2 * CostOf(kGrenade));
    if (Hud() != nullptr) Hud()->RefreshItemButtons();
    UI()->ShowTutorialWindow("Drag 'n' Drop", "Try to destroy enemy with mortar!", "", [this] {
        GameOverlayWindowCtrl* hud = Hud();
        ItemButtonCtrl* mortar = hud != nullptr ? hud->GetItemButton(kMortar) : nullptr;
        if (mortar == nullptr) {
            _GiveUp(kDragAndDrop, "needs the mortar button, which the deck does not hold");
            return;
        }
        hud->ShowBottomContainer(true);
        // Stored before the handlers are added, because _Finish detaches them through this
        // reference.
        _mortarButton = mortar;
        mortar->StopProgressForPrepare();
        // Serves both the start of a drag and a plain click, whichever comes first. _Finish
        // removes both handlers, so one gesture that raises both events does not end the lesson
        // twice or drop a second bunch.
        auto done = [this] {
            if (UI() != nullptr) UI()->HideTutorialArrow();
            _Finish(kDragAndDrop);
            if (Battle() != nullptr) Battle()->DropBunchEnemy(kSoldier, "");
        };
        mortar->OnStartDrag.Add(done, this);
        mortar->OnClicked.Add(done, this);
        UI()->ShowTutorialArrow(mortar->GetGameObject(), 0.0f);
    });
}

// ---- Booster

engine::Routine TutorialScripts::_PlayBooster() {
    co_await engine::WaitForSeconds(3.0f);
    GameOverlayWindowCtrl* hud = Hud();
    if (hud == nullptr || UI() == nullptr) {
        _GiveUp(_recordId, "has no HUD to play on");
        co_return;
    }
    // Without a booster panel the loop runs over an empty list, and the check after it gives the
    // lesson up.
    for (BoosterPackItemCtrl* item :
         hud->BoosterPacksPanel != nullptr
             ? hud->BoosterPacksPanel->GetComponentsInChildren<BoosterPackItemCtrl>(true)
             : std::vector<BoosterPackItemCtrl*>{}) {
        if (item->GetItemId() != kReinforcement) continue;
        // Every matching item is kept, so a tap on one of them lets _Finish detach the handlers
        // from all.
        _boosterItems.emplace_back(item);
        item->OnClicked.Add(
            [this] {
                if (UI() != nullptr) UI()->HideTutorialArrow();
                _Finish(kBooster);
            },
            this);
        UI()->ShowTutorialArrow(item->GetGameObject(), 180.0f);
    }
    if (_boosterItems.empty()) {
        _GiveUp(kBooster, "needs the reinforcement booster, which the bar does not show");
        co_return;
    }
    // Reached only with a booster hooked; the failing paths above return earlier and leave the
    // AIController to _GiveUp, which passes false.
    if (AIController::instance != nullptr) AIController::instance->OnMissionLoaded(true);
}

// ---- Dormant scripts

engine::Routine TutorialScripts::_PlayTutorialSwipe() {
    co_await engine::WaitForSeconds(1.5f);
    if (UI() == nullptr) co_return;
    UI()->ShowTutorialWindow("Swipe", "Swipe the screen to view the whole battlefield!", "swipe_thumb",
                             [this] {
                                 // Does the work of _Finish by hand. This script hooks no button,
                                 // so there is nothing for _Unlisten to remove. The AIController
                                 // is called last, after the tutorial flag is down.
                                 Utils::MarkTutorialAsPlayed(kSwipe);
                                 if (Battle() != nullptr && Battle()->stage != nullptr)
                                     Battle()->stage->InitUnits();
                                 isTutorialPlaying = false;
                                 StopTutorialRoutine();
                                 if (AIController::instance != nullptr)
                                     AIController::instance->OnMissionLoaded(false);
                             });
}

engine::Routine TutorialScripts::OnSoldierKilledEvent() {
    co_await engine::WaitForSeconds(1.0f);
    if (UI() == nullptr) co_return;
    UI()->ShowTutorialWindow("Courage Points", "Courage accumulates automatically. \nSpend it to hire units.",
                             "courage_resource_thumb", [this] {
                                 // Only drops enemies and stores the intro's mark;
                                 // isTutorialPlaying and the routine handles stay as they are.
                                 _DropWalkingEnemies(2, true);
                                 Utils::MarkTutorialAsPlayed(kIntro);
                             });
}

engine::Routine TutorialScripts::_AfterDragAndDrop() {
    co_await engine::WaitForSeconds(2.0f);
    if (UI() == nullptr) co_return;
    UI()->ShowTutorialWindow("Rage Points", "Destroy enemies and gain rage!", "rage_points_resource_thumb",
                             [this] {
                                 // Like the courage card, this stores its mark directly, but the
                                 // three enemies dropped here keep full health.
                                 Utils::MarkTutorialAsPlayed(kDragAndDrop);
                                 _DropWalkingEnemies(3, false);
                             });
}

// ---- Dormant artillery lesson

ItemButtonCtrl* TutorialScripts::_HudButton(const char* path, std::initializer_list<int> units) const {
    GameOverlayWindowCtrl* hud = Hud();
    if (hud == nullptr) return nullptr;
    // A node that exists but has no ItemButtonCtrl falls through to the id search below.
    if (engine::GameObject* o = hud->GetGameObject()->Find(path))
        if (auto* b = o->GetComponent<ItemButtonCtrl>()) return b;
    // The order of the ids is the order of preference: {73, 76} returns the button of 76 only when
    // there is none for 73.
    for (int id : units)
        if (ItemButtonCtrl* b = hud->GetItemButton(id)) return b;
    return nullptr;
}

void TutorialScripts::_ShowTrenchButtons(bool isTrue) {
    if (Hud() != nullptr && Hud()->TrenchActionButtonsContainer != nullptr)
        Hud()->TrenchActionButtonsContainer->SetActive(isTrue);
}

bool TutorialScripts::_AskForTap(ItemButtonCtrl* button, const char* message, float angle,
                                 engine::Routine (TutorialScripts::*next)()) {
    if (button == nullptr || Hud() == nullptr || UI() == nullptr) {
        _GiveUp(kDragAndDrop, std::string("finds no button for \"") + message + "\"");
        return false;
    }
    UI()->ShowTutorialMessageWindow(message, 0.0f);
    UI()->ShowTutorialArrow(button->GetGameObject(), angle);
    Hud()->DeactivateAllItemButtons(button);
    // The handler carries its own reference, so it works for whichever button is passed. _Unlisten
    // knows only the member references, which is why the steps store the button in a member before
    // calling this.
    engine::Ref<ItemButtonCtrl> ref(button);
    button->OnClicked.Add(
        [this, ref, next] {
            // Detached before the next step starts. The artillery button is asked for in steps 1
            // and 3, and a handler left from step 1 would start step 2 again on the second tap.
            if (ItemButtonCtrl* b = ref.Get()) b->OnClicked.RemoveOwner(this);
            _stepRoutine = StartCoroutine((this->*next)());
        },
        this);
    return true;
}

engine::Routine TutorialScripts::_PlayTutorialArtilleryStep1() {
    // Kept because step 4 points its arrow at this unit.
    if (Battle() != nullptr) _machineGunGuy = Battle()->DropEnemy(kMachineGunGuy);
    _artilleryButton = _HudButton("BottomContainer/ButtonArtillery", {kArtillery, kUserArtillery});
    // On false, _GiveUp has already closed the lesson, so the trench buttons must not be hidden
    // any more.
    if (!_AskForTap(_artilleryButton.Get(), "YOU CAN USE ARTILLERY FOR DISTANT ATTACK! LET'S USE ONE.", 90.0f,
                    &TutorialScripts::_PlayTutorialArtilleryStep2))
        co_return;
    _ShowTrenchButtons(false);
}

engine::Routine TutorialScripts::_PlayTutorialArtilleryStep2() {
    if (UI() != nullptr) {
        UI()->HideTutorialMessageWindow();
        UI()->HideTutorialArrow();
    }
    // Passing null exempts no button, so none is singled out until the officer's is asked for.
    if (Hud() != nullptr) Hud()->DeactivateAllItemButtons(nullptr);
    co_await engine::WaitForSeconds(1.0f);
    _officerButton = _HudButton("BottomContainer/ButtonOfficer", {kOfficer});
    _AskForTap(_officerButton.Get(),
               "OOPS! THERE IS NO OFFICERS! LET'S DEPLOY AN OFFICER FIRST, HE WILL OPERATE ARTILLERY.", 0.0f,
               &TutorialScripts::_PlayTutorialArtilleryStep3);
}

engine::Routine TutorialScripts::_PlayTutorialArtilleryStep3() {
    co_await engine::WaitForSeconds(1.5f);
    // Uses the reference found in step 1. If that button has gone since, Get returns null and
    // _AskForTap gives the lesson up.
    if (!_AskForTap(_artilleryButton.Get(), "NOW YOU READY TO USE ARTILLERY", 90.0f,
                    &TutorialScripts::_PlayTutorialArtilleryStep4))
        co_return;
    _ShowTrenchButtons(false);
}

engine::Routine TutorialScripts::_PlayTutorialArtilleryStep4() {
    co_await engine::WaitForSeconds(1.0f);
    CameraController* camera = CameraController::instance;
    // Several taps and waits lie between the drop in step 1 and this point, so the unit may no
    // longer exist.
    SceneItemBaseCtrl* target = _machineGunGuy.Get();
    if (UI() == nullptr || camera == nullptr || target == nullptr) {
        _GiveUp(kDragAndDrop, "has no machine-gunner or camera for the artillery's tap");
        co_return;
    }
    UI()->ShowTutorialMessageWindow("TAP HERE!", 0.0f);
    UI()->ShowTutorialArrow(target->GetGameObject(), 0.0f);
    // Raised together with the handler, so that _Unlisten can detach it if the mission is unloaded
    // before the tap.
    _listensToGroundTap = true;
    camera->OnTapGround.Add(
        [this](CameraController::CameraEvent e) {
            // Detached first, so a single tap on the ground moves the lesson on.
            if (CameraController::instance != nullptr)
                CameraController::instance->OnTapGround.RemoveOwner(this);
            _listensToGroundTap = false;
            if (UI() != nullptr) {
                UI()->HideTutorialMessageWindow();
                UI()->HideTutorialArrow();
            }
            // Passes on the point actually tapped; it is not compared with the position of the
            // unit under the arrow.
            if (Battle() != nullptr && Battle()->stage != nullptr) Battle()->stage->OnTapGround(e.point);
            _stepRoutine = StartCoroutine(_PlayTutorialArtilleryStep5());
        },
        this);
}

engine::Routine TutorialScripts::_PlayTutorialArtilleryStep5() {
    co_await engine::WaitForSeconds(3.0f);
    _ShowTrenchButtons(true);
    // The artillery lesson has no mark of its own: finishing it or giving it up stores the one for
    // drag and drop.
    _Finish(kDragAndDrop);
}
