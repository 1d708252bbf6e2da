/*
 * Holds the state of one mission's battlefield and declares the operations that change it. The
 * walking path comes from WaypointsHelperCtrl, which looks this component up among its parents and
 * reads missionData, missionConfigData and the camera clamps from it, so those have to be in place
 * before the path is built. Slots, fronts and opened trenches are kept once for the user and once
 * for the enemy, and callers pick the member or method of the side they mean.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MissionItemData.h"
#include "data/TextRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"

// Both classes appear here through pointers alone, so forward declarations are enough; code that
// calls into them includes their headers.
class SceneItemBaseCtrl;
class WaypointsHelperCtrl;

namespace engine {
class GameObject;
}

// The stage's link to a multiplayer session. The multiplayer layer makes it (the battle cannot see
// that layer); it lives with the stage and lets go of the session when the stage goes.
class StageMultiplayerLink {
public:
    // The stage owns its link through a unique_ptr to this base, so the destructor must be virtual
    // for the derived part to be destroyed as well.
    virtual ~StageMultiplayerLink() = default;
};

// The battlefield of one mission: the path, the trench art and both sides' trench bookkeeping
// (fronts, three bunch slots per trench and side, releases, the player's locks).
class StageItemBaseCtrl : public engine::Component {
public:
    struct EnemyWavesConfig {
        int unitId = 0;
        int count = 0;
    };
    static constexpr int kSlotsPerTrench = 3;

    // Template settings.
    std::string TrenchItemPrefab = "TrenchItem";
    std::string JeepItemPrefab;
    std::string PropsItemPrefab = "PropsItem";
    std::vector<std::string> sceneObjects;
    engine::GameObject* Art = nullptr;
    engine::GameObject* FlagUser = nullptr;
    engine::GameObject* FlagEnemy = nullptr;
    engine::GameObject* FlagTurkey = nullptr;
    std::vector<engine::Ref<engine::GameObject>> trenchItems;
    // The helper finds the stage through its parents, so it has to sit in the stage's object tree.
    // Without a stage it starts the path at its own position and moves no right clamp.
    WaypointsHelperCtrl* WaypointsHelper = nullptr;
    engine::GameObject* GasStation = nullptr;
    // The path starts at this object's position; when null, it starts at the waypoints helper's
    // own position.
    engine::GameObject* CameraClampLeft = nullptr;
    // Moved to the layout's right clamp whenever the path is rebuilt; when null, that step is
    // skipped.
    engine::GameObject* CameraClampRight = nullptr;
    engine::GameObject* GroundLevel = nullptr;
    engine::GameObject* BossPosition = nullptr;
    std::vector<int> enemyTrenchThresholdCounts;
    std::vector<int> stationaryUnitCounts;

    // Bookkeeping.
    std::vector<std::vector<int>> trenchSlotsUser;
    std::vector<std::vector<int>> trenchSlotsEnemy;
    std::vector<EnemyWavesConfig> enemyWaves;
    // Starts below the first trench index, 0, so it equals no trench until a front is set.
    int occuppiedTrench = -1;
    // Starts at the opposite end from the user's front: with four trenches, indices 0 to 3, it
    // matches none of them.
    int occuppiedTrenchEnemy = 999;
    int temporaryOpenedTrenchEnemy = -1;
    std::vector<std::vector<int>> openedTrenchBunchMapUser;
    std::vector<std::vector<int>> openedTrenchBunchMapEnemy;
    // std::vector<bool> packs its elements, so indexing it yields a proxy object and a bool&
    // cannot bind to an element.
    std::vector<bool> finishedHoldingTrenches;
    bool isTimedout = false;
    // A plain pointer, so the record must outlive the stage's use of it. The path settings take
    // their mission difficulty from here and keep the default while it is null.
    const Data::MissionItemData* missionData = nullptr;
    // The layout text. Together with the mission type it decides which path builder runs, and the
    // line builder then reads the path from it.
    std::string missionConfigData;
    int bossId = -1;
    bool bossInited = false;
    std::vector<int> _unlockedTrenches;
    std::vector<int> _temporaryUnlockedTrenches;
    std::vector<int> _temporaryUnlockedTrenchesEnemy;
    int _unitWaveCount = 0;

    // The local-multiplayer message sender of a multiplayer stage (null otherwise).
    std::unique_ptr<StageMultiplayerLink> MultiplayerHelper;
    using MultiplayerHelperFactory = std::function<std::unique_ptr<StageMultiplayerLink>(
        const std::string& room, const Data::UserData* user, const Data::UserData* opponent)>;
    // Set by the multiplayer layer while it runs.
    static inline MultiplayerHelperFactory multiplayerHelperFactory;
    // The factory is one static shared by all stages and is empty until it is set. Calling an
    // empty std::function throws std::bad_function_call, so it has to be tested first.
    void InitMultiplayer(const std::string& room, const Data::UserData* user, const Data::UserData* opponent);

    // Set-up and mission life.
    void SetMissionData(const Data::MissionItemData* missionData);
    void Init();
    // Only stores the id: bossInited stays as it is and nothing is created here. The parameter
    // hides the field, hence the this->.
    void SetAsBossStage(int bossId) { this->bossId = bossId; }
    void OnMissionLoaded();
    void InitUnits();
    void InitBoss();
    void OnMissionUnloaded();
    void CreateWaypointsAndTrenches();
    void StartRain();
    engine::GameObject* CreateDynamicItem(const std::string& itemName);
    void RefreshTrenchPositions();
    // A tap on the battlefield, forwarded by the camera.
    void OnTapGround(engine::Vector3 position);
    void FillTrenchItems();
    void CreateStationaryEnemyItems();

    // Trench bookkeeping.
    int TrenchCount() const;
    void OnUserUnitReachedTrench(SceneItemBaseCtrl* unit);
    void OnEnemyUnitReachedTrench(SceneItemBaseCtrl* unit);
    void OnOccuppiedNewTrench(int trenchIndex);
    void OnOccuppiedNewTrenchEnemy(int trenchIndex);
    void OnUnitKilled(SceneItemBaseCtrl* unit);
    void UpdateOccuppiedTrench();
    void UpdateOccuppiedTrenchEnemy();
    bool AddBunchToTrench(int bunchId, int trenchIndex);
    bool AddBunchToTrenchEnemy(int bunchId, int trenchIndex);
    void RemoveBunchFromTrench(int bunchId, int trenchIndex);
    void RemoveBunchFromTrenchEnemy(int bunchId, int trenchIndex);
    bool IsTrenchContainsBunch(int bunchId, int trenchIndex) const;
    bool IsTrenchContainsBunchEnemy(int bunchId, int trenchIndex) const;
    int GetBunchCountInTrench(int trenchIndex) const;
    int GetBunchCountInTrenchEnemy(int trenchIndex) const;
    // Null outside the built trenches.
    const std::vector<int>* GetBunchIdsInTrench(int trenchIndex) const;
    const std::vector<int>* GetBunchIdsInTrenchEnemy(int trenchIndex) const;
    int GetBunchUnitsCount(int bunchId) const;
    int GetBunchEnemyCount(int bunchId) const;
    int GetUnitsCount(int trenchIndex) const;
    int GetUnitsCountEnemy(int trenchIndex) const;
    int GetStationaryUnitsCount(int trenchIndex) const;
    void OpenTrenchForBunchUser(int trenchIndex, int bunchId);
    void OpenTrenchForBunchEnemy(int trenchIndex, int bunchId);
    bool IsTrenchOpenForBunchUser(int trenchIndex, int bunchId) const;
    bool IsTrenchOpenForBunchEnemy(int trenchIndex, int bunchId) const;
    void UnlockTrench(int trenchIndex);
    void LockTrench(int trenchIndex);
    bool IsTrenchUnlocked(int trenchIndex) const;
    void OpenTrench(int trenchIndex);
    void OpenTrenchEnemy(int trenchIndex);
    bool IsTrenchOpen(int trenchIndex) const;
    bool IsTrenchOpenEnemy(int trenchIndex) const;
    bool IsTrenchOccuppied(int trenchIndex) const;
    bool IsTrenchOccuppiedEnemy(int trenchIndex) const;
    void SetFinishHoldTimeForTrench(int trenchIndex);

protected:
    void OnDestroy() override;

private:
    bool _ValidTrench(int trenchIndex) const;
};
