#pragma once

#include <string_view>

#include "engine/core/Matrix2D.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// Placement of a GameObject: local position, local scale (negative mirrors) and a local rotation
// about z in degrees. World values are computed through the parent chain on every call.
class Transform {
public:
    Vector3 localPosition;
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    float localRotationZ = 0.0f;  // degrees, counter-clockwise

    explicit Transform(GameObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return _owner; }
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Child by name or "a/b" path, inactive ones included.
    Transform* Find(std::string_view path) const;

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // World rotation about z: the sum of the local rotations up the chain.
    float RotationZ() const;
    void SetRotationZ(float degrees);
    // World scale as the product of the local scales up the chain.
    Vector3 LossyScale() const;

    // Unit axes of the world rotation. They ignore the scale, so a mirrored (negative x scale)
    // object still reports the right axis of its rotation alone.
    Vector3 Right() const;
    Vector3 Up() const;

    // The whole local-to-world map, for code that places many points of one object.
    Matrix2D LocalToWorld() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }

private:
    GameObject* _owner;
};

}  // namespace engine
