#pragma once

#include <cstdint>

namespace engine {

class BoxCollider2D;

// The contact step of the 2D triggers. It runs once a frame at the frame start (before Update), off
// the runtime's FrameStarted event, and compares every pair of enabled boxes by a sweep over x.
class Physics2D {
public:
    // Contact pass over all enabled boxes: enters for new overlaps, exits for ended ones.
    static void Step();
    // Pairs of these layers (0 to 31) never touch; symmetric.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int ColliderCount();

    // Internal, for the boxes.
    static void _Register(BoxCollider2D* collider);
    static void _Unregister(BoxCollider2D* collider);
    // Ends every contact of the box, raising exit on both sides of each.
    static void _BreakContacts(BoxCollider2D* collider);
};

}  // namespace engine
