#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;
void Destroy(Component* component, float delay);

namespace detail {
struct World;
struct WorldAccess;
}  // namespace detail

// A behaviour attached to a GameObject. Subclasses override the hooks they need; the engine calls
// them in the frame order of Runtime::Step. Set-up that needs the object belongs in Awake: the
// constructor runs before the component is attached.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    // GetGameObject()->ActiveSelf(), read from the slot table instead of the object (for searches
    // over many components).
    bool ObjectActiveSelf() const { return detail::slotTable.activeSelf[_objectSlot] != 0; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return _enabled; }
    // Disabling stops Update and LateUpdate (and raises OnDisable); routines keep running.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines: run at once up to their first wait, then resumed by the frame loop. They end for
    // good when the host's object is deactivated or destroyed. Starting one on a destroyed or
    // inactive host logs an error and runs nothing.
    RoutineHandle StartCoroutine(Routine routine);
    // Stops one of this host's routines; a finished, foreign or empty handle does nothing.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Named calls, in game time. A name must be registered on this host before it is invoked;
    // registering a name again replaces its function. The name is the key for CancelInvoke and
    // IsInvoking. A delay of 0 fires on the next frame.
    void RegisterInvokable(const std::string& name, std::function<void()> function);
    void Invoke(const std::string& name, float delay);
    // Registers `function` under `name` and invokes it.
    void Invoke(const std::string& name, std::function<void()> function, float delay);
    void InvokeRepeating(const std::string& name, float delay, float period);
    // Removes every pending call of that name on this host (and none elsewhere).
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend struct detail::World;
    friend void Destroy(Component*, float);
    friend struct detail::WorldAccess;

    void _RefreshRunnable();
    int _FindInvokable(const std::string& name) const;

    GameObject* _gameObject = nullptr;
    std::uint32_t _objectSlot = 0;  // _gameObject's slot
    std::size_t _updateIndex = 0;
    // Places in the frame stages' lists; kNotListed when the class has no hook of its own.
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t _updaterIndex = kNotListed;
    std::size_t _lateUpdaterIndex = kNotListed;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableNotified = false;  // OnEnable delivered and not yet matched by OnDisable
    bool _started = false;
    bool _staged = false;  // built by a template or scene builder, woken when the build ends
    bool _destroying = false;
    bool _runnable = false;  // started, enabled, alive and active in the hierarchy

public:
    // Internal bookkeeping shared with the routine and named-call schedulers.
    std::vector<std::uint32_t> _routineSlots;
    std::vector<std::pair<std::string, std::function<void()>>> _invokables;
};

}  // namespace engine
