#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

class GameObject;
void Destroy(GameObject* object, float delay);

namespace detail {
// Registers a freshly made component with the frame loop and wakes it when due.
// `updates` / `lateUpdates`: whether the component's class has an Update / LateUpdate of its own
// (the frame stages call only those).
void _Attach(GameObject* owner, Component* component, bool updates, bool lateUpdates);
const std::vector<Component*>& _AllComponents();
}  // namespace detail

// An object of the scene: a name, a tag, a layer, an own active flag, ordered children, a
// Transform and components. Made with Create, ended with engine::Destroy; the engine owns the
// memory.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    // A new active object, a child of `parent` (or a root of the active scene).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // The first active object of that name, searching roots and their subtrees in order.
    static GameObject* FindActive(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    // ActiveSelf of the live object in that slot.
    static bool _ActiveSelfAt(std::uint32_t slot) { return detail::slotTable.activeSelf[slot] != 0; }
    static std::uint64_t _Deactivations() { return detail::slotTable.deactivations; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }

    GameObject* Parent() const { return _parent; }
    // worldPositionStays keeps world position, rotation and scale; false keeps the local ones.
    // A parent that is this object or one of its descendants is refused with an error line.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* Root();
    // Direct child by name, or a path of names separated by "/"; inactive children included.
    GameObject* Find(std::string_view path) const;

    bool IsDontDestroyOnLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& _Components() const { return _components; }

    // Scratch of the draw list's hierarchy ranking: a mark stamped per build, and the rank.
    mutable std::uint32_t _drawMark = 0;
    mutable std::uint32_t _drawRank = 0;

private:
    friend struct detail::World;
    friend struct detail::WorldAccess;
    friend void detail::_Attach(GameObject*, Component*, bool, bool);
    friend void Destroy(GameObject*, float);

    explicit GameObject(std::string name);
    void _SetActiveSelf(bool active);

    template <class T>
    void _CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> _components;
    std::vector<GameObject*> _children;
    GameObject* _parent = nullptr;
    int _scene = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

// Ends an object (with its subtree) or a component. At once: deactivated (OnDisable), detached
// from its parent, every Ref to it null, its routines and named calls gone, OnDestroy called.
// The memory is freed at the end of the frame. A delay (game time) postpones all of it. Destroying
// twice logs a warning and does nothing.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Keeps the object's root (and its subtree) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every live component of type T in creation order; inactive ones only when asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : detail::_AllComponents()) {
        if (c == nullptr || !c->IsAlive()) continue;
        if (!includeInactive && !c->GetGameObject()->ActiveInHierarchy()) continue;
        if (T* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : detail::_AllComponents()) {
        if (c == nullptr || !c->IsAlive()) continue;
        if (!includeInactive && !c->GetGameObject()->ActiveInHierarchy()) continue;
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if (!IsAlive()) {
        Log::Error("AddComponent: object \"" + name + "\" is destroyed");
        return nullptr;
    }
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    _components.push_back(std::move(owned));
    // A class that only inherits the base's empty hook is left out of that frame stage. A hook
    // declared where it cannot be named from here counts as its own.
    constexpr bool inheritsUpdate = requires {
        requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    };
    constexpr bool inheritsLateUpdate = requires {
        requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    };
    detail::_Attach(this, component, !inheritsUpdate, !inheritsLateUpdate);
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::_CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (GameObject* child : _children) {
        child->_CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    _CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    _CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o != nullptr; o = o->_parent) {
        if (!includeInactive && !o->_activeInHierarchy) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject != nullptr ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
