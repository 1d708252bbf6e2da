#pragma once

#include <string>
#include <vector>

#include "data/SceneItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

class SceneItemVisual;
class SceneItemUIHelperCtrl;
class SceneItemWalkHelperCtrl;
class SceneItemAttackHelperCtrl;
class SceneItemSpecialHelperCtrl;
class PooledEffect;
class UnitIndex;

namespace engine {
class BoxCollider2D;
}

// One pooled unit on the battlefield. The unit template wires its five companions on the same
// object; the battle manager's spawn point activates a free copy and calls SetData.
class SceneItemBaseCtrl : public engine::Component {
public:
    // Layers of the unit's trigger box: units only ever touch wire, never each other.
    static constexpr int kUnitLayer = 8;
    static constexpr int kWireLayer = 9;
    static constexpr const char* kWireTag = "Wire";
    // Widths of the trigger box of a unit and of a wire obstacle.
    static constexpr float kUnitWidth = 0.3f;
    static constexpr float kWireWidth = 1.0f;
    // Sane bounds of the outside terms of the damage rule (remote value, preferences).
    static constexpr long long kMaxDifficultyFactor = 100;
    static constexpr int kMaxWinningStreak = 1000;
    static constexpr int kMaxPreferenceDamage = 1000;

    // An effect of the latest attack, with the showing it belongs to.
    struct AttackFx {
        engine::Ref<PooledEffect> effect;
        int life = 0;
    };

    // What only the unit writes of its life's fight: its cruelness towards foes, the time of its
    // death, the end of its entry shield and the effects of its latest attack.
    struct CombatState {
        int cruelness = 0;
        float killedTime = 0.0f;
        float initialShieldDeactivationTime = 0.0f;
        std::vector<AttackFx> attackFxs;
        engine::EventHandle attackFxKillListener = 0;
    };
    // Where the unit stands: its stored position, its wire contacts, the trench it guards and
    // whether it shows on screen.
    struct PlacementState {
        engine::Vector3 currentPosition;
        float currentPositionX = 0.0f;
        int wireColliderEnterCounter = 0;
        int targetGuardTrench = -1;
        bool isTrenchOpenForMultiplayer = false;
        bool leftVisibleOnScreen = false;
        bool rightVisibleOnScreen = false;
        bool isVisibleOnScreen = false;
    };

    engine::Event<> OnItemKilledEvent;
    engine::Event<> OnItemMovedEvent;

    SceneItemVisual* RenderHelper = nullptr;
    SceneItemUIHelperCtrl* UIHelper = nullptr;
    SceneItemWalkHelperCtrl* WalkHelper = nullptr;
    SceneItemAttackHelperCtrl* AttackHelper = nullptr;
    SceneItemSpecialHelperCtrl* SpecialHelper = nullptr;
    engine::BoxCollider2D* Collider = nullptr;
    engine::GameObject* DeadStateParticleInstantiatePosition = nullptr;

    // Shared read-only with the configuration store.
    const Data::SceneItemData* itemData = nullptr;
    std::string instanceId;
    int bunchId = -1;
    bool isEnemy = false;
    bool isBoss = false;
    int itemLevel = 0;
    int currentTrenchIndex = -1;
    bool isInTrench = false;
    bool isDestroyed = false;
    bool isMaskActivated = false;
    float randomParameter = 0.0f;
    bool finishedEntry = false;
    float lastAimedTime = 0.0f;
    // The record id of the unit whose hit or blast reached this one last in this life; -1 before.
    int lastHitByItemId = -1;
    int healthPoints = 0;
    int hitPoints = 0;
    float attackRange = 0.0f;
    // Written through _SetWaitingToUnload, so that the pool's index passes corpses over.
    bool waitingToUnload = false;
    bool initialShieldEnded = true;
    bool isOnWire = false;
    bool guardPositionReached = false;
    // Counts the unit's lives (bumped by SetData and Unload); anything that outlives a life keeps
    // the value it saw and compares it before acting (IsInLife).
    int lifeCounter = 0;

    // Full set-up for a new life. An empty instance id takes a fresh one from the battle manager.
    void SetData(int itemId, const std::string& instanceId, bool isEnemy, engine::Vector3 position);
    void InitEntry();
    // The level of an enemy unit from its record's upgrade map and the first location's wins.
    static int _GetEnemyLevel(const Data::SceneItemData& item, int wins);

    bool AssignNewGuardDistance();
    bool AssignNewGuardDistanceEnemy();
    void OnUserUnitReachedTrench(int trenchIndex);
    void OnEnemyUnitReachedTrench(int trenchIndex);
    void OnUnitReachedGuardPosition();
    void OpenTrench();
    void OnOccuppiedNewTrench();
    void OnOccuppiedNewTrenchEnemy();
    void OpenCurrentTrenchAndTriggerWalk();
    float GetEnemyWaitTime() const;

    // A direct hit by a unit, then the amount stage.
    void OnReceiveHit(SceneItemBaseCtrl* attacker);
    // A hit of an amount (splash and blasts enter here with their distance scaling done).
    void OnReceiveHit(float hitpoints);
    void OnReceiveHealth(float healthPoints);
    // The HEALTH value of the unit's level.
    int FullHealth() const;

    void Kill();
    void OnUnitKilled();
    void Unload();
    void ActivateMask(bool isTrue);
    void PlayAttackEffects(float angle);
    void PlayAttackEffects(float angle, engine::Vector3 position);

    engine::Vector3 GetPosition() const { return _placement.currentPosition; }
    float GetPositionX() const { return _placement.currentPositionX; }
    const CombatState& Combat() const { return _combat; }
    const PlacementState& Placement() const { return _placement; }
    // The on-screen flags are the view's to write (the edge markers).
    PlacementState& _MutablePlacement() { return _placement; }
    // The stored position with the renderer's random draw offset (x and y).
    engine::Vector3 GetActualPosition() const;
    void SetPosition(engine::Vector3 position);
    // Moves the object alone, leaving the stored position (an air strike's waves, a barrage's shots).
    void SetObjectPositionApart(engine::Vector3 position);
    // The unit's place in its pool, which never changes; -1 outside a pool.
    int PoolSlot() const { return _poolSlot; }
    // Called once by the pool that creates the unit.
    void _AttachToIndex(UnitIndex* index, int slot);
    void _SetWaitingToUnload(bool waiting);

    // Active and not waiting to unload.
    bool IsLive() const;
    // Still the life that `life` was read in (and the object still exists).
    bool IsInLife(int life) const { return IsAlive() && lifeCounter == life; }
    // The delay between the kill and the unload of a record that destroys its corpse.
    float UnloadDelay() const;
    bool _IsGuardUnit() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _GetItemLevel() const;
    void _UpdateIsOnWireStatus();
    void _PlayAttackEffects(float angle, const engine::Vector3* position);
    void _StopAttackFxs();
    void _ShowBlood();
    void _OnTriggerEnter(engine::BoxCollider2D* other);
    void _OnTriggerExit(engine::BoxCollider2D* other);

    CombatState _combat;
    PlacementState _placement;
    UnitIndex* _unitIndex = nullptr;
    int _poolSlot = -1;
};
