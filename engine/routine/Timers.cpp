#include "engine/routine/Timers.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct Timer {
    std::uint64_t id;
    std::function<void()> onComplete;
    Ref<const Object> owner;
    bool hasOwner;
    bool looped;
    bool realTime;
    double duration;
    double due;
    long long frame;
    bool alive;
};

struct State {
    std::vector<Timer> timers;
    std::uint64_t lastId = 0;
};

State& Get() {
    static State state;
    return state;
}

double Clock(bool realTime) {
    return realTime ? Time::realtimeSinceStartup : Time::time;
}

Timer* FindTimer(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (Timer& t : Get().timers) {
        if (t.id == id) return t.alive ? &t : nullptr;
    }
    return nullptr;
}

}  // namespace

bool TimerHandle::IsActive() const {
    Timer* t = FindTimer(_id);
    return t != nullptr && (!t->hasOwner || t->owner);
}

void TimerHandle::Cancel() const {
    Timers::Cancel(*this);
}

TimerHandle Timers::Register(float duration, std::function<void()> onComplete, bool isLooped,
                             bool useRealTime, const Object* owner) {
    if (!onComplete) {
        Log::Warning("Timers::Register: no callback; nothing registered");
        return {};
    }
    State& s = Get();
    double d = duration > 0.0f ? duration : 0.0;
    std::uint64_t id = ++s.lastId;
    s.timers.push_back({id, std::move(onComplete), owner, owner != nullptr, isLooped, useRealTime, d,
                        Clock(useRealTime) + d, Time::frameCount, true});
    return TimerHandle(id);
}

void Timers::Cancel(TimerHandle handle) {
    if (Timer* t = FindTimer(handle._id)) t->alive = false;
}

void Timers::CancelAll() {
    for (Timer& t : Get().timers)
        t.alive = false;
}

int Timers::ActiveCount() {
    int n = 0;
    for (const Timer& t : Get().timers)
        n += t.alive && (!t.hasOwner || t.owner) ? 1 : 0;
    return n;
}

void Timers::_Tick() {
    auto& timers = Get().timers;
    if (timers.empty()) return;
    const long long frame = Time::frameCount;
    const std::size_t n = timers.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer& t = timers[i];
        if (!t.alive) continue;
        if (t.hasOwner && !t.owner) {
            t.alive = false;
            continue;
        }
        if (t.frame >= frame || Clock(t.realTime) + Time::kEpsilon < t.due) continue;
        std::function<void()> callback;
        if (t.looped) {
            t.due += t.duration;
            t.frame = frame;
            callback = t.onComplete;  // a copy: the vector may grow during the call
        } else {
            t.alive = false;
            callback = std::move(t.onComplete);
        }
        callback();
    }
    std::erase_if(timers, [](const Timer& t) { return !t.alive; });
}

void Timers::_Reset() {
    Get().timers.clear();
}

}  // namespace engine
