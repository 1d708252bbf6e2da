/*
 * Keeps the registered scene builders and switches between scenes, either at once or through a
 * queue of background loads. Both routes end in _Activate, which destroys the old roots, runs the
 * builder and raises SceneLoaded. _Tick runs once per frame and advances only the load at the
 * front of the queue, using the frame number to give it one step per frame.
 */
#include "engine/core/SceneManager.h"

#include <deque>
#include <map>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::deque<std::shared_ptr<AsyncOperation>> loads;
    int lastScene = 0;
};

State& Get() {
    static State state;
    return state;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    if (!builder) {
        Log::Error("SceneManager::Register: scene \"" + name + "\" has no builder");
        return;
    }
    Get().builders[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) {
    return Get().builders.contains(name);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return false;
    }
    _Activate(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("LoadSceneAsync: no scene named \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    op->_lastFrame = Time::frameCount;
    Get().loads.push_back(op);
    return op;
}

const std::string& SceneManager::ActiveSceneName() {
    return detail::World::Get().activeSceneName;
}

Event<const std::string&>& SceneManager::SceneLoaded() {
    static Event<const std::string&> event;
    return event;
}

void SceneManager::_Activate(const std::string& name) {
    detail::World& w = detail::World::Get();
    // Walk a copy, because destroying a root takes it out of w.roots. The IsAlive test covers a
    // root that an earlier one's hooks have already destroyed.
    std::vector<GameObject*> roots = w.roots;
    for (GameObject* root : roots) {
        if (root->IsAlive() && !root->IsDontDestroyOnLoad()) Destroy(root);
    }
    // The number grows with each activation, so loading the same name again still gives a
    // different scene number. The first scene is 1.
    w.activeScene = ++Get().lastScene;
    w.activeSceneName = name;
    Builder builder = Get().builders[name];  // a copy: the builder may register scenes
    // Components made by the builder are staged until EndBuild, so no Awake runs against a
    // half-built scene.
    std::size_t mark = detail::World::BeginBuild();
    builder();
    detail::World::EndBuild(mark);
    Log::Info("Scene \"" + name + "\" loaded");
    SceneLoaded().Raise(name);
}

void SceneManager::_Tick() {
    State& s = Get();
    if (s.loads.empty()) return;
    std::shared_ptr<AsyncOperation> op = s.loads.front();
    // Asked for in frame 10 with an empty queue, a load shows 0.3, 0.6 and 0.9 in frames 11, 12
    // and 13, and activates in frame 14 at the earliest.
    if (op->_lastFrame >= Time::frameCount) return;  // nothing happens in the frame it was asked
    if (op->_framesLoaded < kLoadFrames) {
        ++op->_framesLoaded;
        op->_lastFrame = Time::frameCount;
        // The last step assigns 0.9 outright, so rounding cannot leave progress slightly off it.
        op->_progress = op->_framesLoaded == kLoadFrames ? 0.9f : 0.9f * op->_framesLoaded / kLoadFrames;
        return;
    }
    // A held load stays at the front, so the loads queued behind it wait as well.
    if (!op->allowSceneActivation) return;
    // Removed before activation, so the queue is already settled when the builder and listeners
    // run. The local pointer keeps the operation alive.
    s.loads.pop_front();
    if (!Has(op->_scene)) {
        Log::Error("LoadSceneAsync: scene \"" + op->_scene + "\" is no longer registered");
    } else {
        _Activate(op->_scene);
    }
    // Reached even if the scene was no longer registered, so code waiting on the operation is
    // released either way.
    op->_progress = 1.0f;
    op->_done = true;
    op->_completed.Raise();
}

void SceneManager::_Reset() {
    State& s = Get();
    s.builders.clear();
    s.loads.clear();
    s.lastScene = 0;
    SceneLoaded().Clear();
}

}  // namespace engine
