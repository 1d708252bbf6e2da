#pragma once

// Internal state of the object model shared by the core's sources. Not for game code.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::detail {

constexpr int kDontDestroyScene = -1;

struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double dueTime = 0.0;
};

struct World {
    std::vector<GameObject*> roots;          // live roots in creation order
    std::vector<Component*> components;      // update order (creation order); null once destroyed
    std::vector<Component*> updaters;        // those with an Update of their own, in the same order
    std::vector<Component*> lateUpdaters;    // those with a LateUpdate of their own, likewise
    std::vector<Component*> pendingStart;    // made but not started yet
    std::vector<Component*> staged;          // made during a build, woken when it ends
    std::vector<GameObject*> freeObjects;    // destroyed subtrees, freed at the end of the frame
    std::vector<Component*> freeComponents;  // components destroyed alone
    std::vector<DelayedDestroy> delayed;
    std::size_t deadComponents = 0;  // nulls in components (and so in the two lists above)
    int buildDepth = 0;
    int activeScene = 0;
    std::string activeSceneName;

    static World& Get();

    static void Attach(GameObject* owner, Component* c, bool updates, bool lateUpdates);
    // Takes a component out of every schedule before it dies.
    static void Retire(World& w, Component* c);
    // Hook calls with the bookkeeping around them.
    static void Wake(Component* c);
    static void NotifyEnable(Component* c);
    static void NotifyDisable(Component* c);
    // Recomputes active-in-hierarchy below `object` and raises the hooks of what changed.
    static void PropagateActive(GameObject* object);
    static void DestroyObjectNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    // Runs a builder with waking held back, then wakes what it made in creation order.
    static std::size_t BeginBuild();
    static void EndBuild(std::size_t stagedStart);
    static void SetSceneRecursive(GameObject* object, int scene);

    // Frame stages.
    static void StartStage();
    static void UpdateStage();
    static void LateUpdateStage();
    static void DelayedDestroyStage();
    static void FreeStage();
    static void RaisePause(bool paused);
    static void RaiseFocus(bool focused);
    static void Reset();
};

// Friend door for internal free functions.
struct WorldAccess {
    static void CallAwake(Component* c) { c->Awake(); }
};

}  // namespace engine::detail
