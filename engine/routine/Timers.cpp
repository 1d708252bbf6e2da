/*
 * Calls back after a delay, once or in a loop, on the game or the real clock. Register puts a
 * timer in the shared ClockedList and returns a handle holding its id; on each _Tick the list
 * passes over dead, orphaned and just-added entries, and the step here fires those that are due.
 */
#include "engine/routine/Timers.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/routine/ClockedList.h"

namespace engine {

namespace {

struct Timer : routine_detail::ClockedEntry {
    std::function<void()> onComplete;
    bool looped = false;
    double duration = 0.0;
    double due = 0.0;
};

routine_detail::ClockedList<Timer>& List() {
    static routine_detail::ClockedList<Timer> list;
    return list;
}

}  // namespace

bool TimerHandle::IsActive() const {
    return List().IsActive(_id);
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
    Timer timer;
    timer.Begin(owner, useRealTime);
    timer.onComplete = std::move(onComplete);
    timer.looped = isLooped;
    // Zero, negative and NaN durations become 0: the timer fires on the next frame's tick, and on
    // each one after that if looped.
    timer.duration = duration > 0.0f ? duration : 0.0;
    timer.due = timer.Now() + timer.duration;
    return TimerHandle(List().Add(std::move(timer)));
}

void Timers::Cancel(TimerHandle handle) {
    // Only marked, since a callback may cancel while Tick is walking the vector; Tick erases it
    // after its loop.
    if (Timer* t = List().Find(handle._id)) t->alive = false;
}

void Timers::CancelAll() {
    for (Timer& t : List().Entries())
        t.alive = false;
}

int Timers::ActiveCount() {
    return List().ActiveCount();
}

void Timers::_Tick() {
    List().Tick([](Timer& t, long long frame) {
        if (t.Now() + Time::kEpsilon < t.due) return;
        std::function<void()> callback;
        if (t.looped) {
            // Counts from the previous due time: with duration 0.5, a timer due at 2.0 but fired
            // at 2.1 is next due at 2.5.
            t.due += t.duration;
            t.frame = frame;
            callback = t.onComplete;  // a copy: the vector may grow during the call
        } else {
            // Marked before the callback runs, so the timer's handle already reads as inactive
            // inside it.
            t.alive = false;
            callback = std::move(t.onComplete);
        }
        callback();
    });
}

void Timers::_Reset() {
    List().Clear();
}

}  // namespace engine
