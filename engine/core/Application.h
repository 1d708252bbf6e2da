#pragma once

#include "engine/core/Event.h"

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// Application-wide settings and state changes.
class Application {
public:
    static inline int targetFrameRate = -1;  // -1: the platform default
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    // The game's version text and the engine's own.
    static constexpr const char* version = "0.1.0";
    static constexpr const char* engineVersion = "mudfront-engine 0.1";

    // Asks the run loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // Raise OnApplicationPause / OnApplicationFocus on every awake component of an active object,
    // then the event; a call that changes nothing raises nothing.
    static void SetPaused(bool paused);
    static bool IsPaused();
    static void SetFocused(bool focused);
    static bool IsFocused();
    static Event<bool>& PauseChanged();
    static Event<bool>& FocusChanged();

    static void _Reset();
};

}  // namespace engine
