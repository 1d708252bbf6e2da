/*
 * Keeps the state of the battlefield: the path, which bunches hold which trench, how far each side
 * has advanced and which trenches let units through. SetMissionData builds the path, and Init then
 * sizes the per-trench lists from its trench count. Arriving units push their side's front forward
 * and claim a slot for their bunch, while deaths pull the front back and free slots. Releasing a
 * bunch trades its slot for a permission that walking units look up. The user front climbs from
 * -1, the enemy front falls from the trench count.
 */
#include "battle/StageItemBaseCtrl.h"

#include <algorithm>

#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/TrenchItemCtrl.h"
#include "battle/TutorialController.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/ItemIds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using engine::GameObject;
using engine::Vector3;

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void RemoveValue(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Keeps a trench in the list for one second. It writes through the pointer after the wait, so the
// list must outlive the routine; the callers pass members of the stage that runs it. A trench
// already listed is not added twice, so a single removal closes it.
engine::Routine OpenForOneSecond(std::vector<int>* list, int trenchIndex) {
    if (!Contains(*list, trenchIndex)) list->push_back(trenchIndex);
    co_await engine::WaitForSeconds(1.0f);
    RemoveValue(*list, trenchIndex);
}

bool IsCampaign() {
    return SceneController::instance != nullptr &&
           SceneController::instance->Mission().currentMissionType == Data::MissionType::CAMPAIGN;
}

// A missing controller counts as a finished war, so code that runs after this test may use the
// instance without checking it again.
bool IsWarOver() {
    return SceneController::instance == nullptr || SceneController::instance->War().warEnded;
}

// Hands out the controller's own list, not a copy. A loop whose body can add or remove units has
// to copy it first. The static empty list keeps the reference valid when there is no controller.
const std::vector<SceneItemBaseCtrl*>& Units(bool isEnemy) {
    static const std::vector<SceneItemBaseCtrl*> none;
    return SceneController::instance != nullptr ? SceneController::instance->_Units(isEnemy) : none;
}

}  // namespace

// ---- Set-up and mission life ----

void StageItemBaseCtrl::InitMultiplayer(const std::string& room, const Data::UserData* user,
                                        const Data::UserData* opponent) {
    MultiplayerHelper = multiplayerHelperFactory ? multiplayerHelperFactory(room, user, opponent) : nullptr;
}

void StageItemBaseCtrl::OnDestroy() {
    MultiplayerHelper.reset();
}

// Chooses the battlefield line, builds the path from it and places the flags. It has to run before
// Init, which reads the number of trenches built here.
void StageItemBaseCtrl::SetMissionData(const Data::MissionItemData* record) {
    missionData = record;
    SceneController* manager = SceneController::instance;
    if (IsCampaign() && manager != nullptr) {
        std::string line =
            BattlefieldLayout::SelectLine(BattleData::GetMissionConfig(), manager->currentMission);
        // With no line for this mission, the text already in missionConfigData stays in use.
        if (!line.empty()) missionConfigData = line;
    }
    if (missionConfigData.size() > BattlefieldLayout::kMaxLineLength) {
        engine::Log::Warning("Battlefield code text is longer than " +
                             std::to_string(BattlefieldLayout::kMaxLineLength) +
                             " characters; the rest is ignored");
        missionConfigData.resize(BattlefieldLayout::kMaxLineLength);
    }
    CreateWaypointsAndTrenches();
    if (WaypointsHelper != nullptr && WaypointsHelper->StartPoint != nullptr) {
        if (FlagUser != nullptr)
            FlagUser->transform.SetPosition(WaypointsHelper->StartPoint->transform.Position() +
                                            Vector3{0.8f, 0, 0});
        // The flags stand a little inside the path: with ends at 0 and 20 the user's is at 0.8 and
        // the enemy's at 18.7.
        const Vector3 end = WaypointsHelper->EndPoint->transform.Position() + Vector3{-1.3f, 0, 0};
        if (FlagEnemy != nullptr) FlagEnemy->transform.SetPosition(end);
        if (FlagTurkey != nullptr) FlagTurkey->transform.SetPosition(end);
    }
    const int mission = manager != nullptr ? manager->currentMission : -1;
    const Data::LocationType location = BattleData::GetLocationType(mission);
    const bool custom =
        manager != nullptr && manager->Mission().currentMissionType == Data::MissionType::CUSTOM;
    // Custom missions show this flag whatever their location.
    if (FlagEnemy != nullptr)
        FlagEnemy->SetActive(location == Data::LocationType::LOCATION_1 ||
                             location == Data::LocationType::SOMME || custom);
    if (FlagTurkey != nullptr) FlagTurkey->SetActive(location == Data::LocationType::GALLIPOLI);
}

void StageItemBaseCtrl::CreateWaypointsAndTrenches() {
    if (WaypointsHelper != nullptr) WaypointsHelper->CreateWaypointsAndTrenches();
}

int StageItemBaseCtrl::TrenchCount() const {
    return WaypointsHelper != nullptr ? WaypointsHelper->BuiltTrenchCount() : 0;
}

// Guards the indexing of the per-trench lists. The count is read live from the path while the
// lists are sized in Init, so the path must not gain trenches between two Init calls.
bool StageItemBaseCtrl::_ValidTrench(int trenchIndex) const {
    return trenchIndex >= 0 && trenchIndex < TrenchCount();
}

// Resets the stage for a battle. The path must already be built, since every per-trench list takes
// its length from the current trench count.
void StageItemBaseCtrl::Init() {
    SceneController* manager = SceneController::instance;
    if (missionData != nullptr && manager != nullptr) manager->ActivateStageItemBG(missionData->bgPrefabName);
    if (CameraClampLeft != nullptr && CameraClampRight != nullptr)
        BattleEvents::OnCameraClamps.Raise(CameraClampLeft->transform.Position().x,
                                           CameraClampRight->transform.Position().x);
    const int n = TrenchCount();
    // Both fronts start just outside the path, meaning no trench is held. With five trenches the
    // user front begins at -1 and can rise to 4, and the enemy front begins at 5 and can fall to
    // 0.
    occuppiedTrench = -1;
    _unitWaveCount = 0;
    occuppiedTrenchEnemy = n;
    temporaryOpenedTrenchEnemy = n;
    if (missionData != nullptr && missionData->holdingTrenches.has_value())
        finishedHoldingTrenches.assign(Data::MissionItemData::kHoldingTrenches, false);
    // The per-trench arrays exist before anything is placed, so that obstacles placed on the path
    // find them.
    isTimedout = false;
    bossInited = false;
    // Openings from an earlier battle must not carry over, so the unlock lists are emptied and the
    // bunch permissions below are rebuilt.
    _unlockedTrenches.clear();
    _temporaryUnlockedTrenches.clear();
    _temporaryUnlockedTrenchesEnemy.clear();
    trenchSlotsUser.assign(static_cast<std::size_t>(n), {});
    trenchSlotsEnemy.assign(static_cast<std::size_t>(n), {});
    openedTrenchBunchMapUser.assign(static_cast<std::size_t>(n), {});
    openedTrenchBunchMapEnemy.assign(static_cast<std::size_t>(n), {});
    FillTrenchItems();
    CreateStationaryEnemyItems();
}

// Places trench art, props and obstacles according to the mission type. Types other than campaign,
// custom and boss missions get none.
void StageItemBaseCtrl::FillTrenchItems() {
    const int n = TrenchCount();
    trenchItems.assign(static_cast<std::size_t>(n), {});
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || WaypointsHelper == nullptr) return;
    GameObject* parent = Art != nullptr ? Art : GetGameObject();
    const Data::MissionType type = manager->Mission().currentMissionType;
    if (type == Data::MissionType::CAMPAIGN || type == Data::MissionType::CUSTOM) {
        for (int t = 0; t < n; ++t) {
            GameObject* art = engine::Instantiate(TrenchItemPrefab, parent);
            // The slot stays empty when the art cannot be made, which keeps trenchItems aligned
            // with the trench indices.
            if (art == nullptr) continue;
            art->transform.SetPosition(WaypointsHelper->Trenches[t]->transform.Position());
            trenchItems[t] = art;
        }
        for (const Vector3& p : WaypointsHelper->Props) {
            if (GameObject* prop = engine::Instantiate(PropsItemPrefab, parent))
                prop->transform.SetPosition(p);
        }
        // Wires are added on the user's side and bunkers on the enemy's, as the third argument
        // says.
        for (const Vector3& p : WaypointsHelper->Wires)
            manager->AddSceneItem(static_cast<int>(Data::SceneItemIDs::WIRE), "", false, p);
        for (const Vector3& p : WaypointsHelper->Bunkers)
            manager->AddSceneItem(static_cast<int>(Data::SceneItemIDs::BUNKER), "", true, p);
    } else if (type == Data::MissionType::BOSSES) {
        const auto& points = WaypointsHelper->Trenches;
        // Takes the middle trench of each group of three: 1, 4, 7. Units stop on either side of
        // it, as _PassesTrench in the walk helper decides. This art is not kept in trenchItems, so
        // RefreshTrenchPositions does not move it.
        for (int index = 1; index < static_cast<int>(points.size()); index += 3) {
            GameObject* art = engine::Instantiate(TrenchItemPrefab, parent);
            if (art == nullptr) continue;
            art->transform.SetPosition(points[index]->transform.Position());
            if (auto* trench = art->GetComponent<TrenchItemCtrl>()) trench->roadblock = true;
        }
    }
}

void StageItemBaseCtrl::CreateStationaryEnemyItems() {
    // The stationary units themselves are placed at the battle start; with the newer opponent
    // nothing else happens here.
}

void StageItemBaseCtrl::OnMissionLoaded() {
    // During a tutorial neither the stationary units nor the boss are placed from here.
    const bool tutorial =
        TutorialController::instance != nullptr && TutorialController::instance->isTutorialPlaying;
    if (!tutorial) {
        InitUnits();
        InitBoss();
    }
}

// Fills the trenches with their stationary enemies, each drawn at random from the ground units
// available at this mission.
void StageItemBaseCtrl::InitUnits() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || missionData == nullptr || __Config::noEnemyMode) return;
    std::vector<int> candidates;
    for (int id : BattleData::GetMarketItems(Data::Ids::GROUND_ROSTER)) {
        const Data::SceneItemData* record = BattleData::GetSceneItem(id);
        // Drag-and-drop items are left out, as are units whose unlock rank lies above the current
        // mission number.
        if (record != nullptr && !record->dragAndDrop && record->unlockRank <= manager->currentMission)
            candidates.push_back(id);
    }
    // Without candidates there is no index to draw below.
    if (candidates.empty()) return;
    for (int t = 0; t < static_cast<int>(stationaryUnitCounts.size()); ++t) {
        Vector3 position;
        if (WaypointsHelper == nullptr || !WaypointsHelper->TryGetTrenchPosition(t, position)) {
            // A trench missing from the path is worth a warning only if units were meant for it.
            if (stationaryUnitCounts[t] > 0)
                engine::Log::Warning("Stationary units of trench " + std::to_string(t) +
                                     " skipped: the path has no such trench");
            continue;
        }
        for (int i = 0; i < stationaryUnitCounts[t]; ++i) {
            const int id = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
            SceneItemBaseCtrl* unit = manager->DropEnemy(id, position);
            if (unit == nullptr) continue;
            // The unit is put straight into the trench and never walks there, so its arrival is
            // reported by hand and its guard position marked as reached.
            unit->OnEnemyUnitReachedTrench(t);
            unit->guardPositionReached = true;
        }
    }
}

// Drops the boss's linked unit at the stage's boss marker or, without one, 0.8 before the end of
// the path. A bossId of -1 means that the stage has no boss.
void StageItemBaseCtrl::InitBoss() {
    SceneController* manager = SceneController::instance;
    if (bossId == -1 || manager == nullptr) return;
    const Data::BossItemData* boss = BattleData::GetBossItem(bossId);
    if (boss == nullptr) {
        engine::Log::Error("Boss " + std::to_string(bossId) + " has no record");
        return;
    }
    Vector3 position;
    if (BossPosition != nullptr) {
        position = BossPosition->transform.Position();
    } else if (WaypointsHelper != nullptr && WaypointsHelper->EndPoint != nullptr) {
        position = WaypointsHelper->EndPoint->transform.Position() - Vector3{0.8f, 0, 0};
    }
    SceneItemBaseCtrl* unit = manager->DropEnemy(boss->linkedUnit, position);
    if (unit == nullptr) return;
    if (unit->RenderHelper != nullptr) unit->RenderHelper->SetState(Data::State::IDLE);
    // Raised only once the unit exists, so listeners receive a boss that has been placed.
    BattleEvents::OnBossArrived.Raise(unit);
}

void StageItemBaseCtrl::OnMissionUnloaded() {
    isTimedout = false;
}

void StageItemBaseCtrl::StartRain() {
    GameObject* rain = CreateDynamicItem("RainItem");
    if (rain != nullptr) rain->transform.localPosition = {};
}

GameObject* StageItemBaseCtrl::CreateDynamicItem(const std::string& itemName) {
    if (SceneController::instance == nullptr) return nullptr;
    // An unknown item gives an empty name and thus a null result, which callers have to check.
    const std::string name = SceneController::instance->GetDynamicsItemPrefabByName(itemName);
    if (name.empty()) return nullptr;
    return engine::Instantiate(name, Art != nullptr ? Art : GetGameObject());
}

void StageItemBaseCtrl::RefreshTrenchPositions() {
    if (WaypointsHelper == nullptr) return;
    // Both limits matter: trenchItems has the length from the last fill, while the path may have
    // been rebuilt with a different number of trenches.
    for (int t = 0; t < static_cast<int>(trenchItems.size()) && t < TrenchCount(); ++t)
        if (GameObject* art = trenchItems[t].Get())
            art->transform.SetPosition(WaypointsHelper->Trenches[t]->transform.Position());
}

void StageItemBaseCtrl::OnTapGround(engine::Vector3 /*position*/) {}

// ---- Arrivals, fronts and deaths ----

void StageItemBaseCtrl::OnUserUnitReachedTrench(SceneItemBaseCtrl* unit) {
    // Handles a user unit that has stopped at a trench: announces it, moves the front forward if
    // needed and finds a slot for its bunch.
    if (unit == nullptr || IsWarOver()) return;
    const int t = unit->currentTrenchIndex;
    // Raised before the index is checked, so listeners also hear of units whose index names no
    // trench.
    BattleEvents::OnUnitReachedTrench.Raise(unit);
    if (!_ValidTrench(t)) return;
    // The front only moves forward here; losing ground is handled by UpdateOccuppiedTrench.
    if (occuppiedTrench < t) OnOccuppiedNewTrench(t);
    const int bunch = unit->bunchId;
    // Only the first unit of a bunch claims the slot, as the later ones find it already listed. A
    // bunchId of -1 belongs to no bunch and takes none.
    if (bunch != -1 && !IsTrenchContainsBunch(bunch, t)) {
        if (GetBunchCountInTrench(t) < kSlotsPerTrench) {
            AddBunchToTrench(bunch, t);
        } else {
            // The trench is full, so the bunch is sent on at once instead of waiting without a
            // slot.
            SceneController::instance->OpenTrenchUserForBunch(t, bunch);
        }
    }
}

void StageItemBaseCtrl::OnEnemyUnitReachedTrench(SceneItemBaseCtrl* unit) {
    if (unit == nullptr || IsWarOver()) return;
    const int t = unit->currentTrenchIndex;
    if (!_ValidTrench(t)) return;
    SceneController* manager = SceneController::instance;
    if (t < occuppiedTrenchEnemy) OnOccuppiedNewTrenchEnemy(t);
    const int bunch = unit->bunchId;
    if (bunch != -1 && !IsTrenchContainsBunchEnemy(bunch, t)) {
        // Three enemy bunches fit into a trench, so a fourth is released straight away.
        if (GetBunchCountInTrenchEnemy(t) > 2) {
            manager->OpenTrenchEnemyForBunch(t, bunch);
        } else {
            AddBunchToTrenchEnemy(bunch, t);
            // Follows the slot, so the decision is made for a bunch that already holds the trench,
            // and it is skipped for the later units of that bunch.
            manager->MakeDecisionForBunchEnemy(bunch, t);
        }
    }
}

void StageItemBaseCtrl::OnOccuppiedNewTrench(int trenchIndex) {
    occuppiedTrench = trenchIndex;
    // A guard unit told to walk may arrive and report in the same call; walk a copy.
    const std::vector<SceneItemBaseCtrl*> units = Units(false);
    for (SceneItemBaseCtrl* unit : units)
        if (unit->IsLive()) unit->OnOccuppiedNewTrench();
}

void StageItemBaseCtrl::OnOccuppiedNewTrenchEnemy(int trenchIndex) {
    occuppiedTrenchEnemy = trenchIndex;
    // Outside multiplayer only the front number changes and the enemy units are not told.
    if (SceneController::instance == nullptr || !SceneController::instance->isOnMultiplayerMode) return;
    const std::vector<SceneItemBaseCtrl*> units = Units(true);
    for (SceneItemBaseCtrl* unit : units)
        if (unit->IsLive()) unit->OnOccuppiedNewTrenchEnemy();
}

// Recomputes the front from the live units. With units at trenches 1 and 3 it is 3; when the one
// at 3 dies it falls to 1, and with nobody left to -1. An index counts even if the unit is only
// passing through.
void StageItemBaseCtrl::UpdateOccuppiedTrench() {
    int front = -1;
    for (const SceneItemBaseCtrl* unit : Units(false))
        if (unit->IsLive() && unit->currentTrenchIndex > front && unit->currentTrenchIndex < TrenchCount())
            front = unit->currentTrenchIndex;
    occuppiedTrench = front;
}

// Mirrors the user version and looks for the lowest index. With five trenches and enemies at 2 and
// 4 the front is 2, then 4 once the first is gone, then 5 when none is left. Units that have
// reached no trench yet, with a negative index, are skipped.
void StageItemBaseCtrl::UpdateOccuppiedTrenchEnemy() {
    int front = TrenchCount();
    for (const SceneItemBaseCtrl* unit : Units(true))
        if (unit->IsLive() && unit->currentTrenchIndex >= 0 && unit->currentTrenchIndex < front)
            front = unit->currentTrenchIndex;
    occuppiedTrenchEnemy = front;
}

// Updates fronts and slots after a death. The counts used here include only live units, so the
// killed unit must no longer be live when this is called, or its bunch would not read as empty.
void StageItemBaseCtrl::OnUnitKilled(SceneItemBaseCtrl* unit) {
    if (unit == nullptr) return;
    const int t = unit->currentTrenchIndex;
    if (unit->isEnemy) {
        // A death anywhere but at the front cannot move it, so the scan is skipped.
        if (t == occuppiedTrenchEnemy) UpdateOccuppiedTrenchEnemy();
        if (unit->bunchId != -1 && unit->isInTrench && GetBunchEnemyCount(unit->bunchId) == 0)
            RemoveBunchFromTrenchEnemy(unit->bunchId, t);
        return;
    }
    // The trench's action button goes away with the last live user unit inside.
    if (unit->isInTrench && _ValidTrench(t) && GetUnitsCount(t) == 0)
        BattleEvents::OnHideTrenchActionButton.Raise(t);
    if (t == occuppiedTrench) UpdateOccuppiedTrench();
    // The slot is freed only with the last member of the bunch; until then the survivors keep it.
    if (unit->bunchId != -1 && unit->isInTrench && GetBunchUnitsCount(unit->bunchId) == 0)
        RemoveBunchFromTrench(unit->bunchId, t);
}

// ---- Slots ----

bool StageItemBaseCtrl::AddBunchToTrench(int bunchId, int trenchIndex) {
    // Returns false for a bad index or a bunch already listed, so each bunch takes one slot per
    // trench and the buttons are refreshed only on a real change.
    if (!_ValidTrench(trenchIndex) || Contains(trenchSlotsUser[trenchIndex], bunchId)) return false;
    trenchSlotsUser[trenchIndex].push_back(bunchId);
    BattleEvents::OnTrenchButtonsChanged.Raise();
    return true;
}

bool StageItemBaseCtrl::AddBunchToTrenchEnemy(int bunchId, int trenchIndex) {
    // Same rules as for the user's side, but no button event is raised.
    if (!_ValidTrench(trenchIndex) || Contains(trenchSlotsEnemy[trenchIndex], bunchId)) return false;
    trenchSlotsEnemy[trenchIndex].push_back(bunchId);
    return true;
}

void StageItemBaseCtrl::RemoveBunchFromTrench(int bunchId, int trenchIndex) {
    // The extra test for presence keeps the event from firing when nothing is removed.
    if (!_ValidTrench(trenchIndex) || !Contains(trenchSlotsUser[trenchIndex], bunchId)) return;
    RemoveValue(trenchSlotsUser[trenchIndex], bunchId);
    BattleEvents::OnTrenchButtonsChanged.Raise();
}

void StageItemBaseCtrl::RemoveBunchFromTrenchEnemy(int bunchId, int trenchIndex) {
    if (!_ValidTrench(trenchIndex)) return;
    RemoveValue(trenchSlotsEnemy[trenchIndex], bunchId);
}

bool StageItemBaseCtrl::IsTrenchContainsBunch(int bunchId, int trenchIndex) const {
    return _ValidTrench(trenchIndex) && Contains(trenchSlotsUser[trenchIndex], bunchId);
}

bool StageItemBaseCtrl::IsTrenchContainsBunchEnemy(int bunchId, int trenchIndex) const {
    return _ValidTrench(trenchIndex) && Contains(trenchSlotsEnemy[trenchIndex], bunchId);
}

int StageItemBaseCtrl::GetBunchCountInTrench(int trenchIndex) const {
    return _ValidTrench(trenchIndex) ? static_cast<int>(trenchSlotsUser[trenchIndex].size()) : 0;
}

int StageItemBaseCtrl::GetBunchCountInTrenchEnemy(int trenchIndex) const {
    return _ValidTrench(trenchIndex) ? static_cast<int>(trenchSlotsEnemy[trenchIndex].size()) : 0;
}

// Points at the live slot list, or is null for an invalid trench. Adding or releasing bunches
// changes it and Init rebuilds it, so callers should not hold on to it or release bunches while
// looping over it.
const std::vector<int>* StageItemBaseCtrl::GetBunchIdsInTrench(int trenchIndex) const {
    return _ValidTrench(trenchIndex) ? &trenchSlotsUser[trenchIndex] : nullptr;
}

const std::vector<int>* StageItemBaseCtrl::GetBunchIdsInTrenchEnemy(int trenchIndex) const {
    return _ValidTrench(trenchIndex) ? &trenchSlotsEnemy[trenchIndex] : nullptr;
}

// Counts the bunch's live units wherever they are, in a trench or still walking.
int StageItemBaseCtrl::GetBunchUnitsCount(int bunchId) const {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : Units(false))
        if (unit->IsLive() && unit->bunchId == bunchId) ++count;
    return count;
}

int StageItemBaseCtrl::GetBunchEnemyCount(int bunchId) const {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : Units(true))
        if (unit->IsLive() && unit->bunchId == bunchId) ++count;
    return count;
}

// Requires isInTrench as well as the index, because a unit that has walked on keeps its last
// trench index.
int StageItemBaseCtrl::GetUnitsCount(int trenchIndex) const {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : Units(false))
        if (unit->IsLive() && unit->isInTrench && unit->currentTrenchIndex == trenchIndex) ++count;
    return count;
}

int StageItemBaseCtrl::GetUnitsCountEnemy(int trenchIndex) const {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : Units(true))
        if (unit->IsLive() && unit->isInTrench && unit->currentTrenchIndex == trenchIndex) ++count;
    return count;
}

int StageItemBaseCtrl::GetStationaryUnitsCount(int trenchIndex) const {
    if (missionData == nullptr || trenchIndex < 0 ||
        trenchIndex >= static_cast<int>(missionData->trenchUnitsDataList.size()))
        return 0;
    const auto& preset = missionData->trenchUnitsDataList[trenchIndex];
    // A trench without a preset has no stationary units.
    return preset.has_value() ? preset->stationaryCount : 0;
}

// ---- Releases, locks and charges ----

void StageItemBaseCtrl::OpenTrenchForBunchUser(int trenchIndex, int bunchId) {
    // Releases a bunch from a trench. The permission stays until the next Init, so members that
    // arrive later pass as well.
    if (!_ValidTrench(trenchIndex)) return;
    openedTrenchBunchMapUser[trenchIndex].push_back(bunchId);
    // Comes after the permission is stored, so listeners of the button event already see the
    // trench open for this bunch.
    RemoveBunchFromTrench(bunchId, trenchIndex);
}

void StageItemBaseCtrl::OpenTrenchForBunchEnemy(int trenchIndex, int bunchId) {
    if (!_ValidTrench(trenchIndex)) return;
    openedTrenchBunchMapEnemy[trenchIndex].push_back(bunchId);
    RemoveBunchFromTrenchEnemy(bunchId, trenchIndex);
}

bool StageItemBaseCtrl::IsTrenchOpenForBunchUser(int trenchIndex, int bunchId) const {
    if (trenchIndex < 0) return false;
    // An unlocked trench lets every user bunch through, with or without a permission of its own.
    if (IsTrenchUnlocked(trenchIndex)) return true;
    return _ValidTrench(trenchIndex) && Contains(openedTrenchBunchMapUser[trenchIndex], bunchId);
}

bool StageItemBaseCtrl::IsTrenchOpenForBunchEnemy(int trenchIndex, int bunchId) const {
    // Enemies have no permanent unlock, so only a permission for the bunch counts.
    return _ValidTrench(trenchIndex) && Contains(openedTrenchBunchMapEnemy[trenchIndex], bunchId);
}

void StageItemBaseCtrl::UnlockTrench(int trenchIndex) {
    // Kept to one entry per trench, so a single LockTrench undoes any number of unlocks.
    if (!Contains(_unlockedTrenches, trenchIndex)) _unlockedTrenches.push_back(trenchIndex);
}

void StageItemBaseCtrl::LockTrench(int trenchIndex) {
    RemoveValue(_unlockedTrenches, trenchIndex);
}

bool StageItemBaseCtrl::IsTrenchUnlocked(int trenchIndex) const {
    return Contains(_unlockedTrenches, trenchIndex);
}

void StageItemBaseCtrl::OpenTrench(int trenchIndex) {
    StartCoroutine(OpenForOneSecond(&_temporaryUnlockedTrenches, trenchIndex));
}

void StageItemBaseCtrl::OpenTrenchEnemy(int trenchIndex) {
    StartCoroutine(OpenForOneSecond(&_temporaryUnlockedTrenchesEnemy, trenchIndex));
}

bool StageItemBaseCtrl::IsTrenchOpen(int trenchIndex) const {
    // Counts the one-second openings too, which IsTrenchOpenForBunchUser does not consider.
    return IsTrenchUnlocked(trenchIndex) || Contains(_temporaryUnlockedTrenches, trenchIndex);
}

bool StageItemBaseCtrl::IsTrenchOpenEnemy(int trenchIndex) const {
    return Contains(_temporaryUnlockedTrenchesEnemy, trenchIndex);
}

bool StageItemBaseCtrl::IsTrenchOccuppied(int trenchIndex) const {
    // Everything up to the front counts as occupied: with the front at 3, trenches 0 to 3 do.
    return occuppiedTrench >= trenchIndex;
}

bool StageItemBaseCtrl::IsTrenchOccuppiedEnemy(int trenchIndex) const {
    // The enemy comes from the other end, so a front of 2 covers trench 2 and those above it.
    return occuppiedTrenchEnemy <= trenchIndex;
}

void StageItemBaseCtrl::SetFinishHoldTimeForTrench(int trenchIndex) {
    // Indices outside the list are ignored, which also covers a mission without holding trenches
    // whose list is empty.
    if (trenchIndex >= 0 && trenchIndex < static_cast<int>(finishedHoldingTrenches.size()))
        finishedHoldingTrenches[trenchIndex] = true;
}
