/*
 * Moves float values over time and hands each new value to a setter given by the caller.
 * Tweens::To puts a Tween into one shared list and returns a handle with its id; _Tick then works
 * out the time since the start, eases it and calls the setter, and on the last step the completion
 * as well. The transform tweens go through VectorTween, which runs a plain 0 to 1 tween and blends
 * two vectors with it. A tween is ended by clearing its alive flag, not by erasing the entry on
 * the spot.
 */
#include "engine/routine/Tweens.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/routine/ClockedList.h"

namespace engine {

// The first test is negated so that a NaN lands there too and gives 0. Both ends return exact
// constants, so no curve can miss 0 or 1 through rounding in cos or pow.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1
            // - 0.5 * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    }
    // Reached only by a value that is no enumerator; it behaves as Linear.
    return t;
}

namespace {

struct Tween : routine_detail::ClockedEntry {
    float from = 0.0f;
    float to = 0.0f;
    // Times are doubles, so small steps still count when the clock has run for long.
    double duration = 0.0;
    double start = 0.0;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    Ease ease = Ease::Linear;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
routine_detail::ClockedList<Tween>& List() {
    static routine_detail::ClockedList<Tween> list;
    return list;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return List().IsActive(_id);
}

void TweenHandle::Kill(bool complete) const {
    Tweens::Kill(*this, complete);
}

TweenHandle Tweens::To(float from, float to, float duration, std::function<void(float)> setter, Ease ease,
                       const Object* owner, bool useRealTime, std::function<void()> onComplete) {
    if (!setter) {
        Log::Warning("Tweens::To: no setter; nothing tweened");
        return {};
    }
    // A dead owner means that neither the setter nor the completion runs, even with a zero
    // duration.
    if (owner != nullptr && !owner->IsAlive()) return {};
    // Written so that a NaN duration also ends at once instead of reaching the division in _Tick.
    // The handle is empty, so a completion for this case has to be passed in here; OnComplete
    // would come too late.
    if (!(duration > 0.0f)) {
        setter(to);
        if (onComplete) onComplete();
        return {};
    }
    Tween tween;
    // Begin receives the owner and the choice of clock, so it comes before Now() is read for the
    // start time.
    tween.Begin(owner, useRealTime);
    tween.from = from;
    tween.to = to;
    tween.duration = duration;
    tween.start = tween.Now();
    tween.setter = std::move(setter);
    tween.onComplete = std::move(onComplete);
    tween.ease = ease;
    return TweenHandle(List().Add(std::move(tween)));
}

void Tweens::OnComplete(TweenHandle handle, std::function<void()> onComplete) {
    if (Tween* t = List().Find(handle._id)) t->onComplete = std::move(onComplete);
}

namespace {
// Shared by the transform tweens. The callback holds a Ref instead of the raw pointer and looks
// the object up on each call, and the object is also the owner, so its destruction ends the tween.
// `apply` is a plain function pointer, so the lambdas passed for it must not capture anything.
TweenHandle VectorTween(GameObject* target, Vector3 from, Vector3 to, float duration, Ease ease,
                        void (*apply)(GameObject*, Vector3)) {
    if (target == nullptr || !target->IsAlive()) {
        Log::Warning("Tweens: the target object is null or destroyed");
        return {};
    }
    Ref<GameObject> ref(target);
    return Tweens::To(
        0.0f, 1.0f, duration,
        [ref, from, to, apply](float v) {
            // v is already eased. With InQuad at half time v is 0.25, so a move from x = 2 to x =
            // 10 stands at 4.
            if (GameObject* o = ref.Get()) apply(o, from + (to - from) * v);
        },
        ease, target);
}
}  // namespace

// The start is read now, not on the first tick. A null target gets a placeholder start here and is
// turned down in VectorTween. Only x is written back, so a LocalMoveY on the same object can run
// alongside.
TweenHandle Tweens::LocalMoveX(GameObject* target, float to, float duration, Ease ease) {
    Vector3 from = target != nullptr ? target->transform.localPosition : Vector3();
    Vector3 end = from;
    end.x = to;
    return VectorTween(target, from, end, duration, ease,
                       [](GameObject* o, Vector3 v) { o->transform.localPosition.x = v.x; });
}

TweenHandle Tweens::LocalMoveY(GameObject* target, float to, float duration, Ease ease) {
    Vector3 from = target != nullptr ? target->transform.localPosition : Vector3();
    Vector3 end = from;
    end.y = to;
    return VectorTween(target, from, end, duration, ease,
                       [](GameObject* o, Vector3 v) { o->transform.localPosition.y = v.y; });
}

// Writes the whole vector, so it overrides an axis tween running on the same object if it is
// applied after it.
TweenHandle Tweens::LocalMove(GameObject* target, Vector3 to, float duration, Ease ease) {
    Vector3 from = target != nullptr ? target->transform.localPosition : Vector3();
    return VectorTween(target, from, to, duration, ease,
                       [](GameObject* o, Vector3 v) { o->transform.localPosition = v; });
}

TweenHandle Tweens::Move(GameObject* target, Vector3 to, float duration, Ease ease) {
    Vector3 from = target != nullptr ? target->transform.Position() : Vector3();
    return VectorTween(target, from, to, duration, ease,
                       [](GameObject* o, Vector3 v) { o->transform.SetPosition(v); });
}

TweenHandle Tweens::LocalScale(GameObject* target, Vector3 to, float duration, Ease ease) {
    Vector3 from = target != nullptr ? target->transform.localScale : Vector3();
    return VectorTween(target, from, to, duration, ease,
                       [](GameObject* o, Vector3 v) { o->transform.localScale = v; });
}

// Without `complete` the value stays where the last tick left it and the completion is dropped.
void Tweens::Kill(TweenHandle handle, bool complete) {
    Tween* t = List().Find(handle._id);
    if (t == nullptr) return;
    t->alive = false;
    if (complete && !t->OwnerGone()) {
        // Callbacks and end value are taken out of the entry first, because a callback may start
        // new tweens and make the list move its entries; t is not used after the setter call.
        auto setter = std::move(t->setter);
        auto onComplete = std::move(t->onComplete);
        float to = t->to;
        setter(to);
        if (onComplete) onComplete();
    }
}

// Flags entries without erasing them, so the loop stays valid. Completions do not run.
void Tweens::KillOwner(const Object* owner) {
    if (owner == nullptr) return;
    for (Tween& t : List().Entries()) {
        if (t.hasOwner && t.owner.Get() == owner) t.alive = false;
    }
}

int Tweens::ActiveCount() {
    return List().ActiveCount();
}

void Tweens::_Tick() {
    List().Tick([](Tween& t, long long /*frame*/) {
        double elapsed = t.Now() - t.start;
        // The epsilon ends a tween that falls short of its duration only by rounding.
        bool done = elapsed + Time::kEpsilon >= t.duration;
        float fraction = done ? 1.0f : static_cast<float>(elapsed / t.duration);
        float eased = EaseValue(t.ease, fraction);
        // The last step uses `to` itself, free of blending error. Before that, 0.5 s into a 2 s
        // InQuad tween from 10 to 20 gives a fraction of 0.25, eased to 0.0625, and a value of
        // 10.625.
        float value = done ? t.to : t.from + (t.to - t.from) * eased;
        if (done) {
            // The flag is cleared and the callbacks are moved out before either runs, since t may
            // dangle once a callback has added a tween.
            t.alive = false;
            auto setter = std::move(t.setter);
            auto onComplete = std::move(t.onComplete);
            setter(value);
            if (onComplete) onComplete();
        } else {
            auto setter = t.setter;  // a copy: the vector may grow during the call
            setter(value);
        }
    });
}

void Tweens::_Reset() {
    List().Clear();
}

}  // namespace engine
