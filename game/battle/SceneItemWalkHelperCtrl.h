#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

// Walks its unit from waypoint to waypoint towards the foe's end and decides at every trench point
// whether the unit stops or passes.
class SceneItemWalkHelperCtrl : public engine::Component {
public:
    std::function<void(int)> OnReachedTrench;
    std::function<void()> OnReachedGuardPosition;
    bool isWalking = false;
    float guardPositionX = -999999.0f;
    bool walkStarted = false;
    SceneItemBaseCtrl* _parent = nullptr;
    float _speed = 1.0f;
    engine::Vector3 _targetPosition;
    int _currentWaypointIndex = 0;
    // The looping walk sound's source; 0 when none plays.
    int walkSound = 0;
    // The life of the unit that planted a time bomb, so each drop plants once.
    int _plantedInLife = -1;

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void StartWalk();
    void StopWalk();
    void Unload();
    void StartWalkSound();
    void StopWalkSound();
    // Places the unit at a fraction of the path measured from its own side's end and stops it.
    void SetInterpolationPosition(float interpolationValue);
    // Places the unit at the path fraction of a position's x.
    void SetWalkPosition(engine::Vector3 position);

    // Whether a unit arriving at trench `trenchIndex` (-1: an ordinary waypoint) walks on.
    bool _PassesTrench(int trenchIndex) const;

protected:
    void Update() override;

private:
    void _OnArrived();
    bool _PlantTimeBomb();
};
