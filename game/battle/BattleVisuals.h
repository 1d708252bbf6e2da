#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class NamedPoolArray;
class SceneItemBaseCtrl;

// What the battle asks of the components that draw it. The battle builds, pools and drives them
// but draws nothing itself: the view implements them and registers the templates that carry them
// before a battle starts (a battle without them runs, unseen).

// A unit's render helper as its unit and the battle see it: the one way battle code changes how a
// unit looks, and where its shots leave it.
class SceneItemVisual : public engine::Component {
public:
    // The last offsets drawn or given (kept when a later life is not randomised); a peer's copy of
    // the unit is placed with them.
    float randomPosX = 0.0f;
    float randomPosY = 0.0f;
    // The render container's local position this life: the draw offset in use.
    engine::Vector3 drawOffset;
    Data::State currentState = Data::State::IDLE;
    // Set while a renderer is attached; attack effects are shown only then.
    bool hasRenderer = false;

    // Takes the unit and sets its look up for this life.
    virtual void SetParent(SceneItemBaseCtrl* parent) = 0;
    virtual void SetState(Data::State state) = 0;
    virtual void WearMask(bool isTrue) = 0;
    // Uses a given draw offset instead of a random one.
    virtual void SetRandomizedPosition(float posX, float posY) = 0;
    // (Re)starts the corpse fade over `seconds`.
    virtual void FadeOut(float seconds) = 0;
    virtual void Blink() = 0;
    // Gives the renderer back to its pool.
    virtual void Unload() = 0;
    // World position where shots leave the unit.
    virtual engine::Vector3 GetGunPointPosition() const = 0;
    // World position where the unit is drawn.
    virtual engine::Vector3 GetRenderContainerPosition() const = 0;
    virtual void SetGunTarget(engine::Vector3 target) = 0;
};

// A pooled effect the battle shows for a time; it returns itself to its pool.
class PooledEffect : public engine::Component {
public:
    // The effect's own duration, used for a time of -1.
    float duration = 1.0f;
    // Counts the times the effect was shown; a holder compares it before stopping the effect.
    int lifeCounter = 0;
    // The pools it was taken from and goes back to; with none it is only hidden.
    NamedPoolArray* pool = nullptr;

    // Returns the effect to its pool after `time` seconds of game time (-1: its own duration).
    virtual void KillAfter(float time) = 0;
    // Returns it at once.
    virtual void Kill() = 0;
};

// A battle background the battle activates for a mission.
class StageBackground : public engine::Component {
public:
    // Called once when the battle creates the background.
    virtual void Init() = 0;
    // Follows the main camera; called after each pan.
    virtual void UpdateParallaxEffect() = 0;
    virtual void OnMissionLoaded() = 0;
    virtual void DestroyAmbientObjects() = 0;
};

// A pooled unit UI piece (health bar, floating text).
class SceneItemUICtrl : public engine::Component {};
