/*
 * Computes a box's world bounds from its object's current position on each call, answers overlap
 * and contact queries, and enters or leaves Physics2D as the component is switched on, off or
 * destroyed.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Vector2 BoxCollider2D::Min() const {
    const Vector3 p = GetGameObject()->transform.Position();
    // The absolute size keeps Min below Max for negative sizes: x 3, size -2 gives 2 to 4.
    return {p.x + offset.x - std::fabs(size.x) * 0.5f, p.y + offset.y - std::fabs(size.y) * 0.5f};
}

Vector2 BoxCollider2D::Max() const {
    const Vector3 p = GetGameObject()->transform.Position();
    return {p.x + offset.x + std::fabs(size.x) * 0.5f, p.y + offset.y + std::fabs(size.y) * 0.5f};
}

bool BoxCollider2D::Overlaps(const BoxCollider2D& other) const {
    const Vector2 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
    // Shared edges count as overlap.
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}

bool BoxCollider2D::IsTouching(const BoxCollider2D* other) const {
    return std::any_of(_contacts.begin(), _contacts.end(),
                       [other](const Ref<BoxCollider2D>& c) { return c.Get() == other; });
}

void BoxCollider2D::OnEnable() {
    Physics2D::_Register(this);
}

void BoxCollider2D::OnDisable() {
    Physics2D::_BreakContacts(this);
    Physics2D::_Unregister(this);
}

void BoxCollider2D::OnDestroy() {
    // After OnDisable both calls find nothing left to do.
    Physics2D::_BreakContacts(this);
    Physics2D::_Unregister(this);
}

}  // namespace engine
