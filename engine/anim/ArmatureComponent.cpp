/*
 * Connects one armature instance to a game object: SetData builds the instance and any animator,
 * Update moves the play head, and LateUpdate turns the object's transform into the root matrix for
 * the pose.
 */
#include "engine/anim/ArmatureComponent.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::anim {

void ArmatureComponent::SetData(std::shared_ptr<const ArmatureData> data) {
    // The animator was built on a reference to the old armature, so it goes before that armature
    // is replaced.
    _animator.reset();
    _armature = std::make_unique<Armature>(std::move(data));
    if (!_armature->Data().animator.states.empty())
        _animator = std::make_unique<Animator>(*_armature, _armature->Data().animator);
    LateUpdate();
}

void ArmatureComponent::Update() {
    if (_armature) _armature->Advance(Time::deltaTime);
}

void ArmatureComponent::LateUpdate() {
    if (!_armature) return;
    // The object's world matrix, read off the images of the origin and the two axes.
    const Transform& transform = GetTransform();
    Vector3 origin = transform.TransformPoint({0.0f, 0.0f, 0.0f});
    Vector3 xAxis = transform.TransformPoint({1.0f, 0.0f, 0.0f}) - origin;
    Vector3 yAxis = transform.TransformPoint({0.0f, 1.0f, 0.0f}) - origin;
    _armature->Pose({xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y});
}

}  // namespace engine::anim
