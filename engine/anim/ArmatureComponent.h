#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/core/Component.h"

namespace engine::anim {

// Plays an armature on a GameObject: advances it by the game clock in Update and poses it at the
// object's world placement in LateUpdate, so moves made during Update show the same frame. An
// inactive object plays nothing and keeps its last pose. Renderers read the draw list.
class ArmatureComponent : public Component {
public:
    // Starts a fresh instance of `data` (the placeholder when null), with an animator when the
    // data carries a state machine.
    void SetData(std::shared_ptr<const ArmatureData> data);

    // Null until SetData.
    Armature* GetArmature() const { return _armature.get(); }
    Animator* GetAnimator() const { return _animator.get(); }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    std::unique_ptr<Armature> _armature;
    std::unique_ptr<Animator> _animator;  // declared after the armature: goes first
};

}  // namespace engine::anim
