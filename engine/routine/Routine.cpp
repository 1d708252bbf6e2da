/*
 * Runs coroutines as tasks in reusable slots and resumes each when its wait is over. Start takes
 * ownership of a routine and runs it to its first suspension; a co_await on a Wait stores that
 * wait in the task, and the tick passes walk the tasks in start order and resume those that are
 * due. A child routine that is awaited shares its parent's task. Because slots are reused, handles
 * and order entries carry a generation, which Release moves on to make them stale.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

namespace detail {

struct RoutineTask {
    // The task owns this frame. Destroying it also destroys the children being awaited, since each
    // ChildAwaiter lives in its parent's frame.
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost routine of the chain, the one to resume
    Component* host = nullptr;
    std::size_t hostIndex = 0;  // position in the host's list of routine slots
    std::uint32_t slot = 0;     // its own place in the scheduler
    std::uint32_t generation = 1;
    bool active = false;
    // Set while the routine or its wait predicate is on the call stack; Kill then only marks the
    // task, as its frame must not be destroyed under running code.
    bool running = false;
    bool finished = false;
    bool killed = false;
    bool failed = false;
    bool waiting = false;
    Wait wait;
    long long waitFrame = 0;
    // The pass in which the wait began, so that a wait for the end of the frame made during that
    // very stage can be told from an earlier one.
    int waitPhase = 0;
    double due = 0.0;
};

}  // namespace detail

namespace {

using detail::RoutineTask;

constexpr int kPhaseDefault = 0;
constexpr int kPhaseEndOfFrame = 1;

struct OrderEntry {
    std::uint32_t slot;
    std::uint32_t generation;
};

struct Scheduler {
    std::deque<RoutineTask> tasks;  // a deque keeps references stable while routines start routines
    std::vector<std::uint32_t> freeSlots;
    std::vector<OrderEntry> order;  // start order
    // Per slot, the game time before which its task cannot be due (a wait for seconds), else
    // minus infinity: the frame pass skips those without touching the task.
    std::vector<double> notBefore;
    // Lets Compact spot stale order entries without touching the tasks.
    std::vector<std::uint32_t> generationOf;  // each slot's task generation, mirrored
    int phase = kPhaseDefault;
    // Set when a task is released (its order entry goes stale) or suspends until the end of the
    // frame; the passes that would find nothing to do without them are skipped.
    bool released = false;
    bool endOfFrameWaits = false;
};

Scheduler& Get() {
    static Scheduler scheduler;
    return scheduler;
}

RoutineTask* Find(std::uint32_t slot, std::uint32_t generation) {
    Scheduler& s = Get();
    // Handles store the slot plus one, so 0 means empty and slot 1 is tasks[0].
    if (slot == 0 || slot - 1 >= s.tasks.size()) return nullptr;
    RoutineTask& t = s.tasks[slot - 1];
    if (!t.active || t.generation != generation) return nullptr;
    return &t;
}

// Swap-removes the task from its host's list in constant time.
void DetachFromHost(RoutineTask& t) {
    if (t.host == nullptr) return;
    auto& slots = t.host->_routineSlots;
    std::uint32_t last = slots.back();
    // With slots {4, 7, 9}, removing index 0 gives {9, 7}, and task 9 must then learn that its
    // index is 0. If the task is itself the last one, these two writes change nothing.
    slots[t.hostIndex] = last;
    Get().tasks[last].hostIndex = t.hostIndex;
    slots.pop_back();
    t.host = nullptr;
}

void Release(RoutineTask& t, std::uint32_t slot) {
    Scheduler& s = Get();
    DetachFromHost(t);
    // Kept in a local because a destructor run by the destroy below may start a routine that takes
    // over this slot.
    Routine::Handle top = t.top;
    t.top = nullptr;
    t.leaf = nullptr;
    t.active = false;
    t.waiting = false;
    t.wait = Wait{};
    ++t.generation;
    s.generationOf[slot] = t.generation;
    s.notBefore[slot] = -std::numeric_limits<double>::infinity();
    s.freeSlots.push_back(slot);
    s.released = true;
    // Last: destroying the frames runs the routines' local destructors, which may call back in.
    if (top) top.destroy();
}

void Resume(RoutineTask& t, std::uint32_t slot) {
    t.running = true;
    // Cleared before the resume, since the routine sets it again from inside the call when it
    // reaches its next wait.
    t.waiting = false;
    t.leaf.resume();
    t.running = false;
    // The chain is suspended again by now, so its frames can be destroyed.
    if (t.finished || t.killed) Release(t, slot);
}

void Kill(RoutineTask& t, std::uint32_t slot) {
    if (!t.active || t.killed) return;
    t.killed = true;
    // Detached at once even when the release is put off, so the task keeps no pointer to a host
    // that may go away in between.
    DetachFromHost(t);
    if (!t.running) Release(t, slot);  // a running one is released when it next suspends
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    RoutineTask* t = Find(_slot, _generation);
    return t != nullptr && !t->killed;
}

// True lets the routine go on without suspending. Frame and timed waits always suspend, and so
// does a null operation, which IsDue then reports as done on the next frame.
bool Wait::await_ready() const {
    switch (kind) {
        case Kind::Until:
            return !predicate || predicate();
        case Kind::While:
            return !predicate || !predicate();
        case Kind::Operation:
            return operation != nullptr && operation->IsDone();
        case Kind::Routine:
            return !routine.IsRunning();
        default:
            return false;
    }
}

void Wait::_Suspend(detail::RoutineTask* task) {
    Scheduler& s = Get();
    // Removes the limit left by an earlier wait; only a wait for seconds sets a new one below.
    s.notBefore[task->slot] = -std::numeric_limits<double>::infinity();
    task->waiting = true;
    task->waitFrame = Time::frameCount;
    task->waitPhase = s.phase;
    // The predicate and operation move into the task, so everything after this reads the task's
    // wait.
    task->wait = std::move(*this);
    if (task->wait.kind == Kind::EndOfFrame) s.endOfFrameWaits = true;
    switch (task->wait.kind) {
        case Kind::Seconds:
            // As a frame wait it ends on the next frame even while game time stands still.
            if (task->wait.seconds <= 0.0) task->wait.kind = Kind::Frame;
            task->due = Time::time + task->wait.seconds;
            // A wait of 2 seconds begun at time 10 sets both due and notBefore to 12, and
            // _TickFrame passes over the slot until then.
            if (task->wait.kind == Kind::Seconds) s.notBefore[task->slot] = task->due;
            break;
        case Kind::SecondsRealtime:
            if (task->wait.seconds <= 0.0) task->wait.kind = Kind::Frame;
            task->due = Time::realtimeSinceStartup + task->wait.seconds;
            break;
        default:
            break;
    }
}

Wait WaitForSeconds(float seconds) {
    return Wait{Wait::Kind::Seconds, seconds, {}, {}, {}};
}
Wait WaitForSecondsRealtime(float seconds) {
    return Wait{Wait::Kind::SecondsRealtime, seconds, {}, {}, {}};
}
Wait NextFrame() {
    return Wait{Wait::Kind::Frame, 0.0, {}, {}, {}};
}
Wait WaitForEndOfFrame() {
    return Wait{Wait::Kind::EndOfFrame, 0.0, {}, {}, {}};
}
Wait WaitUntil(std::function<bool()> predicate) {
    return Wait{Wait::Kind::Until, 0.0, std::move(predicate), {}, {}};
}
Wait WaitWhile(std::function<bool()> predicate) {
    return Wait{Wait::Kind::While, 0.0, std::move(predicate), {}, {}};
}
Wait WaitForOperation(std::shared_ptr<AsyncOperation> operation) {
    return Wait{Wait::Kind::Operation, 0.0, {}, std::move(operation), {}};
}
Wait WaitForRoutine(RoutineHandle handle) {
    return Wait{Wait::Kind::Routine, 0.0, {}, {}, handle};
}

// Runs when a routine of the chain ends. A child hands control straight back to its parent, which
// becomes the leaf again. The outermost routine, or one that failed, ends the whole task instead,
// so parents of a failed child are not resumed. The no-op coroutine returns control to Resume,
// which does the release.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
    promise_type& p = handle.promise();
    RoutineTask* t = p.task;
    if (p.parent && !t->failed) {
        t->leaf = p.parent;
        return p.parent;
    }
    t->finished = true;
    return std::noop_coroutine();
}

// Starts the child at once within the parent's task. As the child becomes the leaf, its own waits
// are stored in that task and later ticks resume it rather than the parent.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    Handle c = child;
    c.promise().parent = parent;
    c.promise().task = parent.promise().task;
    parent.promise().task->leaf = c;
    return c;
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, to get at its message by type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("A routine stopped on an exception: " + what);
    if (task != nullptr) task->failed = true;
}

// A refused start returns an empty handle, and the routine is destroyed with the parameter without
// having run.
RoutineHandle Routines::Start(Component* host, Routine routine) {
    if (!routine) {
        Log::Error("StartCoroutine: the routine is empty");
        return {};
    }
    if (host == nullptr || !host->IsAlive()) {
        Log::Error("StartCoroutine: the host is destroyed");
        return {};
    }
    if (!host->GetGameObject()->ActiveInHierarchy()) {
        Log::Error("StartCoroutine: \"" + host->GetGameObject()->name + "\" is inactive");
        return {};
    }
    Scheduler& s = Get();
    std::uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.tasks.size());
        // The three per-slot containers grow together, as the same slot number indexes them all.
        s.tasks.emplace_back();
        s.notBefore.push_back(-std::numeric_limits<double>::infinity());
        s.generationOf.push_back(s.tasks.back().generation);
    }
    RoutineTask& t = s.tasks[slot];
    t.slot = slot;
    s.notBefore[slot] = -std::numeric_limits<double>::infinity();
    t.top = routine._Release();
    t.top.promise().task = &t;
    t.leaf = t.top;
    t.host = host;
    t.active = true;
    t.running = t.finished = t.killed = t.failed = t.waiting = false;
    t.hostIndex = host->_routineSlots.size();
    host->_routineSlots.push_back(slot);
    s.order.push_back({slot, t.generation});
    // Built before the first run, because a routine that ends without suspending is released
    // inside Resume and the generation moves on. The handle returned then correctly reads as not
    // running.
    RoutineHandle handle(slot + 1, t.generation);
    Resume(t, slot);
    return handle;
}

void Routines::Stop(RoutineHandle handle, const Component* onlyHost) {
    RoutineTask* t = Find(handle._slot, handle._generation);
    if (t == nullptr) return;
    if (onlyHost != nullptr && t->host != onlyHost) return;
    Kill(*t, handle._slot - 1);
}

void Routines::StopHost(Component* host) {
    if (host == nullptr || host->_routineSlots.empty()) return;
    // A copy, because each Kill swap-removes an entry from the host's own list.
    std::vector<std::uint32_t> slots = host->_routineSlots;
    Scheduler& s = Get();
    for (std::uint32_t slot : slots)
        Kill(s.tasks[slot], slot);
}

int Routines::RunningCount() {
    int n = 0;
    for (const RoutineTask& t : Get().tasks)
        n += t.active && !t.killed ? 1 : 0;
    return n;
}

namespace {
bool IsDue(RoutineTask& t) {
    switch (t.wait.kind) {
        case Wait::Kind::Frame:
            return true;
        case Wait::Kind::Seconds:
            return Time::time + Time::kEpsilon >= t.due;
        case Wait::Kind::SecondsRealtime:
            return Time::realtimeSinceStartup + Time::kEpsilon >= t.due;
        case Wait::Kind::EndOfFrame:
            // These waits are left to _TickEndOfFrame.
            return false;
        case Wait::Kind::Until:
            return !t.wait.predicate || t.wait.predicate();
        case Wait::Kind::While:
            return !t.wait.predicate || !t.wait.predicate();
        case Wait::Kind::Operation:
            return t.wait.operation == nullptr || t.wait.operation->IsDone();
        case Wait::Kind::Routine:
            return !t.wait.routine.IsRunning();
    }
    return false;
}

// Runs after a pass because the passes walk the order by index; the entries that remain keep their
// start order.
void Compact(Scheduler& s) {
    if (!s.released) return;
    s.released = false;
    // An entry goes stale when its task is released, which moves the slot's generation on.
    std::erase_if(s.order, [&](const OrderEntry& e) { return s.generationOf[e.slot] != e.generation; });
}
}  // namespace

void Routines::_TickFrame() {
    Scheduler& s = Get();
    const long long frame = Time::frameCount;
    const double now = Time::time + Time::kEpsilon;
    // Routines started during the pass are appended beyond this count; Start has already run them
    // to their first wait.
    const std::size_t n = s.order.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, since resuming a routine may start others and make the vector reallocate.
        OrderEntry e = s.order[i];
        // The test IsDue makes for a wait for seconds.
        if (!(now >= s.notBefore[e.slot])) continue;
        RoutineTask& t = s.tasks[e.slot];
        if (!t.active || t.generation != e.generation || t.running || !t.waiting || t.killed) continue;
        // A wait begun in frame 10 is looked at again in frame 11 at the earliest.
        if (t.waitFrame >= frame || t.wait.kind == Wait::Kind::EndOfFrame) continue;
        // A predicate is game code and may stop this very routine: hold the release until it returns.
        t.running = true;
        bool due = IsDue(t);
        t.running = false;
        if (t.killed) {
            // Kill found the task marked as running and left the release to this point.
            Release(t, e.slot);
            continue;
        }
        if (due) Resume(t, e.slot);
    }
    Compact(s);
}

void Routines::_TickEndOfFrame() {
    Scheduler& s = Get();
    // Only a routine that suspended until the end of a frame is resumed here.
    if (!s.endOfFrameWaits) return;
    // Cleared before the loop, so that routines which wait for the end of a frame again during it
    // set the flag for the next frame.
    s.endOfFrameWaits = false;
    const long long frame = Time::frameCount;
    s.phase = kPhaseEndOfFrame;
    const std::size_t n = s.order.size();
    for (std::size_t i = 0; i < n; ++i) {
        OrderEntry e = s.order[i];
        RoutineTask& t = s.tasks[e.slot];
        if (!t.active || t.generation != e.generation || t.running || !t.waiting || t.killed) continue;
        if (t.wait.kind != Wait::Kind::EndOfFrame) continue;
        // A wait made during the update of frame 10 ends at the close of frame 10; one made in
        // this pass of frame 10 ends at the close of frame 11.
        if (t.waitFrame == frame && t.waitPhase == kPhaseEndOfFrame) continue;  // asked for the next one
        Resume(t, e.slot);
    }
    s.phase = kPhaseDefault;
    Compact(s);
}

// Slots are kept and only their generations move on, so handles from before the reset do not match
// routines started later.
void Routines::_Reset() {
    Scheduler& s = Get();
    for (std::uint32_t slot = 0; slot < s.tasks.size(); ++slot) {
        RoutineTask& t = s.tasks[slot];
        if (t.active) {
            t.running = false;
            Release(t, slot);
        }
    }
    s.order.clear();
    s.phase = kPhaseDefault;
    s.released = false;
    s.endOfFrameWaits = false;
}

}  // namespace engine
