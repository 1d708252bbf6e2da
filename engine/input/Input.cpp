/*
 * Collects raw input from the backend in a queue and turns it, once a frame, into the state that
 * the query methods read. The Queue methods only store a RawEvent; _BeginFrame clears what
 * belonged to the last frame and then runs each stored event through Apply, which updates
 * pointers, keys, text and scroll. All of it lives in the single State returned by Get. Queries
 * therefore give the same answers from one _BeginFrame to the next, however many events are queued
 * in between.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// One flat record for all kinds of event; Apply reads only the fields its kind uses. For Wheel,
// position carries the scroll delta and not a place on the screen.
struct RawEvent {
    enum class Kind { MouseButton, MouseMove, Touch, Key, Text, ReleaseAll, Wheel };
    Kind kind = Kind::Key;
    int button = 0;
    std::int64_t finger = 0;
    PointerEventType type = PointerEventType::Down;
    Vector2 position;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string text;
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

struct State {
    std::vector<RawEvent> queue;
    std::vector<Pointer> pointers;
    std::vector<PointerEvent> events;
    std::map<std::int64_t, int> fingers;  // device finger -> pointer id
    Vector2 mouse;
    // held lasts across frames, while pressed and released are cleared by _BeginFrame and tell
    // only what happened in the current one.
    std::array<bool, kKeyCount> held{}, pressed{}, released{};
    std::string text;
    Vector2 scroll;
    bool textInput = false;
    std::function<bool(Vector2)> uiHitTest;
    bool hooked = false;
};

State& Get() {
    static State state;
    return state;
}

// Registers _BeginFrame with the runtime when the first event is queued. The flag keeps it to one
// listener; a second would begin the frame twice, and the second run would wipe the events the
// first had just applied.
void Hook() {
    State& s = Get();
    if (s.hooked) return;
    // Input comes first in a frame; FrameStarted listeners outlive Runtime::Reset.
    Runtime::FrameStarted().Add([] { Input::_BeginFrame(); });
    s.hooked = true;
}

std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}

bool Live(const Pointer& p) {
    return p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled;
}

// The result points into the pointers vector, so adding or erasing a pointer may leave it
// dangling. Use it before the next Down.
Pointer* Find(int id) {
    for (Pointer& p : Get().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// A touch that ended this frame still occupies its number, because its entry stays listed until
// the next _BeginFrame. With touches 0 and 2 listed, the next finger gets 1.
int FreeTouchId() {
    int id = 0;
    while (Find(id) != nullptr)
        ++id;
    return id;
}

void Emit(PointerEventType type, const Pointer& p) {
    Get().events.push_back({type, p.id, p.kind, p.position, p.dragging});
}

// An entry that ended earlier in the same frame is replaced, so an id is listed at most once.
// Press, release and press of a mouse button in one frame leave one pointer in phase Began, while
// the event list still holds Down, Up, Down.
void Down(int id, PointerKind kind, Vector2 position) {
    Pointer* existing = Find(id);
    if (existing != nullptr && Live(*existing)) return;  // a repeated press changes nothing
    if (existing != nullptr) std::erase_if(Get().pointers, [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id;
    p.kind = kind;
    p.phase = PointerPhase::Began;
    p.position = p.pressPosition = position;
    Get().pointers.push_back(p);
    Emit(PointerEventType::Down, p);
}

void Move(Pointer& p, Vector2 position) {
    if (!Live(p) || position == p.position) return;
    // Adds up over the frame, so several moves in one batch give the total movement and not just
    // the last step.
    p.deltaPosition = p.deltaPosition + (position - p.position);
    p.position = position;
    // A pointer pressed this frame stays in Began even when it also moves, otherwise readers of
    // the phase would miss the press.
    if (p.phase != PointerPhase::Began) p.phase = PointerPhase::Moved;
    // Measured from the press position and not from the last one, so slow movement adds up. A
    // press at (0, 0) followed by a move to (6, 8) is 10 pixels away and just reaches the default
    // threshold.
    if (!p.dragging && (position - p.pressPosition).Magnitude() >= Input::dragThreshold) p.dragging = true;
    Emit(PointerEventType::Move, p);
}

void Up(Pointer& p, Vector2 position, PointerPhase phase) {
    if (!Live(p)) return;
    // Must come before the phase changes, because Move ignores a pointer that is no longer live.
    // The last stretch of movement then still counts towards the delta and the drag flag that the
    // Up event carries.
    Move(p, position);
    p.phase = phase;
    Emit(PointerEventType::Up, p);
}

void Apply(const RawEvent& e) {
    State& s = Get();
    switch (e.kind) {
        case RawEvent::Kind::MouseButton: {
            if (e.button < 0 || e.button > 2) return;
            // Button 0 gives -1, button 1 gives -2 and button 2 gives -3, which keeps mouse ids
            // apart from touch ids, which start at 0.
            const int id = kMousePointerId - e.button;
            s.mouse = e.position;
            if (e.down) {
                Down(id, PointerKind::Mouse, e.position);
            } else if (Pointer* p = Find(id)) {
                Up(*p, e.position, PointerPhase::Ended);
            }
            return;
        }
        case RawEvent::Kind::MouseMove:
            s.mouse = e.position;
            for (Pointer& p : s.pointers)
                if (p.kind == PointerKind::Mouse) Move(p, e.position);
            return;
        case RawEvent::Kind::Touch: {
            auto it = s.fingers.find(e.finger);
            if (e.type == PointerEventType::Down) {
                // A finger already known to be down keeps its pointer; a second Down for it is
                // ignored.
                if (it != s.fingers.end()) return;
                const int id = FreeTouchId();
                s.fingers[e.finger] = id;
                Down(id, PointerKind::Touch, e.position);
                return;
            }
            if (it == s.fingers.end()) return;  // a finger we never saw go down
            Pointer* p = Find(it->second);
            if (e.type == PointerEventType::Move) {
                if (p != nullptr) Move(*p, e.position);
                return;
            }
            if (p != nullptr) Up(*p, e.position, PointerPhase::Ended);
            // The device may use the same finger id again at once, so the mapping goes now, while
            // the ended pointer itself stays readable until the next frame.
            s.fingers.erase(it);
            return;
        }
        case RawEvent::Kind::Key: {
            const std::size_t k = KeyIndex(e.key);
            // Index 0 and anything past the table are dropped, and so is an event that repeats the
            // current state. Key repeat from the system therefore sets pressed only once per real
            // press.
            if (k == 0 || k >= kKeyCount || s.held[k] == e.down) return;
            s.held[k] = e.down;
            (e.down ? s.pressed : s.released)[k] = true;
            return;
        }
        case RawEvent::Kind::Text:
            s.text += e.text;
            return;
        case RawEvent::Kind::Wheel:
            s.scroll = s.scroll + e.position;
            return;
        case RawEvent::Kind::ReleaseAll:
            // The pointers end where they are, so no Move event precedes the Up. With the finger
            // map cleared as well, later moves of a finger still on the screen are ignored until
            // it goes down anew.
            for (Pointer& p : s.pointers)
                Up(p, p.position, PointerPhase::Canceled);
            s.fingers.clear();
            for (std::size_t k = 0; k < kKeyCount; ++k) {
                if (s.held[k]) s.released[k] = true;
                s.held[k] = false;
            }
            return;
    }
}

void Queue(RawEvent e) {
    Hook();
    Get().queue.push_back(std::move(e));
}

}  // namespace

void Input::QueueMouseButton(int button, bool down, Vector2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::MouseButton;
    e.button = button;
    e.down = down;
    e.position = position;
    Queue(std::move(e));
}

void Input::QueueMouseMove(Vector2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::MouseMove;
    e.position = position;
    Queue(std::move(e));
}

void Input::QueueTouch(std::int64_t finger, PointerEventType type, Vector2 position) {
    RawEvent e;
    e.kind = RawEvent::Kind::Touch;
    e.finger = finger;
    e.type = type;
    e.position = position;
    Queue(std::move(e));
}

void Input::QueueKey(KeyCode key, bool down) {
    RawEvent e;
    e.kind = RawEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Queue(std::move(e));
}

void Input::QueueText(std::string_view utf8) {
    RawEvent e;
    e.kind = RawEvent::Kind::Text;
    e.text = std::string(utf8);
    Queue(std::move(e));
}

void Input::QueueMouseWheel(Vector2 delta) {
    RawEvent e;
    e.kind = RawEvent::Kind::Wheel;
    e.position = delta;
    Queue(std::move(e));
}

void Input::QueueReleaseAll() {
    RawEvent e;
    e.kind = RawEvent::Kind::ReleaseAll;
    Queue(std::move(e));
}

void Input::_BeginFrame() {
    State& s = Get();
    // Pointers that ended last frame were kept for one frame so that their release could be seen;
    // now they go. This has to happen before the queue is applied, or this frame's releases would
    // vanish unseen.
    std::erase_if(s.pointers, [](const Pointer& p) { return !Live(p); });
    for (Pointer& p : s.pointers) {
        p.phase = PointerPhase::Stationary;
        p.deltaPosition = {};
    }
    s.events.clear();
    s.pressed.fill(false);
    s.released.fill(false);
    s.text.clear();
    s.scroll = {};
    // Events queued by a listener of these events wait for the next frame.
    std::vector<RawEvent> queue;
    // Applying from a local vector also leaves s.queue empty, so no event is applied twice.
    queue.swap(s.queue);
    for (const RawEvent& e : queue)
        Apply(e);
}

const std::vector<PointerEvent>& Input::PointerEvents() {
    return Get().events;
}

const std::vector<Pointer>& Input::Pointers() {
    return Get().pointers;
}

const Pointer* Input::GetPointer(int id) {
    return Find(id);
}

// Counts touches that ended this frame too, matching the range of indexes GetTouch accepts.
int Input::touchCount() {
    int n = 0;
    for (const Pointer& p : Get().pointers)
        n += p.kind == PointerKind::Touch ? 1 : 0;
    return n;
}

// The index is a position among the listed touches, not a pointer id: with ids 1 and 3 listed,
// index 0 is touch 1. Out of range gives a default Pointer, whose id is 0 and kind Mouse, so check
// against touchCount first.
Pointer Input::GetTouch(int index) {
    std::vector<const Pointer*> touches;
    for (const Pointer& p : Get().pointers)
        if (p.kind == PointerKind::Touch) touches.push_back(&p);
    std::sort(touches.begin(), touches.end(),
              [](const Pointer* a, const Pointer* b) { return a->id < b->id; });
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return *touches[index];
}

namespace {

// The pointers that stand for a mouse button: the button itself, and touch 0 for button 0.
template <class F>
bool AnyButtonPointer(int button, F test) {
    if (button < 0 || button > 2) return false;
    const Pointer* mouse = Find(kMousePointerId - button);
    if (mouse != nullptr && test(*mouse)) return true;
    if (button != 0) return false;
    const Pointer* touch = Find(0);
    return touch != nullptr && test(*touch);
}

}  // namespace

bool Input::GetMouseButton(int button) {
    return AnyButtonPointer(button, [](const Pointer& p) { return Live(p); });
}

bool Input::GetMouseButtonDown(int button) {
    // A press this frame, even one released again within it.
    return AnyButtonPointer(button, [](const Pointer& p) {
        // Looks at the events because the phase cannot tell: a press and release in one frame
        // leave the pointer in phase Ended.
        for (const PointerEvent& e : Get().events)
            if (e.id == p.id && e.type == PointerEventType::Down) return true;
        return false;
    });
}

bool Input::GetMouseButtonUp(int button) {
    return AnyButtonPointer(button, [](const Pointer& p) { return !Live(p); });
}

Vector2 Input::mousePosition() {
    // Mouse ids are negative, so id 0 can only be a touch. It still counts in the frame in which
    // it ended.
    const Pointer* touch = Find(0);
    return touch != nullptr ? touch->position : Get().mouse;
}

bool Input::GetKey(KeyCode key) {
    const std::size_t k = KeyIndex(key);
    return k < kKeyCount && Get().held[k];
}

bool Input::GetKeyDown(KeyCode key) {
    const std::size_t k = KeyIndex(key);
    return k < kKeyCount && Get().pressed[k];
}

bool Input::GetKeyUp(KeyCode key) {
    const std::size_t k = KeyIndex(key);
    return k < kKeyCount && Get().released[k];
}

Vector2 Input::mouseScrollDelta() {
    return Get().scroll;
}

const std::string& Input::inputString() {
    return Get().text;
}

void Input::StartTextInput() {
    Get().textInput = true;
}

void Input::StopTextInput() {
    Get().textInput = false;
}

bool Input::IsTextInputActive() {
    return Get().textInput;
}

void Input::SetUIHitTest(std::function<bool(Vector2)> hitTest) {
    Get().uiHitTest = std::move(hitTest);
}

bool Input::IsPointerOverUI() {
    const auto& test = Get().uiHitTest;
    return test && test(mousePosition());
}

bool Input::IsPointerOverUI(int pointerId) {
    const auto& test = Get().uiHitTest;
    const Pointer* p = Find(pointerId);
    if (!test) return false;
    if (p != nullptr) return test(p->position);
    // The mouse has a pointer only while a button is down, so for hovering its last known position
    // is tested instead. Any other id without a pointer is over nothing.
    return pointerId == kMousePointerId && test(Get().mouse);
}

std::optional<RaycastHit> Input::RaycastLayer(Vector3 worldPoint, float maxDistance, std::string_view layer) {
    // An unknown layer name gives a negative index, which must not reach the shift below. Index 5
    // becomes the mask 32.
    const int index = LayerMask::NameToLayer(layer);
    if (index < 0) return std::nullopt;
    return Physics2D::Raycast(worldPoint, Vector3(0.0f, 0.0f, 1.0f), maxDistance, 1u << index);
}

void Input::Reset() {
    State& s = Get();
    // The frame listener stays registered through a reset, so the flag has to survive too;
    // otherwise the next queued event would add a second one.
    const bool hooked = s.hooked;
    s = State{};
    s.hooked = hooked;
}

}  // namespace engine
