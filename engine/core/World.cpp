/*
 * Runs the life cycle of components and objects, from attaching and waking through the frame
 * stages to destruction and freeing. Hooks may create, disable or destroy things at almost any
 * point, so flags are set before a hook is called and lists are walked by index or from a copy.
 * Destroying only marks things dead and empties their slots in the schedules; FreeStage later
 * closes the gaps and releases the memory. During a build, new components collect in the staged
 * list and wake when the outermost build ends.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routine/NamedCalls.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Timers.h"
#include "engine/routine/Tweens.h"

namespace engine::detail {

World& World::Get() {
    static World world;
    return world;
}

const std::vector<Component*>& _AllComponents() {
    return World::Get().components;
}

void _Attach(GameObject* owner, Component* c, bool updates, bool lateUpdates) {
    World::Attach(owner, c, updates, lateUpdates);
}

void World::Attach(GameObject* owner, Component* c, bool updates, bool lateUpdates) {
    World& w = World::Get();
    c->_gameObject = owner;
    c->_objectSlot = owner->Slot();
    // Each component remembers its slot in every list it joins, so Retire can clear it without a
    // search.
    c->_updateIndex = w.components.size();
    w.components.push_back(c);
    if (updates) {
        c->_updaterIndex = w.updaters.size();
        w.updaters.push_back(c);
    }
    if (lateUpdates) {
        c->_lateUpdaterIndex = w.lateUpdaters.size();
        w.lateUpdaters.push_back(c);
    }
    w.pendingStart.push_back(c);
    if (w.buildDepth > 0) {
        c->_staged = true;
        w.staged.push_back(c);
        return;
    }
    // Under an inactive object Awake is put off until PropagateActive finds the object active.
    if (owner->_activeInHierarchy) Wake(c);
}

void World::Wake(Component* c) {
    if (c->_awoken || !c->IsAlive()) return;
    // Set before Awake, so that a hook which toggles the object cannot wake the component a second
    // time.
    c->_awoken = true;
    c->_staged = false;
    c->Awake();
    NotifyEnable(c);
}

void World::NotifyEnable(Component* c) {
    if (!c->IsAlive() || c->_destroying || c->_enableNotified || !c->_awoken || !c->_enabled ||
        !c->_gameObject->_activeInHierarchy)
        return;
    // This flag pairs the hooks: OnDisable runs only after an OnEnable. Setting it first lets a
    // component that disables itself inside OnEnable still get its OnDisable.
    c->_enableNotified = true;
    c->_RefreshRunnable();
    c->OnEnable();
}

void World::NotifyDisable(Component* c) {
    if (!c->_enableNotified) return;
    c->_enableNotified = false;
    c->_RefreshRunnable();
    c->OnDisable();
}

namespace {
void CollectFlips(GameObject* o, bool parentActive, std::vector<GameObject*>& flipped) {
    bool now = parentActive && o->ActiveSelf();
    // A child switched off by itself was inactive before and stays so when its parent flips, so
    // its branch is skipped.
    if (now == o->ActiveInHierarchy()) return;  // the subtree below keeps its state too
    flipped.push_back(o);
    for (GameObject* child : o->Children())
        CollectFlips(child, now, flipped);
}

void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* child : o->Children())
        CollectSubtree(child, out);
}
}  // namespace

void World::PropagateActive(GameObject* object) {
    bool parentActive = object->_parent == nullptr || object->_parent->_activeInHierarchy;
    std::vector<GameObject*> flipped;
    CollectFlips(object, parentActive, flipped);
    if (flipped.empty()) return;
    // Flags first, so that every hook sees the final state of the whole subtree.
    for (GameObject* o : flipped)
        o->_activeInHierarchy = !o->_activeInHierarchy;
    for (GameObject* o : flipped) {
        bool now = o->_activeInHierarchy;
        if (!now) {
            // Routines of the whole object stop before the first OnDisable runs.
            for (auto& c : o->_components)
                Routines::StopHost(c.get());
        }
        // Indexed with the size read anew each time, because a hook may add components to this
        // object.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            if (o->_activeInHierarchy != now) break;  // a hook flipped it back
            Component* c = o->_components[i].get();
            if (now) {
                if (!c->_awoken) {
                    // A staged component is left for EndBuild, which wakes it once its tree is
                    // complete.
                    if (!c->_staged) Wake(c);
                } else {
                    NotifyEnable(c);
                }
            } else {
                NotifyDisable(c);
            }
        }
    }
}

void World::SetSceneRecursive(GameObject* object, int scene) {
    object->_scene = scene;
    for (GameObject* child : object->_children)
        SetSceneRecursive(child, scene);
}

void World::Retire(World& w, Component* c) {
    c->_destroying = true;
    Routines::StopHost(c);
    NamedCalls::CancelHost(c);
    c->_runnable = false;
    if (c->_updateIndex < w.components.size() && w.components[c->_updateIndex] == c) {
        // The slot is nulled rather than erased, because a stage may be walking the list and
        // erasing would shift the components after it.
        w.components[c->_updateIndex] = nullptr;
        ++w.deadComponents;
    }
    if (c->_updaterIndex < w.updaters.size() && w.updaters[c->_updaterIndex] == c)
        w.updaters[c->_updaterIndex] = nullptr;
    if (c->_lateUpdaterIndex < w.lateUpdaters.size() && w.lateUpdaters[c->_lateUpdaterIndex] == c)
        w.lateUpdaters[c->_lateUpdaterIndex] = nullptr;
}

void World::DestroyObjectNow(GameObject* object) {
    World& w = Get();
    object->_destroying = true;
    // Deactivating first delivers OnDisable while the subtree is still alive and attached to its
    // parent.
    object->_SetActiveSelf(false);
    PropagateActive(object);
    if (object->_parent != nullptr) {
        std::erase(object->_parent->_children, object);
        object->_parent = nullptr;
    } else {
        std::erase(w.roots, object);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Component*> awake;
    for (GameObject* o : subtree) {
        o->_destroying = true;
        for (auto& c : o->_components) {
            if (!c->IsAlive()) continue;  // destroyed alone earlier this frame
            Retire(w, c.get());
            // Only components that had their Awake get an OnDestroy.
            if (c->_awoken) awake.push_back(c.get());
            c->_MarkDead();
        }
        o->_MarkDead();
    }
    // These hooks run after the whole subtree is marked dead, so none of them sees a sibling or
    // child as still alive.
    for (Component* c : awake)
        c->OnDestroy();
    // Only the top of the subtree is queued; the memory stays valid until FreeStage.
    w.freeObjects.push_back(object);
}

void World::DestroyComponentNow(Component* c) {
    World& w = Get();
    c->_destroying = true;
    Routines::StopHost(c);
    // OnDisable must come before the component is marked dead, and OnDestroy after it.
    NotifyDisable(c);
    Retire(w, c);
    c->_MarkDead();
    if (c->_awoken) c->OnDestroy();
    w.freeComponents.push_back(c);
}

std::size_t World::BeginBuild() {
    World& w = Get();
    ++w.buildDepth;
    // The returned mark separates this build's components from those of an enclosing one. If 2 are
    // staged already and the builder adds 3, EndBuild(2) takes the last 3.
    return w.staged.size();
}

void World::EndBuild(std::size_t stagedStart) {
    World& w = Get();
    --w.buildDepth;
    // The list may have shrunk during the build, for instance through a Reset, so the mark is
    // limited to its size.
    stagedStart = std::min(stagedStart, w.staged.size());
    // Moved to a separate list because Awake hooks may start builds that use the staged list
    // themselves.
    std::vector<Component*> made(w.staged.begin() + static_cast<std::ptrdiff_t>(stagedStart), w.staged.end());
    w.staged.resize(stagedStart);
    for (Component* c : made) {
        if (!c->IsAlive()) continue;
        if (w.buildDepth > 0) {
            // An enclosing build is still running: leave waking to it.
            w.staged.push_back(c);
            continue;
        }
        c->_staged = false;
        if (c->_gameObject->_activeInHierarchy) Wake(c);
    }
}

void World::StartStage() {
    World& w = Get();
    // The size is read on each turn, so a component made and enabled inside a Start hook is
    // started in this same stage.
    for (std::size_t i = 0; i < w.pendingStart.size(); ++i) {
        Component* c = w.pendingStart[i];
        if (c == nullptr) continue;
        if (!c->IsAlive()) {
            w.pendingStart[i] = nullptr;
            continue;
        }
        if (!c->_enableNotified) continue;  // inactive or disabled: waits
        // Cleared before Start is called, so the component is not started twice. The empty slots
        // are erased after the loop.
        w.pendingStart[i] = nullptr;
        c->_started = true;
        c->_RefreshRunnable();
        c->Start();
    }
    std::erase(w.pendingStart, nullptr);
}

void World::UpdateStage() {
    auto& list = Get().updaters;
    const std::size_t n = list.size();  // components made during Update wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component destroyed by an earlier Update has left a null here, and one that was
        // disabled is no longer runnable.
        if (c != nullptr && c->_runnable) c->Update();
    }
}

void World::LateUpdateStage() {
    auto& list = Get().lateUpdaters;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->_runnable) c->LateUpdate();
    }
}

void World::DelayedDestroyStage() {
    World& w = Get();
    if (w.delayed.empty()) return;
    std::vector<DelayedDestroy> due;
    std::erase_if(w.delayed, [&](const DelayedDestroy& d) {
        if (!d.object && !d.component) return true;
        // With a due time of 0.5, a clock at 0.4999995 already counts as due. The clock is game
        // time, so a time scale of 0 holds delayed destruction back.
        if (Time::time + Time::kEpsilon < d.dueTime) return false;
        due.push_back(d);
        return true;
    });
    // Destruction runs outside erase_if because its hooks may schedule more entries in w.delayed.
    for (auto& d : due) {
        if (GameObject* o = d.object.Get()) {
            // The target may be in the middle of being destroyed already, perhaps by an earlier
            // entry's hooks.
            if (!o->_destroying) DestroyObjectNow(o);
        } else if (Component* c = d.component.Get()) {
            if (!c->_destroying) DestroyComponentNow(c);
        }
    }
}

void World::FreeStage() {
    World& w = Get();
    // Destructors may cause further destruction, so the work repeats until nothing is left, with 8
    // passes as the bound.
    for (int pass = 0;
         pass < 8 && (!w.freeObjects.empty() || !w.freeComponents.empty() || w.deadComponents > 0); ++pass) {
        // Dead pointers must leave these lists before the memory behind them is released below.
        std::erase_if(w.pendingStart, [](Component* c) { return c == nullptr || !c->IsAlive(); });
        std::erase_if(w.staged, [](Component* c) { return !c->IsAlive(); });
        if (w.deadComponents > 0) {
            std::erase(w.components, nullptr);
            // Closing the gaps moves components, so the stored slots must be renumbered or Retire
            // would miss them.
            for (std::size_t i = 0; i < w.components.size(); ++i)
                w.components[i]->_updateIndex = i;
            std::erase(w.updaters, nullptr);
            for (std::size_t i = 0; i < w.updaters.size(); ++i)
                w.updaters[i]->_updaterIndex = i;
            std::erase(w.lateUpdaters, nullptr);
            for (std::size_t i = 0; i < w.lateUpdaters.size(); ++i)
                w.lateUpdaters[i]->_lateUpdaterIndex = i;
            w.deadComponents = 0;
        }
        std::vector<Component*> components;
        components.swap(w.freeComponents);
        for (Component* c : components) {
            GameObject* o = c->_gameObject;
            // A component whose root is also queued must not be released separately here, since
            // deleting the object takes care of it.
            if (std::find(w.freeObjects.begin(), w.freeObjects.end(), o->Root()) != w.freeObjects.end())
                continue;  // freed with its object below
            std::erase_if(o->_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objects;
        objects.swap(w.freeObjects);
        for (GameObject* o : objects)
            delete o;
    }
}

void World::RaisePause(bool paused) {
    auto& list = Get().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Disabled components are told too; being awake on an active object is enough.
        if (c != nullptr && c->_awoken && c->_gameObject->_activeInHierarchy) c->OnApplicationPause(paused);
    }
}

void World::RaiseFocus(bool focused) {
    auto& list = Get().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c != nullptr && c->_awoken && c->_gameObject->_activeInHierarchy) c->OnApplicationFocus(focused);
    }
}

void World::Reset() {
    World& w = Get();
    // OnDestroy hooks may create new roots or schedule new work, so each pass clears the schedules
    // again before looking at the roots. The bound of 8 stops hooks that keep creating objects
    // from looping forever.
    for (int pass = 0; pass < 8; ++pass) {
        Routines::_Reset();
        NamedCalls::_Reset();
        Timers::_Reset();
        Tweens::_Reset();
        w.delayed.clear();
        if (w.roots.empty()) break;
        std::vector<GameObject*> roots = w.roots;
        for (GameObject* r : roots) {
            if (r->IsAlive() && !r->_destroying) DestroyObjectNow(r);
        }
    }
    // Freed before the lists are cleared, because FreeStage uses them to find and release what was
    // destroyed.
    FreeStage();
    w.roots.clear();
    w.components.clear();
    w.updaters.clear();
    w.lateUpdaters.clear();
    w.pendingStart.clear();
    w.staged.clear();
    w.deadComponents = 0;
    w.buildDepth = 0;
    w.activeScene = 0;
    w.activeSceneName.clear();
}

}  // namespace engine::detail
