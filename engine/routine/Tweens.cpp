#include "engine/routine/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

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
    return t;
}

namespace {

struct Tween {
    std::uint64_t id;
    float from;
    float to;
    double duration;
    double start;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    Ease ease;
    Ref<const Object> owner;
    bool hasOwner;
    bool realTime;
    long long frame;
    bool alive;
};

struct State {
    std::vector<Tween> tweens;
    std::uint64_t lastId = 0;
};

State& Get() {
    static State state;
    return state;
}

double Clock(bool realTime) {
    return realTime ? Time::realtimeSinceStartup : Time::time;
}

Tween* FindTween(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (Tween& t : Get().tweens) {
        if (t.id == id) return t.alive ? &t : nullptr;
    }
    return nullptr;
}

bool OwnerGone(const Tween& t) {
    return t.hasOwner && !t.owner;
}

}  // namespace

bool TweenHandle::IsActive() const {
    Tween* t = FindTween(_id);
    return t != nullptr && !OwnerGone(*t);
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
    if (owner != nullptr && !owner->IsAlive()) return {};
    if (!(duration > 0.0f)) {
        setter(to);
        if (onComplete) onComplete();
        return {};
    }
    State& s = Get();
    std::uint64_t id = ++s.lastId;
    s.tweens.push_back({id, from, to, duration, Clock(useRealTime), std::move(setter), std::move(onComplete),
                        ease, owner, owner != nullptr, useRealTime, Time::frameCount, true});
    return TweenHandle(id);
}

void Tweens::OnComplete(TweenHandle handle, std::function<void()> onComplete) {
    if (Tween* t = FindTween(handle._id)) t->onComplete = std::move(onComplete);
}

namespace {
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
            if (GameObject* o = ref.Get()) apply(o, from + (to - from) * v);
        },
        ease, target);
}
}  // namespace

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

void Tweens::Kill(TweenHandle handle, bool complete) {
    Tween* t = FindTween(handle._id);
    if (t == nullptr) return;
    t->alive = false;
    if (complete && !OwnerGone(*t)) {
        auto setter = std::move(t->setter);
        auto onComplete = std::move(t->onComplete);
        float to = t->to;
        setter(to);
        if (onComplete) onComplete();
    }
}

void Tweens::KillOwner(const Object* owner) {
    if (owner == nullptr) return;
    for (Tween& t : Get().tweens) {
        if (t.hasOwner && t.owner.Get() == owner) t.alive = false;
    }
}

int Tweens::ActiveCount() {
    int n = 0;
    for (const Tween& t : Get().tweens)
        n += t.alive && !OwnerGone(t) ? 1 : 0;
    return n;
}

void Tweens::_Tick() {
    auto& tweens = Get().tweens;
    if (tweens.empty()) return;
    const long long frame = Time::frameCount;
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!tweens[i].alive) continue;
        if (OwnerGone(tweens[i])) {
            tweens[i].alive = false;
            continue;
        }
        if (tweens[i].frame >= frame) continue;
        double elapsed = Clock(tweens[i].realTime) - tweens[i].start;
        bool done = elapsed + Time::kEpsilon >= tweens[i].duration;
        float fraction = done ? 1.0f : static_cast<float>(elapsed / tweens[i].duration);
        float eased = EaseValue(tweens[i].ease, fraction);
        float value = done ? tweens[i].to : tweens[i].from + (tweens[i].to - tweens[i].from) * eased;
        if (done) {
            tweens[i].alive = false;
            auto setter = std::move(tweens[i].setter);
            auto onComplete = std::move(tweens[i].onComplete);
            setter(value);
            if (onComplete) onComplete();
        } else {
            auto setter = tweens[i].setter;  // a copy: the vector may grow during the call
            setter(value);
        }
    }
    std::erase_if(tweens, [](const Tween& t) { return !t.alive; });
}

void Tweens::_Reset() {
    Get().tweens.clear();
}

}  // namespace engine
