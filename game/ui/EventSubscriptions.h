#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

// The events a view object listens to, all removed at once when it goes. A handler of a facade
// that publishes a static `instance` runs only while that facade is the published one, so a HUD
// that has closed (and is waiting to be freed) hears nothing more.
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }

    template <class... Args, class F>
    void Add(engine::Event<Args...>& event, const void* owner, F handler) {
        event.Add(std::function<void(Args...)>(std::move(handler)), owner);
        _removers.push_back([&event, owner] { event.RemoveOwner(owner); });
    }

    // As Add, for a facade `self` of type T: the handler runs only while T::instance is `self`.
    template <class T, class... Args, class F>
    void AddWhileInstance(engine::Event<Args...>& event, T* self, F handler) {
        Add(event, self, [self, handler](Args... args) {
            if (T::instance == self) handler(args...);
        });
    }

    void Clear() {
        for (auto& remove : _removers)
            remove();
        _removers.clear();
    }

private:
    std::vector<std::function<void()>> _removers;
};
