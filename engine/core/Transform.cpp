/*
 * Computes world placement from the local values of an object and its ancestors. Points go through
 * matrices composed along the parent chain, while rotation and scale are gathered by simple walks
 * up that chain. Nothing is cached, so a changed local value shows in the next call, at a cost
 * that grows with depth. The hierarchy itself belongs to GameObject, to which parent and child
 * lookups are passed on.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Matrix2D.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Matrix2D LocalMatrix(const Transform& t) {
    // Most objects are not rotated; spare them the trigonometry.
    float cs = 1.0f, sn = 0.0f;
    if (t.localRotationZ != 0.0f) {
        const float rad = t.localRotationZ * kDegToRad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Scale applies first, then rotation, then translation. With 90 degrees and a scale of (2, 1),
    // a is about 0 and b is 2, so the local x axis points along world y at length 2.
    Matrix2D m;
    m.a = cs * t.localScale.x;
    m.b = sn * t.localScale.x;
    m.c = -sn * t.localScale.y;
    m.d = cs * t.localScale.y;
    m.tx = t.localPosition.x;
    m.ty = t.localPosition.y;
    m.sz = t.localScale.z;
    m.tz = t.localPosition.z;
    return m;
}

// Recurses to the root, where the null parent ends the chain with a default matrix.
Matrix2D WorldMatrix(const Transform* t) {
    if (t == nullptr) return {};
    return WorldMatrix(t->Parent()).Then(LocalMatrix(*t));
}

}  // namespace

Matrix2D Transform::LocalToWorld() const {
    return WorldMatrix(this);
}

Transform* Transform::Parent() const {
    GameObject* p = _owner->Parent();
    return p != nullptr ? &p->transform : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _owner->SetParent(parent != nullptr ? parent->GetGameObject() : nullptr, worldPositionStays);
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = _owner->Find(path);
    return o != nullptr ? &o->transform : nullptr;
}

Vector3 Transform::Position() const {
    // The parent's matrix is used because localPosition is expressed in the parent's space; the
    // object's own rotation and scale do not move its origin.
    return WorldMatrix(Parent()).Apply(localPosition);
}

void Transform::SetPosition(Vector3 world) {
    localPosition = WorldMatrix(Parent()).ApplyInverse(world);
}

// The sum is not wrapped: 200 degrees under a parent at 200 gives 400.
float Transform::RotationZ() const {
    float r = localRotationZ;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent())
        r += p->localRotationZ;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    Transform* p = Parent();
    // With the parent at 30 degrees in the world, asking for 90 stores a local 60.
    localRotationZ = degrees - (p != nullptr ? p->RotationZ() : 0.0f);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

Vector3 Transform::Right() const {
    float rad = RotationZ() * kDegToRad;
    return {std::cos(rad), std::sin(rad), 0.0f};
}

Vector3 Transform::Up() const {
    float rad = RotationZ() * kDegToRad;
    return {-std::sin(rad), std::cos(rad), 0.0f};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return WorldMatrix(this).Apply(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return WorldMatrix(this).ApplyInverse(world);
}

}  // namespace engine
