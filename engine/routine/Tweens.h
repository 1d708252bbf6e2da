#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Vector.h"

namespace engine {

class GameObject;
class Object;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
};

// The eased fraction for t in [0, 1] (t is clamped).
float EaseValue(Ease ease, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    bool IsActive() const;
    // Stops the tween; with `complete`, first jumps to the end value and runs the completion.
    void Kill(bool complete = false) const;
    explicit operator bool() const { return _id != 0; }
    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tweens;
    explicit TweenHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

// Value tweens, updated once a frame after the routines. A tween with an owner dies silently with
// it. A duration of 0 or less applies the end value (and the completion) at once.
class Tweens {
public:
    static TweenHandle To(float from, float to, float duration, std::function<void(float)> setter,
                          Ease ease = Ease::Linear, const Object* owner = nullptr, bool useRealTime = false,
                          std::function<void()> onComplete = {});
    // Sets (or replaces) the completion of a running tween.
    static void OnComplete(TweenHandle handle, std::function<void()> onComplete);

    // Transform tweens starting from the current value, owned by the object.
    static TweenHandle LocalMoveX(GameObject* target, float to, float duration, Ease ease = Ease::Linear);
    static TweenHandle LocalMoveY(GameObject* target, float to, float duration, Ease ease = Ease::Linear);
    static TweenHandle LocalMove(GameObject* target, Vector3 to, float duration, Ease ease = Ease::Linear);
    static TweenHandle Move(GameObject* target, Vector3 to, float duration, Ease ease = Ease::Linear);
    static TweenHandle LocalScale(GameObject* target, Vector3 to, float duration, Ease ease = Ease::Linear);

    static void Kill(TweenHandle handle, bool complete = false);
    static void KillOwner(const Object* owner);
    static int ActiveCount();

    static void _Tick();
    static void _Reset();
};

}  // namespace engine
