/*
 * Drives the engine one frame at a time and tears its state down between sessions. Step advances
 * the clock first, so that each later stage reads the same time, then calls the stages of the
 * scene, world and routine code in a fixed order. Run repeats Step until the frame limit or a quit
 * request ends it.
 */
#include "engine/core/Runtime.h"

#include "engine/platform/RemoteConfig.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/NamedCalls.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Timers.h"
#include "engine/routine/Tweens.h"

namespace engine {

namespace {
// Set while Step is running, so that a hook or listener calling Step gets an error line instead of
// a nested frame.
bool gInFrame = false;
}

Event<>& Runtime::FrameStarted() {
    static Event<> event;
    return event;
}

Event<>& Runtime::Rendering() {
    static Event<> event;
    return event;
}

void Runtime::Step(float deltaTime) {
    if (gInFrame) {
        Log::Error("Runtime::Step: called from inside a frame; ignored");
        return;
    }
    gInFrame = true;
    using detail::World;
    Time::_Advance(deltaTime);
    FrameStarted().Raise();
    SceneManager::_Tick();
    World::StartStage();
    World::UpdateStage();
    Routines::_TickFrame();
    NamedCalls::_Tick();
    Timers::_Tick();
    Tweens::_Tick();
    World::DelayedDestroyStage();
    World::LateUpdateStage();
    Rendering().Raise();
    Routines::_TickEndOfFrame();
    // Freeing comes last because earlier stages may still hold pointers to objects destroyed in
    // this frame.
    World::FreeStage();
    gInFrame = false;
}

long long Runtime::Run(const RunOptions& options) {
    long long frames = 0;
    // A limit of 0 runs no frame. Quit is checked between frames, so a frame that requests it
    // still finishes.
    while (options.maxFrames < 0 || frames < options.maxFrames) {
        if (Application::IsQuitRequested()) break;
        Step(options.deltaTime);
        ++frames;
    }
    return frames;
}

void Runtime::Reset() {
    // The world goes first, so OnDestroy hooks still find the scenes, templates and clock in
    // place.
    detail::World::Reset();
    SceneManager::_Reset();
    Templates::Clear();
    Time::_Reset();
    Application::_Reset();
    RemoteConfig::Reset();
}

}  // namespace engine
