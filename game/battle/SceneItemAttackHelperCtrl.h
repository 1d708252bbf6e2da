#pragma once

#include <functional>
#include <vector>

#include "data/SceneItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

// What a blast needs of its attacker. A shot that may land after its unit's life has ended keeps
// this instead of asking a pooled unit that may be someone else by then.
struct AttackerSnapshot {
    const Data::SceneItemData* record = nullptr;
    int hitPoints = 0;
    bool isEnemy = false;
};

// The unit's combat: the fire rhythm, the attack kind of its record, target choice and the hits.
class SceneItemAttackHelperCtrl : public engine::Component {
public:
    enum class AttackKind { TriggerItem, Bomber, FighterJet, AirStrike, Gas, UserArtillery, Granade, Unit };

    std::function<void()> OnFinishAttack;
    // Raised by every blast with its point and radius (presentation hooks and tests read it).
    engine::Event<engine::Vector3, float> OnBlast;
    bool canAttack = true;
    bool isAttacking = false;
    SceneItemBaseCtrl* _parent = nullptr;
    float _attackRange = 1.0f;
    float _hitSpeed = 0.0f;
    bool _gasAttackStarted = false;
    float _gasAttackStartTime = 0.0f;
    bool onReload = false;
    float reloadTimer = 0.0f;
    bool onCooldown = false;
    float cooldownTimer = 0.0f;
    bool onAttack = false;
    float attackTimer = 0.0f;
    bool _isAttackStartedForBuilding = false;
    int _attackCycle = 0;
    engine::RoutineHandle _doAttackForAttackBuildingCoroutine;
    float _lastHitTime = 0.0f;
    float _radius = 0.0f;
    engine::RoutineHandle _doAttackForGranadeCoroutine;
    engine::RoutineHandle _doAttackForAirUnitsCoroutine;
    bool _airAttackWaitTimeFinished = false;
    bool _isAttackStartedForUserArtillery = false;
    engine::RoutineHandle _doAttackForUserArtilleryCoroutine;
    bool _isAttackStartedForFighterJet = false;
    engine::RoutineHandle _doAttackForFighterJetCoroutine;
    float _fighterJetAttackrange = 4.0f;
    float _fighterJetAttackStepDistance = 0.0f;
    engine::Vector3 _fighterJetAttackCurrentPos;
    float _fighterJetAttackInitialPosY = 0.0f;
    bool _isAttackStartedForBomber = false;
    engine::RoutineHandle _doAttackForBomberCoroutine;
    float _bomberAttackrange = 8.0f;
    float _bomberAttackStepDistance = 0.0f;
    engine::Vector3 _bomberAttackCurrentPos;
    float _bomberAttackInitialPosY = 0.0f;

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void Unload();
    static AttackKind KindOf(const Data::SceneItemData& record);

    void UpdateAttackForUnit();
    void UpdateAttackForTriggerItems();
    void UpdateAttackForGas();
    void UpdateAttackForGranade();
    void UpdateAttackForAirUnits();
    void UpdateAttackForUserArtillery();
    void UpdateAttackForFighterJet();
    void UpdateAttackForBomber();
    void UpdateAttackForEnemyArtillery();
    void ResetAttackForBuilding();

    void Attack(const std::vector<SceneItemBaseCtrl*>& attackableUnits, bool isSplashAttack,
                bool attackFXNeeded);
    void _CheckAttackConditions();
    std::vector<SceneItemBaseCtrl*> _GetOpponentsOnRadius(engine::Vector3 point, float radius,
                                                          bool includeAllUnits) const;
    void DoSplashAttackOnPoint(engine::Vector3 point, float radius, bool includeAllUnits);
    void ExplosionAtPosition(engine::Vector3 pos);
    void OnArrivedProjectile(engine::Vector3 point);
    void AttackForGranade(engine::Vector3 point);
    void AttackForUserArtillery(engine::Vector3 point);
    void AttackForFighterJet(engine::Vector3 point);
    void AttackForBomber(engine::Vector3 point);
    void AttackForAirUnits(engine::Vector3 point);

    // The attacker as it is now, for shots that outlive this life.
    AttackerSnapshot Snapshot() const;
    // The units within `radius` (horizontally) of the point: both sides, or the attacker's foes.
    static std::vector<SceneItemBaseCtrl*> OpponentsOnRadius(engine::Vector3 point, float radius,
                                                             bool includeAll, bool attackerIsEnemy);
    // Distance-scaled damage of an attacker around a point; the blast event of `source` is raised.
    static void SplashAttackOnPoint(const AttackerSnapshot& attacker, engine::Vector3 point, float radius,
                                    bool includeAll, SceneItemAttackHelperCtrl* source);
    // The impact of a shot whose unit has moved on to another life: the blast with its old record.
    static void ArrivedProjectileWithout(const AttackerSnapshot& attacker, engine::Vector3 point);
    // The signed angle in degrees from the x axis to the vector from `from` to `to`.
    static float SignedAngle(engine::Vector3 from, engine::Vector3 to);

    // A gas cloud that stops, by any means, reports the end of its side's gas attack once.
    void _EndGasAttack();

protected:
    void Update() override;

private:
    void _UpdateAirRun(bool bomber);
    engine::Routine _GranadeRoutine();
    engine::Routine _AirUnitsRoutine();
    engine::Routine _UserArtilleryRoutine();
    engine::Routine _AirRunRoutine(bool bomber);
    engine::Routine _AttackBuildingRoutine();
    bool _airAttackStarted = false;
    bool _granadeStarted = false;
};
