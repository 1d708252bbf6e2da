#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

// The unit's render helper: the only way to change how a unit looks. The renderers arrive with the
// presentation layer; the unit calls these members.
class SceneItemRenderHelperCtrl : public engine::Component {
public:
    Data::State currentState = Data::State::IDLE;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void SetState(Data::State state) { currentState = state; }
    void FadeOut(float /*seconds*/) {}
    void Blink() {}
    void WearMask(bool isTrue) { maskWorn = isTrue; }
    void Unload() { currentState = Data::State::IDLE; }
    engine::Vector3 GetGunPointPosition() const;

    bool maskWorn = false;

private:
    SceneItemBaseCtrl* _parent = nullptr;
};
