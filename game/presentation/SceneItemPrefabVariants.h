#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "presentation/SceneItemPrefabCtrl.h"

namespace engine {
class ParticleSystem;
}

// Aircraft: the state drives the armature's state machine by trigger; the bomber and the fighter
// keep their picture one unit below the top of the screen.
class AircraftPrefabCtrl : public SceneItemPrefabCtrl {
public:
    static constexpr int kBomber = 411;
    static constexpr int kFighterJet = 141;
    void SetState(Data::State state) override;
};

// A field gun; its controller unit, when one exists, follows IDLE and ATTACK.
class ArtilleryPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::GameObject* ArtilleryControllerPosition = nullptr;
    SceneItemBaseCtrl* _artilleryController = nullptr;
    void SetState(Data::State state) override;
};

// A gas cloud: two particle systems that spread both ways while it attacks.
class GasPrefabCtrl : public SceneItemPrefabCtrl {
public:
    engine::ParticleSystem* ParticleLeft = nullptr;
    engine::ParticleSystem* ParticleRight = nullptr;
    void SetState(Data::State state) override;
};

// The money bonus pickup: triggers on its armature's state machine, and a tap point on the HUD
// bound to its unit (asked for through the battle's event, the HUD makes it).
class MoneyBonusItemPrefabCtrl : public SceneItemPrefabCtrl {
public:
    void Init() override;
    void SetState(Data::State state) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The sandbag machine gunner: half a second after each set-up it adds its controller unit on
// the enemy side, which mirrors its states and dies with it.
class SackMGGuyPrefabCtrl : public SceneItemPrefabCtrl {
public:
    static constexpr int kController = 74;
    engine::GameObject* SackMGGuyControllerPosition = nullptr;
    SceneItemBaseCtrl* _sackMGGuyController = nullptr;
    void Init() override;
    void SetState(Data::State state) override;

private:
    engine::Routine _ControllerRoutine(int ownerLife);
    engine::RoutineHandle _routine;
};
