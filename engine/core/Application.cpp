/*
 * Holds the application's quit, pause and focus state in file-level flags and tells the world,
 * then the event subscribers, when pause or focus changes.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {

namespace {
bool gQuit = false;
bool gPaused = false;
bool gFocused = true;
}  // namespace

void Application::Quit() {
    gQuit = true;
}
bool Application::IsQuitRequested() {
    return gQuit;
}

void Application::SetPaused(bool paused) {
    // Repeated reports of the same state raise nothing.
    if (paused == gPaused) return;
    // Set before the calls below, so a handler that asks IsPaused sees the new state.
    gPaused = paused;
    detail::World::RaisePause(paused);
    PauseChanged().Raise(paused);
}

bool Application::IsPaused() {
    return gPaused;
}

void Application::SetFocused(bool focused) {
    if (focused == gFocused) return;
    // Stored first here too, for handlers that ask IsFocused.
    gFocused = focused;
    detail::World::RaiseFocus(focused);
    FocusChanged().Raise(focused);
}

bool Application::IsFocused() {
    return gFocused;
}

Event<bool>& Application::PauseChanged() {
    static Event<bool> event;
    return event;
}

Event<bool>& Application::FocusChanged() {
    static Event<bool> event;
    return event;
}

void Application::_Reset() {
    targetFrameRate = -1;
    sleepTimeout = SleepTimeout::SystemSetting;
    gQuit = false;
    gPaused = false;
    gFocused = true;
    PauseChanged().Clear();
    FocusChanged().Clear();
}

}  // namespace engine
