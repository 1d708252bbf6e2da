#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

// The unit's render helper: the only way to change how a unit looks. The renderers arrive with the
// presentation layer; the unit calls these members.
class SceneItemRenderHelperCtrl : public engine::Component {
public:
    // How long a corpse stays fully visible before its fade starts.
    static constexpr float kFadeDelay = 8.0f;

    Data::State currentState = Data::State::IDLE;
    // Set while a renderer is attached; attack effects are shown only then.
    bool hasRenderer = false;
    // The random draw offset of the renderer (x and y are used).
    engine::Vector3 drawOffset;
    // Where a skeletal renderer's gun was last turned to.
    engine::Vector3 gunTarget;
    bool maskWorn = false;
    // The corpse fade: game time at which it starts and its length; a negative start means none.
    float fadeStartTime = -1.0f;
    float fadeDuration = 0.0f;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void SetState(Data::State state) { currentState = state; }
    // Fades the renderer out over `seconds`, starting kFadeDelay seconds from now.
    void FadeOut(float seconds);
    // The renderer's opacity now: 1 until the fade starts, 0 once it has run.
    float Alpha() const;
    void Blink() {}
    void WearMask(bool isTrue) { maskWorn = isTrue; }
    void Unload();
    engine::Vector3 GetGunPointPosition() const;
    engine::Vector3 GetRenderContainerPosition() const;
    void SetGunTarget(engine::Vector3 target) { gunTarget = target; }

private:
    SceneItemBaseCtrl* _parent = nullptr;
};
