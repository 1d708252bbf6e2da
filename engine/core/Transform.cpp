#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// World placement as a 2D affine map in x/y (rotation and scale folded into a 2x2 matrix) with z
// carried apart: z' = sz * z + tz.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;  // [a c; b d]
    float tx = 0.0f, ty = 0.0f;
    float sz = 1.0f, tz = 0.0f;

    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }

    Affine Then(const Affine& local) const {  // this * local
        Affine r;
        r.a = a * local.a + c * local.b;
        r.b = b * local.a + d * local.b;
        r.c = a * local.c + c * local.d;
        r.d = b * local.c + d * local.d;
        r.tx = a * local.tx + c * local.ty + tx;
        r.ty = b * local.tx + d * local.ty + ty;
        r.sz = sz * local.sz;
        r.tz = sz * local.tz + tz;
        return r;
    }

    // Inverse applied to a point; a degenerate (zero scale) axis maps to 0.
    Vector3 ApplyInverse(Vector3 p) const {
        float det = a * d - b * c;
        float x = p.x - tx, y = p.y - ty;
        Vector3 r;
        if (det != 0.0f) {
            r.x = (d * x - c * y) / det;
            r.y = (-b * x + a * y) / det;
        }
        r.z = sz != 0.0f ? (p.z - tz) / sz : 0.0f;
        return r;
    }
};

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Affine LocalMatrix(const Transform& t) {
    float rad = t.localRotationZ * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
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

Affine WorldMatrix(const Transform* t) {
    if (t == nullptr) return {};
    return WorldMatrix(t->Parent()).Then(LocalMatrix(*t));
}

}  // namespace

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
    return WorldMatrix(Parent()).Apply(localPosition);
}

void Transform::SetPosition(Vector3 world) {
    localPosition = WorldMatrix(Parent()).ApplyInverse(world);
}

float Transform::RotationZ() const {
    float r = localRotationZ;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent())
        r += p->localRotationZ;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    Transform* p = Parent();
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
