#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

// A scene load running in the background. Its progress climbs over a few frames to 0.9, where it
// stays while activation is held; once allowed, the scene activates on a later frame, progress
// becomes 1, the operation is done and Completed is raised.
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    const std::string& SceneName() const { return _scene; }
    Event<>& Completed() { return _completed; }

private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0.0f;
    bool _done = false;
    int _framesLoaded = 0;
    long long _lastFrame = 0;
    Event<> _completed;
};

// Scenes are registered by name with a builder that makes their objects. Loading one destroys
// every object not kept with DontDestroyOnLoad, then runs the builder (the new objects wake when
// it returns) and makes that scene the active one.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Frames a background load takes to reach 0.9.
    static constexpr int kLoadFrames = 3;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Replaces the scene at once. An unknown name logs an error and returns false.
    static bool LoadScene(const std::string& name);
    // Null (with an error line) for an unknown name. Loads run one after another.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
    // Raised after a scene has been built, with its name.
    static Event<const std::string&>& SceneLoaded();

    static void _Tick();
    static void _Reset();

private:
    static void _Activate(const std::string& name);
};

}  // namespace engine
