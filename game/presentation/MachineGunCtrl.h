#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

// Moves the machine gunner's gun between its aiming place (IDLE, ATTACK) and its running place.
class MachineGunCtrl : public engine::Component {
public:
    engine::Vector3 runningPosition;
    engine::Vector3 aimingPosition;

    void SetState(Data::State state);
};

// One edge marker of a unit: hides the unit's render container while neither edge is on screen,
// for units whose render data asks for it.
class SceneItemBaseCtrl;
class VisiblityDetectorCtrl : public engine::Component {
public:
    SceneItemBaseCtrl* parent = nullptr;
    bool isLeft = false;

    void OnBecameVisible() { _Changed(true); }
    void OnBecameInvisible() { _Changed(false); }

private:
    void _Changed(bool visible);
};
