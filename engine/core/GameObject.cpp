/*
 * Builds and edits the tree of game objects: a linked object sits in its parent's child list or in
 * the World's roots, and the order of that list is both sibling and search order. Active state has
 * two parts, an own flag set here and a hierarchy flag that World::PropagateActive updates after a
 * change of flag or parent. Destroy checks its target, then queues it with a due time or hands it
 * to the World at once.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

using detail::World;

GameObject::GameObject(std::string name_) : name(std::move(name_)), transform(this) {
    // The base constructor has zeroed this slot's entry in the active table, so the field's
    // default of true alone would leave the two out of step.
    _SetActiveSelf(true);
}

void GameObject::_SetActiveSelf(bool active) {
    _activeSelf = active;
    detail::slotTable.activeSelf[Slot()] = active ? 1 : 0;
    if (!active) ++detail::slotTable.deactivations;
}

// Children are held by plain pointers and are deleted here with their whole subtrees, before this
// object's own components. The parent's list and the roots are not touched, so an object deleted
// on its own must be unlinked first.
GameObject::~GameObject() {
    for (GameObject* child : _children)
        delete child;
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World& w = World::Get();
    auto* object = new GameObject(std::move(name));
    if (parent != nullptr && !parent->IsAlive()) {
        Log::Warning("GameObject::Create: parent of \"" + object->name + "\" is destroyed; made a root");
        parent = nullptr;
    }
    if (parent == nullptr) {
        object->_scene = w.activeScene;
        w.roots.push_back(object);
        return object;
    }
    object->_scene = parent->_scene;
    object->_parent = parent;
    object->_activeInHierarchy = parent->_activeInHierarchy;
    parent->_children.push_back(object);
    return object;
}

namespace {
// Depth first, parent before children. An inactive object ends the search of its whole branch, so
// an active object below it is not found either.
GameObject* FindActiveIn(GameObject* o, std::string_view name, bool byTag) {
    if (!o->ActiveInHierarchy()) return nullptr;
    if ((byTag ? o->tag : o->name) == name) return o;
    for (GameObject* child : o->Children()) {
        if (GameObject* found = FindActiveIn(child, name, byTag)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindActive(std::string_view name) {
    for (GameObject* root : World::Get().roots) {
        if (GameObject* found = FindActiveIn(root, name, false)) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* root : World::Get().roots) {
        if (GameObject* found = FindActiveIn(root, tag, true)) return found;
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (!IsAlive() || _destroying || _activeSelf == active) return;
    _SetActiveSelf(active);
    World::PropagateActive(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (!IsAlive() || _destroying) return;
    if (parent != nullptr && (!parent->IsAlive() || parent->_destroying)) {
        Log::Error("SetParent: new parent of \"" + name + "\" is destroyed");
        return;
    }
    if (parent == _parent) return;
    // A cycle would make the parent walks in Root and IsChildOf run forever.
    if (parent == this || (parent != nullptr && parent->IsChildOf(this))) {
        Log::Error("SetParent: \"" + name + "\" cannot become a child of itself or of its descendant");
        return;
    }
    World& w = World::Get();
    // World placement is read while the old parent is still linked; after the relink it would be
    // measured against the new one.
    Vector3 position = transform.Position();
    float rotation = transform.RotationZ();
    Vector3 scale = transform.LossyScale();

    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    } else {
        std::erase(w.roots, this);
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
        World::SetSceneRecursive(this, parent->_scene);
    } else {
        w.roots.push_back(this);
    }

    if (worldPositionStays) {
        transform.SetPosition(position);
        transform.SetRotationZ(rotation);
        Vector3 parentScale = parent != nullptr ? parent->transform.LossyScale() : Vector3(1.0f, 1.0f, 1.0f);
        // Local scale is world scale over the parent's: 6 under a parent of 2 becomes 3. A zero
        // parent axis has no quotient, so the world value is kept.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform.localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                divide(scale.z, parentScale.z)};
    }
    World::PropagateActive(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int GameObject::GetSiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : World::Get().roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent != nullptr ? _parent->_children : World::Get().roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The range is taken after the removal: with four siblings three remain, so any index from 3
    // up, such as the huge one from SetAsLastSibling, appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = _parent; p != nullptr; p = p->_parent) {
        if (p == ancestor) return true;
    }
    return false;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->_parent != nullptr)
        o = o->_parent;
    return o;
}

// Takes one name per pass. The first child of that name wins with no way back: if two children are
// called "a" and only the second holds "b", "a/b" gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->_children) {
            if (child->name == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

bool GameObject::IsDontDestroyOnLoad() const {
    return _scene == detail::kDontDestroyScene;
}

void Destroy(GameObject* object, float delay) {
    if (object == nullptr) {
        Log::Warning("Destroy: the object is null");
        return;
    }
    if (!object->IsAlive() || object->_destroying) {
        Log::Warning("Destroy: \"" + object->name + "\" is already destroyed");
        return;
    }
    // The queue entry holds the due time, 12 for a delay of 2 at time 10; the object itself is not
    // marked and stays alive meanwhile. Zero and negative delays act at once.
    if (delay > 0.0f) {
        World::Get().delayed.push_back({object, nullptr, Time::time + delay});
        return;
    }
    World::DestroyObjectNow(object);
}

void Destroy(Component* component, float delay) {
    if (component == nullptr) {
        Log::Warning("Destroy: the component is null");
        return;
    }
    if (!component->IsAlive() || component->_destroying) {
        Log::Warning("Destroy: a component of \"" + component->GetGameObject()->name +
                     "\" is already destroyed");
        return;
    }
    if (delay > 0.0f) {
        World::Get().delayed.push_back({nullptr, component, Time::time + delay});
        return;
    }
    World::DestroyComponentNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || !object->IsAlive()) {
        Log::Warning("DontDestroyOnLoad: the object is null or destroyed");
        return;
    }
    GameObject* root = object->Root();
    if (root != object) {
        Log::Warning("DontDestroyOnLoad: \"" + object->name + "\" is not a root; keeping its root \"" +
                     root->name + "\"");
    }
    // Marks the whole tree; children added later take the scene from their parent.
    World::SetSceneRecursive(root, detail::kDontDestroyScene);
}

}  // namespace engine
