#pragma once

#include "engine/core/Event.h"

namespace engine {

struct RunOptions {
    float deltaTime = 1.0f / 60.0f;  // fixed real delta of every frame
    long long maxFrames = -1;        // stop after this many frames; -1 runs until Application::Quit
};

// The frame loop. One frame runs: input (FrameStarted), background scene loads, Start of new
// components, Update in creation order, routines waiting for a frame or for seconds, named calls,
// timers, tweens and delayed destruction, LateUpdate, render (Rendering), routines waiting for the
// end of the frame, and last the freeing of what was destroyed.
class Runtime {
public:
    // One frame with a fixed real delta (negative or non-finite counts as 0).
    static void Step(float deltaTime);
    // Runs frames back to back, as fast as the machine allows; returns the number run.
    static long long Run(const RunOptions& options);
    // Ends every object (OnDestroy runs, so managers clear their instance), routine, call, timer,
    // tween, scene and template, and resets Time and Application. Listeners of FrameStarted and
    // Rendering are kept: services that poll there subscribe once.
    static void Reset();

    static Event<>& FrameStarted();
    static Event<>& Rendering();
};

}  // namespace engine
