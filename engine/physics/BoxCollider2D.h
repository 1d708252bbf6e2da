#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned box on the xy plane around its object's world position. Contacts are found once
// a frame by Physics2D; a pair where at least one box is a trigger reports enter when the boxes
// start to overlap and exit when they stop, or when either side is disabled, deactivated or
// destroyed. Boxes whose layers ignore each other never touch.
class BoxCollider2D : public Component {
public:
    Vector2 offset;
    Vector2 size{1.0f, 1.0f};
    bool isTrigger = true;

    // Raised on this box with the other box of the contact.
    Event<BoxCollider2D*> OnTriggerEnter;
    Event<BoxCollider2D*> OnTriggerExit;

    // World-space bounds of the box (the object's lossy scale is ignored).
    Vector2 Min() const;
    Vector2 Max() const;
    bool Overlaps(const BoxCollider2D& other) const;
    bool IsTouching(const BoxCollider2D* other) const;
    int ContactCount() const { return static_cast<int>(_contacts.size()); }

    // Internal: the contact list kept by Physics2D.
    std::vector<Ref<BoxCollider2D>> _contacts;
    bool _registered = false;
    // Internal: the bounds as the contact pass last looked them up, valid while `_boundsPass` is
    // the pass's current count.
    std::uint64_t _boundsPass = 0;
    Vector2 _min, _max;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
