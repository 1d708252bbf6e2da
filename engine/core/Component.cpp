/*
 * Forwards most component calls to the routine and named-call schedulers and to the World, adding
 * checks on the host and keeping the host's table of named functions. A named call needs its
 * function in that table first, because Invoke hands NamedCalls the name and not the function.
 * Enabling goes through the World, while the cached runnable flag is derived from the start,
 * enable and destroy flags.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/NamedCalls.h"

namespace engine {

Component::~Component() = default;

// Needs an attached component: the owner pointer is null until then, so a constructor must not
// call this.
Transform& Component::GetTransform() const {
    return _gameObject->transform;
}

// The result is cached, not computed on read, so it must be refreshed after any of the three flags
// changes.
void Component::_RefreshRunnable() {
    _runnable = _started && _enableNotified && !_destroying;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroying) return;
    // The flag changes before the World is notified, so code run by the notification reads the new
    // value.
    _enabled = enabled;
    if (enabled) {
        detail::World::NotifyEnable(this);
    } else {
        detail::World::NotifyDisable(this);
    }
}

// Reads the delivered OnEnable rather than the enabled flag: a component that is enabled but not
// yet notified gives false.
bool Component::IsActiveAndEnabled() const {
    return _enableNotified && IsAlive();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Routines::Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    Routines::Stop(handle, this);
}

void Component::StopAllCoroutines() {
    Routines::StopHost(this);
}

int Component::_FindInvokable(const std::string& name) const {
    for (std::size_t i = 0; i < _invokables.size(); ++i) {
        if (_invokables[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

void Component::RegisterInvokable(const std::string& name, std::function<void()> function) {
    if (!function) {
        Log::Error("RegisterInvokable: \"" + name + "\" has no function");
        return;
    }
    int index = _FindInvokable(name);
    if (index >= 0) {
        _invokables[static_cast<std::size_t>(index)].second = std::move(function);
    } else {
        _invokables.emplace_back(name, std::move(function));
    }
}

namespace {
bool CheckHost(const Component* host, const std::string& what, const std::string& name) {
    if (host->IsAlive()) return true;
    Log::Error(what + ": host of \"" + name + "\" is destroyed");
    return false;
}
}  // namespace

void Component::Invoke(const std::string& name, float delay) {
    if (!CheckHost(this, "Invoke", name)) return;
    int index = _FindInvokable(name);
    if (index < 0) {
        Log::Error("Invoke: no function \"" + name + "\" is registered on \"" + _gameObject->name + "\"");
        return;
    }
    NamedCalls::Add(this, name, delay, 0.0f, false);
}

void Component::Invoke(const std::string& name, std::function<void()> function, float delay) {
    RegisterInvokable(name, std::move(function));
    Invoke(name, delay);
}

void Component::InvokeRepeating(const std::string& name, float delay, float period) {
    if (!CheckHost(this, "InvokeRepeating", name)) return;
    if (_FindInvokable(name) < 0) {
        Log::Error("InvokeRepeating: no function \"" + name + "\" is registered on \"" + _gameObject->name +
                   "\"");
        return;
    }
    NamedCalls::Add(this, name, delay, period, true);
}

// The name goes by address so that null can mean every name, as in the overload below.
void Component::CancelInvoke(const std::string& name) {
    NamedCalls::Cancel(this, &name);
}
void Component::CancelInvoke() {
    NamedCalls::Cancel(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return NamedCalls::IsInvoking(this, &name);
}
bool Component::IsInvoking() const {
    return NamedCalls::IsInvoking(this, nullptr);
}

}  // namespace engine
