#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics2D.h"

namespace engine {

enum class PointerKind { Mouse, Touch };
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };
enum class PointerEventType { Down, Move, Up };

// Mouse buttons are pointers -1 (left), -2 (right) and -3 (middle); touches take the smallest
// free number from 0 as fingers land, so the first finger down is always touch 0.
inline constexpr int kMousePointerId = -1;

// A pointer that is down (or came up this frame). Positions are screen pixels with the origin at
// the lower-left corner and y up, as the camera's screen points.
struct Pointer {
    int id = 0;
    PointerKind kind = PointerKind::Mouse;
    PointerPhase phase = PointerPhase::Began;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 deltaPosition;  // movement this frame
    // Set once the pointer has moved at least the drag threshold from where it went down; it stays
    // set until the pointer is released.
    bool dragging = false;
};

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    int id = 0;
    PointerKind kind = PointerKind::Mouse;
    Vector2 position;
    bool dragging = false;  // the pointer's drag flag after this event
};

// The input of one frame, mouse and touch as one pointer stream, keys and text. Backends (and
// tests) queue raw events between frames; they are applied in order at the start of the next
// frame, so a whole frame sees one consistent state.
class Input {
public:
    // Distance in pixels a pointer must move from its press position to count as a drag.
    static inline float dragThreshold = 10.0f;

    // Raw events. A mouse button is 0 (left), 1 (right) or 2 (middle); a touch's finger is any id
    // the device gives, mapped to a small pointer id here.
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueTouch(std::int64_t finger, PointerEventType type, Vector2 position);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(std::string_view utf8);
    // Wheel notches: x to the right, y away from the user.
    static void QueueMouseWheel(Vector2 delta);
    // Releases every pointer and key (the window lost focus).
    static void QueueReleaseAll();

    // This frame's pointer events in the order they happened.
    static const std::vector<PointerEvent>& PointerEvents();
    // Every pointer down this frame, plus those released this frame (phase Ended or Canceled).
    static const std::vector<Pointer>& Pointers();
    static const Pointer* GetPointer(int id);

    // Touches alone, in pointer id order.
    static int touchCount();
    static Pointer GetTouch(int index);

    // Button 0 is also driven by touch 0, so code written for the mouse works with a finger.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Touch 0's position while it lasts, else the mouse's.
    static Vector2 mousePosition();

    // The wheel notches of this frame, summed.
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Text typed this frame (UTF-8), for the focused field.
    static const std::string& inputString();
    // A field asks for text while it is focused; the backend opens the platform's text input.
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputActive();

    // The UI toolkit registers its hit test (screen point -> over an element that takes the
    // pointer); without one nothing is over UI.
    static void SetUIHitTest(std::function<bool(Vector2)> hitTest);
    // Whether the primary pointer (touch 0, else the mouse) is over UI.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(int pointerId);

    // Casts from a world point (the camera's screen-to-world point) along the camera's view,
    // +z, against the colliders of the layer "RaycastCollider".
    static std::optional<RaycastHit> RaycastLayer(Vector3 worldPoint, float maxDistance = 1000.0f,
                                                  std::string_view layer = "RaycastCollider");

    // Applies the queued events; the runtime calls it first thing every frame.
    static void _BeginFrame();
    // Drops every pointer, key, queued event and the hit test.
    static void Reset();
};

}  // namespace engine
