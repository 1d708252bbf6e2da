#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ObjectPool.h"
#include "battle/SceneItemPooler.h"
#include "data/CostData.h"
#include "data/Enums.h"
#include "data/MissionItemData.h"
#include "data/SceneItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Timers.h"

class StageItemBaseCtrl;
class SceneItemBaseCtrl;
class StageBackground;
class SceneItemUICtrl;
class PooledEffect;
class ProjectileCtrl;
class BattleWork;

namespace engine {
class GameObject;
}

// The battle manager: one per main scene, alive for the whole run. It owns the current battle:
// the mission and its settings, the stage, the war flags and statistics, the battle currencies,
// the pending rewards and the unit and effect pools.
class SceneController : public engine::Component {
public:
    static inline SceneController* instance = nullptr;
    using RewardMap = std::map<int, int>;

    // Scene references (templates by name, containers created under the manager when unset).
    std::string SceneItemBase = "SceneItemBase";
    std::string StageItemBase = "Stage_Campaign";
    engine::GameObject* UIRoot = nullptr;
    engine::GameObject* Design = nullptr;
    engine::GameObject* StageItemBGContainer = nullptr;
    engine::GameObject* StageContainer = nullptr;
    engine::GameObject* SceneItemContainer = nullptr;
    engine::GameObject* ParticlesContainer = nullptr;
    engine::GameObject* ArmaturePrefabsPoolContainer = nullptr;
    std::vector<std::string> stagePrefabs;
    std::vector<std::string> stageItemBGPrefabs;
    std::vector<std::string> dynamicsItemPrefabs;

    SceneItemPooler userUnitsPooler;
    SceneItemPooler enemyUnitsPooler;
    NamedPoolArray sceneItemPrefabsPoolers;
    NamedPoolArray sceneItemSpritesPoolers;
    NamedPoolArray sceneItemPixelSpritesPoolers;
    NamedPoolArray sceneItemUIPooler;
    NamedPoolArray particlesPooler;
    NamedPoolArray projectilesPooler;

    // ---- The battle state that the units, the stage, the opponent and the screens read directly
    // The stage of the current mission (null between battles).
    StageItemBaseCtrl* stage = nullptr;
    int currentMission = -1;
    std::vector<int> selectedTroops;
    bool warStarted = false;
    bool isOnMultiplayerMode = false;
    // The session's multiplayer mode, answered by the multiplayer layer while it runs.
    static inline std::function<Data::MultiplayerMode()> multiplayerModeSource;
    bool isShieldBoosterPackActive = false;
    bool isAttack2XBoosterPackActive = false;
    bool isGasAttackEnemy = false;
    // The behaviour drawn for each enemy bunch.
    std::map<int, Data::AISetting> bunchBehaviourMap;

    // The widest |x| of a draw offset given to a unit outside the render helper's own random
    // choice (a peer's drop), this run: searches by actual position widen their window by it.
    float widestGivenDrawOffsetX = 0.0f;
    void NoteDrawOffset(float x) {
        // A non-number makes the window unbounded, so such searches visit every unit.
        widestGivenDrawOffsetX = std::isnan(x) ? x : std::max(widestGivenDrawOffsetX, std::fabs(x));
    }

    // Courage and rage changes, for the counters.
    engine::Event<> OnChangeCouragePointsCountEvent;
    engine::Event<> OnChangeRagePointsEvent;

    // ---- The manager's own state, grouped; others read it through the accessors below.
    // The mission being played and its settings.
    struct MissionState {
        Data::MissionType currentMissionType = Data::MissionType::CAMPAIGN;
        Data::Difficulty difficulty = Data::Difficulty::EASY;
        Data::MapLength mapLength = Data::MapLength::MEDIUM;
        Data::AISetting aiSetting = Data::AISetting::GROUPED_AGGRESSIVE;
        int trenchCount = 0;
        bool bunkersEnabled = false;
        bool wiresEnabled = false;
        std::string selectedBG;
        int moraleUser = 0;
        int moraleEnemy = 0;
        StageBackground* activatedStageItemBG = nullptr;
        // A quick game of the multiplayer session: its end is no campaign result.
        bool isQuickGame = false;
    };
    // The war flags and statistics of the current battle.
    struct WarState {
        bool warEnded = false;
        bool warPassed = false;
        bool isPaused = false;
        float missionStartTime = 0.0f;
        float timePlayed = 0.0f;
        int totalExpense = 0;
        int deathCount = 0;
        int killedCount = 0;
        std::map<int, int> deathTable;
        std::map<int, int> killedTable;
        // Instance ids of the units killed and lost, kept in a multiplayer battle.
        std::vector<std::string> killedUnits;
        std::vector<std::string> diedUnits;
        std::map<int, int> usedItems;
        bool slotUnlockedByAds = false;
        bool slotUnlockedByPurchase = false;
    };
    // The battle currencies, the fuel refill and the rewards waiting for the collection window.
    struct EconomyState {
        int currentCouragePoints = 0;
        int currentRagePoints = 0;
        int gainedMoneyFromUnits = 0;
        engine::Ref<SceneItemBaseCtrl> lastGainedUnit;
        bool fuelRefilling = false;
        std::optional<RewardMap> earnedRewards;
        std::optional<RewardMap> earnedGifts;
    };
    // The booster flags that only the manager and its readers see (shield and attack are above).
    struct BoosterState {
        bool isProduction2XBoosterPackActive = false;
        bool isReinforcementBoosterPackActive = false;
        bool isArtillerySupportBoosterPackActive = false;
        bool isMedicKitBoosterPackActive = false;
        bool isTimeFillerBoosterActive = false;
    };
    // Drops, masks and gas, and the targeting modes.
    struct DropState {
        int instanceIdCounter = 100000;
        int bunchIdCounter = 1;
        int readyDropUnit = -1;
        bool allowedDragAndDropPosition = false;
        const Data::SceneItemData* specialItemData = nullptr;
        engine::Ref<SceneItemBaseCtrl> lastDroppedUnit;
        engine::Vector3 spygirlTargetPosition;
        bool isGasAttackUser = false;
        bool isMaskActivatedUser = false;
        bool isMaskActivatedEnemy = false;
        engine::RoutineHandle maskRemovalRoutineUser;
        engine::RoutineHandle maskRemovalRoutineEnemy;
        engine::RoutineHandle enemyMaskReactionRoutine;
        bool isOnArtilleryMode = false;
        bool isOnAircraftMode = false;
        engine::RoutineHandle artilleryModeRoutine;
        engine::RoutineHandle aircraftModeRoutine;
        engine::Ref<SceneItemBaseCtrl> artilleryControllingOfficer;
        bool userSniperPresence = false;
        bool enemySniperPresence = false;
    };
    const MissionState& Mission() const { return _mission; }
    const WarState& War() const { return _war; }
    const EconomyState& Economy() const { return _economy; }
    const BoosterState& Boosters() const { return _boosters; }
    const DropState& Drops() const { return _drops; }

    // Called once by start-up after the main scene has activated.
    void Init();

    // Mission life.
    void LoadCampaign(int mission);
    void LoadCustomCampaign(Data::Difficulty difficulty, Data::MapLength mapLength, Data::AISetting aiSetting,
                            int trenchCount, const std::vector<int>& selectedTroops, bool bunkers, bool wires,
                            int morale, const std::string& selectedBG, const std::string& missionConfigData);
    void LoadBoss(int bossId);
    // The stage of a multiplayer battle, built from the stage template the record names, without
    // the record.
    StageItemBaseCtrl* _LoadMultiplayerStage(const Data::MissionItemData& missionData);
    // The battle just loaded belongs to a multiplayer quick game (cleared by every load).
    void MarkAsQuickGame() { _mission.isQuickGame = true; }
    // A multiplayer battle against the simulated opponent.
    bool IsAgainstSimulatedOpponent() const;
    void InitLoadMission();
    void OnMissionLoaded();
    void Victory();
    void Defeated();
    void UnloadMission();
    void RestartMission();
    void RestartCustomCampaign();
    void Pause(bool isTrue);
    int GetCurrentLocationWins() const;
    void SetCurrentLocationWins(int campaign);

    // Templates and backgrounds.
    std::string GetStagePrefabByName(const std::string& name) const;
    std::string GetStageBGPrefabByName(const std::string& name) const;
    std::string GetDynamicsItemPrefabByName(const std::string& name) const;
    // The background of a mission number (the boss id in a boss battle) and the stage's name.
    static std::string ChooseStageBGName(int mission, const std::string& prefabName, bool isCustomBattle,
                                         const std::string& selectedBG);
    void ActivateStageItemBG(const std::string& prefabName);
    void DeactivateStageItemBG();
    StageBackground* GetActivatedStageItemBg() const { return _mission.activatedStageItemBG; }
    void OnUpdateScenePan();
    void OnFocusApp() {}

    // Battle-owned work: everything a battle starts runs here and ends with the battle.
    BattleWork* GetBattleWork();
    engine::TimerHandle StartBattleTimer(float seconds, std::function<void()> onComplete);
    engine::RoutineHandle StartBattleRoutine(engine::Routine routine);
    // Stops a routine started by StartBattleRoutine (a finished or empty handle does nothing).
    void StopBattleRoutine(engine::RoutineHandle& handle);
    // A booster's effect timer: firing the booster again restarts it, so the effect is extended.
    void ArmBoosterTimer(int boosterId, float seconds, std::function<void()> onExpire);

    // Pools. The renderers are the view's: its render helper names their component type.
    template <class Renderer>
    Renderer* GetSceneItemPrefabByName(const std::string& name) {
        return sceneItemPrefabsPoolers.GetComponentOf<Renderer>(name);
    }
    void ReturnSceneItemPrefab(engine::GameObject* item);
    void ResetSceneItemPrefabsPooler();
    template <class Renderer>
    Renderer* GetSceneItemSpriteByName(const std::string& name) {
        return sceneItemSpritesPoolers.GetComponentOf<Renderer>(name);
    }
    void ReturnSceneItemSprite(engine::GameObject* item);
    void ResetSceneItemSpritesPooler();
    template <class Renderer>
    Renderer* GetSceneItemPixelSpriteByName(const std::string& name) {
        return sceneItemPixelSpritesPoolers.GetComponentOf<Renderer>(name);
    }
    void ReturnSceneItemPixelSprite(engine::GameObject* item);
    void ResetSceneItemPixelSpritesPooler();
    SceneItemUICtrl* GetSceneItemUIByName(const std::string& name);
    void ReturnSceneItemUI(engine::GameObject* item);
    void ResetSceneItemUIPooler();
    PooledEffect* GetParticleByName(const std::string& name);
    void ReturnParticle(engine::GameObject* item);
    void ResetParticlesPooler();
    ProjectileCtrl* GetProjectileByName(const std::string& name);
    void ReturnProjectile(engine::GameObject* item);
    void ResetProjectilesPooler();
    PooledEffect* ShowParticle(const std::string& prefabName, engine::Vector3 position, float angle,
                               float time);
    ProjectileCtrl* DropProjectile(int projectileId, SceneItemBaseCtrl* parent, engine::Vector3 target);
    ProjectileCtrl* DropProjectile(int projectileId, engine::Vector3 pos, engine::Vector3 target);

    // Unit queries and the player's trench orders.
    int GetUserUnitCount(int unitId) const;
    int GetEnemyUnitCount(int unitId) const;
    std::vector<SceneItemBaseCtrl*> GetUserUnits(int unitId) const;
    void UpdateSniperPresence();
    int GetUnitMaxCount(int unitId) const;
    bool IsMaxCountReachedEnemy(int unitId) const;
    bool IsMaxCountReached(int unitId) const;
    SceneItemBaseCtrl* GetFrontUnitUser() const;
    SceneItemBaseCtrl* GetFrontUnitEnemy() const;
    float GetFrontUnitPosition(bool forEnemy) const;
    int GetItemIdFromBunchId(int bunchId) const;
    SceneItemBaseCtrl* GetSceneItemEnemyByInstanceId(const std::string& instanceId) const;
    SceneItemBaseCtrl* GetSceneItemUserByInstanceId(const std::string& instanceId) const;
    int GetBunchUnitsCountUser(int bunchId) const;
    int GetBunchUnitsCountEnemy(int bunchId) const;
    void OpenTrench(int trenchIndex);
    void OpenTrenchUserForBunch(int trenchIndex, int bunchId);
    void OpenTrenchEnemyForBunch(int trenchIndex, int bunchId);
    // The opponent's decision for an enemy bunch just added to a trench's slots.
    virtual void MakeDecisionForBunchEnemy(int bunchId, int trenchIndex);
    // The enemy's whole trench charges; the stage keeps it open for a second.
    void OpenTrenchEnemy(int trenchIndex);
    // `time` scaled by the battle's difficulty (0.75 at MEDIUM, 0.5 at HARD, 1 otherwise).
    float GetDifficultyTime(float time) const;
    // The behaviour drawn for a new enemy bunch of `itemId`, by the battle's opponent setting.
    Data::AISetting _DrawBunchBehaviour(int itemId) const;

    // Spawns and drops (the parts the stage and the manager need).
    std::string GetUnusedInstanceId();
    int GetUnusedBunchId() { return _drops.instanceIdCounter; }
    SceneItemBaseCtrl* AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy,
                                    engine::Vector3 position);
    SceneItemBaseCtrl* DropEnemy(int unitId);
    SceneItemBaseCtrl* DropEnemy(int unitId, engine::Vector3 position);
    // A unit button was tapped (the mask button buys masks).
    void DropBunchUnit(int itemId);
    void DropBunchUnit(int itemId, const std::string& instanceId, bool noCost);
    void DropBunchEnemy(int itemId, const std::string& instanceId);
    // A special button was tapped; returns the last unit the player dropped.
    SceneItemBaseCtrl* DropUnit(int itemId);
    SceneItemBaseCtrl* DropUnit(int itemId, const std::string& instanceId);
    // A peer's "dropUnit" room action data (already checked by the multiplayer layer): an enemy
    // unit of that instance id at the path's end, or at the peer's position mirrored.
    SceneItemBaseCtrl* DropUnitMultiplayer(const engine::json::Value& data);
    // Buys masks for the player's side. Always false.
    bool DropMask();
    SceneItemBaseCtrl* DropTimeBomb(engine::Vector3 position);
    SceneItemBaseCtrl* AddAttackBuilding(int itemId, bool isEnemy, engine::Vector3 position);
    // Arms a drag-and-drop unit (-1 disarms); an unaffordable unit keeps the previous one armed.
    void ReadyDragAndDropUnit(int itemId);
    int GetReadyDropUnit() const { return _drops.readyDropUnit; }
    void OnUpdateDragAndDrop(engine::Vector3 point);
    void OnStopDragAndDrop(engine::Vector3 point);
    void IncrementUsedItems(int itemId) { ++_war.usedItems[itemId]; }
    int GetUsedItemCount(int itemId) const;
    void OnUnitKilled(SceneItemBaseCtrl* unit);
    // A dead unit's line in the battle's statistics: an enemy counts as killed, a player's as lost.
    void CountDeath(bool isEnemy, int itemId);
    // In a multiplayer battle, the instance ids of the units killed and lost.
    void NoteMultiplayerDeath(bool isEnemy, const std::string& instanceId);

    // Masks, gas and the targeting modes.
    void UseMask(bool isEnemy);
    void OnGasAttackStarted(bool isEnemy);
    void OnGasAttackEnded(bool isEnemy);
    // Seconds the opponent takes to mask against the player's gas; 0 or less: it never does.
    float GetEnemyWearMaskTime() const;
    void DropSpecialItem(int itemId);
    void OnArtilleryMode();
    void ExitArtillery();
    void OnAircraftMode();
    void ExitAircraft();

    // Battle currencies.
    int GetCurrentCouragePoints() const { return _economy.currentCouragePoints; }
    void SetCurrentCouragePoints(int value);
    int GetCurrentRagePoints() const { return _economy.currentRagePoints; }
    void SetCurrentRagePoints(int value);
    bool UseCost(int costType, int cost);
    bool IsCostAvailable(int costType, int cost) const;
    void StartRefillMoney();
    void _RefillMoney();
    void StopRefillMoney();
    // Credits a killed enemy's gains to the player.
    void GainResourceFromUnit(SceneItemBaseCtrl* unit);

    // Fuel refills over real time across battles and menus.
    void CheckFuel();
    void StartRefillFuel();

    // Boosters.
    bool DropBoosterPacks(int itemId, std::function<void()> onSuccess = {});
    bool UseBoosterPack(int itemId);
    void StartBoosterReinforcement();
    void StartBoosterArtillerySupport();
    void StartBoosterMedicKit();
    void BoosterMedicAction();
    SceneItemBaseCtrl* CreateMoneyBonusItem(engine::Vector3 position, std::function<void()> callback);

    // Purchases outside the battle that are paid here.
    bool HireTroop(int itemId);
    bool UpgradeItem(int itemId);
    bool UpgradeBooster(int itemId);
    Data::CostData GetSlotPurchaseCost(int mission) const;

    // Rewards funnel.
    void AddToEarnedRewards(const RewardMap* rewards);
    void AddToEarnedGifts(const RewardMap* gifts);
    void CheckAndUpdateEarnedRewards();
    // The collection window has credited everything pending.
    void ClearEarnedRewards();
    // The pending rewards (or gifts), handed over and dropped here.
    RewardMap TakeEarnedRewards();
    RewardMap TakeEarnedGifts();
    // The deck window's extra battle slots for this run of missions.
    void UnlockSlotByAds() { _war.slotUnlockedByAds = true; }
    void UnlockSlotByPurchase() { _war.slotUnlockedByPurchase = true; }

    const std::vector<SceneItemBaseCtrl*>& _Units(bool isEnemy) const;
    // A side's units by x (its pool's index).
    const UnitIndex& _Index(bool isEnemy) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine _MakeDecisionForBunchEnemyOpenTrench(std::vector<int> bunchIds, int trenchIndex);
    // Both unit pools and the name-keyed pools as a mission load and unload leave them.
    void _ResetBattlePools(bool withUnitUI);
    void _EndBattleWork();
    void _BuildStage(const std::string& templateName, const Data::MissionItemData* mission,
                     const std::string& missionConfigData, int bossId);
    void _CreateContainers();
    void _ConfigurePools();
    void _PlaceUnitAtBunchStart(SceneItemBaseCtrl* unit, bool isEnemy);
    engine::Vector3 _StartPoint() const;
    engine::Vector3 _EndPoint() const;
    float _GroundY() const;
    void _PlayDropSound(const Data::SceneItemData& record);
    void _SetBoosterFlag(int boosterId, bool isTrue);
    engine::Routine _MaskRemovalRoutine(bool isEnemy);
    engine::Routine _EnemyMaskReaction();
    engine::Routine _ModeRoutine(bool artillery);
    friend class SceneControllerBuilder;  // the tests' fixture builder

    MissionState _mission;
    WarState _war;
    EconomyState _economy;
    BoosterState _boosters;
    DropState _drops;
    engine::Ref<engine::GameObject> _battleWorkObject;
    std::map<int, engine::TimerHandle> _boosterTimers;
    std::vector<engine::TimerHandle> _battleTimers;
    // The fuel refill outlives battles, so it is not battle work.
    engine::TimerHandle _fuelTimer;
};
