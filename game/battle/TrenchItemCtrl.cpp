/*
 * Switches the trench point's art by the battle manager's current mission type, with at most one
 * container shown.
 */
#include "battle/TrenchItemCtrl.h"

#include "battle/SceneController.h"
#include "engine/core/GameObject.h"

void TrenchItemCtrl::ChooseLook() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return;
    const Data::MissionType type = manager->Mission().currentMissionType;
    const bool trench = type == Data::MissionType::CAMPAIGN || type == Data::MissionType::CUSTOM;
    const bool boss = type == Data::MissionType::BOSSES;
    // Overwrites any earlier value, so a flag set from outside lasts only if set after this call.
    roadblock = boss;
    if (TrenchContainer != nullptr) TrenchContainer->SetActive(trench);
    if (RoadblockContainer != nullptr) RoadblockContainer->SetActive(boss);
}
