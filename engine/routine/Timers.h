#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Object;

// Names one registered timer. Cancelling a finished, cancelled or empty handle does nothing.
class TimerHandle {
public:
    TimerHandle() = default;
    bool IsActive() const;
    void Cancel() const;
    explicit operator bool() const { return _id != 0; }
    bool operator==(const TimerHandle&) const = default;

private:
    friend class Timers;
    explicit TimerHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

// Delayed and looping callbacks in game time (stopped at time scale 0) or real time. A timer
// with an owner never fires once the owner is destroyed. A duration of 0 fires on the next frame.
class Timers {
public:
    static TimerHandle Register(float duration, std::function<void()> onComplete, bool isLooped = false,
                                bool useRealTime = false, const Object* owner = nullptr);
    static void Cancel(TimerHandle handle);
    static void CancelAll();
    static int ActiveCount();

    static void _Tick();
    static void _Reset();
};

}  // namespace engine
