#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class Component;

namespace detail {
struct RoutineTask;
}

// Names one started routine. Empty when default-made or when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return _slot != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend struct detail::RoutineTask;
    friend class Routines;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}
    std::uint32_t _slot = 0;  // slot + 1; 0 is empty
    std::uint32_t _generation = 0;
};

// What a routine waits for. Made by the functions below and used with co_await.
struct Wait {
    enum class Kind { Frame, Seconds, SecondsRealtime, EndOfFrame, Until, While, Operation, Routine };
    Kind kind = Kind::Frame;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    RoutineHandle routine;

    bool await_ready() const;
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        _Suspend(handle.promise().task);
    }
    void await_resume() const noexcept {}

    void _Suspend(detail::RoutineTask* task);
};

// Scaled game time; t <= 0 still waits exactly one frame. Frozen at time scale 0.
Wait WaitForSeconds(float seconds);
// Real time; goes on at time scale 0. t <= 0 waits one frame.
Wait WaitForSecondsRealtime(float seconds);
Wait NextFrame();
// After LateUpdate and rendering of the current frame.
Wait WaitForEndOfFrame();
// Checked at once, then once a frame after Update.
Wait WaitUntil(std::function<bool()> predicate);
Wait WaitWhile(std::function<bool()> predicate);
// Until the async operation is done (a null operation waits one frame).
Wait WaitForOperation(std::shared_ptr<AsyncOperation> operation);
// Until a routine started elsewhere has finished or been stopped.
Wait WaitForRoutine(RoutineHandle handle);

// A resumable routine: a C++20 coroutine returning Routine. It starts suspended and runs when
// handed to Component::StartCoroutine, or when another routine co_awaits it (then it runs at once
// as part of the awaiting routine, which goes on when it ends).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            _Destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { _Destroy(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle _Release() { return std::exchange(_handle, nullptr); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    // Owns the awaited child routine for the length of the co_await.
    struct ChildAwaiter {
        Handle child;
        explicit ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, nullptr)) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Wait await_transform(Wait wait) { return wait; }
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(child._Release()); }
        Wait await_transform(std::shared_ptr<AsyncOperation> operation) {
            return WaitForOperation(std::move(operation));
        }
        Wait await_transform(RoutineHandle handle) { return WaitForRoutine(handle); }
    };

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void _Destroy() {
        if (_handle) _handle.destroy();
        _handle = nullptr;
    }
    Handle _handle;
};

// The scheduler behind StartCoroutine; the frame loop drives it.
class Routines {
public:
    static RoutineHandle Start(Component* host, Routine routine);
    // Stops a running routine; with `onlyHost`, only when that component hosts it.
    static void Stop(RoutineHandle handle, const Component* onlyHost = nullptr);
    static void StopHost(Component* host);
    static int RunningCount();

    // Frame stages, called by Runtime.
    static void _TickFrame();
    static void _TickEndOfFrame();
    static void _Reset();
};

}  // namespace engine
