#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/TutorialController.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class BoosterPackItemCtrl;
class ItemButtonCtrl;
class SceneItemBaseCtrl;
class TrenchActionButtonCtrl;
class TrenchActionGroupItemButtonCtrl;
namespace Data {
struct TutorialItemData;
}

// The scripted first battles, played through the HUD, its cards, bubbles and arrow. It is the
// main scene's TutorialController.
class TutorialScripts : public TutorialController {
public:
    static constexpr int kIntro = 112;
    static constexpr int kDragAndDrop = 117;
    static constexpr int kSwipe = 118;
    static constexpr int kBooster = 664;

    void OnMissionLoaded() override;
    void OnMissionUnloaded() override;
    void OnFirstUnitReachedTrench() override;
    void OnAfterDragAndDrop() override {}

    bool CheckTutorialNeededAndPlay(int mission);
    // Nothing calls it; it plays a record's script as the mission start would.
    void PlayTutorial(const Data::TutorialItemData& tutorialItem);
    void StopTutorial();
    // Stops the script routine only.
    void StopTutorialRoutine();

    // The dormant scripts: part of the class, nothing starts them.
    engine::Routine _PlayTutorialSwipe();
    engine::Routine OnSoldierKilledEvent();
    engine::Routine _AfterDragAndDrop();
    // The artillery lesson, step by step: each step starts on the tap the one before asks for.
    engine::Routine _PlayTutorialArtilleryStep1();
    engine::Routine _PlayTutorialArtilleryStep2();
    engine::Routine _PlayTutorialArtilleryStep3();
    engine::Routine _PlayTutorialArtilleryStep4();
    engine::Routine _PlayTutorialArtilleryStep5();

private:
    bool _Play(const Data::TutorialItemData& record);
    void _Finish(int markId);
    // A record or a step the script cannot follow: the tutorial is given up and counted as
    // played, so the player is never held in it.
    void _GiveUp(int markId, const std::string& why);
    void _Unlisten();
    void _DropWalkingEnemies(int count, bool halfHealth);
    // The HUD's unit button at `path` under its window, else the bar's button of one of `units`.
    ItemButtonCtrl* _HudButton(const char* path, std::initializer_list<int> units) const;
    // Points the arrow and a bubble at `button`, dims every other unit button, and runs `next` on
    // its tap; false (and the lesson given up) without the button.
    bool _AskForTap(ItemButtonCtrl* button, const char* message, float angle,
                    engine::Routine (TutorialScripts::*next)());
    void _ShowTrenchButtons(bool isTrue);

    engine::Routine _PlayIntro();
    engine::Routine _IntroBunchStep();
    engine::Routine _PlayDragAndDrop();
    engine::Routine _PlayBooster();

    engine::RoutineHandle _routine;
    engine::RoutineHandle _stepRoutine;
    int _recordId = 0;
    // Set while the mission start chooses the script.
    bool _starting = false;
    engine::Ref<ItemButtonCtrl> _soldierButton;
    engine::Ref<TrenchActionButtonCtrl> _trenchActionButton;
    engine::Ref<TrenchActionGroupItemButtonCtrl> _trenchActionGroupItemButton;
    engine::Ref<ItemButtonCtrl> _mortarButton;
    engine::Ref<ItemButtonCtrl> _artilleryButton;
    engine::Ref<ItemButtonCtrl> _officerButton;
    bool _listensToGroundTap = false;
    std::vector<engine::Ref<BoosterPackItemCtrl>> _boosterItems;
    bool _isFirstBunchReachedTrench = false;
    int _soldierButtonClickCount = 0;
    engine::Ref<SceneItemBaseCtrl> _soldier;
    engine::Ref<SceneItemBaseCtrl> _machineGunGuy;
};
