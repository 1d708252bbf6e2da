#pragma once

#include <string>
#include <vector>

#include "data/SceneItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

class SceneItemRenderHelperCtrl;
class SceneItemUIHelperCtrl;
class SceneItemWalkHelperCtrl;
class SceneItemAttackHelperCtrl;
class SceneItemSpecialHelperCtrl;
class ParticleItemCtrl;

// One pooled unit on the battlefield. The unit template wires its five companions on the same
// object; the battle manager's spawn point activates a free copy and calls SetData.
class SceneItemBaseCtrl : public engine::Component {
public:
    engine::Event<> OnItemKilledEvent;
    engine::Event<> OnItemMovedEvent;

    SceneItemRenderHelperCtrl* RenderHelper = nullptr;
    SceneItemUIHelperCtrl* UIHelper = nullptr;
    SceneItemWalkHelperCtrl* WalkHelper = nullptr;
    SceneItemAttackHelperCtrl* AttackHelper = nullptr;
    SceneItemSpecialHelperCtrl* SpecialHelper = nullptr;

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
    bool leftVisibleOnScreen = false;
    bool rightVisibleOnScreen = false;
    bool isVisibleOnScreen = false;
    int healthPoints = 0;
    int hitPoints = 0;
    float attackRange = 0.0f;
    int cruelness = 0;
    bool waitingToUnload = false;
    float killedTime = 0.0f;
    bool isTrenchOpenForMultiplayer = false;
    float initialShieldDeactivationTime = 0.0f;
    bool initialShieldEnded = true;
    bool isOnWire = false;
    int _wireColliderEnterCounter = 0;
    int _targetGuardTrench = -1;
    bool guardPositionReached = false;
    std::vector<engine::Ref<ParticleItemCtrl>> _attackFxs;
    engine::Vector3 _currentPosition;
    float currentPositionX = 0.0f;
    // Counts the unit's lives; anything that outlives a life compares it before acting.
    int lifeCounter = 0;

    // Full set-up for a new life. An empty instance id takes a fresh one from the battle manager.
    void SetData(int itemId, const std::string& instanceId, bool isEnemy, engine::Vector3 position);

    bool AssignNewGuardDistance();
    bool AssignNewGuardDistanceEnemy();
    void OnUserUnitReachedTrench(int trenchIndex);
    void OnEnemyUnitReachedTrench(int trenchIndex);
    void OnUnitReachedGuardPosition();
    void OpenTrench();
    void OnOccuppiedNewTrench();
    void OnOccuppiedNewTrenchEnemy();

    void Kill();
    void OnUnitKilled();
    void Unload();
    void ActivateMask(bool isTrue);
    // Healing, clamped to the full health of the unit's level; a destroyed unit is not healed.
    void OnReceiveHealth(float healthPoints);

    engine::Vector3 GetPosition() const { return _currentPosition; }
    float GetPositionX() const { return currentPositionX; }
    void SetPosition(engine::Vector3 position);

    // Active and not waiting to unload.
    bool IsLive() const;
    // The delay between the kill and the unload of a record that destroys its corpse.
    float UnloadDelay() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool _IsGuardUnit() const;
};
