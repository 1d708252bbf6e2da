#pragma once

#include <functional>
#include <utility>

#include "engine/core/Object.h"

// A reward callback that may belong to a window or component. It is held weakly: once its owner
// is destroyed it is never run, so a window closed meanwhile is not reached.
class RewardCallback {
public:
    RewardCallback() = default;
    RewardCallback(std::function<void()> function, engine::Object* owner = nullptr)  // NOLINT: implicit
        : _function(std::move(function)), _owner(owner), _owned(owner != nullptr) {}

    explicit operator bool() const { return static_cast<bool>(_function); }
    // Whether running it would reach something: set, and its owner (if any) still alive.
    bool IsLive() const { return _function && (!_owned || _owner); }
    // Runs it when live; false when it was dropped because its owner is gone.
    bool Run() const {
        if (!IsLive()) return false;
        _function();
        return true;
    }

private:
    std::function<void()> _function;
    engine::Ref<engine::Object> _owner;
    bool _owned = false;
};
