#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"

namespace engine {

class BoxCollider2D;

struct RaycastHit {
    BoxCollider2D* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;
};

// Names of the 32 layers. Unnamed layers have no name; "RaycastCollider" (10) is the layer of the
// battlefield's ground, which pointer rays are cast against.
class LayerMask {
public:
    static constexpr std::uint32_t kEverything = ~0u;
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string_view name);
};

// The contact step of the 2D triggers. It runs once a frame at the frame start (before Update), off
// the runtime's FrameStarted event, and compares every pair of enabled boxes by a sweep over x.
class Physics2D {
public:
    // Contact pass over all enabled boxes: enters for new overlaps, exits for ended ones. Its
    // working lists are shared, so a listener must not start another pass.
    static void Step();
    // Pairs of these layers (0 to 31) never touch; symmetric.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int ColliderCount();

    // The nearest enabled box, on a layer of `layerMask`, that the ray from `origin` along
    // `direction` meets within `maxDistance`. Boxes lie flat in the xy plane at their object's world
    // z, so a ray with no z component meets none.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             std::uint32_t layerMask = LayerMask::kEverything);

    // Internal, for the boxes.
    static void _Register(BoxCollider2D* collider);
    static void _Unregister(BoxCollider2D* collider);
    // Ends every contact of the box, raising exit on both sides of each.
    static void _BreakContacts(BoxCollider2D* collider);
};

}  // namespace engine
