#pragma once

#include <SDL.h>

namespace engine::sdl {

// Turns SDL's events into engine::Input's raw events: the mouse (without the copies SDL makes of
// touches), fingers, keys, text and focus loss. Screen points are flipped to the engine's
// lower-left origin, so it needs the window's size.
class SdlInput {
public:
    void SetScreenSize(int width, int height);
    // True when the event was input (or a size or focus change it follows) and has been queued.
    bool Handle(const SDL_Event& event);
    // Opens or closes SDL's text input to match what the focused field asked for; once a frame.
    void SyncTextInput();

private:
    int _width = 1280;
    int _height = 720;
};

}  // namespace engine::sdl
