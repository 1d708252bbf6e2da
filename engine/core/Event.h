#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription; 0 is never handed out.
using EventHandle = std::uint64_t;

// A multicast event. Handlers run in subscription order. A handler may add or remove
// handlers (itself included) while the event is being raised: removed ones that have
// not run yet are skipped, added ones wait for the next raise.
template <class... Args>
class Event {
public:
    EventHandle Add(std::function<void(Args...)> handler, const void* owner = nullptr) {
        if (!handler) return 0;
        EventHandle handle = ++_lastHandle;
        _entries.push_back(std::make_shared<_Entry>(_Entry{handle, owner, std::move(handler), true}));
        return handle;
    }

    // Removing a handle that is absent (or 0) does nothing.
    void Remove(EventHandle handle) {
        if (handle == 0) return;
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->handle == handle) {
                (*it)->alive = false;
                _entries.erase(it);
                return;
            }
        }
    }

    // Removes every handler added with this owner.
    void RemoveOwner(const void* owner) {
        if (owner == nullptr) return;
        std::erase_if(_entries, [owner](const std::shared_ptr<_Entry>& e) {
            if (e->owner != owner) return false;
            e->alive = false;
            return true;
        });
    }

    void Clear() {
        for (auto& e : _entries) e->alive = false;
        _entries.clear();
    }

    bool HasListeners() const { return !_entries.empty(); }
    std::size_t ListenerCount() const { return _entries.size(); }

    void Raise(Args... args) {
        // Snapshot so that changes made by handlers do not disturb this raise.
        std::vector<std::shared_ptr<_Entry>> snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->alive) e->handler(args...);
        }
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct _Entry {
        EventHandle handle;
        const void* owner;
        std::function<void(Args...)> handler;
        bool alive;
    };
    std::vector<std::shared_ptr<_Entry>> _entries;
    EventHandle _lastHandle = 0;
};

}  // namespace engine
